#pragma once

#include "crawl/http/HttpClient.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// A whole run without the window: the worker with a plain loop thread as its UI thread and a
// window that only answers the run's reads.
namespace bench {

// Runs the worker over the one link at interval 0 and returns the seconds from its start to its
// end. `registryHost` is "host:port"; the result and log files go to `programFolder`; every
// log line of the run goes to `onLogLine` when it is given, and the number of the run's
// hand-overs to `handOvers`.
double PlainDispatcherRun(crawl::http::HttpClient& http, const std::u16string& registryHost,
                          const std::u16string& programFolder, const std::u16string& link,
                          std::function<void(std::u16string_view)> onLogLine = {},
                          std::size_t* handOvers = nullptr);

} // namespace bench
