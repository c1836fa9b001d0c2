// The latency benchmark through the Windows window, under Wine (see LatencySetUps.h).
//
// Usage: win32_crawl_latency_bench [members=200] [one-way delay in ms=25]
#include "bench/crawl/Figures.h"
#include "bench/crawl/LatencySetUps.h"
#include "bench/win32/WindowRun.h"
#include "crawl/text/Text.h"

#include <chrono>
#include <string>

int main(int argc, char** argv)
{
    // The member count comes from the first argument and the one-way delay in milliseconds from
    // the second, defaulting to 200 and 25.
    const auto members = static_cast<std::size_t>(bench::ArgumentOr(argc, argv, 1, 200));
    const std::chrono::milliseconds oneWay(bench::ArgumentOr(argc, argv, 2, 25));
    const bench::BenchFolder folder;
    bench::RunLatencySetUps(members, oneWay, "Win32 window under Wine",
                            [&](const std::string& host, const std::string& link) {
                                // Each call builds a window of its own over the one folder, which
                                // outlives every call and is removed when main returns; host and
                                // link arrive in UTF-8.
                                bench::Win32BenchWindow window(folder.Path(),
                                                               crawl::Utf8ToUtf16(host));
                                return window.RunFromWindow(crawl::Utf8ToUtf16(link), 0);
                            });
    return 0;
}
