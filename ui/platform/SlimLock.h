#pragma once

#include <memory>
#include <mutex>

namespace ui {

// A lock and a condition variable for the hand-overs between a worker and the window's thread,
// which a run makes several times per member. On Windows they are the system's slim
// reader/writer lock and condition variable, which wait without a kernel object; the C++
// library's there go through semaphores, which made a hand-over's round trip three times as
// long under Wine. Elsewhere they are the standard ones.
class SlimMutex {
public:
    SlimMutex();
    ~SlimMutex();
    SlimMutex(const SlimMutex&) = delete;
    SlimMutex& operator=(const SlimMutex&) = delete;

    void lock();
    void unlock();

private:
    friend class SlimCondition;
    struct Native;
    std::unique_ptr<Native> native_;
};

class SlimCondition {
public:
    SlimCondition();
    ~SlimCondition();
    SlimCondition(const SlimCondition&) = delete;
    SlimCondition& operator=(const SlimCondition&) = delete;

    // Releases `lock`'s mutex while it waits, until `done()` holds.
    template <typename Predicate>
    void wait(std::unique_lock<SlimMutex>& lock, Predicate done)
    {
        while (!done()) {
            WaitOnce(*lock.mutex());
        }
    }

    void notify_all();

private:
    // One wait, which may also end without a notification.
    void WaitOnce(SlimMutex& mutex);

    struct Native;
    std::unique_ptr<Native> native_;
};

} // namespace ui
