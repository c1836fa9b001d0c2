#pragma once

#include "crawl/http/InputBuffer.h"
#include "crawl/http/RequestUrl.h"
#include "crawl/http/SocketWait.h"
#include "crawl/http/TcpTransport.h"
#include "crawl/http/TlsClientContext.h"
#include "crawl/http/Transport.h"

#include <memory>

// One open connection to a request's host: plain TCP for "http", TLS for "https".
namespace crawl::http {

class Connection {
public:
    // Resolves the host, connects and, for "https", performs the TLS handshake in the
    // client's context.
    Connection(const RequestUrl& url, TlsClientContext& tls, const WaitPolicy& policy);

    const RequestUrl& Endpoint() const { return endpoint_; }
    Transport& Output() { return *transport_; }
    InputBuffer& Input() { return input_; }

    // The waits of the next request on this kept connection.
    void SetPolicy(const WaitPolicy& policy) { tcp_->SetPolicy(policy); }
    // Looks without waiting whether anything came after the last answer: the peer's close
    // (or reset) or data nobody asked for; either way the connection cannot carry a request.
    bool PeerClosedOrSpoke();

private:
    RequestUrl endpoint_;
    TcpTransport* tcp_ = nullptr; // the socket beneath the transport
    std::unique_ptr<Transport> transport_;
    InputBuffer input_;
};

} // namespace crawl::http
