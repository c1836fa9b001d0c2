// A run through the window against the local registry as a user's network shows it: behind a
// proxy that delays every piece of data by 25 ms each way (a round trip of 50 ms), in three
// set-ups in one run: (a) a registry that keeps its connections alive, (b) one that closes every
// connection but resumes TLS sessions, (c) one that closes every connection and refuses
// resumption, where every request pays a TCP connect and a full handshake (the baseline). Each
// set-up is also run with no delay, for the local cost that the round trips come on top of.
//
// Usage: crawl_latency_bench [members=200] [one-way delay in ms=25]
#include "bench/crawl/BenchRegistry.h"
#include "bench/crawl/Figures.h"
#include "bench/crawl/TimedForm.h"
#include "bench/crawl/WindowRun.h"
#include "tests/support/DelayProxy.h"
#include "ui/qt/Application.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using testsupport::ConnectionCounts;
using testsupport::DelayProxy;
using testsupport::FakeRegistry;

constexpr long NoDelayRepetitions = 3;

struct SetUp {
    const char* name;
    bool keepAlive;
    bool refuseResumption;
    const char* goal; // round trips per request
};

struct RunFigures {
    double secondsPerRequest = 0;
    ConnectionCounts counts; // of the run alone
};

ConnectionCounts Difference(const ConnectionCounts& after, const ConnectionCounts& before)
{
    return {after.connections - before.connections, after.fullHandshakes - before.fullHandshakes,
            after.resumedHandshakes - before.resumedHandshakes,
            after.droppedRequests - before.droppedRequests};
}

// One run from a new window whose registry host is the proxy's address.
RunFigures RunBehindProxy(FakeRegistry& registry, std::chrono::milliseconds oneWay,
                          const QString& folder, double requests)
{
    const DelayProxy proxy(registry.Server().Port(), oneWay);
    const QString host = QString::fromStdString(proxy.HostAndPort());
    bench::TimedWindow form(bench::BenchFormSettings(folder, host));
    if (!qEnvironmentVariableIsSet("BENCH_HIDDEN")) {
        form.show();
    }
    const QString link = QStringLiteral("https://") + host +
                         QStringLiteral("/sro/%1/member/list").arg(bench::BenchSroId);
    const ConnectionCounts before = registry.Server().Counts();
    const double seconds = bench::RunFromWindow(form, link, 0);
    return {seconds / requests, Difference(registry.Server().Counts(), before)};
}

} // namespace

int main(int argc, char** argv)
{
    const auto members = static_cast<std::size_t>(bench::ArgumentOr(argc, argv, 1, 200));
    const std::chrono::milliseconds oneWay(bench::ArgumentOr(argc, argv, 2, 25));
    const double roundTrip = 2 * std::chrono::duration<double>(oneWay).count();
    const double requests = static_cast<double>(members + bench::PageCount(members));

    bench::UseOffscreenPlatform();
    ui::Application application(argc, argv, QStringLiteral("Парсер"));
    const QTemporaryDir folder;
    const QString programFolder = folder.path() + QLatin1Char('/');
    std::printf("crawl latency: %zu members, %.0f requests per run, %lld ms each way (round trip "
                "%.0f ms), window on the %s platform\n",
                members, requests, static_cast<long long>(oneWay.count()), roundTrip * 1000,
                qPrintable(QGuiApplication::platformName()));

    const SetUp setUps[] = {
        {"a) keep-alive", true, false, "<= 1.1"},
        {"b) closing, sessions resumed", false, false, "<= 3.1"},
        {"c) closing, no resumption", false, true, "<= 4.1"},
    };
    double baselineSeconds = 0;
    double keepAliveSeconds = 0;
    for (const SetUp& setUp : setUps) {
        FakeRegistry registry;
        bench::FillRegistry(registry, members);
        if (setUp.keepAlive) {
            registry.Server().KeepConnectionsAlive();
        }
        if (setUp.refuseResumption) {
            registry.Server().RefuseResumption();
        }
        std::vector<double> local;
        for (long repetition = 0; repetition < NoDelayRepetitions; ++repetition) {
            local.push_back(
                RunBehindProxy(registry, std::chrono::milliseconds(0), programFolder, requests)
                    .secondsPerRequest);
        }
        const RunFigures delayed = RunBehindProxy(registry, oneWay, programFolder, requests);
        const double localSeconds = bench::Median(local);
        const std::string name = setUp.name;
        bench::PrintSamples(name + ", no delay", local, "s/request");
        bench::PrintValue(name + ": local cost per request", localSeconds * 1000, "ms");
        bench::PrintValue(name + ": seconds per request", delayed.secondsPerRequest, "s");
        bench::PrintValue(name + ": connections per request",
                          static_cast<double>(delayed.counts.connections) / requests, "");
        bench::PrintValue(name + ": resumed handshakes per request",
                          static_cast<double>(delayed.counts.resumedHandshakes) / requests, "");
        bench::PrintValue(name + ": full handshakes per request",
                          static_cast<double>(delayed.counts.fullHandshakes) / requests, "");
        std::printf("%-56s %12.3f round trips  goal %s\n",
                    (name + ": round trips per request").c_str(),
                    (delayed.secondsPerRequest - localSeconds) / roundTrip, setUp.goal);
        if (setUp.keepAlive) {
            keepAliveSeconds = delayed.secondsPerRequest;
        }
        if (setUp.refuseResumption) {
            baselineSeconds = delayed.secondsPerRequest;
        }
    }
    bench::PrintFigure("a) keep-alive: seconds per request", keepAliveSeconds, "s",
                       "c) no resumption", baselineSeconds, "<= 0.333");
    return 0;
}
