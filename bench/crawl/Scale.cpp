// A long run through the window on the offscreen platform at interval 0: the cost of a member
// in the run's last tenth against its first, memory (its peak, and its growth with the run's
// journal and handled-member set in it), the journal's size, the cost of a log line at the end
// against the start, the UI thread's event latency and the saving of the log file. The registry
// is served from a child process, out of the measured memory.
//
// Usage: crawl_scale_bench [members=100000]
#include "bench/crawl/Figures.h"
#include "bench/crawl/LatencyProbe.h"
#include "bench/crawl/Memory.h"
#include "bench/crawl/ScaleRun.h"
#include "bench/crawl/ServerProcess.h"
#include "bench/crawl/TimedForm.h"
#include "bench/crawl/WindowRun.h"
#include "ui/qt/Application.h"

#include <QGuiApplication>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

constexpr double Megabyte = 1024.0 * 1024.0;
constexpr std::chrono::milliseconds ProbePeriod(10);
constexpr std::chrono::milliseconds IdleProbeTime(2000);

double Milliseconds(double seconds)
{
    return seconds * 1000;
}

// Heap bytes a new, shown plain text field of `size` takes for the lines of `log`, appended one
// by one as the window appends them.
double BareLogViewHeapBytes(const QTextDocument& log, const QSize& size)
{
    QPlainTextEdit view;
    view.setLineWrapMode(QPlainTextEdit::NoWrap);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.resize(size);
    view.show();
    QCoreApplication::processEvents();
    const auto before = static_cast<double>(bench::HeapBytesInUse());
    for (QTextBlock block = log.begin(); block.isValid(); block = block.next()) {
        view.appendPlainText(block.text());
    }
    QCoreApplication::processEvents();
    return static_cast<double>(bench::HeapBytesInUse()) - before;
}

} // namespace

