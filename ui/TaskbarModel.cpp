#include "ui/TaskbarModel.h"

#include "crawl/run/RegistryWait.h"
#include "crawl/text/Text.h"

#include <algorithm>

namespace ui {

namespace {

// The run's line before each page request: "Загружаем: " + link + ", страница " + page number.
constexpr std::u16string_view PageLineStart = u"Загружаем: ";
constexpr std::u16string_view PageNumberStart = u", страница ";

struct PageLine {
    std::u16string_view link;
    bool firstPage = false;
};

std::optional<PageLine> ReadPageLine(std::u16string_view message)
{
    if (!message.starts_with(PageLineStart)) {
        return std::nullopt;
    }
    const std::size_t numberStart = message.rfind(PageNumberStart);
    if (numberStart == std::u16string_view::npos || numberStart < PageLineStart.size()) {
        return std::nullopt;
    }
    return PageLine{message.substr(PageLineStart.size(), numberStart - PageLineStart.size()),
                    message.substr(numberStart + PageNumberStart.size()) == u"1"};
}

} // namespace

void TaskbarModel::Begin(const std::vector<std::u16string>& linkLines)
{
    links_.clear();
    for (const std::u16string& line : linkLines) {
        // The run names a link as it reads it: trimmed.
        std::u16string link = crawl::Trim(line);
        if (!link.empty()) {
            links_.push_back(std::move(link));
        }
    }
    current_.reset();
    membersDone_ = 0;
    membersTotal_ = 0;
    running_ = true;
    paused_ = false;
    waiting_ = false;
}

void TaskbarModel::Logged(std::u16string_view message)
{
    if (message.starts_with(crawl::RegistryDownText)) {
        waiting_ = running_;
        return;
    }
    if (message == crawl::RegistryBackText) {
        waiting_ = false;
        return;
    }
    const std::optional<PageLine> line = ReadPageLine(message);
    if (!running_ || !line) {
        return;
    }
    // A later page of the link in hand. Its first page again is the same link further down the
    // list, or the final pass over what failed, which goes back to earlier links: the share
    // stays where it is then.
    if (current_ && links_[*current_] == line->link && !line->firstPage) {
        return;
    }
    const auto from = links_.begin() + static_cast<std::ptrdiff_t>(current_ ? *current_ + 1 : 0);
    const auto found = std::find(from, links_.end(), line->link);
    if (found == links_.end()) {
        return;
    }
    // Links passed over were in skip.txt: done without a request.
    current_ = static_cast<std::size_t>(found - links_.begin());
    membersDone_ = 0;
    membersTotal_ = 0;
}

void TaskbarModel::StagesShown(std::int32_t position, std::int32_t maximum)
{
    const std::int32_t total = std::max(0, maximum);
    const std::int32_t done = std::clamp(position, 0, total);
    // The bar goes back only when the end steps or a stop reset it, or the final pass shows a
    // link's totals again.
    if (!current_ || done < membersDone_) {
        return;
    }
    membersDone_ = done;
    membersTotal_ = total;
}

void TaskbarModel::SetPaused(bool paused)
{
    paused_ = paused;
}

void TaskbarModel::End()
{
    *this = TaskbarModel();
}

TaskbarProgress TaskbarModel::Progress() const
{
    if (!running_) {
        return {};
    }
    // A pause is the user's own: while it lasts the run does not wait for the registry either.
    const TaskbarState state = paused_    ? TaskbarState::Paused
                               : waiting_ ? TaskbarState::Error
                                          : TaskbarState::Normal;
    // Each link counts as its member total (at least 1) of parts, so that the share is exact.
    const auto parts = static_cast<std::uint64_t>(std::max(membersTotal_, 1));
    const auto links = static_cast<std::uint64_t>(std::max<std::size_t>(links_.size(), 1));
    const std::uint64_t linksDone = current_.value_or(0);
    return {state, linksDone * parts + static_cast<std::uint64_t>(membersDone_), links * parts};
}

} // namespace ui
