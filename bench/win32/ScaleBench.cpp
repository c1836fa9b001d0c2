// A whole-registry run at scale through the Windows edition's own window under Wine, the
// registry served by bench_registry_server from outside Wine: the cost of a member in the run's
// last tenth against its first, the working set (its peak, and its growth with the run's journal
// and handled-member set in it), the journal's size and the saving of the log file.
//
// Usage: win32_crawl_scale_bench members host:port (a registry of as many members)
#include "bench/crawl/BenchRegistry.h"
#include "bench/crawl/Figures.h"
#include "bench/crawl/Memory.h"
#include "bench/crawl/ScaleRun.h"
#include "bench/win32/WindowRun.h"
#include "crawl/text/Text.h"
#include "tests/support/FakeRegistry.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr double Megabyte = 1024.0 * 1024.0;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: win32_crawl_scale_bench members host:port\n");
        return 2;
    }
    const auto members = static_cast<std::int32_t>(bench::ArgumentOr(argc, argv, 1, 0));
    const std::int32_t sampleEvery = std::clamp(members / 5, 1000, 10000);
    const std::string hostAndPort = argv[2];
    const std::u16string host = crawl::Utf8ToUtf16(hostAndPort);
    const std::u16string link = crawl::Utf8ToUtf16(
        "https://" + hostAndPort + testsupport::FakeRegistry::MemberListPath(bench::BenchSroId));

    const bench::BenchFolder folder;
    const std::filesystem::path folderPath = folder.Path();
    bench::Win32BenchWindow window(folder.Path(), host);
    bench::TimedForm& form = window.Form();
    const HWND logView = window.LogView();

    const double workingSetBefore = bench::ResidentBytes() / Megabyte;
    enum Column { WorkingSet, LogText, JournalFile, TimingRecords };
    bench::MemorySamples memory(
        {"working set", "log view text", "journal file", "bench's timings"});
    bench::RunTenths tenths(members);
    std::uintmax_t journalAtLastMember = 0;
    const auto runStart = std::chrono::steady_clock::now();
    form.SetOnStagesProgress([&](std::int32_t position) {
        tenths.Reached(position);
        if (position == members) {
            journalAtLastMember = bench::JournalBytes(folderPath);
        }
        if (position > 0 && position % sampleEvery == 0) {
            memory.Add(position, {bench::ResidentBytes() / Megabyte,
                                  GetWindowTextLengthW(logView) * 2 / Megabyte,
                                  bench::JournalBytes(folderPath) / Megabyte,
                                  bench::TimingRecordBytes(form.CallTimings()) / Megabyte});
            std::fprintf(
                stderr, "  %d members after %.0f s\n", position,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count());
        }
    });
    std::printf("win32 crawl scale: %d members through the Win32 window under Wine, one run, "
                "registry served from outside Wine\n",
                members);
    const double runSeconds = window.RunFromWindow(link, 0);
    const double peakWorkingSet = bench::PeakResidentBytes() / Megabyte;

    bench::PrintValue("run wall time", runSeconds, "s");
    bench::PrintValue("members per second", members / runSeconds, "members/s");
    const std::optional<double> firstTenth = tenths.FirstTenthSecondsPerMember();
    const std::optional<double> lastTenth = tenths.LastTenthSecondsPerMember();
    if (firstTenth && lastTenth) {
        bench::PrintFigure("cost per member in the last tenth", *lastTenth * 1000, "ms",
                           "in the first tenth", *firstTenth * 1000, "<= 1.2");
    }
    memory.Print();
    bench::PrintFigure("peak working set", peakWorkingSet, "MB", "working set before the run",
                       workingSetBefore);
    bench::PrintValue("journal at the last member", journalAtLastMember / Megabyte, "MB");
    const std::optional<double> workingSetGrowth = memory.GrowthPer10000(WorkingSet);
    if (workingSetGrowth) {
        bench::PrintFigure("working set growth per 10,000 members (all in)", *workingSetGrowth,
                           "MB", "log view text growth", *memory.GrowthPer10000(LogText));
        // The handled-member set alone, given the same ids outside any run: its share of the
        // growth above. The journal itself grows on the disk, not in memory.
        bench::PrintValue("  of which the handled-member set (built alone, working set)",
                          bench::HandledSetBytes(static_cast<std::size_t>(members),
                                                 [] { return bench::ResidentBytes(); }) /
                              Megabyte * 10000 / members,
                          "MB");
        bench::PrintValue("  of which the benchmark's own call timings",
                          *memory.GrowthPer10000(TimingRecords), "MB");
        bench::PrintValue("journal file growth per 10,000 members",
                          *memory.GrowthPer10000(JournalFile), "MB");
    }

    const bench::TimedForm::Timings& timings = form.CallTimings();
    // The window's own share of a member at the end against the start.
    constexpr std::size_t callWindow = 2000;
    const auto [earlyAppend, lateAppend] =
        bench::EarlyAndLateMedians(timings.addLogLine, callWindow);
    bench::PrintFigure("log line appended at the end, median", lateAppend * 1e6, "us",
                       "at the start of the run", earlyAppend * 1e6, "<= 1.5");
    const auto [earlyBar, lateBar] =
        bench::EarlyAndLateMedians(timings.updateProgressBar, callWindow);
    bench::PrintFigure("progress bar update at the end, median", lateBar * 1e6, "us",
                       "at the start of the run", earlyBar * 1e6);
    const std::optional<bench::SavedLog> log = bench::MeasureSavedLog(folderPath);
    if (!timings.busyStateEnd.empty() && log) {
        bench::PrintValue("log file size", log->bytes / Megabyte, "MB");
        bench::PrintFigure("end of run: end line and log file saved",
                           timings.busyStateEnd.front() * 1000, "ms", "one write of the same bytes",
                           log->plainWriteSeconds * 1000);
    } else {
        std::printf("the log file was not saved\n");
    }
    return 0;
}
