#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

// A run through the window against the local registry as a user's network shows it: behind a
// proxy that delays every piece of data by `oneWay` each way, in three set-ups in one run:
// (a) a registry that keeps its connections alive, (b) one that closes every connection but
// resumes TLS sessions, (c) one that closes every connection and refuses resumption, where
// every request pays a TCP connect and a full handshake (the baseline). Each set-up is also run
// with no delay, for the local cost that the round trips come on top of. Either edition's
// window runs it.
namespace bench {

// One run from a new window whose registry host is `host` ("127.0.0.1:<port>"), over `link`;
// returns the seconds from START to the run's end.
using WindowRunner = std::function<double(const std::string& host, const std::string& link)>;

// Runs the three set-ups over `members` members and prints their figures.
void RunLatencySetUps(std::size_t members, std::chrono::milliseconds oneWay,
                      const std::string& window, const WindowRunner& runFromWindow);

} // namespace bench
