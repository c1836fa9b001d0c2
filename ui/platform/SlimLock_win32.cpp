/*
 * Backs SlimMutex and SlimCondition with an exclusive SRW lock and a condition variable, both set
 * up statically with no clean-up call.
 */
#include "ui/platform/SlimLock.h"

#include <windows.h>

namespace ui {

struct SlimMutex::Native {
    SRWLOCK lock = SRWLOCK_INIT;
};

SlimMutex::SlimMutex() : native_(std::make_unique<Native>()) {}

SlimMutex::~SlimMutex() = default;

void SlimMutex::lock()
{
    AcquireSRWLockExclusive(&native_->lock);
}

void SlimMutex::unlock()
{
    ReleaseSRWLockExclusive(&native_->lock);
}

struct SlimCondition::Native {
    CONDITION_VARIABLE condition = CONDITION_VARIABLE_INIT;
};

SlimCondition::SlimCondition() : native_(std::make_unique<Native>()) {}

SlimCondition::~SlimCondition() = default;

void SlimCondition::WaitOnce(SlimMutex& mutex)
{
    // Waits without a timeout; flag 0 takes the lock back exclusively, and wait's predicate loop
    // covers spurious wakes.
    SleepConditionVariableSRW(&native_->condition, &mutex.native_->lock, INFINITE, 0);
}

void SlimCondition::notify_all()
{
    WakeAllConditionVariable(&native_->condition);
}

} // namespace ui
