/*
 * Runs a loopback HTTP or HTTPS server for tests on its own threads. An acceptor polls the
 * listening socket and starts one worker thread per connection. The worker may cut or hold the TLS
 * handshake, then reads requests, records them and sends an answer taken from per-path scripts,
 * then the handler, then a 404. Settings, counters, recorded requests and the worker list live in
 * State under one mutex, and `changed` wakes both the delay sleeps and WaitForRequests. Stop sets
 * the stop flags, shuts the open sockets, and joins the acceptor and then every worker.
 */
#include "tests/support/RegistryServer.h"

#include "tests/support/ServerExchange.h"
#include "tests/support/ServerTls.h"
#include "tests/support/TestSockets.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace testsupport {
namespace {

// More connections than this at once are refused (closed at once); a client of ours keeps one.
constexpr std::size_t MaxConnections = 32;
// How often the acceptor looks at the stop flag.
constexpr std::chrono::milliseconds AcceptPollSlice{50};
// After its answer a connection waits this long for the client to close, so that closing
// does not reset the connection while the client still reads.
constexpr std::chrono::milliseconds LingerTime{500};
// Before a reset after part of an answer: time for the client to read that part, so that it
// meets the reset in the middle of the answer, not before it.
constexpr std::chrono::milliseconds BeforeResetTime{100};

// `next` moves on until the last answer and then stays, so the last answer repeats: answers A, B
// give A, B, B, B.
struct Script {
    std::vector<ScriptedAnswer> answers;
    std::size_t next = 0;
};

// `finished` is set under the mutex once Serve returns, telling the acceptor that the thread can
// be joined.
struct Worker {
    std::thread thread;
    bool finished = false;
};

// Waits at most LingerTime in AcceptPollSlice steps (500 / 50 = 10 slices) and throws away any
// data. A receive result of 0 or less ends the wait; anything else keeps it going.
void WaitForClientToClose(int socket, const std::atomic<bool>& stopping)
{
    char discard[4096];
    for (auto waited = std::chrono::milliseconds(0); waited < LingerTime && !stopping.load();
         waited += AcceptPollSlice) {
        if (WaitReadable(socket, AcceptPollSlice)) {
            const std::optional<long> received = ReceiveSome(socket, discard, sizeof discard);
            if (received && *received <= 0) {
                return;
            }
        }
    }
}

// True once the client's first bytes have arrived (within 5 s), false otherwise.
bool WaitForClientHello(int socket, const std::atomic<bool>& stopping)
{
    // 100 slices of 50 ms make the 5 s. It only checks for readable data and reads nothing, so the
    // client's bytes are left for the handshake.
    for (auto waited = std::chrono::milliseconds(0);
         waited < std::chrono::seconds(5) && !stopping.load(); waited += AcceptPollSlice) {
        if (WaitReadable(socket, AcceptPollSlice)) {
            return true;
        }
    }
    return false;
}

} // namespace

ScriptedAnswer ScriptedAnswer::Json(std::string body, int status, std::string reason)
{
    ScriptedAnswer answer;
    answer.status = status;
    answer.reason = std::move(reason);
    // Content-Length is the byte size of the UTF-8 body, not its character count.
    answer.headers = {{"Content-Type", "application/json; charset=utf-8"},
                      {"Content-Length", std::to_string(body.size())}};
    answer.body = std::move(body);
    return answer;
}

ScriptedAnswer ScriptedAnswer::Redirect(int status, std::string location)
{
    ScriptedAnswer answer;
    answer.status = status;
    answer.reason = "Redirect";
    answer.headers = {{"Location", std::move(location)}, {"Content-Length", "0"}};
    return answer;
}

ScriptedAnswer Delayed(ScriptedAnswer answer, std::chrono::milliseconds delay)
{
    answer.delay = delay;
    return answer;
}

struct RegistryServer::State {
    Tls tls = Tls::On;
    std::unique_ptr<ServerTlsContext> tlsContext;
    int listenSocket = NoSocket;
    int port = 0;
    std::thread acceptor;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    // Set with `stopping`; read by connection threads without the lock, between their waits.
    std::atomic<bool> stopRequested{false};
    std::map<std::string, Script, std::less<>> scripts;
    Handler handler;
    // handshakesToClose is checked before handshakesToHold, and each counts down by one for every
    // connection it affects.
    int handshakesToClose = 0;
    int handshakesToHold = 0;
    std::chrono::milliseconds handshakeHold{0};
    bool keepAlive = false;
    int keptRequestsToDrop = 0;
    ConnectionCounts counts;
    std::vector<RecordedRequest> requests;
    // The open connection sockets, kept so Stop can shut them down; each is erased under the mutex
    // before it is closed.
    std::set<int> liveSockets;
    std::list<Worker> workers;
    std::size_t connectionCount = 0;

