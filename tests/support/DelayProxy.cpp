/*
 * Runs a loopback TCP proxy that holds every byte for a fixed one-way delay before passing it on,
 * in both directions, so tests can talk to a server over a slow link. The constructor listens on a
 * port the system picks and starts an acceptor thread. For each client, that thread connects to
 * the target and builds a Link of two Directions. Each Direction has a reader thread that stamps
 * incoming bytes with a due time on a DelayLine, and a writer thread that sends them once due. A
 * shared stopping flag ends all threads within about one PollSlice, and the destructor sets it
 * before joining.
 */
#include "tests/support/DelayProxy.h"

#include "tests/support/TestSockets.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

namespace testsupport {
namespace {

// How often the waiting threads look at the stop flag.
constexpr std::chrono::milliseconds PollSlice{50};
// How long the acceptor tries to reach the target for each accepted client before dropping that
// client.
constexpr std::chrono::milliseconds ConnectLimit{5000};
constexpr std::chrono::milliseconds Zero{0};

using Clock = std::chrono::steady_clock;

// Data of one direction on its way, in order; an empty piece stands for the end of the stream.
class DelayLine {
public:
    // The lock is released before notifying, and the notify wakes a writer that may be sleeping
    // until a later due time.
    void Push(Clock::time_point due, std::string bytes)
    {
        {
            std::lock_guard lock(mutex_);
            pieces_.push_back({due, std::move(bytes)});
        }
        changed_.notify_all();
    }

    // The next piece once it is due; nothing once `stopping` is set.
    std::optional<std::string> Pop(const std::atomic<bool>& stopping)
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (stopping) {
                return std::nullopt;
            }
            // Only the front piece is checked, so pieces leave in push order even when a later one
            // is due sooner. With oneWay 100 ms, a first piece pushed at 0 ms with 200 ms extra is
            // due at 300 ms; a second pushed at 50 ms is due at 150 ms but still waits until the
            // first has gone at 300 ms.
            if (!pieces_.empty() && Clock::now() >= pieces_.front().due) {
                std::string bytes = std::move(pieces_.front().bytes);
                pieces_.pop_front();
                return bytes;
            }
            // Never sleeps more than PollSlice, so a stop request is seen even when no piece is
            // pending or the next piece is due much later.
            const Clock::time_point wake =
                pieces_.empty() ? Clock::now() + PollSlice
                                : std::min(pieces_.front().due, Clock::now() + PollSlice);
            changed_.wait_until(lock, wake);
        }
    }

private:
    struct Piece {
        Clock::time_point due;
        std::string bytes;
    };
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Piece> pieces_;
};

// SendSome's empty result means the socket cannot take bytes yet, so it waits for it to become
// writable; a negative count is a failure. The result is true only when every byte went out, so a
// stop midway also gives false.
bool SendEverything(int socket, std::string_view bytes, const std::atomic<bool>& stopping)
{
    while (!bytes.empty() && !stopping) {
        const std::optional<long> sent = SendSome(socket, bytes);
        if (sent && *sent < 0) {
            return false;
        }
        if (sent) {
            bytes.remove_prefix(static_cast<std::size_t>(*sent));
        } else {
            WaitWritable(socket, PollSlice);
        }
    }
    return bytes.empty();
}

// One direction of a connection: a reader that puts what arrives on the delay line and a
// writer that hands it on when it is due.
class Direction {
public:
    Direction(int from, int to, std::chrono::milliseconds delay,
              std::chrono::milliseconds firstExtra, const std::atomic<bool>& stopping)
        : from_(from), to_(to), delay_(delay), firstExtra_(firstExtra), stopping_(stopping)
    {
        reader_ = std::thread([this] { Read(); });
        writer_ = std::thread([this] { Write(); });
    }
    ~Direction()
    {
        reader_.join();
        writer_.join();
    }
    Direction(const Direction&) = delete;
    Direction& operator=(const Direction&) = delete;

    // True once both the reading and the handing on have ended.
    bool Finished() const { return readerDone_ && writerDone_; }

private:
    // Zero or negative from ReceiveSome is the end of the stream or an error. It is queued as an
    // empty piece, with the same delay, so the writer first delivers everything before it and then
    // ends.
    void Read()
    {
        char buffer[16384];
        bool first = true;
        while (!stopping_) {
            if (!WaitReadable(from_, PollSlice)) {
                continue;
            }
            const std::optional<long> received = ReceiveSome(from_, buffer, sizeof buffer);
            if (!received) {
                continue;
            }
            // Only the first piece of this direction, data or end marker, gets firstExtra on top
            // of the delay.
            const Clock::time_point due = Clock::now() + delay_ + (first ? firstExtra_ : Zero);
            first = false;
            if (*received <= 0) {
                line_.Push(due, {});
                break;
            }
            line_.Push(due, std::string(buffer, static_cast<std::size_t>(*received)));
        }
        readerDone_ = true;
    }

