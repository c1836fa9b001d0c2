#pragma once

#include "crawl/http/HttpClient.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// A whole run without the window: the worker with a plain loop thread as its UI thread and a
// window that only answers the run's reads.
namespace bench {

struct PlainRunOptions {
    // Receives every log line of the run.
    std::function<void(std::u16string_view)> onLogLine;
    // The window's operations run on the worker itself, without a hand-over: the run's own work.
    bool onTheWorker = false;
    // Receives the number of the run's hand-overs (or of the operations run on the worker).
    std::size_t* handOvers = nullptr;
};

// Runs the worker over the one link at interval 0 and returns the seconds from its start to its
// end. `registryHost` is "host:port"; the result and log files go to `programFolder`.
double PlainDispatcherRun(crawl::http::HttpClient& http, const std::u16string& registryHost,
                          const std::u16string& programFolder, const std::u16string& link,
                          const PlainRunOptions& options = {});

} // namespace bench
