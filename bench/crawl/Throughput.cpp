// Throughput of a whole run at interval 0 against the bare requests it makes, and of those
// requests against bare TLS handshakes, all on one local TLS registry server.
//
// Usage: crawl_throughput_bench [members=2000] [repetitions=5]
#include "bench/crawl/BenchRegistry.h"
#include "bench/crawl/Figures.h"
#include "bench/crawl/HandOver.h"
#include "bench/crawl/PlainRun.h"
#include "bench/crawl/BareRequestLoop.h"
#include "bench/crawl/RawHandshakes.h"
#include "bench/crawl/TimedForm.h"
#include "bench/crawl/WindowRun.h"
#include "ui/qt/Application.h"

#include <QGuiApplication>

#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <map>
#include <numeric>

namespace {

// User plus system time of the whole process across all of its threads, so the registry server
// running in this process counts too.
double ProcessCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One named pass: `seconds` performs it once and returns its wall time.
struct Measurement {
    const char* name;
    std::function<double()> seconds;
};

} // namespace

int main(int argc, char** argv)
{
    const auto members = static_cast<std::size_t>(bench::ArgumentOr(argc, argv, 1, 2000));
    const long repetitions = bench::ArgumentOr(argc, argv, 2, 5);
    // A run makes one request per member plus one for each page of the member list.
    const double requests = static_cast<double>(members + bench::PageCount(members));

    bench::UseOffscreenPlatform();
    ui::Application application(argc, argv, QStringLiteral("Парсер"));
    testsupport::FakeRegistry registry;
    bench::FillRegistry(registry, members);
    const QTemporaryDir folder;
    const QString programFolder = folder.path() + QLatin1Char('/');
    const QString host = QString::fromStdString(registry.HostAndPort());
    bench::TimedWindow form(bench::BenchFormSettings(programFolder, host));
    // Setting BENCH_HIDDEN keeps the window from being shown.
    if (!qEnvironmentVariableIsSet("BENCH_HIDDEN"))
        form.show();
    const QString link = QString::fromStdString(registry.SroLink(bench::BenchSroId));

    // Microseconds per member that the UI thread spends in each hand-over operation.
    std::map<std::string, std::vector<double>> operationCost;
    std::printf("crawl throughput: %zu members, %.0f requests per run, %ld repetitions, window on "
                "the %s platform\n",
                members, requests, repetitions, qPrintable(QGuiApplication::platformName()));
    const Measurement measurements[] = {
        {"run through the window",
         [&] {
             // Cleared first, so that the per-member costs below come only from this run.
             form.Timed().ClearTimings();
             const double seconds = bench::RunFromWindow(form, link, 0);
             const bench::TimedForm::Timings& timings = form.Timed().CallTimings();
             // Summed seconds, turned into microseconds and divided by the members: 0.04 s of
             // AddLogLine over 2000 members gives 20 us per member.
             const auto perMember = [&](const std::vector<double>& samples) {
                 return std::accumulate(samples.begin(), samples.end(), 0.0) * 1e6 /
                        static_cast<double>(members);
             };
             operationCost["AddLogLine"].push_back(perMember(timings.addLogLine));
             operationCost["UpdateProgressBar"].push_back(perMember(timings.updateProgressBar));
             operationCost["UpdateStagesProgressBar"].push_back(
                 perMember(timings.updateStagesProgressBar));
             return seconds;
         }},
        {"run with a plain dispatcher",
         [&] {
             // The same HTTP client the window uses, driven without the window's dispatcher.
             return bench::PlainDispatcherRun(form.Form().IdHTTP1, host.toStdU16String(),
                                              programFolder.toStdU16String(),
                                              link.toStdU16String());
         }},
        {"bare request loop",
         [&] {
             return bench::BareRequestLoop(form.Form().IdHTTP1, registry.Server().BaseUrl(), members);
         }},
        {"raw handshakes, context per connection",
         [&] {
             // As many handshakes as a run makes requests, so all rates are per request.
             return bench::RawTlsHandshakes(registry.Server().Port(),
                                            static_cast<std::size_t>(requests),
                                            bench::TlsContext::PerConnection);
         }},
        {"raw handshakes, shared context",
         [&] {
             return bench::RawTlsHandshakes(registry.Server().Port(),
                                            static_cast<std::size_t>(requests),
                                            bench::TlsContext::Shared);
         }},
    };
    constexpr std::size_t count = std::size(measurements);
    std::map<std::string, std::vector<double>> rates;
    // The process's processor time per request, server included: steadier than wall time on a
    // shared machine, and it shows what the window adds.
    std::map<std::string, std::vector<double>> cpuPerRequest;
    for (long repetition = 0; repetition < repetitions; ++repetition) {
        // A different order each time, so that no measurement always follows the same one.
        for (std::size_t i = 0; i < count; ++i) {
            // The starting point rotates with the repetition: with five measurements, repetition 1
            // starts at the second and repetition 2 at the third.
            const Measurement& measurement = measurements[(i + repetition) % count];
            const double cpuBefore = ProcessCpuSeconds();
            // For example, 2200 requests in 2 s give 1100 requests per second; the CPU reading
            // brackets the same call.
            rates[measurement.name].push_back(requests / measurement.seconds());
            cpuPerRequest[measurement.name].push_back((ProcessCpuSeconds() - cpuBefore) * 1e6 /
                                                      requests);
        }
    }
    for (const Measurement& measurement : measurements) {
        bench::PrintSamples(measurement.name, rates[measurement.name], "requests/s");
    }
    // Measured after every throughput pass has finished, so it does not overlap them.
    const bench::HandOverRoundTrips handOver = bench::MeasureHandOverRoundTrips(20000, repetitions);
    bench::PrintFigure("hand-over round trip, window dispatcher", handOver.window, "us",
                       "plain loop thread", handOver.plain);
    // A std::map, so the operations print in name order.
    for (const auto& [operation, costs] : operationCost) {
        bench::PrintValue("window: " + operation + " per member", bench::Median(costs), "us");
    }
    for (const Measurement& measurement : measurements) {
        // Every measurement, the bare loop included, is set against the bare loop's median CPU per
        // request.
        bench::PrintFigure(std::string("CPU per request: ") + measurement.name,
                           bench::Median(cpuPerRequest[measurement.name]), "us",
                           "bare request loop", bench::Median(cpuPerRequest["bare request loop"]));
    }
    // The median over all repetitions of the rates recorded under that name.
    const auto median = [&](const char* name) { return bench::Median(rates[name]); };
    // The window's run is expected to reach at least 0.90 of the bare loop's rate.
    bench::PrintFigure("run through the window", median("run through the window"), "req/s",
                       "bare request loop", median("bare request loop"), ">= 0.90");
    bench::PrintFigure("run with a plain dispatcher", median("run with a plain dispatcher"),
                       "req/s", "bare request loop", median("bare request loop"));
    bench::PrintFigure("bare request loop", median("bare request loop"), "req/s",
                       "raw handshakes, ctx/connection",
                       median("raw handshakes, context per connection"));
    bench::PrintFigure("raw handshakes, ctx/connection",
                       median("raw handshakes, context per connection"), "req/s",
                       "raw handshakes, shared ctx", median("raw handshakes, shared context"));
    return 0;
}
