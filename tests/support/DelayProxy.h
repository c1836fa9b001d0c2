#pragma once

#include <chrono>
#include <memory>
#include <string>

// A TCP proxy on 127.0.0.1 that makes a local server look far away: it forwards every
// connection to 127.0.0.1:<target port> and hands on each piece of data, in either direction,
// `oneWay` after it arrived, so a round trip costs twice that. A connection's first data from
// the client waits one round trip more: on a real network the client could send nothing before
// the TCP handshake had taken that round trip.
namespace testsupport {

class DelayProxy {
public:
    // Throws std::runtime_error when the listening socket cannot be made.
    DelayProxy(int targetPort, std::chrono::milliseconds oneWay);
    ~DelayProxy();
    DelayProxy(const DelayProxy&) = delete;
    DelayProxy& operator=(const DelayProxy&) = delete;

    int Port() const;
    std::string HostAndPort() const; // "127.0.0.1:<port>"

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace testsupport
