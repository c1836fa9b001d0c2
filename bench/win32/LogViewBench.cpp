// The Windows window's log view over a long run, under Wine: a run's lines handed over from a
// worker thread through the window's own dispatcher, as TScraper hands them over. Figures: the
// cost of one log line at the end against the start, the process's memory against the log
// text's own size, and the saving of the log file against one plain write of the same bytes.
//
// Usage: win32_log_view_bench [lines=100000]
#include "bench/crawl/Figures.h"
#include "bench/win32/WindowWorker.h"
#include "ui/MainForm.h"
#include "ui/SystemRunClock.h"
#include "ui/win32/FormEvents.h"
#include "ui/win32/Win32FormView.h"
#include "ui/win32/Win32MainWindow.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Binary megabytes for the working-set and log-text figures; the log file's size further down is
// printed in decimal millions instead.
constexpr double Megabyte = 1024.0 * 1024.0;
constexpr double Microseconds = 1e6;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// Reads the current working set, not its peak; cb must carry the structure's size for
// GetProcessMemoryInfo to fill it.
double WorkingSetBytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return static_cast<double>(counters.WorkingSetSize);
}

// A member's line as a run logs it: about a hundred characters after the time stamp.
std::u16string MemberLine(long number)
{
    // The digits are ASCII, so widening each char to char16_t gives the same number in UTF-16.
    const std::string digits = std::to_string(number);
    return u"Добавлено в базу: ООО Член " + std::u16string(digits.begin(), digits.end()) +
           u"; +7 (900) 000-00-01, 8 (495) 123-45-67 доб. 12";
}

// `measure` of the first and of the last `count` samples.
template <typename Measure>
std::pair<double, double> EarlyAndLate(const std::vector<double>& samples, std::size_t count,
                                       Measure measure)
{
    // Capped at half the samples so the two ranges never overlap: with 150 samples and a count of
    // 100, each range takes 75.
    count = std::min(count, samples.size() / 2);
    const auto early = samples.begin();
    const auto late = samples.end() - static_cast<std::ptrdiff_t>(count);
    return {measure(std::vector<double>(early, early + static_cast<std::ptrdiff_t>(count))),
            measure(std::vector<double>(late, samples.end()))};
}

// Amortised: the batches' insertions and repaints included.
double Mean(const std::vector<double>& samples)
{
    return std::accumulate(samples.begin(), samples.end(), 0.0) /
           static_cast<double>(samples.size());
}

// Lists only the entries directly inside `folder` whose names begin with "log-"; main expects
// exactly one, the log the form saved.
std::vector<fs::path> LogFiles(const fs::path& folder)
{
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().wstring().starts_with(L"log-")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// One row of the memory table, taken on the window's thread every sampleEvery lines.
struct Sample {
    long lines;
    double workingSetMegabytes;
    double textMegabytes; // the log view's text, UTF-16
};

} // namespace

