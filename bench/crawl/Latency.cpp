// The latency benchmark through the Qt window (see LatencySetUps.h).
//
// Usage: crawl_latency_bench [members=200] [one-way delay in ms=25]
#include "bench/crawl/Figures.h"
#include "bench/crawl/LatencySetUps.h"
#include "bench/crawl/WindowRun.h"
#include "ui/qt/Application.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <string>

int main(int argc, char** argv)
{
    const auto members = static_cast<std::size_t>(bench::ArgumentOr(argc, argv, 1, 200));
    const std::chrono::milliseconds oneWay(bench::ArgumentOr(argc, argv, 2, 25));

    bench::UseOffscreenPlatform();
    ui::Application application(argc, argv, QStringLiteral("Парсер"));
    // The temporary folder lives until main returns, so every window's files go into it and are
    // removed with it when it is destroyed.
    const QTemporaryDir folder;
    const QString programFolder = folder.path() + QLatin1Char('/');
    // Names the platform actually in use, for the printed header line.
    const std::string window =
        "Qt window on the " + QGuiApplication::platformName().toStdString() + " platform";
    bench::RunLatencySetUps(members, oneWay, window,
                            [&](const std::string& host, const std::string& link) {
                                // Each call of the runner makes a new window aimed at the proxy's
                                // host; it is shown unless BENCH_HIDDEN is set, and the run's
                                // seconds come from RunFromWindow.
                                bench::TimedWindow form(bench::BenchFormSettings(
                                    programFolder, QString::fromStdString(host)));
                                if (!qEnvironmentVariableIsSet("BENCH_HIDDEN")) {
                                    form.show();
                                }
                                return bench::RunFromWindow(form, QString::fromStdString(link), 0);
                            });
    return 0;
}
