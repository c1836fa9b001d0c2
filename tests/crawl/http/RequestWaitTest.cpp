/*
 * Tests how HttpClient waits for a request to end. A thread registered with SetUiThreadHook runs
 * the hook again and again while it waits: for data, for a held TLS handshake, for a slow name
 * lookup, or for another thread's request. Other threads simply block and never run the hook. A
 * client runs one request at a time, so a second thread queues behind the first, and a Post made
 * from inside the hook fails with Refused. Each test starts its own RegistryServer, calls Prepare
 * on a fresh client, and compares PostAndCatch outcomes and the server's recorded requests.
 */
#include "ClientTestSupport.h"

#include "tests/support/SlowHostLookup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace crawl::http::testing {
namespace {

// The message a Post made from inside the hook fails with; three tests compare against
// Fails(Refused).
constexpr char Refused[] = "A request is already in progress on this client.";

TEST(RequestWait, HookRunsWhileTheUiThreadWaitsAndNeverOnAnotherThread)
{
    // Each check runs over plain and TLS connections, so the waiting path is covered for both
    // transports.
    for (const Tls tls : {Tls::Off, Tls::On}) {
        RegistryServer server(tls);
        // The 800 ms delay keeps the UI thread waiting long enough for the hook to run at least
        // once.
        server.Answer("/slow", Delayed(ScriptedAnswer::Json("[1]"), 800ms));
        HttpClient client;
        Prepare(client);
        std::atomic<int> uiRounds = 0;
        // The hook is tied to the test's own thread id. The counter is atomic so the count stays
        // well defined even if the hook were called from the worker.
        client.SetUiThreadHook(std::this_thread::get_id(), [&] { ++uiRounds; });

        EXPECT_EQ(PostAndCatch(client, UrlOf(server, "/slow"), EmptyObjectBody), Succeeds("[1]"));
        EXPECT_GE(uiRounds.load(), 1);

        // Snapshot taken before the worker's request; the count must not change while the worker
        // waits (checked after the join).
        const int roundsBefore = uiRounds.load();
        PostOutcome workerOutcome;
        std::thread worker(
            [&] { workerOutcome = PostAndCatch(client, UrlOf(server, "/slow"), EmptyObjectBody); });
        // The test thread only joins here and posts nothing, so any hook round during the worker's
        // request would have come from the worker.
        worker.join();
        EXPECT_EQ(workerOutcome, Succeeds("[1]"));
        EXPECT_EQ(uiRounds.load(), roundsBefore);
    }
}

TEST(RequestWait, UiThreadWaitForDataIsBoundedByTheReadTimeout)
{
    for (const Tls tls : {Tls::Off, Tls::On}) {
        RegistryServer server(tls);
        // The server takes the request but never answers, so only a timeout can end the wait.
        ScriptedAnswer silent = ScriptedAnswer::Json("[]");
        silent.misbehaviour = testsupport::Misbehaviour::NeverAnswer;
        server.Answer("/silent", silent);
        HttpClient client;
        Prepare(client);
        // With 600 ms and 5000 ms set, the Post must end with "Read timed out." instead of
        // hanging, and the hook must still have run during the wait.
        client.SetTimeouts({600ms, 5000ms});
        int uiRounds = 0;
        client.SetUiThreadHook(std::this_thread::get_id(), [&] { ++uiRounds; });
        EXPECT_EQ(PostAndCatch(client, UrlOf(server, "/silent"), EmptyObjectBody),
                  Fails("Read timed out."));
        EXPECT_GE(uiRounds, 1);
    }
}

// Holds the answer to "/slow" until the test lets it go (at most 5 s).
struct HeldAnswer {
    // Set once by the test to let "/slow" answer; each test that uses it calls set_value exactly
    // once.
    std::promise<void> release;
    // A shared_future, so the copy captured by the handler waits on the same release as the test.
    std::shared_future<void> released = release.get_future().share();

