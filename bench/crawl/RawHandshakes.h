#pragma once

#include <cstddef>

// The floor of a run's requests: bare TLS handshakes, straight on OpenSSL.
namespace bench {

enum class TlsContext {
    PerConnection, // a new client context for every connection, as the client makes them
    Shared,        // one context for all
};

// `count` times: TCP connect to 127.0.0.1:`port`, TLS 1.2 handshake, close; straight on
// OpenSSL. Returns the seconds taken; throws std::runtime_error when a handshake fails.
double RawTlsHandshakes(int port, std::size_t count, TlsContext context);

} // namespace bench
