/*
 * Runs the latency set-ups. For each one a fresh fake registry is filled and configured, then run
 * three times through a zero-delay proxy for the local cost and once through a delayed proxy.
 * Round trips per request come from subtracting the local cost from the delayed time and dividing
 * by the round trip. Connection and handshake counts come from the server's counters taken before
 * and after the delayed run.
 */
#include "bench/crawl/LatencySetUps.h"

#include "bench/crawl/BenchRegistry.h"
#include "bench/crawl/Figures.h"
#include "tests/support/DelayProxy.h"

#include <cstdio>
#include <vector>

namespace bench {
namespace {

using testsupport::ConnectionCounts;
using testsupport::DelayProxy;
using testsupport::FakeRegistry;

// Three runs with no delay give a median local cost that one slow run cannot skew.
constexpr long NoDelayRepetitions = 3;

struct SetUp {
    const char* name;
    bool keepAlive;
    bool refuseResumption;
    // Only printed beside the measured round trips; nothing checks it.
    const char* goal; // round trips per request
};

struct RunFigures {
    double secondsPerRequest = 0;
    // Counter differences over one run, because one registry serves all four runs of a set-up.
    ConnectionCounts counts; // of the run alone
};

ConnectionCounts Difference(const ConnectionCounts& after, const ConnectionCounts& before)
{
    return {after.connections - before.connections, after.fullHandshakes - before.fullHandshakes,
            after.resumedHandshakes - before.resumedHandshakes,
            after.droppedRequests - before.droppedRequests};
}

RunFigures RunBehindProxy(FakeRegistry& registry, std::chrono::milliseconds oneWay,
                          double requests, const WindowRunner& runFromWindow)
{
    // A new proxy for each run, gone when the function returns; the run reaches the registry only
    // through it.
    const DelayProxy proxy(registry.Server().Port(), oneWay);
    const std::string host = proxy.HostAndPort();
    const std::string link = "https://" + host + "/sro/" + BenchSroId + "/member/list";
    const ConnectionCounts before = registry.Server().Counts();
    const double seconds = runFromWindow(host, link);
    return {seconds / requests, Difference(registry.Server().Counts(), before)};
}

} // namespace

void RunLatencySetUps(std::size_t members, std::chrono::milliseconds oneWay,
                      const std::string& window, const WindowRunner& runFromWindow)
{
    const double roundTrip = 2 * std::chrono::duration<double>(oneWay).count();
    // Each member costs one info request and each page one list request: if PageCount(200) is 10,
    // a run makes 210 requests.
    const double requests = static_cast<double>(members + PageCount(members));
    std::printf("crawl latency: %zu members, %.0f requests per run, %lld ms each way (round trip "
                "%.0f ms), %s\n",
                members, requests, static_cast<long long>(oneWay.count()), roundTrip * 1000,
                window.c_str());

    const SetUp setUps[] = {
        {"a) keep-alive", true, false, "<= 1.1"},
        {"b) closing, sessions resumed", false, false, "<= 3.1"},
        {"c) closing, no resumption", false, true, "<= 4.1"},
    };
    double baselineSeconds = 0;
    double keepAliveSeconds = 0;
    for (const SetUp& setUp : setUps) {
        FakeRegistry registry;
        FillRegistry(registry, members);
        if (setUp.keepAlive) {
            registry.Server().KeepConnectionsAlive();
        }
        if (setUp.refuseResumption) {
            registry.Server().RefuseResumption();
        }
        std::vector<double> local;
        for (long repetition = 0; repetition < NoDelayRepetitions; ++repetition) {
            local.push_back(RunBehindProxy(registry, std::chrono::milliseconds(0), requests,
                                           runFromWindow)
                                .secondsPerRequest);
        }
        const RunFigures delayed = RunBehindProxy(registry, oneWay, requests, runFromWindow);
        const double localSeconds = Median(local);
        const std::string name = setUp.name;
        PrintSamples(name + ", no delay", local, "s/request");
        PrintValue(name + ": local cost per request", localSeconds * 1000, "ms");
        PrintValue(name + ": seconds per request", delayed.secondsPerRequest, "s");
        PrintValue(name + ": connections per request",
                   static_cast<double>(delayed.counts.connections) / requests, "");
        PrintValue(name + ": resumed handshakes per request",
                   static_cast<double>(delayed.counts.resumedHandshakes) / requests, "");
        PrintValue(name + ": full handshakes per request",
                   static_cast<double>(delayed.counts.fullHandshakes) / requests, "");
        // Example: 0.162 s delayed per request, a local cost of 0.012 s and a 50 ms round trip
        // give (0.162 - 0.012) / 0.05 = 3 round trips.
        std::printf("%-56s %12.3f round trips  goal %s\n",
                    (name + ": round trips per request").c_str(),
                    (delayed.secondsPerRequest - localSeconds) / roundTrip, setUp.goal);
        std::fflush(stdout);
        // Set-up a) alone has keepAlive and c) alone has refuseResumption; b) sets neither, so
        // these pick the a) and c) figures.
        if (setUp.keepAlive) {
            keepAliveSeconds = delayed.secondsPerRequest;
        }
        if (setUp.refuseResumption) {
            baselineSeconds = delayed.secondsPerRequest;
        }
    }
    // Sets a) against c), the baseline, with a goal of at most 0.333.
    PrintFigure("a) keep-alive: seconds per request", keepAliveSeconds, "s", "c) no resumption",
                baselineSeconds, "<= 0.333");
}

} // namespace bench
