#include "bench/crawl/RawHandshakes.h"

#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct ContextFree {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
using ContextPointer = std::unique_ptr<SSL_CTX, ContextFree>;

ContextPointer MakeClientContext()
{
    ContextPointer context(SSL_CTX_new(TLS_client_method()));
    // Pinning both bounds to TLS 1.2 makes every handshake a TLS 1.2 one; any failure here throws.
    if (!context || SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION) != 1 ||
        SSL_CTX_set_max_proto_version(context.get(), TLS1_2_VERSION) != 1) {
        throw std::runtime_error("TLS client context");
    }
    // No peer verification, so a self-signed certificate on the local server still completes the
    // handshake.
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_NONE, nullptr);
    return context;
}

void Handshake(SSL_CTX* context, const sockaddr_in& address)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0 ||
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (socket >= 0) {
            ::close(socket);
        }
        throw std::runtime_error("connect to the registry server");
    }
    SSL* connection = SSL_new(context);
    // Stops at the first failed step; the connection and socket are released either way before the
    // error is thrown.
    const bool shaken = connection != nullptr && SSL_set_fd(connection, socket) == 1 &&
                        SSL_set_tlsext_host_name(connection, "127.0.0.1") == 1 &&
                        SSL_connect(connection) == 1;
    SSL_free(connection);
    ::close(socket);
    if (!shaken) {
        throw std::runtime_error("TLS handshake with the registry server");
    }
}

} // namespace

double RawTlsHandshakes(int port, std::size_t count, TlsContext context)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // In any mode other than Shared this stays null, and each handshake makes and frees its own
    // context inside the timed loop.
    const ContextPointer shared = context == TlsContext::Shared ? MakeClientContext() : nullptr;
    const auto start = Clock::now();
    for (std::size_t i = 0; i < count; ++i) {
        if (shared) {
            Handshake(shared.get(), address);
        } else {
            Handshake(MakeClientContext().get(), address);
        }
    }
    return SecondsSince(start);
}

} // namespace bench
