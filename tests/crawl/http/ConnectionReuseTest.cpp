// Connections under the requests: a connection the server keeps alive carries the next request
// to the same endpoint, and TLS sessions are resumed where the server closes every connection.
#include "ClientTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace crawl::http::testing {
namespace {

using testsupport::ConnectionCounts;
using testsupport::Misbehaviour;

std::vector<std::size_t> ConnectionsOf(const RegistryServer& server)
{
    std::vector<std::size_t> connections;
    for (const auto& request : server.Requests()) {
        connections.push_back(request.connection);
    }
    return connections;
}

void PostTimes(HttpClient& client, const RegistryServer& server, int times)
{
    for (int i = 0; i < times; ++i) {
        EXPECT_EQ(client.Post(UrlOf(server, "/api/member/" + std::to_string(i) + "/info"),
                              EmptyObjectBody),
                  u"{}");
    }
}

void AnswerEveryPath(RegistryServer& server)
{
    server.SetHandler([](const auto&) { return ScriptedAnswer::Json("{}"); });
}

// A server that keeps every connection alive and answers "{}" on any path not scripted.
class KeptConnection : public ::testing::TestWithParam<Tls> {
protected:
    KeptConnection()
    {
        server.KeepConnectionsAlive();
        AnswerEveryPath(server);
        Prepare(client);
    }

