#pragma once

#include "crawl/Error.h"

#include <chrono>
#include <functional>

// How the calling thread waits for the network.
namespace crawl::http {

// The UI thread waits in slices of these lengths and handles its messages after each
// slice in which nothing happened.
inline constexpr std::chrono::milliseconds UiConnectSlice{125};
inline constexpr std::chrono::milliseconds UiDataSlice{250};

struct WaitPolicy {
    // Set only for a request on the UI thread: handles the window's pending messages.
    std::function<void()> processMessages;
    // The limits of the client's HttpTimeouts.
    std::chrono::milliseconds readTimeout{};
    std::chrono::milliseconds uiConnectTimeout{};

    bool OnUiThread() const { return static_cast<bool>(processMessages); }
};

// A wait for data that gave up: told apart from other failures because a kept connection that
// fails otherwise before its answer begins is worth one more try on a new connection.
class ReadTimedOut : public Error {
public:
    ReadTimedOut() : Error(u"Read timed out.") {}
};

enum class SocketEvent { Readable, Writable };

// True once `socket` is ready for `event`, false when `limit` has passed first; throws a
// socket error. The UI thread waits in data slices and handles its messages after each.
bool WaitForSocket(int socket, SocketEvent event, std::chrono::milliseconds limit,
                   const WaitPolicy& policy);

// Returns once `socket` is readable (data or close); throws "Read timed out." when nothing
// came within the read time-out, or a socket error.
void WaitReadable(int socket, const WaitPolicy& policy);

} // namespace crawl::http
