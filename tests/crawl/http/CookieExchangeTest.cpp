/*
 * Runs HttpClient against RegistryServer answers that carry Set-Cookie headers, then reads the
 * Cookie header the server recorded on later requests. The tests cover which stored cookies go
 * with each request and in what order, that the Cookie line is the last header, the bound on
 * cookies in one answer, and Secure cookies going only over TLS. Each test makes its own server
 * and client and calls Prepare on the client before the first Post, so no cookie carries over
 * between tests.
 */
#include "ClientTestSupport.h"

#include "crawl/http/RequestExchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace crawl::http::testing {
namespace {

using testsupport::HeaderList;

// Appends one Set-Cookie header per string, in the given order, after any headers the answer
// already has. The answer is taken by value, so the caller's scripted answer is left as it was.
ScriptedAnswer WithCookies(ScriptedAnswer answer, const std::vector<std::string>& cookies)
{
    for (const std::string& cookie : cookies) {
        answer.headers.emplace_back("Set-Cookie", cookie);
    }
    return answer;
}

// The steps run in order on one client, so each expectation depends on what the earlier answers
// stored. For example, the failing 500 still stores c=3, and /api/forget's Max-Age=0 removes a=1,
// which leaves only c=3 for the last /other.
TEST(CookieExchange, CookiesOfEveryAnswerAreSentWithTheNextRequestsAsTheLastHeader)
{
    RegistryServer server(Tls::On);
    server.Answer("/api/sro/list",
                  WithCookies(ScriptedAnswer::Json("[]"), {"a=1; Path=/", "b=2; Path=/api"}));
    server.Answer(
        "/api/failing",
        WithCookies(ScriptedAnswer::Json("{}", 500, "Internal Server Error"), {"c=3; Path=/"}));
    server.Answer("/api/moved", WithCookies(ScriptedAnswer::Redirect(302, "/api/target"),
                                            {"d=4; Path=/api/target"}));
    server.Answer("/api/target", ScriptedAnswer::Json("[]"));
    server.Answer("/api/forget",
                  WithCookies(ScriptedAnswer::Json("[]"), {"a=gone; Max-Age=0; Path=/"}));
    server.Answer("/other", ScriptedAnswer::Json("[]"));
    HttpClient client;
    Prepare(client);

    const struct {
        const char* path;
        bool fails;
        // std::nullopt means the last request carried no Cookie header at all.
        std::optional<std::string> cookieSent; // on the (last) request of this Post
    } steps[] = {
        {"/api/sro/list", false, std::nullopt},
        {"/api/failing", true, "b=2; a=1"},
        {"/api/moved", false, "d=4; b=2; a=1; c=3"}, // the redirect's own cookie comes along
        {"/other", false, "a=1; c=3"},
        {"/api/forget", false, "b=2; a=1; c=3"},
        {"/other", false, "c=3"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.path);
        const PostOutcome outcome = PostAndCatch(client, UrlOf(server, step.path), EmptyObjectBody);
        EXPECT_EQ(outcome.error.empty(), !step.fails) << outcome;
        // For a Post that follows a redirect, this is the follow-up request, which is why the
        // /api/moved step expects d=4 (Path=/api/target) at its front.
        const testsupport::RecordedRequest last = server.Requests().back();
        EXPECT_EQ(last.Header("Cookie"), step.cookieSent);
        if (step.cookieSent) {
            // The +2 skips the CRLF before "Cookie". Matching the rest against the Cookie line,
            // the blank line and the body proves that no header comes after Cookie.
            EXPECT_EQ(last.raw.substr(last.raw.find("\r\nCookie: ") + 2),
                      "Cookie: " + *step.cookieSent + "\r\n\r\n" + last.body);
        }
    }
}

TEST(CookieExchange, AnAnswerWithTooManyCookiesFailsAndStoresNone)
{
    std::vector<std::string> cookies;
    // Builds MaxCookiesPerAnswer + 1 cookies, c0 through cM where M is MaxCookiesPerAnswer; bound
    // drops the last one and keeps exactly M.
    for (std::size_t i = 0; i <= MaxCookiesPerAnswer; ++i) {
        cookies.push_back("c" + std::to_string(i) + "=1");
    }
    const std::vector<std::string> bound(cookies.begin(), cookies.end() - 1);
    RegistryServer server(Tls::Off);
    server.Answer("/too-many", WithCookies(ScriptedAnswer::Json("{}"), cookies));
    server.Answer("/at-the-bound", WithCookies(ScriptedAnswer::Json("{}"), bound));
    HttpClient client;
    Prepare(client);

    EXPECT_EQ(PostAndCatch(client, UrlOf(server, "/too-many"), EmptyObjectBody),
              Fails("Too many cookies."));
    EXPECT_EQ(PostAndCatch(client, UrlOf(server, "/at-the-bound"), EmptyObjectBody),
              Succeeds("{}"));
    // The rejected answer stored none of its cookies, so the first request to /at-the-bound
    // carries no Cookie header.
    EXPECT_EQ(server.Requests().back().Header("Cookie"), std::nullopt);
    EXPECT_EQ(PostAndCatch(client, UrlOf(server, "/at-the-bound"), EmptyObjectBody),
              Succeeds("{}"));
    // The answer's cookies are stored; the store keeps the newest 50 of one domain.
    const std::optional<std::string> sent = server.Requests().back().Header("Cookie");
    ASSERT_TRUE(sent);
    EXPECT_EQ(std::count(sent->begin(), sent->end(), '='), 50);
    // All of bound's cookies share the default path "/" and come from one answer. Only the newest
    // 50, c(M-50) through c(M-1), survive, and they are sent oldest first.
    EXPECT_TRUE(sent->starts_with("c" + std::to_string(MaxCookiesPerAnswer - 50) + "=1; "));
    EXPECT_TRUE(sent->ends_with("; " + bound.back()));
}

TEST(CookieExchange, SecureCookiesTravelOnlyOverTls)
{
    RegistryServer secure(Tls::On);
    RegistryServer plain(Tls::Off);
    secure.Answer("/set", WithCookies(ScriptedAnswer::Json("[]"), {"s=1; Secure", "p=2"}));
    secure.Answer("/next", ScriptedAnswer::Json("[]"));
    plain.Answer("/next", ScriptedAnswer::Json("[]"));
    HttpClient client;
    Prepare(client);
    for (RegistryServer* server : {&secure, &plain, &secure}) {
        // The first visit to the secure server goes to /set, which stores the cookies; its later
        // visit goes to /next and shows what was sent back.
        const std::string path = server == &secure && secure.Requests().empty() ? "/set" : "/next";
        EXPECT_EQ(PostAndCatch(client, UrlOf(*server, path), EmptyObjectBody), Succeeds("[]"));
    }
    EXPECT_EQ(plain.Requests().back().Header("Cookie"), "p=2"); // cookies ignore the port
    EXPECT_EQ(secure.Requests().back().Header("Cookie"), "s=1; p=2");
}

} // namespace
} // namespace crawl::http::testing