    RegistryServer server{GetParam()};
    HttpClient client;
};

INSTANTIATE_TEST_SUITE_P(Schemes, KeptConnection, ::testing::Values(Tls::Off, Tls::On),
                         [](const auto& test) { return test.param == Tls::On ? "https" : "http"; });

TEST_P(KeptConnection, CarriesEveryRequestToTheSameEndpointWithOneHandshake)
{
    PostTimes(client, server, 4);
    EXPECT_EQ(ConnectionsOf(server), (std::vector<std::size_t>{1, 1, 1, 1}));
    const std::size_t handshakes = GetParam() == Tls::On ? 1 : 0;
    EXPECT_EQ(server.Counts(), (ConnectionCounts{.connections = 1, .fullHandshakes = handshakes}));
}

// The server closes the kept connection just after its answer: the client sees the close
// before sending, or, in a race, only once the request has gone out. Either way the request
// goes out once more on a new connection, without an error.
TEST_P(KeptConnection, ClosedJustAfterItsAnswerIsReplacedWithoutError)
{
    server.SetHandler([](const auto&) {
        return ScriptedAnswer{
            .raw = "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nContent-Length: 2\r\n\r\n{}"};
    });
    PostTimes(client, server, 2);
    EXPECT_EQ(ConnectionsOf(server), (std::vector<std::size_t>{1, 2}));
}

// The server drops the kept connection as the request arrives: the request is lost, and goes
// out once more on a new connection.
TEST_P(KeptConnection, DroppedWithTheRequestIsReplacedOnceWithoutError)
{
    server.DropRequestsOnKeptConnections(1);
    PostTimes(client, server, 3);
    EXPECT_EQ(ConnectionsOf(server), (std::vector<std::size_t>{1, 2, 2}));
    EXPECT_EQ(server.Requests()[1].Path(), "/api/member/1/info");
    EXPECT_EQ(server.Counts().droppedRequests, 1u);
}

TEST_P(KeptConnection, FailingAgainOnTheNewConnectionReportsTheFailure)
{
    server.Answer("/gone", ScriptedAnswer{.misbehaviour = Misbehaviour::CloseBeforeStatusLine});
    PostTimes(client, server, 1);
    EXPECT_EQ(PostAndCatch(client, UrlOf(server, "/gone"), EmptyObjectBody),
              Fails("Connection Closed Gracefully."));
    // Once on the kept connection, once on a new one, and no more.
    EXPECT_EQ(ConnectionsOf(server), (std::vector<std::size_t>{1, 1, 2}));
}

// What a server sends as it closes an idle kept connection that a request has just reached,
// without having read the request.
const ScriptedAnswer ClosingTimeout{.status = 408,
                                    .reason = "Request Timeout",
                                    .headers = {{"Connection", "close"}, {"Content-Length", "0"}}};

TEST_P(KeptConnection, TimeoutAnswerAsItClosesIsResentOnANewConnectionWithoutError)
{
    server.AnswerSequence("/api/member/1/info", {ClosingTimeout, ScriptedAnswer::Json("{}")});
    PostTimes(client, server, 3);
    EXPECT_EQ(ConnectionsOf(server), (std::vector<std::size_t>{1, 1, 2, 2}));
    EXPECT_EQ(server.Counts().connections, 2u);
}

TEST_P(KeptConnection, TimeoutAnswerOnANewConnectionIsAnError)
{
    server.Answer("/late", ClosingTimeout);
    const PostOutcome timeout = Fails("HTTP/1.1 408 Request Timeout");
    EXPECT_EQ(PostAndCatch(client, UrlOf(server, "/late"), EmptyObjectBody), timeout);
    PostTimes(client, server, 1);
    // On the kept connection, then once on a new one, whose answer stands.
    EXPECT_EQ(PostAndCatch(client, UrlOf(server, "/late"), EmptyObjectBody), timeout);
    EXPECT_EQ(ConnectionsOf(server), (std::vector<std::size_t>{1, 2, 2, 3}));
}

TEST_P(KeptConnection, ResetAfterPartOfTheAnswerIsReportedAsOnANewConnection)
{
    const ScriptedAnswer broken{.headers = {{"Content-Length", "40"}},
                                .body = std::string(40, 'x'),
                                .misbehaviour = Misbehaviour::ResetMidAnswer};
    RegistryServer fresh(GetParam());
    fresh.Answer("/broken", broken);
    HttpClient freshClient;
    Prepare(freshClient);
    // A socket error, or under Wine (which reports the reset as a close) the part that came.
    const PostOutcome expected =
        PostAndCatch(freshClient, UrlOf(fresh, "/broken"), EmptyObjectBody);
    ASSERT_NE(expected, Succeeds(broken.body));

    server.Answer("/broken", broken);
    PostTimes(client, server, 1);
    EXPECT_EQ(PostAndCatch(client, UrlOf(server, "/broken"), EmptyObjectBody), expected);
    EXPECT_EQ(ConnectionsOf(server), (std::vector<std::size_t>{1, 1}));
}

TEST_P(KeptConnection, IdleFor15SecondsIsNotUsedAgain)
{
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    client.SetIdleClock([&now] { return now; });
    PostTimes(client, server, 1);
    now += std::chrono::milliseconds(14999);
    PostTimes(client, server, 1);
    now += std::chrono::seconds(15);
    PostTimes(client, server, 1);
    EXPECT_EQ(ConnectionsOf(server), (std::vector<std::size_t>{1, 1, 2}));
}

TEST_P(KeptConnection, RedirectReusesItOnlyForTheSameEndpoint)
{
    RegistryServer other(GetParam());
    other.KeepConnectionsAlive();
    other.Answer("/elsewhere", ScriptedAnswer::Json("[2]"));
    server.Answer("/here", ScriptedAnswer::Redirect(302, "/moved"));
    server.Answer("/moved", ScriptedAnswer::Json("[1]"));
    server.Answer("/away", ScriptedAnswer::Redirect(302, other.BaseUrl() + "/elsewhere"));
    EXPECT_EQ(client.Post(UrlOf(server, "/here"), EmptyObjectBody), u"[1]");
    EXPECT_EQ(client.Post(UrlOf(server, "/away"), EmptyObjectBody), u"[2]");
    EXPECT_EQ(client.Post(UrlOf(server, "/here"), EmptyObjectBody), u"[1]");
    EXPECT_EQ(ConnectionsOf(server), (std::vector<std::size_t>{1, 1, 1, 2, 2}));
    EXPECT_EQ(ConnectionsOf(other), (std::vector<std::size_t>{1}));
}

TEST_P(KeptConnection, IsClosedByCloseConnection)
{
    PostTimes(client, server, 1);
    client.CloseConnection();
    PostTimes(client, server, 1);
    EXPECT_EQ(ConnectionsOf(server), (std::vector<std::size_t>{1, 2}));
}

// The connection passes between the UI thread and a worker with the waits of each request's
// own thread: the UI thread's message hook never runs on the worker.
TEST_P(KeptConnection, WaitsAsTheThreadOfEachRequestWaits)
{
    server.Answer("/slow", Delayed(ScriptedAnswer::Json("[1]"), 600ms));
    std::atomic<int> uiRounds = 0;
    client.SetUiThreadHook(std::this_thread::get_id(), [&] { ++uiRounds; });
    const auto slowPost = [this] {
        return PostAndCatch(client, UrlOf(server, "/slow"), EmptyObjectBody);
    };
    EXPECT_EQ(slowPost(), Succeeds("[1]"));
    const int afterUiPost = uiRounds.load();
    EXPECT_GE(afterUiPost, 1);

    PostOutcome workerOutcome;
    std::thread([&] { workerOutcome = slowPost(); }).join();
    EXPECT_EQ(workerOutcome, Succeeds("[1]"));
    EXPECT_EQ(uiRounds.load(), afterUiPost);

    EXPECT_EQ(slowPost(), Succeeds("[1]"));
    EXPECT_GT(uiRounds.load(), afterUiPost);
    EXPECT_EQ(ConnectionsOf(server), (std::vector<std::size_t>{1, 1, 1}));
}

TEST(TlsSession, IsResumedByEveryNewConnectionToTheSameEndpoint)
{
    RegistryServer server(Tls::On);
    AnswerEveryPath(server);
    HttpClient client;
    Prepare(client);
    PostTimes(client, server, 4);
    EXPECT_EQ(ConnectionsOf(server), (std::vector<std::size_t>{1, 2, 3, 4}));
    EXPECT_EQ(server.Counts(),
              (ConnectionCounts{.connections = 4, .fullHandshakes = 1, .resumedHandshakes = 3}));
}

TEST(TlsSession, RefusedResumptionGivesFullHandshakesWithoutError)
{
    RegistryServer server(Tls::On);
    server.RefuseResumption();
    AnswerEveryPath(server);
    HttpClient client;
    Prepare(client);
    PostTimes(client, server, 3);
    EXPECT_EQ(server.Counts(), (ConnectionCounts{.connections = 3, .fullHandshakes = 3}));
}

TEST(TlsSession, FailedHandshakeDropsTheOfferedSession)
{
    RegistryServer server(Tls::On);
    AnswerEveryPath(server);
    HttpClient client;
    Prepare(client);
    PostTimes(client, server, 1);
    server.CloseDuringHandshake(1);
    EXPECT_EQ(PostAndCatch(client, UrlOf(server, "/api/member/1/info"), EmptyObjectBody).error,
              "Error connecting with SSL.\r\nEOF was observed that violates the protocol");
    PostTimes(client, server, 1);
    EXPECT_EQ(server.Counts(), (ConnectionCounts{.connections = 3, .fullHandshakes = 2}));
}

} // namespace
} // namespace crawl::http::testing
