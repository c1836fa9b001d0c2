#pragma once

#include "crawl/http/TcpTransport.h"
#include "crawl/http/TlsClientContext.h"

#include <memory>
#include <string>

struct ssl_st;

// A TLS 1.2 client connection over a connected TCP socket.
namespace crawl::http {

class TlsTransport : public Transport {
public:
    // Performs the handshake in the client's context, with the server name `host` unless it
    // is an IP address literal, offering the session of the last handshake with the same
    // endpoint ("host:port"). Throws the TLS messages of the client; a failed handshake makes
    // the client offer no session any more.
    TlsTransport(std::unique_ptr<TcpTransport> tcp, TlsClientContext& client,
                 const std::u16string& host, const std::u16string& endpoint, bool ipLiteral);
    ~TlsTransport() override;
    TlsTransport(const TlsTransport&) = delete;
    TlsTransport& operator=(const TlsTransport&) = delete;

    std::size_t Receive(char* buffer, std::size_t size) override;
    void Send(std::string_view bytes) override;

    TcpTransport& Tcp() { return *tcp_; }

private:
    struct SessionFree {
        void operator()(ssl_st* session) const;
    };

    std::unique_ptr<TcpTransport> tcp_;
    std::unique_ptr<ssl_st, SessionFree> session_;
    // Set once a receive or send has failed: such a connection's session is not resumed.
    bool failed_ = false;
};

} // namespace crawl::http