    void AcceptLoop();
    void ReapFinishedWorkers(std::unique_lock<std::mutex>& lock);
    void Serve(int socket, std::size_t connectionNumber);
    // How the conversation ended: AfterAnswer::Reset when the connection is to be reset.
    AfterAnswer Converse(ServerConnection& connection, std::size_t connectionNumber);
    void CountHandshake(const ServerConnection& connection);
    bool DropsKeptRequest();
    ScriptedAnswer ChooseAnswer(const RecordedRequest& request);
    bool SleepUnlessStopping(std::chrono::milliseconds delay);
};

void RegistryServer::State::AcceptLoop()
{
    for (;;) {
        // Waits without the lock, so setters and workers are not held up for the slice; the stop
        // flag is read under the lock after every wake.
        const bool ready = WaitReadable(listenSocket, AcceptPollSlice);
        std::unique_lock lock(mutex);
        if (stopping) {
            return;
        }
        ReapFinishedWorkers(lock);
        if (!ready) {
            continue;
        }
        const int socket = AcceptConnection(listenSocket);
        if (socket == NoSocket) {
            continue;
        }
        // A refused connection gets no number and is not counted in counts.connections.
        if (liveSockets.size() >= MaxConnections) {
            CloseSocket(socket);
            continue;
        }
        SetNonBlocking(socket);
        liveSockets.insert(socket);
        const std::size_t number = ++connectionCount;
        counts.connections = connectionCount;
        // Workers live in a std::list, so the reference the thread captures stays valid while
        // other workers are added or spliced out.
        Worker& worker = workers.emplace_back();
        worker.thread = std::thread([this, socket, number, &worker] {
            Serve(socket, number);
            std::lock_guard finishedLock(mutex);
            worker.finished = true;
        });
    }
}

void RegistryServer::State::ReapFinishedWorkers(std::unique_lock<std::mutex>& lock)
{
    // Finished workers are moved out under the lock and joined with it released, so other threads
    // are not held up while a thread winds down.
    std::list<Worker> finished;
    for (auto it = workers.begin(); it != workers.end();) {
        auto current = it++;
        if (current->finished) {
            finished.splice(finished.end(), workers, current);
        }
    }
    lock.unlock();
    for (Worker& worker : finished) {
        worker.thread.join();
    }
    lock.lock();
}

void RegistryServer::State::Serve(int socket, std::size_t connectionNumber)
{
    try {
        bool closeHandshake = false;
        std::chrono::milliseconds hold{0};
        {
            std::lock_guard lock(mutex);
            // Closing wins over holding, and each touches only as many connections as its count
            // allows.
            if (handshakesToClose > 0) {
                --handshakesToClose;
                closeHandshake = true;
            } else if (handshakesToHold > 0) {
                --handshakesToHold;
                hold = handshakeHold;
            }
        }
        // A held handshake first waits for the client's first bytes and then sleeps. If nothing
        // arrives within 5 s, or a stop comes, it throws and the connection is closed below.
        if (hold.count() > 0 &&
            !(WaitForClientHello(socket, stopRequested) && SleepUnlessStopping(hold))) {
            throw std::runtime_error("no handshake to hold: nothing came, or the server stops");
        }
        if (closeHandshake) {
            // Reads the client's first TLS record and stops sending, so the client meets the end
            // in the middle of its handshake.
            ReadTlsRecord(socket, stopRequested);
            ShutdownSending(socket);
        } else {
            const std::unique_ptr<ServerConnection> connection =
                tlsContext ? tlsContext->MakeConnection(socket, stopRequested)
                           : MakePlainConnection(socket, stopRequested);
            AfterAnswer end = AfterAnswer::Close;
            if (connection->Accept()) {
                CountHandshake(*connection);
                end = Converse(*connection, connectionNumber);
            }
            if (end == AfterAnswer::Reset) {
                // A reset skips FinishSending and the linger wait. The socket leaves liveSockets
                // under the mutex before it closes, so Stop never shuts down a socket already
                // closed.
                SleepUnlessStopping(BeforeResetTime);
                std::lock_guard lock(mutex);
                liveSockets.erase(socket);
                CloseWithReset(socket);
                return;
            }
            connection->FinishSending();
        }
        // Lingers so the client can read the whole answer before this side closes.
        WaitForClientToClose(socket, stopRequested);
    } catch (const std::exception&) {
        // A connection that could not be set up is simply closed; the client sees that.
    }
    std::lock_guard lock(mutex);
    liveSockets.erase(socket);
    CloseSocket(socket);
}