int main(int argc, char** argv)
{
    const long lines = bench::ArgumentOr(argc, argv, 1, 100000);
    // A fifth of the lines, kept within 1,000 and 20,000: 100,000 lines sample every 20,000,
    // giving five rows; 3,000 lines give 600, raised to 1,000, giving three rows.
    const long sampleEvery = std::clamp(lines / 5, 1000L, 20000L);

    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    // The folder sits beside the program and is emptied first, so the only log file found
    // afterwards is this run's.
    const fs::path folder = fs::path(program).parent_path() / L"log-view-bench";
    fs::remove_all(folder);
    fs::create_directories(folder);

    ui::win32::Win32MainWindow window(u"registry.example.org");
    ui::win32::Win32FormView view(window);
    ui::MainFormSettings settings;
    // The form takes its program folder with a trailing backslash; the executable folder is the
    // same one.
    settings.programFolder = (folder.u16string() + u"\\");
    settings.executableFolder = settings.programFolder;
    settings.registryHost = u"registry.example.org";
    // The TLS library check is answered yes without looking.
    settings.tlsLibraryFound = [] { return true; };
    settings.clock = ui::SystemRunClock();
    ui::TMainForm form(view, std::move(settings));
    window.SetEvents(ui::win32::FormEvents(form));
    window.Show();
    HWND log = window.Item(ui::Control::LogsMemo);

    // Sized for one cost per line up front, so the worker stores each cost by index without
    // growing the vector.
    std::vector<double> costs(static_cast<std::size_t>(lines));
    std::vector<Sample> samples;
    double saveSeconds = 0;
    const double workingSetBefore = WorkingSetBytes() / Megabyte;
    const Clock::time_point runStart = Clock::now();
    // Everything in this lambda runs on the worker thread while this thread serves the window;
    // each cost is the worker's time around one Invoke.
    bench::ServeWindowDuring(window.Handle(), [&] {
        ui::HandOverDispatcher& dispatcher = window.Dispatcher();
        // The form is set busy first, as for a run; setting it idle at the end is what the
        // benchmark times as the log file's save.
        dispatcher.Invoke([&] { form.UpdateBusyState(true); });
        for (long line = 0; line < lines; ++line) {
            const std::u16string message = MemberLine(line + 1);
            const Clock::time_point start = Clock::now();
            dispatcher.Invoke([&] { form.AddLogLine(message); });
            costs[static_cast<std::size_t>(line)] = Seconds(Clock::now() - start);
            // Lines are counted from one, so the first sample falls on line sampleEvery, and the
            // last falls on the final line when lines is a multiple of it.
            if ((line + 1) % sampleEvery == 0) {
                dispatcher.Invoke([&] {
                    // The window's text is read on its own thread through the dispatcher; its
                    // length is in UTF-16 units of two bytes each.
                    samples.push_back({line + 1, WorkingSetBytes() / Megabyte,
                                       GetWindowTextLengthW(log) * 2 / Megabyte});
                });
                std::fprintf(stderr, "  %ld lines after %.0f s\n", line + 1,
                             Seconds(Clock::now() - runStart));
            }
        }
        const Clock::time_point start = Clock::now();
        dispatcher.Invoke([&] { form.UpdateBusyState(false); });
        saveSeconds = Seconds(Clock::now() - start);
    });
    const double runSeconds = Seconds(Clock::now() - runStart);

    std::printf("win32 log view: %ld run lines handed over to the window under Wine\n", lines);
    bench::PrintValue("run wall time", runSeconds, "s");
    // A twentieth of the lines, at least 100: 100,000 lines compare the first and last 5,000, and
    // EarlyAndLate cuts any count beyond half the samples.
    const std::size_t edge = static_cast<std::size_t>(std::max(100L, lines / 20));
    const auto [early, late] = EarlyAndLate(costs, edge, Mean);
    bench::PrintFigure("log line at the end (mean of the last " + std::to_string(edge) + ")",
                       late * Microseconds, "us", "at the start", early * Microseconds,
                       "<= 1.5");
    // The medians sit beside the means, and a few slow lines weigh less in them.
    const auto [earlyMedian, lateMedian] = EarlyAndLate(costs, edge, bench::Median);
    bench::PrintFigure("log line at the end (median of the last " + std::to_string(edge) + ")",
                       lateMedian * Microseconds, "us", "at the start",
                       earlyMedian * Microseconds);
    std::printf("  %-10s %16s %20s\n", "lines", "working set MB", "log view text MB");
    for (const Sample& sample : samples) {
        std::printf("  %-10ld %16.1f %20.1f\n", sample.lines, sample.workingSetMegabytes,
                    sample.textMegabytes);
    }
    // Growth needs two rows and is scaled to 10,000 lines: rows at 20,000 and 100,000 lines span 8
    // such intervals.
    if (samples.size() >= 2) {
        const Sample& first = samples.front();
        const Sample& last = samples.back();
        const double intervals = (last.lines - first.lines) / 10000.0;
        bench::PrintFigure("working set growth per 10,000 lines",
                           (last.workingSetMegabytes - first.workingSetMegabytes) / intervals,
                           "MB", "log view text growth",
                           (last.textMegabytes - first.textMegabytes) / intervals);
        bench::PrintFigure("working set at the end", last.workingSetMegabytes, "MB",
                           "before the run", workingSetBefore);
    }

    // The floor of saving: the same bytes in one plain write.
    const std::vector<fs::path> saved = LogFiles(folder);
    // The plain write is compared only when exactly one log file was saved.
    if (saved.size() == 1) {
        std::ifstream file(saved.front(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), {});
        // The clock starts after the read, so only opening, writing and closing the copy are
        // timed.
        const Clock::time_point start = Clock::now();
        std::ofstream copy(folder / L"plain.txt", std::ios::binary);
        copy.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        copy.close();
        // Whole decimal megabytes come from integer division: 2,500,000 bytes print as 2.
        bench::PrintFigure("log file save (" + std::to_string(bytes.size() / 1000000) + " MB)",
                           saveSeconds * 1000, "ms", "one plain write",
                           Seconds(Clock::now() - start) * 1000);
    } else {
        std::printf("the log file was not saved\n");
    }
    window.Destroy();
    fs::remove_all(folder);
    return 0;
}
