#include "crawl/http/Connection.h"

#include "crawl/Error.h"
#include "crawl/http/Connector.h"
#include "crawl/http/Resolver.h"
#include "crawl/http/SocketCalls.h"
#include "crawl/http/TlsTransport.h"
#include "crawl/text/Text.h"

#include <string>

namespace crawl::http {
namespace {

bool IsIpLiteral(const RequestUrl& url)
{
    return url.IsIpv6Literal() || IsIpv4Literal(url.host);
}

// Sessions are offered only to the host and port that made them.
std::u16string SessionEndpoint(const RequestUrl& url)
{
    return url.host + u":" + Latin1ToUtf16(std::to_string(url.port));
}

// `tcp` is set to the TCP transport, which a TLS transport owns in its turn.
std::unique_ptr<Transport> Open(const RequestUrl& url, TlsClientContext& tls,
                                const WaitPolicy& policy, TcpTransport*& tcp)
{
    const SocketAddress address = LookUpHost(url.host, url.port, url.IsIpv6Literal(), policy);
    auto plain = std::make_unique<TcpTransport>(ConnectTo(address, policy), policy);
    tcp = plain.get();
    if (!url.IsHttps()) {
        return plain;
    }
    return std::make_unique<TlsTransport>(std::move(plain), tls, url.host, SessionEndpoint(url),
                                          IsIpLiteral(url));
}

} // namespace

Connection::Connection(const RequestUrl& url, TlsClientContext& tls, const WaitPolicy& policy)
    : endpoint_(url), transport_(Open(url, tls, policy, tcp_)), input_(*transport_)
{
}

bool Connection::PeerClosedOrSpoke()
{
    try {
        return input_.Buffered() || PollReadable(tcp_->Socket(), std::chrono::milliseconds(0));
    } catch (const Error&) {
        return true; // a socket that cannot even be looked at carries no request either
    }
}

} // namespace crawl::http