int main(int argc, char** argv)
{
    const auto members = static_cast<std::int32_t>(bench::ArgumentOr(argc, argv, 1, 100000));
    const std::int32_t sampleEvery = std::clamp(members / 5, 1000, 10000);
    bench::ServerProcess server(static_cast<std::size_t>(members));

    bench::UseOffscreenPlatform();
    ui::Application application(argc, argv, QStringLiteral("Парсер"));
    const QTemporaryDir folder;
    bench::TimedWindow form(bench::BenchFormSettings(folder.path() + QLatin1Char('/'),
                                                     QString::fromStdString(server.HostAndPort())));
    form.show();
    bench::LatencyProbe probe(ProbePeriod);
    probe.Start();
    bench::ServeEventsFor(IdleProbeTime);
    probe.Stop();
    const std::vector<double> idleLateness = probe.Lateness();

    const double residentBefore = bench::ResidentBytes() / Megabyte;
    enum Column { Resident, Heap, LogText, JournalFile, TimingRecords };
    bench::MemorySamples memory(
        {"RSS", "heap", "log view text", "journal file", "bench's timings"});
    bench::RunTenths tenths(members);
    std::uintmax_t journalAtLastMember = 0;
    const std::filesystem::path folderPath = folder.path().toStdU16String();
    const auto runStart = std::chrono::steady_clock::now();
    form.Timed().SetOnStagesProgress([&](std::int32_t position) {
        tenths.Reached(position);
        if (position == members) {
            journalAtLastMember = bench::JournalBytes(folderPath);
        }
        if (position > 0 && position % sampleEvery == 0) {
            memory.Add(position,
                       {bench::ResidentBytes() / Megabyte, bench::HeapBytesInUse() / Megabyte,
                        form.LogsMemo->document()->characterCount() * 2 / Megabyte,
                        bench::JournalBytes(folderPath) / Megabyte,
                        bench::TimingRecordBytes(form.Timed().CallTimings()) / Megabyte});
            std::fprintf(
                stderr, "  %d members after %.0f s\n", position,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count());
        }
    });
    std::printf("crawl scale: %d members through the window on the %s platform, one run\n", members,
                qPrintable(QGuiApplication::platformName()));
    probe.Start();
    const double runSeconds =
        bench::RunFromWindow(form, QString::fromStdString(server.SroLink()), 0);
    probe.Stop();
    const std::vector<double> runLateness = probe.Lateness();
    const double peakResident = bench::PeakResidentBytes() / Megabyte;

    bench::PrintValue("run wall time", runSeconds, "s");
    bench::PrintValue("members per second", members / runSeconds, "members/s");
    const std::optional<double> firstTenth = tenths.FirstTenthSecondsPerMember();
    const std::optional<double> lastTenth = tenths.LastTenthSecondsPerMember();
    if (firstTenth && lastTenth) {
        bench::PrintFigure("cost per member in the last tenth", *lastTenth * 1000, "ms",
                           "in the first tenth", *firstTenth * 1000, "<= 1.2");
    }
    memory.Print();
    bench::PrintFigure("peak RSS", peakResident, "MB", "RSS before the run", residentBefore);
    bench::PrintValue("journal at the last member", journalAtLastMember / Megabyte, "MB");
    const std::optional<double> residentGrowth = memory.GrowthPer10000(Resident);
    if (residentGrowth) {
        bench::PrintFigure("RSS growth per 10,000 members (all in)", *residentGrowth, "MB",
                           "log view text growth", *memory.GrowthPer10000(LogText));
        // The handled-member set alone, given the same ids outside any run: its share of the
        // growth above. The journal itself grows on the disk, not in memory.
        bench::PrintValue("  of which the handled-member set (built alone, heap)",
                          bench::HandledSetBytes(static_cast<std::size_t>(members),
                                                 [] { return bench::HeapBytesInUse(); }) /
                              Megabyte * 10000 / members,
                          "MB");
        bench::PrintValue("  of which the benchmark's own call timings",
                          *memory.GrowthPer10000(TimingRecords), "MB");
        bench::PrintValue("journal file growth per 10,000 members",
                          *memory.GrowthPer10000(JournalFile), "MB");
        // The log view alone, given the same lines outside any run: what it costs by itself.
        const QTextDocument& log = *form.LogsMemo->document();
        const double linesPer10000 = log.blockCount() * 10000.0 / members;
        const double bareViewPerLine = BareLogViewHeapBytes(log, form.LogsMemo->size()) /
                                       static_cast<double>(log.blockCount());
        bench::PrintFigure("heap growth per 10,000 members", *memory.GrowthPer10000(Heap), "MB",
                           "bare QPlainTextEdit, same lines",
                           bareViewPerLine * linesPer10000 / Megabyte);
    }

    const bench::TimedForm::Timings& timings = form.Timed().CallTimings();
    constexpr std::size_t appendWindow = 2000;
    const auto [earlyAppend, lateAppend] =
        bench::EarlyAndLateMedians(timings.addLogLine, appendWindow);
    bench::PrintFigure("log line appended at the end, median", lateAppend * 1e6, "us",
                       "at the start of the run", earlyAppend * 1e6, "<= 1.5");
    bench::PrintFigure("UI event lateness during the run, p99",
                       bench::Percentile(runLateness, 0.99), "ms", "idle window, p99",
                       bench::Percentile(idleLateness, 0.99), "< 50 ms");
    bench::PrintValue("UI event lateness during the run, median", bench::Median(runLateness), "ms");
    bench::PrintValue("UI event lateness during the run, largest",
                      bench::Percentile(runLateness, 1.0), "ms");

    const std::optional<bench::SavedLog> log = bench::MeasureSavedLog(folderPath);
    if (!timings.busyStateEnd.empty() && log) {
        bench::PrintValue("log file size", log->bytes / Megabyte, "MB");
        bench::PrintFigure("end of run: end line and log file saved",
                           Milliseconds(timings.busyStateEnd.front()), "ms",
                           "one write of the same bytes", Milliseconds(log->plainWriteSeconds));
    }
    return 0;
}
