#pragma once

#include "ui/TaskbarProgress.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The taskbar's view of a run, from what the window sees of it: the links of the link list, the
// "Загружаем: " line that names the link in hand, and the stages bar with that link's members
// done of its total. The share is (links done + members done / members total) / links, and it
// never goes back: the end steps' reset of the bars and the final pass over what failed leave
// it where it is.
class TaskbarModel {
public:
    // A run begins over the lines of the link list; blank lines are no links, as for the run.
    void Begin(const std::vector<std::u16string>& linkLines);
    // A line the run logged, without its time stamp: the link in hand, and the waits for a
    // registry that does not answer.
    void Logged(std::u16string_view message);
    // The stages bar after an update: members done of the current link's total.
    void StagesShown(std::int32_t position, std::int32_t maximum);
    void SetPaused(bool paused);
    // The run has ended: no progress any more.
    void End();

    TaskbarProgress Progress() const;

private:
    std::vector<std::u16string> links_;
    // The link in hand, by its place among links_; none before the first page request.
    std::optional<std::size_t> current_;
    std::int32_t membersDone_ = 0;
    std::int32_t membersTotal_ = 0;
    bool running_ = false;
    bool paused_ = false;
    bool waiting_ = false;
};

} // namespace ui
