#pragma once

#include <cstdint>

namespace ui {

// What the taskbar button shows of a run, as the shell's progress states name it.
enum class TaskbarState {
    // No progress: no run, or its end.
    None,
    Normal,
    Paused,
    // The run waits for a registry that does not answer.
    Error,
};

// The state and the run's share done, `completed` of `total` (both 0 without a share).
struct TaskbarProgress {
    TaskbarState state = TaskbarState::None;
    std::uint64_t completed = 0;
    std::uint64_t total = 0;

    bool operator==(const TaskbarProgress&) const = default;
};

} // namespace ui