void RegistryServer::State::CountHandshake(const ServerConnection& connection)
{
    // Plain connections have no handshake to count.
    if (!tlsContext) {
        return;
    }
    std::lock_guard lock(mutex);
    ++(connection.Resumed() ? counts.resumedHandshakes : counts.fullHandshakes);
}

bool RegistryServer::State::DropsKeptRequest()
{
    std::lock_guard lock(mutex);
    if (keptRequestsToDrop == 0) {
        return false;
    }
    --keptRequestsToDrop;
    ++counts.droppedRequests;
    return true;
}

AfterAnswer RegistryServer::State::Converse(ServerConnection& connection,
                                            std::size_t connectionNumber)
{
    std::string pending;
    // `kept` is false only for the first request, so a dropped request is always one that came on
    // a connection kept open.
    for (bool kept = false;; kept = true) {
        // `pending` carries bytes read past one request on to the next read.
        std::optional<RecordedRequest> request = ReadRequest(connection, pending);
        if (!request) {
            return AfterAnswer::Close;
        }
        if (kept && DropsKeptRequest()) {
            return AfterAnswer::Close;
        }
        request->received = std::chrono::steady_clock::now();
        request->connection = connectionNumber;
        request->serverName = std::string(connection.ServerName());
        {
            std::lock_guard lock(mutex);
            // Recorded before answering, so Requests and WaitForRequests see a request even when
            // its answer is delayed or never sent.
            requests.push_back(*request);
        }
        changed.notify_all();

        ScriptedAnswer answer;
        try {
            answer = ChooseAnswer(*request);
        } catch (const std::exception& error) {
            // A handler that throws gives a 500 whose body is the exception's text.
            answer =
                ScriptedAnswer{.status = 500, .reason = "Handler Failed", .body = error.what()};
        }
        // Stop cuts a delay short, and the connection then closes unanswered.
        if (!SleepUnlessStopping(answer.delay)) {
            return AfterAnswer::Close;
        }
        if (answer.misbehaviour == Misbehaviour::NeverAnswer) {
            char discard[4096];
            // Reads until the client closes or Stop cuts the socket, and answers nothing.
            while (connection.Read(discard, sizeof discard) > 0) {
            }
            return AfterAnswer::Close;
        }
        {
            std::lock_guard lock(mutex);
            // keepAlive is read anew for each request. Raw answers, and answers that set
            // Connection themselves, are left as they are.
            if (keepAlive && !answer.raw && !FindHeader(answer.headers, "Connection")) {
                answer.headers.emplace_back("Connection", "keep-alive");
            }
        }
        const AfterAnswer after = SendAnswer(connection, answer);
        if (after != AfterAnswer::KeepOpen) {
            return after;
        }
    }
}

// A non-empty script for the path wins, and an empty AnswerSequence falls through to the handler.
// The handler is copied under the lock and called after it is released, so a slow handler does not
// hold up the server and a handler may call the server's setters without deadlock.
ScriptedAnswer RegistryServer::State::ChooseAnswer(const RecordedRequest& request)
{
    Handler fallback;
    {
        std::lock_guard lock(mutex);
        const auto found = scripts.find(request.Path());
        if (found != scripts.end() && !found->second.answers.empty()) {
            Script& script = found->second;
            const ScriptedAnswer& answer = script.answers[script.next];
            if (script.next + 1 < script.answers.size()) {
                ++script.next;
            }
            return answer;
        }
        fallback = handler;
    }
    if (fallback) {
        return fallback(request);
    }
    return ScriptedAnswer{
        .status = 404, .reason = "Not Found", .headers = {{"Content-Length", "0"}}};
}

bool RegistryServer::State::SleepUnlessStopping(std::chrono::milliseconds delay)
{
    std::unique_lock lock(mutex);
    // True when the delay ran out, false when Stop came first. A zero delay returns at once, false
    // only if stopping is already set.
    return !changed.wait_for(lock, delay, [this] { return stopping; });
}

