#pragma once

#include <windows.h>

#include <functional>

namespace ui::win32 {

// Keeps the system from sleeping for want of input while on: ES_SYSTEM_REQUIRED, held with
// ES_CONTINUOUS until cleared. The display is not required, so it may still turn off. The state
// belongs to the calling thread and ends with it: call it on the UI thread, which lives as long
// as the program.
class SystemAwake {
public:
    // SetThreadExecutionState or a stand-in; returns the state before, 0 on failure.
    using SetState = std::function<EXECUTION_STATE(EXECUTION_STATE)>;

    explicit SystemAwake(SetState setState = &SetThreadExecutionState);

    // A failure leaves the system's own idle rules in place; the run goes on all the same.
    void Keep(bool on);

private:
    SetState setState_;
};

} // namespace ui::win32
