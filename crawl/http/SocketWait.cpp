/*
 * Waits until a socket is readable or writable, or until a deadline passes. Off the UI thread one
 * poll covers all the remaining time. On the UI thread each poll lasts at most UiDataSlice, and
 * messages are handled after each poll that finds nothing. WaitReadable applies the read time-out
 * and reports giving up as ReadTimedOut.
 */
#include "crawl/http/SocketWait.h"

#include "crawl/Error.h"
#include "crawl/http/SocketCalls.h"

#include <algorithm>

namespace crawl::http {

bool WaitForSocket(int socket, SocketEvent event, std::chrono::milliseconds limit,
                   const WaitPolicy& policy)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
        // Rounding up turns a remainder of, say, 0.4 ms into a 1 ms poll instead of ending the
        // wait early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        const auto slice = policy.OnUiThread() ? std::min(left, UiDataSlice) : left;
        const bool ready = event == SocketEvent::Readable ? PollReadable(socket, slice)
                                                          : PollWritable(socket, slice);
        if (ready) {
            return true;
        }
        if (policy.OnUiThread()) {
            policy.processMessages();
        }
    }
}

void WaitReadable(int socket, const WaitPolicy& policy)
{
    if (!WaitForSocket(socket, SocketEvent::Readable, policy.readTimeout, policy)) {
        throw ReadTimedOut();
    }
}

} // namespace crawl::http
