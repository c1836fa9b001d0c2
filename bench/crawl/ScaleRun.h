#pragma once

#include "bench/crawl/TimedForm.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What a long run through either edition's window is measured by: its pace at its start and at
// its end, the growth of its memory, and what its own account of the run (the journal on the disk,
// the handled-member set in memory) takes.
namespace bench {

// The moments a run of one SRO reached each tenth of its members, from the positions the stages
// bar shows (0 when page 1 has come, then one more for each member).
class RunTenths {
public:
    explicit RunTenths(std::int32_t members);

    // On the window's thread, with each position shown.
    void Reached(std::int32_t position);
    // Seconds per member from page 1 to the end of the first tenth, and over the last tenth;
    // nothing when the run did not reach them.
    std::optional<double> FirstTenthSecondsPerMember() const;
    std::optional<double> LastTenthSecondsPerMember() const;

private:
    using Clock = std::chrono::steady_clock;

    std::optional<double> SecondsPerMember(std::size_t fromTenth) const;

    std::int32_t tenth_;
    // The moment the bar first showed k tenths of the members (k = 0 ... 10).
    std::array<std::optional<Clock::time_point>, 11> moments_;
};

// Samples of memory figures (megabytes) every so many members, and their growth.
class MemorySamples {
public:
    explicit MemorySamples(std::vector<std::string> columns);

    void Add(std::int32_t members, std::vector<double> megabytes);
    void Print() const;
    // From the first sample to the last, so that start-up allocations do not count; nothing
    // with fewer than two samples.
    std::optional<double> GrowthPer10000(std::size_t column) const;

private:
    struct Sample {
        std::int32_t members;
        std::vector<double> megabytes;
    };

    std::vector<std::string> columns_;
    std::vector<Sample> samples_;
};

// The size of the run's journal in `folder`; 0 when there is none (a finished run removes it).
std::uintmax_t JournalBytes(const std::filesystem::path& folder);

// What `memoryBytes` grows by while a handled-member set takes the ids of the benchmark
// registry's `members` members: the set's own share of a run's memory.
double HandledSetBytes(std::size_t members, const std::function<double()>& memoryBytes);

// The log file a run saved in `folder`: its size, and the seconds one plain write of the same
// bytes takes there, the floor of saving it. Nothing when the run saved none.
struct SavedLog {
    std::uintmax_t bytes = 0;
    double plainWriteSeconds = 0;
};
std::optional<SavedLog> MeasureSavedLog(const std::filesystem::path& folder);

// The medians of the first and of the last `count` samples: a window call at the start of a
// run and at its end.
std::pair<double, double> EarlyAndLateMedians(const std::vector<double>& samples,
                                              std::size_t count);

// The benchmark's own records of the window's calls, which grow with the run as well.
double TimingRecordBytes(const TimedForm::Timings& timings);

} // namespace bench