    RegistryServer::Handler Handler()
    {
        return [future = released](const testsupport::RecordedRequest& request) {
            if (request.Path() == "/slow") {
                // The result of wait_for is ignored: after 5 s the answer goes out even if the
                // test never released it.
                future.wait_for(5s);
            }
            // Echoes the path as a JSON array, so "/fast" gives ["/fast"] and each outcome shows
            // which request it answered.
            return ScriptedAnswer::Json("[\"" + request.Path() + "\"]");
        };
    }
};

TEST(RequestWait, SecondThreadWaitsUntilTheFirstRequestHasEnded)
{
    RegistryServer server(Tls::On);
    HeldAnswer held;
    server.SetHandler(held.Handler());
    HttpClient client;
    Prepare(client);
    PostOutcome slow;
    PostOutcome fast;
    std::thread first(
        [&] { slow = PostAndCatch(client, UrlOf(server, "/slow"), EmptyObjectBody); });
    // Waits until the server has recorded "/slow" before the second thread starts, which fixes the
    // order in which the two requests reach the client.
    ASSERT_TRUE(server.WaitForRequests(1, 5s));
    std::thread second(
        [&] { fast = PostAndCatch(client, UrlOf(server, "/fast"), EmptyObjectBody); });
    // No second request in 300 ms shows that the second Post waits inside the client while the
    // first one is held.
    EXPECT_FALSE(server.WaitForRequests(2, 300ms)); // held back while the first runs
    // Releasing "/slow" ends the first request, and only then does "/fast" go out.
    held.release.set_value();
    first.join();
    second.join();
    EXPECT_EQ(slow, Succeeds("[\"/slow\"]"));
    EXPECT_EQ(fast, Succeeds("[\"/fast\"]"));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // "/fast" is second on the server, so it was sent only after "/slow" had ended.
    EXPECT_EQ(requests[1].Path(), "/fast");
}

TEST(RequestWait, UiThreadWaitingForAWorkerKeepsHandlingMessagesAndRefusesReentry)
{
    RegistryServer server(Tls::Off);
    HeldAnswer held;
    server.SetHandler(held.Handler());
    HttpClient client;
    Prepare(client);
    PostOutcome reentered;
    int rounds = 0;
    // The worker's request can only end once the UI thread has handled a message.
    client.SetUiThreadHook(std::this_thread::get_id(), [&] {
        // On the first round the hook posts from inside the UI thread's wait, which must be
        // refused. On the second round it releases "/slow", so the UI thread's "/ui" Post can only
        // end after the hook has run twice.
        if (++rounds == 1) {
            reentered = PostAndCatch(client, UrlOf(server, "/other"), EmptyObjectBody);
        } else if (rounds == 2) {
            held.release.set_value();
        }
    });
    PostOutcome worker;
    std::thread workerThread(
        [&] { worker = PostAndCatch(client, UrlOf(server, "/slow"), EmptyObjectBody); });
    ASSERT_TRUE(server.WaitForRequests(1, 5s));
    // The UI thread's own Post waits for the worker's "/slow" and runs the hook meanwhile; without
    // those rounds it would sit out the whole 5 s hold.
    EXPECT_EQ(PostAndCatch(client, UrlOf(server, "/ui"), EmptyObjectBody), Succeeds("[\"/ui\"]"));
    workerThread.join();
    EXPECT_EQ(worker, Succeeds("[\"/slow\"]"));
    EXPECT_EQ(reentered, Fails(Refused));
    EXPECT_GE(rounds, 2);
    // Only "/slow" and "/ui" reached the server; the refused "/other" never did.
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST(RequestWait, PostFromTheHookDuringAUiRequestIsRefusedAndTheFirstCompletes)
{
    RegistryServer server(Tls::On);
    server.Answer("/slow", Delayed(ScriptedAnswer::Json("[\"first\"]"), 600ms));
    HttpClient client;
    Prepare(client);
    std::vector<PostOutcome> reentered;
    client.SetUiThreadHook(std::this_thread::get_id(), [&] {
        // Guarded so that only one reentrant Post is attempted, however many rounds the 600 ms
        // wait runs.
        if (reentered.empty()) {
            // The request in flight has already gone out with its JSON type, as the Content-Type
            // check on the recorded request confirms.
            client.SetContentType(u"text/plain"); // only later requests see it
            reentered.push_back(PostAndCatch(client, UrlOf(server, "/other"), EmptyObjectBody));
        }
    });
    EXPECT_EQ(PostAndCatch(client, UrlOf(server, "/slow"), EmptyObjectBody),
              Succeeds("[\"first\"]"));
    ASSERT_EQ(reentered.size(), 1u);
    EXPECT_EQ(reentered[0], Fails(Refused));
    const auto requests = server.Requests();
    // One recorded request: the refused "/other" was never sent.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
}

TEST(RequestWait, UiThreadHandlesMessagesWhileTheTlsHandshakeIsHeldAndRefusesReentry)
{
    RegistryServer server(Tls::On);
    server.Answer("/held", ScriptedAnswer::Json("[\"held\"]"));
    // Holds the first TLS handshake for 800 ms, so the UI thread waits before any request is
    // recorded.
    server.HoldHandshakes(1, 800ms);
    HttpClient client;
    Prepare(client);
    int roundsBeforeTheRequest = 0;
    std::vector<PostOutcome> reentered;
    client.SetUiThreadHook(std::this_thread::get_id(), [&] {
        // A round counted while the server has recorded nothing yet falls within the connect and
        // handshake phase; the test expects at least two such rounds.
        if (server.Requests().empty()) {
            ++roundsBeforeTheRequest;
        }
        if (reentered.empty()) {
            reentered.push_back(PostAndCatch(client, UrlOf(server, "/other"), EmptyObjectBody));
        }
    });
    EXPECT_EQ(PostAndCatch(client, UrlOf(server, "/held"), EmptyObjectBody),
              Succeeds("[\"held\"]"));
    EXPECT_GE(roundsBeforeTheRequest, 2);
    EXPECT_EQ(reentered, std::vector<PostOutcome>{Fails(Refused)});
    // A single connection: the refused Post opened none of its own.
    EXPECT_EQ(server.Counts().connections, 1u);
}

TEST(RequestWait, UiThreadHandlesMessagesWhileTheNameLookupIsSlow)
{
    RegistryServer server(Tls::Off);
    server.Answer("/found", ScriptedAnswer::Json("[\"found\"]"));
    // For as long as this object lives, host lookups take 600 ms, and Looking() reports whether
    // one is running.
    const testsupport::SlowHostLookup slowLookup(600ms);
    HttpClient client;
    Prepare(client);
    int roundsDuringTheLookup = 0;
    client.SetUiThreadHook(std::this_thread::get_id(), [&] {
        // Only rounds that fall during the lookup are counted, so the later check shows the hook
        // ran while the name was being resolved.
        if (slowLookup.Looking()) {
            ++roundsDuringTheLookup;
        }
    });
    EXPECT_EQ(PostAndCatch(client, UrlOf(server, "/found"), EmptyObjectBody),
              Succeeds("[\"found\"]"));
    EXPECT_GE(roundsDuringTheLookup, 2);
    // The lookup's failure reaches the UI thread with its message.
    EXPECT_EQ(PostAndCatch(client, u"http://no-such-host.invalid/x", EmptyObjectBody),
              Fails("Socket Error # 11001\r\nHost not found."));

    // Off the UI thread the lookup simply blocks the request's own thread.
    std::thread::id workerId;
    PostOutcome workerOutcome;
    std::thread worker([&] {
        // The worker's id is taken inside the thread, to compare with the thread that LookingOn
        // reports.
        workerId = std::this_thread::get_id();
        workerOutcome = PostAndCatch(client, UrlOf(server, "/found"), EmptyObjectBody);
    });
    worker.join();
    EXPECT_EQ(workerOutcome, Succeeds("[\"found\"]"));
    // The lookup ran on the worker itself, not on some other thread.
    EXPECT_EQ(slowLookup.LookingOn(), workerId);
}

} // namespace
} // namespace crawl::http::testing
