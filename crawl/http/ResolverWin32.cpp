/*
 * Resolves a host with GetAddrInfoW. Names under "invalid" fail at once with host-not-found, other
 * names are converted to ASCII first, and the hints limit the answer to IPv4, or to a numeric IPv6
 * literal. The first address found is copied into SocketAddress.
 */
#include "crawl/http/Resolver.h"

#include "crawl/http/AsciiHostName.h"
#include "crawl/http/SocketCalls.h"
#include "crawl/http/SocketError.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>
#include <memory>
#include <string>

namespace crawl::http {

SocketAddress ResolveHost(std::u16string_view host, int port, bool ipv6Literal)
{
    if (IsReservedInvalidName(host)) {
        ThrowSocketError(WinsockHostNotFound);
    }
    StartSockets();
    ADDRINFOW hints{};
    // With the IPv4 family alone, a name that has only IPv6 addresses is reported as not found.
    hints.ai_family = ipv6Literal ? AF_INET6 : AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    // AI_NUMERICHOST makes a literal be parsed, never sent to a name server.
    hints.ai_flags = ipv6Literal ? AI_NUMERICHOST : 0;
    // Converted here: GetAddrInfoW does it by itself only from Windows 8 on.
    const std::u16string ascii = AsciiHostName(host);
    // Each UTF-16 unit is widened to one wchar_t, which on Windows is also 16 bits, so the text
    // passes unchanged.
    const std::wstring name(ascii.begin(), ascii.end());
    const std::wstring service = std::to_wstring(port);
    ADDRINFOW* found = nullptr;
    // The result is the Windows Sockets number itself (11001 when the host is not found).
    const int result = ::GetAddrInfoW(name.c_str(), service.c_str(), &hints, &found);
    if (result != 0) {
        ThrowSocketError(result);
    }
    // The list is freed on every return from here on.
    const std::unique_ptr<ADDRINFOW, decltype(&::FreeAddrInfoW)> owner(found, &::FreeAddrInfoW);
    SocketAddress address;
    static_assert(sizeof address.storage == sizeof(sockaddr_storage));
    // Only the first entry is used. Its ai_addrlen fits, since storage has the size of
    // sockaddr_storage.
    std::memcpy(address.storage, found->ai_addr, found->ai_addrlen);
    address.length = static_cast<int>(found->ai_addrlen);
    address.family = found->ai_family;
    return address;
}

} // namespace crawl::http