RegistryServer::RegistryServer(Tls tls, int port) : state_(std::make_unique<State>())
{
    state_->tls = tls;
    if (tls == Tls::On) {
        state_->tlsContext = std::make_unique<ServerTlsContext>();
    }
    // Backlog of 16. Port 0 gets an ephemeral port, which LocalPort reads back.
    const int listenSocket = ListenOnLoopback(port, 16);
    state_->listenSocket = listenSocket;
    state_->port = LocalPort(listenSocket);
    state_->acceptor = std::thread([state = state_.get()] { state->AcceptLoop(); });
}

RegistryServer::~RegistryServer()
{
    Stop();
}

void RegistryServer::Stop()
{
    {
        std::lock_guard lock(state_->mutex);
        // A second Stop, such as the destructor's after an explicit one, returns here.
        if (state_->stopping) {
            return;
        }
        state_->stopping = true;
        state_->stopRequested = true; // every wait of the threads ends within its slice
        // Cuts the open connections, so that their clients see the end at once.
        for (const int socket : state_->liveSockets) {
            ShutdownBoth(socket);
        }
    }
    // Wakes every sleep in SleepUnlessStopping.
    state_->changed.notify_all();
    // The acceptor is joined before the listening socket closes and before the workers are taken,
    // so no new worker can start after the swap.
    state_->acceptor.join();
    CloseSocket(state_->listenSocket);
    std::list<Worker> workers;
    {
        std::lock_guard lock(state_->mutex);
        workers.swap(state_->workers);
    }
    for (Worker& worker : workers) {
        worker.thread.join();
    }
}

int RegistryServer::Port() const
{
    return state_->port;
}

std::string RegistryServer::HostAndPort() const
{
    return "127.0.0.1:" + std::to_string(state_->port);
}

std::string RegistryServer::BaseUrl() const
{
    return (state_->tls == Tls::On ? "https://" : "http://") + HostAndPort();
}

void RegistryServer::Answer(std::string path, ScriptedAnswer answer)
{
    AnswerSequence(std::move(path), {std::move(answer)});
}

void RegistryServer::AnswerSequence(std::string path, std::vector<ScriptedAnswer> answers)
{
    std::lock_guard lock(state_->mutex);
    // Replaces any earlier script for the path and starts again at its first answer.
    state_->scripts[std::move(path)] = Script{std::move(answers), 0};
}

void RegistryServer::SetHandler(Handler handler)
{
    std::lock_guard lock(state_->mutex);
    state_->handler = std::move(handler);
}

void RegistryServer::CloseDuringHandshake(int count)
{
    if (state_->tls != Tls::On) {
        throw std::logic_error("CloseDuringHandshake needs a TLS server");
    }
    std::lock_guard lock(state_->mutex);
    // Sets the count rather than adding to it.
    state_->handshakesToClose = count;
}

void RegistryServer::HoldHandshakes(int count, std::chrono::milliseconds hold)
{
    if (state_->tls != Tls::On) {
        throw std::logic_error("HoldHandshakes needs a TLS server");
    }
    std::lock_guard lock(state_->mutex);
    state_->handshakesToHold = count;
    state_->handshakeHold = hold;
}

void RegistryServer::KeepConnectionsAlive()
{
    std::lock_guard lock(state_->mutex);
    state_->keepAlive = true;
}

void RegistryServer::DropRequestsOnKeptConnections(int count)
{
    std::lock_guard lock(state_->mutex);
    state_->keptRequestsToDrop = count;
}

void RegistryServer::RefuseResumption()
{
    if (state_->tls != Tls::On) {
        throw std::logic_error("RefuseResumption needs a TLS server");
    }
    state_->tlsContext->RefuseResumption();
}

ConnectionCounts RegistryServer::Counts() const
{
    std::lock_guard lock(state_->mutex);
    return state_->counts;
}

std::vector<RecordedRequest> RegistryServer::Requests() const
{
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

std::vector<RecordedRequest> RegistryServer::RequestsTo(std::string_view path) const
{
    std::vector<RecordedRequest> matching;
    // Filters a snapshot copy, so the lock is not held while paths are compared.
    for (RecordedRequest& request : Requests()) {
        if (request.Path() == path) {
            matching.push_back(std::move(request));
        }
    }
    return matching;
}

bool RegistryServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(state_->mutex);
    // True as soon as `count` requests are recorded, false if the timeout passes first.
    return state_->changed.wait_for(lock, timeout,
                                    [&] { return state_->requests.size() >= count; });
}

} // namespace testsupport