    void Write()
    {
        for (;;) {
            const std::optional<std::string> bytes = line_.Pop(stopping_);
            // The writer ends on stop, at the end marker or when a send fails.
            if (!bytes || bytes->empty() || !SendEverything(to_, *bytes, stopping_)) {
                break;
            }
        }
        // Runs however the loop ended, so the other side's sending half is shut down on a stop or
        // a failed send as well.
        ShutdownSending(to_);
        writerDone_ = true;
    }

    int from_;
    int to_;
    std::chrono::milliseconds delay_;
    std::chrono::milliseconds firstExtra_;
    // A reference into the proxy's State, which must outlive this Direction; the acceptor clears
    // all links before State is freed.
    const std::atomic<bool>& stopping_;
    DelayLine line_;
    std::atomic<bool> readerDone_{false};
    std::atomic<bool> writerDone_{false};
    // The constructor starts both threads only after every member above is built, and the
    // destructor joins them before any member is destroyed.
    std::thread reader_;
    std::thread writer_;
};

// A client's connection and the proxy's connection to the target, joined both ways.
class Link {
public:
    // The client-to-target direction adds 2 * oneWay to its first piece, so the first request
    // bytes reach the target after 3 * oneWay. Answers get only the plain delay.
    Link(int client, int server, std::chrono::milliseconds oneWay,
         const std::atomic<bool>& stopping)
        : client_(client), server_(server),
          up_(std::make_unique<Direction>(client, server, oneWay, 2 * oneWay, stopping)),
          down_(std::make_unique<Direction>(server, client, oneWay, std::chrono::milliseconds(0),
                                            stopping))
    {
    }
    ~Link()
    {
        // Both directions are joined before either socket is closed, so no reader or writer is
        // still using a socket when it closes.
        up_.reset();
        down_.reset();
        CloseSocket(client_);
        CloseSocket(server_);
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    bool Finished() const { return up_->Finished() && down_->Finished(); }

private:
    int client_;
    int server_;
    std::unique_ptr<Direction> up_;
    std::unique_ptr<Direction> down_;
};

} // namespace

struct DelayProxy::State {
    int targetPort = 0;
    std::chrono::milliseconds oneWay{};
    int listenSocket = NoSocket;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::list<std::unique_ptr<Link>> links; // only the acceptor thread touches them
    std::thread acceptor;

    void AcceptLoop()
    {
        while (!stopping) {
            // Finished links are dropped here, which joins their already ended threads and closes
            // their sockets. Links still running are kept until the stop.
            links.remove_if([](const std::unique_ptr<Link>& link) { return link->Finished(); });
            if (!WaitReadable(listenSocket, PollSlice)) {
                continue;
            }
            const int client = AcceptConnection(listenSocket);
            if (client == NoSocket) {
                continue;
            }
            int server = NoSocket;
            // When the target cannot be reached, only this client's socket is closed and the loop
            // goes on serving others.
            try {
                server = ConnectToLoopback(targetPort, ConnectLimit);
            } catch (const std::exception&) {
                CloseSocket(client);
                continue;
            }
            SetNoDelay(client);
            SetNoDelay(server);
            links.push_back(std::make_unique<Link>(client, server, oneWay, stopping));
        }
        // On stop, every link is destroyed here, on this thread. Each one's reader and writer see
        // the flag within about one PollSlice and end.
        links.clear();
    }
};

DelayProxy::DelayProxy(int targetPort, std::chrono::milliseconds oneWay)
    : state_(std::make_unique<State>())
{
    state_->targetPort = targetPort;
    state_->oneWay = oneWay;
    // Port 0 makes the system choose a free port, which LocalPort then reads back for Port and
    // HostAndPort.
    state_->listenSocket = ListenOnLoopback(0, 16);
    state_->port = LocalPort(state_->listenSocket);
    // The raw State pointer stays valid because the destructor joins this thread before state_ is
    // freed.
    state_->acceptor = std::thread([state = state_.get()] { state->AcceptLoop(); });
}

DelayProxy::~DelayProxy()
{
    // The listening socket is closed only after the acceptor has joined, so the loop never waits
    // on a closed socket.
    state_->stopping = true;
    state_->acceptor.join();
    CloseSocket(state_->listenSocket);
}

int DelayProxy::Port() const
{
    return state_->port;
}

std::string DelayProxy::HostAndPort() const
{
    return "127.0.0.1:" + std::to_string(state_->port);
}

} // namespace testsupport
