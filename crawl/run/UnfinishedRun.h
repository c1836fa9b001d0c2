#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace crawl {

// A run that left its journal behind: stopped, ended by a full disk or with something missing,
// killed, or cut by a power failure or a closed window.
struct UnfinishedRun {
    std::u16string journalPath;
    std::u16string resultPath;
    // The whole rows its result file holds.
    std::int64_t writtenCount = 0;
};

// The newest unfinished run in `folder` (with its trailing separator) for this link list (its
// non-empty trimmed lines, in order) whose result file is still there; nothing when there is none.
std::optional<UnfinishedRun> FindUnfinishedRun(const std::u16string& folder,
                                               const std::vector<std::u16string>& links);

// The run is not to be continued: its journal goes, its result file stays.
void ForgetUnfinishedRun(const UnfinishedRun& run);

} // namespace crawl
