/*
 * Carries one POST through to its text over a kept or a new connection, following redirects. Post
 * resolves the URL against the previous one, then loops over Exchange. Exchange picks or opens the
 * connection, sends the head and body, and reads answer heads until OutcomeOf no longer calls one
 * Interim, storing the cookies of each. The final head's outcome decides what happens next: an
 * empty result, the decoded body, a followed Location, or an HttpStatusError. EndExchange keeps
 * the connection and stamps keptSince_ for the idle limit. Any exception closes the connection,
 * since its read position is then unknown.
 */
#include "crawl/http/RequestExchange.h"

#include "crawl/Error.h"
#include "crawl/http/AnswerBody.h"
#include "crawl/http/AnswerHead.h"
#include "crawl/http/AnswerStatus.h"
#include "crawl/http/Charset.h"
#include "crawl/http/CookieStore.h"
#include "crawl/http/HttpClient.h"
#include "crawl/http/RequestHead.h"
#include "crawl/text/Text.h"

#include <vector>

namespace crawl::http {
namespace {

// The 15th redirect answer in a row ends the request, without error and with no text.
constexpr int MaxRedirects = 15;

// Without a Connection value that names keep-alive, EndExchange closes the connection after the
// answer.
bool KeepsAlive(const AnswerHead& head)
{
    return SameName(Trim(head.Value(u"Connection")), u"keep-alive");
}

CookieUrl CookieUrlOf(const RequestUrl& url)
{
    return {url.scheme, url.host, url.path};
}

// The answer's whole Content-Type value goes to DecodeBody, which picks the charset from it.
std::u16string AnswerText(const std::string& body, const AnswerHead& head)
{
    return DecodeBody(head.Value(u"Content-Type"), body);
}

} // namespace

// The default clock is steady_clock, which SetIdleClock replaces. cookies_ is made here because
// CookieStore is only declared in the header.
RequestExchange::RequestExchange()
    : now_([] { return std::chrono::steady_clock::now(); }),
      cookies_(std::make_unique<CookieStore>())
{
}

// Defined here rather than in the header so that unique_ptr<CookieStore> is destroyed where
// CookieStore is a complete type.
RequestExchange::~RequestExchange() = default;

void RequestExchange::StoreCookies(const AnswerHead& head, const RequestUrl& url)
{
    const std::vector<std::u16string> setCookies = head.Values(u"Set-Cookie");
    // The bound (MaxCookiesPerAnswer) is checked first, so such an answer stores none.
    if (setCookies.size() > MaxCookiesPerAnswer) {
        throw Error(u"Too many cookies.");
    }
    // Each cookie is stored against the URL that was requested, so cookies set by a redirect
    // answer belong to the redirecting URL, not its Location.
    for (const std::u16string& setCookie : setCookies) {
        cookies_->Store(CookieUrlOf(url), setCookie);
    }
}

void RequestExchange::Close()
{
    connection_.reset();
}

void RequestExchange::SetIdleClock(IdleClock clock)
{
    now_ = std::move(clock);
}

// Three tests must pass for reuse: same endpoint, idle for less than MaxIdleTime, and the peer has
// neither closed nor sent anything. For example, a connection kept at t=0 and asked for at t=15 s
// fails the `<` test and is closed.
bool RequestExchange::KeptConnectionServes(const RequestUrl& target)
{
    if (!connection_) {
        return false;
    }
    if (connection_->Endpoint().SameEndpoint(target) && now_() - keptSince_ < MaxIdleTime &&
        !connection_->PeerClosedOrSpoke()) {
        return true;
    }
    // Closing here means Exchange always meets either a usable connection or none.
    connection_.reset();
    return false;
}

AnswerHead RequestExchange::Exchange(const RequestUrl& target, const RequestLine& request,
                                     const RequestSettings& settings, const WaitPolicy& policy,
                                     bool& resent)
{
    if (KeptConnectionServes(target)) {
        connection_->SetPolicy(policy);
        // The byte count is taken before sending so that a failure can be told apart from an
        // answer that had already begun arriving.
        const std::size_t receivedBefore = connection_->Input().ReceivedCount();
        std::optional<AnswerHead> head;
        try {
            Send(target, request, settings);
            head = ReadAnswerHead(connection_->Input());
        } catch (const ReadTimedOut&) {
            throw; // a server that is slow, not gone
        } catch (const Error&) {
            // The error is rethrown after one resend, or once any answer byte arrived, since only
            // a connection that gave nothing back is retried. Otherwise head stays empty and
            // control falls through to the resend.
            if (resent || connection_->Input().ReceivedCount() != receivedBefore) {
                throw;
            }
        }
        // RFC 9110 15.5.9: a server closing an idle connection may send 408 unasked; the
        // request was not read, so it is as if the connection had closed before answering.
        if (head && (head->statusCode != 408 || resent)) {
            // A 408 on a kept connection triggers one resend; a 408 on the resent request is
            // returned like any other answer.
            return ReadFinalHead(target, std::move(*head));
        }
        // Set before the new connection is opened, so that a second failure within this Post is
        // thrown rather than retried again.
        resent = true;
        connection_.reset();
    }
    // A failure here or in the sends below is not caught, so it reaches Post's handler.
    connection_ = std::make_unique<Connection>(target, tls_, policy);
    Send(target, request, settings);
    return ReadFinalHead(target, ReadAnswerHead(connection_->Input()));
}

void RequestExchange::Send(const RequestUrl& target, const RequestLine& request,
                           const RequestSettings& settings)
{
    // The Cookie value is chosen per target, so after a redirect it reflects the new URL.
    const std::u16string cookies = cookies_->HeaderFor(CookieUrlOf(target));
    // A GET carries no length. A POST always carries one, 0 for an empty body.
    const std::optional<std::size_t> length =
        request.body ? std::optional(request.body->size()) : std::nullopt;
    // The head in one write, the body in a second.
    connection_->Output().Send(BuildRequestHead(
        {request.method, target, settings.contentType, length, settings.userAgent, cookies}));
    // An empty body gets its zero length in the head but no second write.
    if (request.body && !request.body->empty()) {
        connection_->Output().Send(*request.body);
    }
}

AnswerHead RequestExchange::ReadFinalHead(const RequestUrl& target, AnswerHead head)
{
    // Every answer's cookies are kept, interim and error answers included.
    StoreCookies(head, target);
    // Interim heads are read and dropped one after another on the same connection, each storing
    // its cookies, until a head that is not interim arrives.
    while (OutcomeOf(head) == AnswerOutcome::Interim) {
        head = ReadAnswerHead(connection_->Input());
        StoreCookies(head, target);
    }
    return head;
}

void RequestExchange::EndExchange(const AnswerHead& head)
{
    // A closed input means the server ended the connection after the body, so it cannot carry
    // another request even if the server said keep-alive.
    if (!KeepsAlive(head) || connection_->Input().Closed()) {
        connection_.reset();
        return;
    }
    // The idle time counts from the end of the exchange, not from its start.
    keptSince_ = now_();
}

std::u16string RequestExchange::Post(std::u16string_view url, const std::string& body,
                                     const RequestSettings& settings, const WaitPolicy& policy)
{
    // On the first Post, previousUrl_ is empty, so `url` is resolved without a base.
    RequestUrl target = ResolveRequestUrl(url, previousUrl_);
    RequestLine request{u"POST", body};
    bool resent = false;
    try {
        for (int redirects = 0;;) {
            // Updated before each exchange, so a later Post resolves against the last target
            // tried, even one that failed.
            previousUrl_ = target;
            const AnswerHead head = Exchange(target, request, settings, policy, resent);
            const AnswerOutcome outcome = OutcomeOf(head);
            if (outcome == AnswerOutcome::NoBody) {
                EndExchange(head);
                return {};
            }
            // redirects counts only redirect answers. After 14 followed redirects, the 15th
            // returns empty text; its body is left unread, which is why the connection is closed.
            if (outcome == AnswerOutcome::Redirect && ++redirects == MaxRedirects) {
                connection_.reset();
                return {};
            }
            // The body is read whatever the outcome; a redirect's is thrown away.
            const std::string bytes = ReadAnswerBody(connection_->Input(), head);
            if (outcome == AnswerOutcome::DeliverBody) {
                EndExchange(head);
                return AnswerText(bytes, head);
            }
            if (outcome != AnswerOutcome::Redirect) {
                // The error carries the status line, the code and the decoded body text.
                throw HttpStatusError(head.statusLine, head.statusCode, AnswerText(bytes, head));
            }
            EndExchange(head);
            // Location is resolved against the URL that answered, so a relative one stays on that
            // host.
            target = ResolveRequestUrl(head.Value(u"Location"), target);
            // Only 303 turns the request into a bodiless GET; other redirect outcomes resend the
            // same method and body.
            if (head.statusCode == 303) {
                request = {u"GET", std::nullopt};
            }
        }
    } catch (...) {
        // Whatever failed, the connection may hold a partial answer, so it is never reused.
        connection_.reset();
        throw;
    }
}

} // namespace crawl::http
