#pragma once

#include "crawl/run/UiDispatcher.h"

#include <cstddef>

// The cost of one synchronous hand-over to the UI thread, the step a run takes four or five
// times per member.
namespace bench {

// `count` empty operations through `dispatcher`, one after the other, from the calling thread.
void HandOvers(crawl::UiDispatcher& dispatcher, std::size_t count);

// `count` empty operations run through the window's dispatcher from a worker thread while the
// calling (UI) thread serves its events. Returns the seconds taken. One file per edition.
double WindowHandOvers(std::size_t count);

// The same through a plain loop thread with a condition variable.
double PlainHandOvers(std::size_t count);

// Medians of one hand-over's round trip in microseconds, over `repetitions` of `count`.
struct HandOverRoundTrips {
    double window;
    double plain;
};
HandOverRoundTrips MeasureHandOverRoundTrips(std::size_t count, long repetitions);

} // namespace bench
