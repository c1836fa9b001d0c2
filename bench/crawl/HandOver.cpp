/*
 * Measures synchronous hand-overs: HandOvers pushes empty operations through any UiDispatcher,
 * PlainHandOvers times them from a worker thread through a LoopDispatcher, and
 * MeasureHandOverRoundTrips alternates the window and plain variants, reporting medians.
 */
#include "bench/crawl/HandOver.h"

#include "bench/crawl/Figures.h"
#include "tests/crawl/run/LoopDispatcher.h"

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace bench {

void HandOvers(crawl::UiDispatcher& dispatcher, std::size_t count)
{
    // Built once, outside the loop, so each Invoke measures the hand-over and not a std::function
    // construction.
    const std::function<void()> nothing = [] {};
    for (std::size_t i = 0; i < count; ++i) {
        dispatcher.Invoke(nothing);
    }
}

double PlainHandOvers(std::size_t count)
{
    crawl::runtest::LoopDispatcher dispatcher;
    const auto start = std::chrono::steady_clock::now();
    std::thread worker([&] { HandOvers(dispatcher, count); });
    worker.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

HandOverRoundTrips MeasureHandOverRoundTrips(std::size_t count, long repetitions)
{
    std::vector<double> window;
    std::vector<double> plain;
    for (long repetition = 0; repetition < repetitions; ++repetition) {
        // Seconds for `count` hand-overs become microseconds per hand-over: 0.5 s over 100000
        // gives 5.
        window.push_back(WindowHandOvers(count) * 1e6 / static_cast<double>(count));
        plain.push_back(PlainHandOvers(count) * 1e6 / static_cast<double>(count));
    }
    return {Median(window), Median(plain)};
}

} // namespace bench
