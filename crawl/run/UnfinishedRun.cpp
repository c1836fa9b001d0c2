/*
 * Picks, among the folder's journals named "data….journal", the newest one written for the given
 * link list whose result file still exists, then counts the whole rows of that file.
 * ForgetUnfinishedRun deletes only the journal, so the run is no longer found and its result file
 * stays.
 */
#include "crawl/run/UnfinishedRun.h"

#include "crawl/Error.h"
#include "crawl/record/WrittenRows.h"
#include "crawl/run/RunJournal.h"

#include <filesystem>
#include <system_error>

namespace crawl {

std::optional<UnfinishedRun> FindUnfinishedRun(const std::u16string& folder,
                                               const std::vector<std::u16string>& links)
{
    namespace fs = std::filesystem;
    std::optional<UnfinishedRun> newest;
    fs::file_time_type newestTime{};
    std::error_code error;
    // A folder that cannot be read, or an entry that fails to advance, ends the search with
    // whatever was found before it.
    for (fs::directory_iterator entry(fs::path(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path& path = entry->path();
        if (path.extension() != ".journal" || !path.stem().u16string().starts_with(u"data")) {
            continue;
        }
        const std::u16string journalPath = folder + path.filename().u16string();
        const std::u16string resultPath = RunJournal::ResultPathOf(journalPath);
        std::error_code timeError;
        // The journal grows as its run goes: its last change is the run's.
        const fs::file_time_type time = fs::last_write_time(path, timeError);
        // A journal no newer than the one kept is skipped, so between equal times the first one
        // found stays.
        if (timeError || (newest && time <= newestTime) ||
            !fs::is_regular_file(resultPath, timeError) ||
            RunJournal::ReadLinkList(journalPath) != links) {
            continue;
        }
        newest = UnfinishedRun{.journalPath = journalPath, .resultPath = resultPath};
        newestTime = time;
    }
    if (newest) {
        try {
            newest->writtenCount = ReadWrittenRows(newest->resultPath, [](auto) {}).count;
        } catch (const Error&) {
            // A result file that cannot be read offers no run at all, not the next newest.
            return std::nullopt;
        }
    }
    return newest;
}

void ForgetUnfinishedRun(const UnfinishedRun& run)
{
    std::error_code ignored;
    // A journal that cannot be removed is left as it is, without an error.
    std::filesystem::remove(std::filesystem::path(run.journalPath), ignored);
}

} // namespace crawl
