/*
 * Holds the measures a long run is judged by. RunTenths stamps the first moment the stages bar
 * reaches each tenth of the members and turns neighbouring stamps into seconds per member.
 * MemorySamples keeps rows of megabyte figures keyed by member count, prints them as a table and
 * works out growth between its first and last row. The free functions read the run's folder for
 * the journal and the saved log, weigh a handled-member set built alone, take medians at both ends
 * of a timing series and size the timing records.
 */
#include "bench/crawl/ScaleRun.h"

#include "bench/crawl/BenchRegistry.h"
#include "bench/crawl/Figures.h"
#include "crawl/run/MemberIdSet.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace bench {

// Integer division: 25 members give a tenth of 2, while 9 members give 0, which turns Reached off
// and leaves every moment empty.
RunTenths::RunTenths(std::int32_t members) : tenth_(members / 10)
{
}

void RunTenths::Reached(std::int32_t position)
{
    if (tenth_ == 0) {
        return;
    }
    // For example, with a tenth of 10000, position 35000 gives 3. Positions beyond index 10 are
    // ignored; 25 members with a tenth of 2 reach index 12 at the end. Only the first moment a
    // tenth is seen is kept.
    const auto tenths = static_cast<std::size_t>(position / tenth_);
    if (tenths < moments_.size() && !moments_[tenths]) {
        moments_[tenths] = Clock::now();
    }
}

std::optional<double> RunTenths::FirstTenthSecondsPerMember() const
{
    return SecondsPerMember(0);
}

std::optional<double> RunTenths::LastTenthSecondsPerMember() const
{
    // moments_ has 11 entries, so this reads from tenth 9 to tenth 10.
    return SecondsPerMember(moments_.size() - 2);
}

std::optional<double> RunTenths::SecondsPerMember(std::size_t fromTenth) const
{
    const std::optional<Clock::time_point>& from = moments_[fromTenth];
    const std::optional<Clock::time_point>& to = moments_[fromTenth + 1];
    // Also covers a tenth of 0, since Reached then stored nothing, so the division below is never
    // reached.
    if (!from || !to) {
        return std::nullopt;
    }
    // For example, 20 s between two stamps with 10000 members in a tenth gives 0.002 s per member.
    return std::chrono::duration<double>(*to - *from).count() / tenth_;
}

MemorySamples::MemorySamples(std::vector<std::string> columns) : columns_(std::move(columns))
{
}

void MemorySamples::Add(std::int32_t members, std::vector<double> megabytes)
{
    // Values must follow the column order given to the constructor; GrowthPer10000 reads them by
    // index with at(), which throws when a row is too short.
    samples_.push_back({members, std::move(megabytes)});
}

void MemorySamples::Print() const
{
    // Each column name gets " MB" and is right-aligned in 18 characters after a 10-wide members
    // column, and the values below use the same widths with two decimals.
    std::printf("  %-10s", "members");
    for (const std::string& column : columns_) {
        std::printf(" %18s", (column + " MB").c_str());
    }
    std::printf("\n");
    for (const Sample& sample : samples_) {
        std::printf("  %-10d", sample.members);
        for (const double value : sample.megabytes) {
            std::printf(" %18.2f", value);
        }
        std::printf("\n");
    }
}

std::optional<double> MemorySamples::GrowthPer10000(std::size_t column) const
{
    if (samples_.size() < 2) {
        return std::nullopt;
    }
    const Sample& first = samples_.front();
    const Sample& last = samples_.back();
    // For example, samples at 10000 and 100000 members span 9 intervals, so 90 MB of growth gives
    // 10 MB per 10,000 members.
    const double intervals = (last.members - first.members) / 10000.0;
    return (last.megabytes.at(column) - first.megabytes.at(column)) / intervals;
}

std::uintmax_t JournalBytes(const std::filesystem::path& folder)
{
    std::error_code error;
    // Errors go into `error` instead of being thrown, so a missing folder gives 0; the first
    // .journal entry found is the one measured.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".journal") {
            return entry.file_size(error);
        }
    }
    return 0;
}

std::optional<SavedLog> MeasureSavedLog(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path& path = entry.path();
        // The first entry named log-*.txt is taken.
        if (path.filename().string().starts_with("log-") && path.extension() == ".txt") {
            std::ifstream file(path, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(file)), {});
            // The clock starts after the log has been read, so only opening, writing and closing
            // the copy is timed; the copy is deleted afterwards so that it does not stay in the
            // folder.
            const auto start = std::chrono::steady_clock::now();
            std::ofstream copy(folder / "plain.txt", std::ios::binary | std::ios::trunc);
            copy.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            copy.close();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::filesystem::remove(folder / "plain.txt", error);
            return SavedLog{bytes.size(), seconds};
        }
    }
    return std::nullopt;
}

double HandledSetBytes(std::size_t members, const std::function<double()>& memoryBytes)
{
    const double before = memoryBytes();
    crawl::MemberIdSet handled;
    for (std::size_t index = 0; index < members; ++index) {
        const std::string id = BenchMemberId(index);
        // Each byte of the id becomes one UTF-16 code unit; the set is still alive at the second
        // reading below.
        handled.Insert(std::u16string(id.begin(), id.end()));
    }
    return memoryBytes() - before;
}

std::pair<double, double> EarlyAndLateMedians(const std::vector<double>& samples, std::size_t count)
{
    // Capping at half keeps the two windows from overlapping: with 3000 samples and a count of
    // 2000, each window takes 1500.
    count = std::min(count, samples.size() / 2);
    const auto begin = samples.begin();
    return {Median({begin, begin + static_cast<std::ptrdiff_t>(count)}),
            Median({samples.end() - static_cast<std::ptrdiff_t>(count), samples.end()})};
}

double TimingRecordBytes(const TimedForm::Timings& timings)
{
    const std::vector<double>* const records[] = {&timings.addLogLine, &timings.updateProgressBar,
                                                  &timings.updateStagesProgressBar,
                                                  &timings.busyStateStart, &timings.busyStateEnd};
    double bytes = 0;
    for (const std::vector<double>* record : records) {
        // Capacity, not size, counts the space each buffer has allocated, reserved but unused
        // space included.
        bytes += static_cast<double>(record->capacity() * sizeof(double));
    }
    return bytes;
}

} // namespace bench
