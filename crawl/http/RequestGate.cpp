/*
 * Lets one request at a time run per client. busy_ marks a running request and inside_ lists the
 * threads running or waiting, both guarded by mutex_. Enter waits on opened_, which Leave, run
 * from the Pass destructor, notifies. The UI thread waits in GateSlice steps and handles its
 * messages between them.
 */
#include "crawl/http/RequestGate.h"

#include "crawl/Error.h"

#include <algorithm>

namespace crawl::http {
namespace {

// The UI thread handles its messages this often while another thread's request runs.
constexpr std::chrono::milliseconds GateSlice = UiDataSlice;

} // namespace

std::unique_ptr<RequestGate::Pass> RequestGate::Enter(const WaitPolicy& policy)
{
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock lock(mutex_);
    // A message handled while waiting could call Enter again on the same thread; that thread's id
    // is already listed, so the call is refused instead of waiting on itself.
    if (std::find(inside_.begin(), inside_.end(), self) != inside_.end()) {
        throw Error(u"A request is already in progress on this client.");
    }
    inside_.push_back(self);
    const auto stopWaiting = [this, self] {
        inside_.erase(std::find(inside_.begin(), inside_.end(), self));
    };
    try {
        while (busy_) {
            if (!policy.OnUiThread()) {
                opened_.wait(lock, [this] { return !busy_; });
                break;
            }
            if (opened_.wait_for(lock, GateSlice, [this] { return !busy_; })) {
                break;
            }
            // The mutex is released while messages run, so that the running request can call
            // Leave.
            lock.unlock();
            policy.processMessages();
            lock.lock();
        }
    } catch (...) {
        // An exception from processMessages arrives with the mutex released, and it must be held
        // again before inside_ is touched.
        if (!lock.owns_lock()) {
            lock.lock();
        }
        stopWaiting();
        throw;
    }
    busy_ = true;
    return std::make_unique<Pass>(*this);
}

std::unique_ptr<RequestGate::Pass> RequestGate::TryEnter()
{
    const std::lock_guard lock(mutex_);
    // A waiting thread also counts, so TryEnter never gets ahead of a thread already queued in
    // Enter.
    if (busy_ || !inside_.empty()) {
        return nullptr;
    }
    inside_.push_back(std::this_thread::get_id());
    busy_ = true;
    return std::make_unique<Pass>(*this);
}

void RequestGate::Leave()
{
    const std::lock_guard lock(mutex_);
    busy_ = false;
    // The calling thread's id is removed, so a Pass is to be released on the thread that obtained
    // it.
    inside_.erase(std::find(inside_.begin(), inside_.end(), std::this_thread::get_id()));
    opened_.notify_all();
}

} // namespace crawl::http
