// Where a request's local cost goes in the Windows edition under Wine: a whole run through the
// window at interval 0, against the same run without the window (the window's operations done
// by the worker itself), and against the bare requests it makes, all on one local TLS registry:
// served by this process (so under Wine as well), or by bench_registry_server outside Wine when its
// address is given. Besides: what the window's thread spends per member in each hand-over
// operation, one hand-over's round trip, and the run's rate at its end against its start.
//
// Usage: win32_crawl_throughput_bench [members=1000] [repetitions=3] [registry: 1 keep-alive
// (default), 2 closing every connection] [host:port of a registry of as many members]
#include "bench/crawl/BareRequestLoop.h"
#include "bench/crawl/BenchRegistry.h"
#include "bench/crawl/Figures.h"
#include "bench/crawl/HandOver.h"
#include "bench/crawl/PlainRun.h"
#include "bench/crawl/ScaleRun.h"
#include "bench/win32/WindowRun.h"
#include "crawl/text/Text.h"

#include <cstdio>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Measurement {
    const char* name;
    std::function<double()> seconds;
};

double Sum(const std::vector<double>& samples)
{
    return std::accumulate(samples.begin(), samples.end(), 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    const auto members = static_cast<std::size_t>(bench::ArgumentOr(argc, argv, 1, 1000));
    const long repetitions = bench::ArgumentOr(argc, argv, 2, 3);
    const bool keepAlive = bench::ArgumentOr(argc, argv, 3, 1) == 1;
    const double requests = static_cast<double>(members + bench::PageCount(members));

    std::optional<testsupport::FakeRegistry> ownRegistry;
    std::string hostAndPort;
    if (argc > 4) {
        hostAndPort = argv[4];
    } else {
        ownRegistry.emplace();
        bench::FillRegistry(*ownRegistry, members);
        if (keepAlive) {
            ownRegistry->Server().KeepConnectionsAlive();
        }
        hostAndPort = ownRegistry->HostAndPort();
    }
    const std::string baseUrl = "https://" + hostAndPort;
    const bench::BenchFolder folder;
    const std::u16string host = crawl::Utf8ToUtf16(hostAndPort);
    const std::u16string link =
        crawl::Utf8ToUtf16(baseUrl + testsupport::FakeRegistry::MemberListPath(bench::BenchSroId));
    bench::Win32BenchWindow window(folder.Path(), host);
    bench::TimedForm& form = window.Form();
    std::optional<bench::RunTenths> tenths;
    form.SetOnStagesProgress([&](std::int32_t position) {
        if (tenths) {
            tenths->Reached(position);
        }
    });

    std::printf("win32 crawl throughput: %zu members, %.0f requests per run, %ld repetitions, "
                "a registry that %s, served %s, Win32 window under Wine\n",
                members, requests, repetitions,
                keepAlive ? "keeps its connections" : "closes every connection",
                ownRegistry ? "by this process" : "from outside Wine");
    // Microseconds per member that the window's thread spends in each hand-over operation.
    std::map<std::string, std::vector<double>> operationCost;
    std::vector<double> earlyRates;
    std::vector<double> lateRates;
    std::size_t handOvers = 0; // of a run
    const Measurement measurements[] = {
        {"run through the window",
         [&] {
             form.ClearTimings();
             tenths.emplace(static_cast<std::int32_t>(members));
             const double seconds = window.RunFromWindow(link, 0);
             const bench::TimedForm::Timings& timings = form.CallTimings();
             const auto perMember = [&](const std::vector<double>& samples) {
                 return Sum(samples) * 1e6 / static_cast<double>(members);
             };
             operationCost["AddLogLine"].push_back(perMember(timings.addLogLine));
             operationCost["UpdateProgressBar"].push_back(perMember(timings.updateProgressBar));
             operationCost["UpdateStagesProgressBar"].push_back(
                 perMember(timings.updateStagesProgressBar));
             if (tenths->FirstTenthSecondsPerMember() && tenths->LastTenthSecondsPerMember()) {
                 earlyRates.push_back(1 / *tenths->FirstTenthSecondsPerMember());
                 lateRates.push_back(1 / *tenths->LastTenthSecondsPerMember());
             }
             return seconds;
         }},
        {"run without the window",
         [&] {
             bench::PlainRunOptions options;
             options.onTheWorker = true;
             options.handOvers = &handOvers;
             return bench::PlainDispatcherRun(form.IdHTTP1, host, folder.Path(), link, options);
         }},
        {"bare request loop",
         [&] { return bench::BareRequestLoop(form.IdHTTP1, baseUrl, members); }},
    };
    constexpr std::size_t count = std::size(measurements);
    std::map<std::string, std::vector<double>> costs; // milliseconds per request
    for (long repetition = 0; repetition < repetitions; ++repetition) {
        // A different order each time, so that no measurement always follows the same one.
        for (std::size_t i = 0; i < count; ++i) {
            const Measurement& measurement = measurements[(i + repetition) % count];
            costs[measurement.name].push_back(measurement.seconds() * 1000 / requests);
            // The connection the run kept is closed at its end; the bare loop's is closed here,
            // so that every measurement starts with a connect and a handshake.
            form.IdHTTP1.CloseConnection();
        }
    }
    for (const Measurement& measurement : measurements) {
        bench::PrintSamples(measurement.name, costs[measurement.name], "ms/request");
    }
    const auto median = [&](const char* name) { return bench::Median(costs[name]); };
    const double windowRun = median("run through the window");
    const double ownRun = median("run without the window");
    const double bareLoop = median("bare request loop");
    const bench::HandOverRoundTrips handOver = bench::MeasureHandOverRoundTrips(2000, repetitions);
    const double handOversPerRequest = static_cast<double>(handOvers) / requests;
    bench::PrintFigure("local cost per request, run through the window", windowRun, "ms",
                       "bare request loop", bareLoop, "<= 10 ms");
    bench::PrintFigure("hand-over round trip, window dispatcher", handOver.window, "us",
                       "plain loop thread", handOver.plain);
    std::printf("split of a request's local cost (medians; %.2f hand-overs per request):\n",
                handOversPerRequest);
    bench::PrintValue("  the request (HTTP, TLS, sockets)", bareLoop, "ms");
    bench::PrintValue("  the run's own work (JSON, the row, the file)", ownRun - bareLoop, "ms");
    bench::PrintValue("  the window (hand-overs, its thread's work)", windowRun - ownRun, "ms");
    bench::PrintValue("    of which the hand-overs at their round trip",
                      handOversPerRequest * handOver.window / 1000, "ms");
    for (const auto& [operation, samples] : operationCost) {
        bench::PrintValue("window thread: " + operation + " per member", bench::Median(samples),
                          "us");
    }
    if (!lateRates.empty()) {
        bench::PrintFigure("run through the window: members/s in its last tenth",
                           bench::Median(lateRates), "/s", "its first tenth",
                           bench::Median(earlyRates));
    }
    return 0;
}
