/*
 * Wraps four of the form's hand-over calls in a stopwatch: each override runs the base version and
 * appends its seconds to the matching Timings list, and the stages update then calls the
 * registered callback. BenchFormSettings fills the settings the benchmark's form is built with.
 */
#include "bench/crawl/TimedForm.h"

#include "ui/SystemRunClock.h"

#include <chrono>

namespace bench {
namespace {

// Runs `operation` and appends its duration in seconds to `samples`, also when it throws.
template <class Operation>
void Timed(std::vector<double>& samples, Operation operation)
{
    const auto start = std::chrono::steady_clock::now();
    // Recording in a destructor lands the sample even when `operation` throws, since unwinding
    // still runs ~Record.
    struct Record {
        std::vector<double>& samples;
        std::chrono::steady_clock::time_point start;
        ~Record()
        {
            samples.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    } record{samples, start};
    operation();
}

} // namespace

ui::MainFormSettings BenchFormSettings(const std::u16string& folder,
                                       const std::u16string& registryHost)
{
    ui::MainFormSettings settings;
    settings.programFolder = folder;
    settings.executableFolder = folder;
    settings.registryHost = registryHost;
    // Reported as found, whatever is installed.
    settings.tlsLibraryFound = [] { return true; };
    settings.clock = ui::SystemRunClock();
    return settings;
}

void TimedForm::UpdateBusyState(bool cursorHourGlass)
{
    // true records into busyStateStart, false into busyStateEnd.
    Timed(cursorHourGlass ? timings_.busyStateStart : timings_.busyStateEnd,
          [&] { TMainForm::UpdateBusyState(cursorHourGlass); });
}

void TimedForm::AddLogLine(std::u16string_view message)
{
    Timed(timings_.addLogLine, [&] { TMainForm::AddLogLine(message); });
}

void TimedForm::UpdateProgressBar(std::int32_t position, std::int32_t maximum)
{
    Timed(timings_.updateProgressBar, [&] { TMainForm::UpdateProgressBar(position, maximum); });
}

void TimedForm::UpdateStagesProgressBar(std::int32_t position, std::int32_t maximum)
{
    Timed(timings_.updateStagesProgressBar,
          [&] { TMainForm::UpdateStagesProgressBar(position, maximum); });
    // Called after the stopwatch has stopped, so the callback's own work is left out of
    // updateStagesProgressBar.
    if (onStagesProgress_) {
        onStagesProgress_(position);
    }
}

} // namespace bench
