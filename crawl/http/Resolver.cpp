/*
 * Holds a process-wide, replaceable host lookup behind a mutex and runs it either inline or, on
 * the UI thread, on a separate thread that is polled while messages are handled.
 * IsReservedInvalidName lets callers fail names under "invalid" without a query.
 */
#include "crawl/http/Resolver.h"

#include "crawl/http/AsciiCase.h"

#include <future>
#include <mutex>

namespace crawl::http {
namespace {

struct ReplacedLookup {
    std::mutex mutex;
    HostLookup lookup;
};

// A function-local static, so it is created on first use and its construction is thread-safe.
ReplacedLookup& TheReplacedLookup()
{
    static ReplacedLookup replaced;
    return replaced;
}

// A copy is returned, so a SetHostLookup during a running lookup does not change that lookup.
HostLookup CurrentLookup()
{
    ReplacedLookup& replaced = TheReplacedLookup();
    const std::lock_guard lock(replaced.mutex);
    if (replaced.lookup) {
        return replaced.lookup;
    }
    return ResolveHost;
}

} // namespace

SocketAddress LookUpHost(std::u16string_view host, int port, bool ipv6Literal,
                         const WaitPolicy& policy)
{
    const HostLookup lookup = CurrentLookup();
    if (!policy.OnUiThread()) {
        return lookup(host, port, ipv6Literal);
    }
    std::future<SocketAddress> found =
        std::async(std::launch::async, [lookup, name = std::u16string(host), port, ipv6Literal] {
            return lookup(name, port, ipv6Literal);
        });
    while (found.wait_for(UiConnectSlice) != std::future_status::ready) {
        policy.processMessages();
    }
    // get rethrows any exception the lookup threw on its thread.
    return found.get();
}

void SetHostLookup(HostLookup lookup)
{
    ReplacedLookup& replaced = TheReplacedLookup();
    const std::lock_guard lock(replaced.mutex);
    replaced.lookup = std::move(lookup);
}

bool IsReservedInvalidName(std::u16string_view host)
{
    // Trailing dots are removed before the test, so "Host.INVALID." gives "host.invalid" and true,
    // while "notinvalid" is false because the suffix needs its dot.
    while (host.ends_with(u'.')) {
        host.remove_suffix(1);
    }
    const std::u16string lowered = LowerAscii(host);
    return lowered == u"invalid" || lowered.ends_with(u".invalid");
}

} // namespace crawl::http
