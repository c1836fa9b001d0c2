#pragma once

#include "crawl/http/Connection.h"
#include "crawl/http/RequestUrl.h"
#include "crawl/http/SocketWait.h"
#include "crawl/http/TlsClientContext.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// One Post carried through: connect, send, read the answer, follow redirects. Keeps what
// outlives a request: the previous URL, the cookies, the TLS context with its last session,
// and a connection kept alive, which the next request to the same endpoint goes out on.
namespace crawl::http {

// One answer may set at most this many cookies. RFC 6265 6.1 asks a client to keep at least
// 50 per domain; a registry answer sets a few.
inline constexpr std::size_t MaxCookiesPerAnswer = 100;

// A kept connection idle this long is not used again: servers drop idle connections.
inline constexpr std::chrono::seconds MaxIdleTime{15};

// The time the idle limit is measured with; tests pass a clock of their own.
using IdleClock = std::function<std::chrono::steady_clock::time_point()>;

struct AnswerHead;
class CookieStore;

struct RequestSettings {
    std::u16string contentType; // the full header value; no header when empty
    std::u16string userAgent;
};

class RequestExchange {
public:
    RequestExchange();
    ~RequestExchange();

    std::u16string Post(std::u16string_view url, const std::string& body,
                        const RequestSettings& settings, const WaitPolicy& policy);

    // Closes a connection kept alive.
    void Close();
    void SetIdleClock(IdleClock clock);

private:
    struct RequestLine {
        std::u16string_view method;
        std::optional<std::string> body; // none for a GET
    };

    // Sends the request and reads its final answer head, on the kept connection when it can
    // serve `target`. A kept connection that fails before the answer's first byte, or whose
    // first answer is a 408 (the server closed it as the request went out), is replaced by a
    // new one, once per Post (`resent`), without a trace.
    AnswerHead Exchange(const RequestUrl& target, const RequestLine& request,
                        const RequestSettings& settings, const WaitPolicy& policy, bool& resent);
    // True when the kept connection can carry a request to `target`; else it is closed.
    bool KeptConnectionServes(const RequestUrl& target);
    void Send(const RequestUrl& target, const RequestLine& request,
              const RequestSettings& settings);
    // The first answer head that is not interim, `head` being the first one read.
    AnswerHead ReadFinalHead(const RequestUrl& target, AnswerHead head);
    void StoreCookies(const AnswerHead& head, const RequestUrl& url);
    // Closes the connection unless the server keeps it alive.
    void EndExchange(const AnswerHead& head);

    std::optional<RequestUrl> previousUrl_;
    IdleClock now_;
    TlsClientContext tls_; // before the connection: its TLS state refers to the context
    std::unique_ptr<Connection> connection_;
    std::chrono::steady_clock::time_point keptSince_{};
    std::unique_ptr<CookieStore> cookies_;
};

} // namespace crawl::http
