/*
 * Backs SlimMutex and SlimCondition with std::mutex and std::condition_variable.
 */
#include "ui/platform/SlimLock.h"

#include <condition_variable>

namespace ui {

struct SlimMutex::Native {
    std::mutex mutex;
};

SlimMutex::SlimMutex() : native_(std::make_unique<Native>()) {}

SlimMutex::~SlimMutex() = default;

void SlimMutex::lock()
{
    native_->mutex.lock();
}

void SlimMutex::unlock()
{
    native_->mutex.unlock();
}

struct SlimCondition::Native {
    std::condition_variable condition;
};

SlimCondition::SlimCondition() : native_(std::make_unique<Native>()) {}

SlimCondition::~SlimCondition() = default;

void SlimCondition::WaitOnce(SlimMutex& mutex)
{
    // The caller's lock stays the owner of the mutex.
    std::unique_lock<std::mutex> held(mutex.native_->mutex, std::adopt_lock);
    native_->condition.wait(held);
    // Releasing keeps the mutex locked when held leaves scope; unlocking it there would leave the
    // caller's unique_lock owning a mutex that nobody holds.
    held.release();
}

void SlimCondition::notify_all()
{
    native_->condition.notify_all();
}

} // namespace ui
