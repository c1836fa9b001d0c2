/*
 * Checks the failure messages that HttpClient's posts give when the connection itself fails: a
 * refused connect, an unknown host, a connection reset by the peer, TLS handshakes that fail on a
 * worker or on the UI thread, and a connect from the UI thread that times out. Each test sets up
 * local listeners whose behaviour it chooses, posts an empty-object body through PostAndCatch and
 * compares the result with Fails(message).
 */
#include "ClientTestSupport.h"
#include "RawListener.h"

#include "crawl/http/SocketError.h"
#include "tests/support/PlatformFaults.h"

#include <gtest/gtest.h>

#include <atomic>

namespace crawl::http::testing {
namespace {

// The message expected from a TLS handshake that gets a plain HTTP answer; two tests use it.
const std::string WrongVersion =
    "Error connecting with SSL.\r\nerror:0A00010B:SSL routines::wrong version number";

// A port that was free a moment ago: nothing listens on it.
int ClosedPort()
{
    const RawListener listener;
    // The listener is closed when this returns, so the port is left with nothing listening on it.
    return listener.Port();
}

TEST(ConnectionFailure, RefusedConnectAndUnknownHostGiveTheirSocketMessages)
{
    const std::string refused = "Socket Error # 10061\r\nConnection refused.";
    const std::string notFound = "Socket Error # 11001\r\nHost not found.";
    // One closed port serves both schemes: an https address is refused at connect time, before any
    // TLS, so it gives the same message as http.
    const std::string port = std::to_string(ClosedPort());
    // The last case adds a trailing dot and mixed case to a ".invalid" name; it must still fail as
    // not found.
    const struct {
        std::string url;
        std::string message;
    } cases[] = {
        {"http://127.0.0.1:" + port + "/x", refused},
        {"https://127.0.0.1:" + port + "/x", refused},
        {"https://no-such-host.invalid/api/sro/list", notFound},
        {"http://No-Such-Host.INVALID./x", notFound},
    };
    // One client serves all four cases, so each failure must leave it able to make the next
    // request.
    HttpClient client;
    Prepare(client);
    for (const auto& testCase : cases) {
        EXPECT_EQ(PostAndCatch(client, Utf16(testCase.url), EmptyObjectBody),
                  Fails(testCase.message))
            << testCase.url;
    }
}

class ResetByThePeer : public ::testing::TestWithParam<std::string> {};

// The generator returns the scheme itself, so the instances are named "http" and "https".
INSTANTIATE_TEST_SUITE_P(Schemes, ResetByThePeer, ::testing::Values("http", "https"),
                         [](const auto& testInfo) { return testInfo.param; });

TEST_P(ResetByThePeer, GivesSocketMessage10054)
{
    const std::string scheme = GetParam();
    if (scheme == "http" && testsupport::RunningUnderWine()) {
        GTEST_SKIP() << "Wine reports a reset on a plain socket as a graceful close (recv gives 0, "
                        "not WSAECONNRESET); Windows and Linux report the reset";
    }
    RawListener listener;
    // The listener sends nothing and ends the connection with a reset.
    listener.ServeNextConnection("", RawListener::Ending::Reset);
    HttpClient client;
    Prepare(client);
    const std::string url = scheme + "://127.0.0.1:" + std::to_string(listener.Port()) + "/x";
    EXPECT_EQ(PostAndCatch(client, Utf16(url), EmptyObjectBody),
              Fails("Socket Error # 10054\r\nConnection reset by peer."));
}

// The handshake blocks on a worker and runs on a non-blocking socket on the UI thread; both
// report a failure alike.
enum class HandshakeThread { Worker, Ui };

class HandshakeFailure : public ::testing::TestWithParam<HandshakeThread> {
protected:
    void PrepareOnThread(HttpClient& client)
    {
        Prepare(client);
        if (GetParam() == HandshakeThread::Ui) {
            // The hook is registered for the test's own thread, which makes that thread the UI
            // thread; the hook itself does nothing.
            client.SetUiThreadHook(std::this_thread::get_id(), [] {});
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Threads, HandshakeFailure,
                         ::testing::Values(HandshakeThread::Worker, HandshakeThread::Ui),
                         [](const auto& test) {
                             return test.param == HandshakeThread::Ui ? "UiThread" : "Worker";
                         });

TEST_P(HandshakeFailure, CarriesTheLibrarysReason)
{
    RawListener plain;
    plain.ServeNextConnection("HTTP/1.1 400 Bad Request\r\n\r\n", RawListener::Ending::Close);
    RegistryServer closing(Tls::On);
    // This server drops the connection while the TLS handshake is under way.
    closing.CloseDuringHandshake(1);
    RawListener silent; // accepts in the kernel, never says a word
    const struct {
        const char* name;
        std::string url;
        std::string message;
    } cases[] = {
        {"plain HTTP answer", "https://127.0.0.1:" + std::to_string(plain.Port()) + "/x",
         WrongVersion},
        {"closed during the handshake", "https://" + closing.HostAndPort() + "/x",
         "Error connecting with SSL.\r\nEOF was observed that violates the protocol"},
        {"handshake never answered", "https://127.0.0.1:" + std::to_string(silent.Port()) + "/x",
         "Socket Error # 10060\r\nConnection timed out."},
    };
    for (const auto& testCase : cases) {
        // A fresh client for each case: no error left by one handshake can reach the next.
        HttpClient client;
        PrepareOnThread(client);
        // Short timeouts keep the case of the listener that never answers from waiting long.
        client.SetTimeouts({300ms, 5000ms});
        EXPECT_EQ(PostAndCatch(client, Utf16(testCase.url), EmptyObjectBody),
                  Fails(testCase.message))
            << testCase.name;
    }
}

// An IP-address endpoint sets no server name and, after a failure, offers no session: nothing
// else clears the library's errors between the two handshakes.
TEST_P(HandshakeFailure, AfterAnotherReportsItsOwnReason)
{
    if (GetParam() == HandshakeThread::Ui && testsupport::RunningUnderWine()) {
        GTEST_SKIP() << "Wine reports a reset on a non-blocking socket as a graceful close (recv "
                        "gives 0, not WSAECONNRESET); Windows and Linux report the reset";
    }
    RawListener plain;
    plain.ServeNextConnection("HTTP/1.1 400 Bad Request\r\n\r\n", RawListener::Ending::Close);
    RawListener resetting;
    resetting.ServeNextConnection("", RawListener::Ending::Reset);
    // Unlike the test above, one client makes both handshakes, so the second must report its reset
    // and not the first handshake's leftover error.
    HttpClient client;
    PrepareOnThread(client);
    const auto urlOf = [](const RawListener& listener) {
        return Utf16("https://127.0.0.1:" + std::to_string(listener.Port()) + "/x");
    };
    EXPECT_EQ(PostAndCatch(client, urlOf(plain), EmptyObjectBody), Fails(WrongVersion));
    EXPECT_EQ(PostAndCatch(client, urlOf(resetting), EmptyObjectBody),
              Fails("Socket Error # 10054\r\nConnection reset by peer."));
}

TEST(ConnectionFailure, UiThreadConnectGivesUpAfterItsLimitAndKeepsHandlingMessages)
{
    // Linux drops the SYN of a connection that finds the accept queue full, so the connect
    // hangs until the client gives up.
    RawListener listener(0);
    // The held connection fills the listener's queue, so the client's connect below gets no
    // answer.
    const HeldConnection filler(listener.Port());
    HttpClient client;
    Prepare(client);
    std::atomic<int> messageRounds = 0;
    // The hook counts its calls; the client is expected to call it while it waits on the UI
    // thread.
    client.SetUiThreadHook(std::this_thread::get_id(), [&] { ++messageRounds; });
    client.SetTimeouts({5000ms, 600ms});
    EXPECT_EQ(PostAndCatch(client,
                           Utf16("http://127.0.0.1:" + std::to_string(listener.Port()) + "/x"),
                           EmptyObjectBody),
              Fails("Connect timed out."));
    // At least one call shows that messages kept being handled during the connect wait.
    EXPECT_GE(messageRounds.load(), 1);
}

} // namespace
} // namespace crawl::http::testing
