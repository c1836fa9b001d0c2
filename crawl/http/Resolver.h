#pragma once

#include "crawl/http/SocketWait.h"

#include <functional>
#include <string>
#include <string_view>

// Name lookup of the request host.
namespace crawl::http {

struct SocketAddress {
    // The platform's sockaddr_storage (128 bytes on Linux and Windows), kept as bytes so that
    // this header needs no socket header.
    alignas(8) unsigned char storage[128]{};
    int length = 0;
    int family = 0;
    int Family() const { return family; }
};

// The first IPv4 address of `host`, or the IPv6 address that `host` spells when it is an
// IPv6 literal; throws the socket message of the resolver's error (11001: not found). Blocks
// for as long as the platform's resolver takes.
SocketAddress ResolveHost(std::u16string_view host, int port, bool ipv6Literal);

// A lookup with the form of ResolveHost.
using HostLookup =
    std::function<SocketAddress(std::u16string_view host, int port, bool ipv6Literal)>;

// The lookup of a request: ResolveHost, or the lookup set in its place. On the UI thread it
// runs on a short-lived thread while the caller handles its messages every 125 ms; it is
// waited for to its end, since a lookup cannot be called off (the resolver's own time-outs
// bound it).
SocketAddress LookUpHost(std::u16string_view host, int port, bool ipv6Literal,
                         const WaitPolicy& policy);

// Puts `lookup` in the place of ResolveHost for the lookups that start afterwards (tests: a
// slow name server); an empty one puts ResolveHost back.
void SetHostLookup(HostLookup lookup);

// RFC 6761 6.4: names under "invalid" never resolve, so they are not sent to a name server.
bool IsReservedInvalidName(std::u16string_view host);

} // namespace crawl::http
