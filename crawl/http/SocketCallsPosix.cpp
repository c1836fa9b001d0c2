/*
 * Implements the socket calls with POSIX sockets. It converts every errno to a Windows Sockets
 * number through WinsockNumberFromErrno, so callers see one set of numbers on both platforms.
 * EINTR is retried, or reported as "nothing yet", rather than thrown. AbandonableConnect starts a
 * non-blocking connect and polls the socket together with an eventfd that Abandon writes to, so a
 * connect can be left from another thread.
 */
#include "crawl/http/SocketCalls.h"

#include "crawl/http/SocketError.h"
#include "crawl/http/SocketErrorPosix.h"
#include "crawl/text/Text.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace crawl::http {
namespace {

[[noreturn]] void ThrowErrno(int errnoValue)
{
    ThrowSocketError(WinsockNumberFromErrno(errnoValue));
}

const sockaddr* AddressOf(const SocketAddress& address)
{
    return reinterpret_cast<const sockaddr*>(address.storage);
}

// SO_ERROR holds the outcome of a connect that ran in the background: 0 on success. If getsockopt
// itself fails, its errno is returned instead.
int PendingSocketError(int socket)
{
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        return errno;
    }
    return error;
}

// The library writes to the socket itself: a peer that has gone must not raise SIGPIPE in
// the program, so the signal is held back in this thread around each call and dropped.
class SigpipeHeldBack {
public:
    // SIGPIPE is blocked in this thread only, and a SIGPIPE already pending is noted, so that it
    // is not swallowed later.
    SigpipeHeldBack()
    {
        sigemptyset(&pipeOnly_);
        sigaddset(&pipeOnly_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeOnly_, &previous_);
        sigset_t pending;
        sigpending(&pending);
        pendingBefore_ = sigismember(&pending, SIGPIPE) == 1;
    }
    ~SigpipeHeldBack()
    {
        sigset_t pending;
        sigpending(&pending);
        // Only a SIGPIPE that arose during the call is taken with a zero-wait sigtimedwait; one
        // pending before stays pending for the program.
        if (!pendingBefore_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec noWait{0, 0};
            sigtimedwait(&pipeOnly_, nullptr, &noWait);
        }
        // The mask is restored after the drop, so the blocked signal is never delivered.
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SigpipeHeldBack(const SigpipeHeldBack&) = delete;
    SigpipeHeldBack& operator=(const SigpipeHeldBack&) = delete;

private:
    sigset_t pipeOnly_;
    sigset_t previous_;
    bool pendingBefore_ = false;
};

bool PollFor(int socket, short events, std::chrono::milliseconds timeout)
{
    pollfd entry{socket, events, 0};
    // The timeout is passed to poll as int milliseconds.
    const int result = ::poll(&entry, 1, static_cast<int>(timeout.count()));
    if (result < 0) {
        // An interrupted poll counts as a timeout, and the caller waits again.
        if (errno == EINTR) {
            return false;
        }
        ThrowErrno(errno);
    }
    return result > 0;
}

} // namespace

// POSIX sockets need no setup.
void StartSockets()
{
}

int OpenTcpSocket(int family)
{
    // SOCK_CLOEXEC keeps the socket from passing to programs started with exec.
    const int socket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        ThrowErrno(errno);
    }
    // A request goes out as two writes (head, then body): with Nagle's algorithm the body would
    // wait for the acknowledgement of the head, which the server delays by some 40 ms.
    const int noDelay = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    return socket;
}

void CloseSocket(int socket) noexcept
{
    ::close(socket);
}

int ConnectBlocking(int socket, const SocketAddress& address)
{
    if (::connect(socket, AddressOf(address), static_cast<socklen_t>(address.length)) == 0) {
        return 0;
    }
    // Any error other than EINTR is final and returned as its Windows Sockets number.
    if (errno != EINTR) {
        return WinsockNumberFromErrno(errno);
    }
    // An interrupted connect goes on in the background; wait for its end.
    pollfd entry{socket, POLLOUT, 0};
    // The wait has no time limit, and poll is restarted as often as it is interrupted.
    while (::poll(&entry, 1, -1) < 0 && errno == EINTR) {
    }
    return WinsockNumberFromErrno(PendingSocketError(socket));
}

void SetSocketTimeouts(int socket, std::chrono::milliseconds timeout)
{
    // The time-out is split for timeval: 2500 ms gives 2 s and 500000 µs.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
    const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(timeout - seconds);
    const timeval value{static_cast<time_t>(seconds.count()),
                        static_cast<suseconds_t>(micro.count())};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof value);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &value, sizeof value);
}

bool PollReadable(int socket, std::chrono::milliseconds timeout)
{
    return PollFor(socket, POLLIN, timeout);
}

bool PollWritable(int socket, std::chrono::milliseconds timeout)
{
    return PollFor(socket, POLLOUT, timeout);
}

void SetNonBlocking(int socket, bool nonBlocking)
{
    // Only O_NONBLOCK is changed; the other file status flags are kept.
    const int flags = ::fcntl(socket, F_GETFL);
    ::fcntl(socket, F_SETFL, nonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK);
}

std::optional<std::size_t> ReceiveSome(int socket, char* buffer, std::size_t size)
{
    const ssize_t received = ::recv(socket, buffer, size, 0);
    if (received >= 0) {
        return static_cast<std::size_t>(received);
    }
    // EAGAIN, from a non-blocking socket with no data or from a time-out on a blocking one, is
    // returned as nothing rather than thrown.
    if (errno != EINTR && errno != EAGAIN) {
        ThrowErrno(errno);
    }
    return std::nullopt;
}

void SendAll(int socket, std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL stops a gone peer from raising SIGPIPE. A partial send loops on the rest.
        const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) {
                continue;
            }
            // EAGAIN here means SO_SNDTIMEO ran out, so it is reported as ETIMEDOUT.
            ThrowErrno(errno == EAGAIN ? ETIMEDOUT : errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

bool IsTimeoutError(int winsockNumber)
{
    // A receive time-out shows as EAGAIN here.
    return winsockNumber == WinsockWouldBlock;
}

int WithoutBrokenPipeSignal(const std::function<int()>& call)
{
    const SigpipeHeldBack held;
    return call();
}

bool IsIpv4Literal(std::u16string_view host)
{
    in_addr ipv4{};
    return ::inet_pton(AF_INET, Utf16ToUtf8(host).c_str(), &ipv4) == 1;
}

struct AbandonableConnect::Signal {
    int eventDescriptor = -1;
};

AbandonableConnect::AbandonableConnect(int socket)
    : socket_(socket), signal_(std::make_unique<Signal>())
{
    // The counter starts at 0, so the descriptor is not readable until Abandon writes.
    signal_->eventDescriptor = ::eventfd(0, EFD_CLOEXEC);
    if (signal_->eventDescriptor < 0) {
        ThrowErrno(errno);
    }
    // The connect in Run must not block, so that poll can also watch the eventfd. The destructor
    // sets the socket back to blocking.
    SetNonBlocking(socket_, true);
}

AbandonableConnect::~AbandonableConnect()
{
    SetNonBlocking(socket_, false);
    ::close(signal_->eventDescriptor);
}

int AbandonableConnect::Run(const SocketAddress& address)
{
    if (::connect(socket_, AddressOf(address), static_cast<socklen_t>(address.length)) == 0) {
        return 0;
    }
    // EINPROGRESS and EINTR both leave the connect running, to be waited for below.
    if (errno != EINPROGRESS && errno != EINTR) {
        return WinsockNumberFromErrno(errno);
    }
    pollfd entries[2] = {{socket_, POLLOUT, 0}, {signal_->eventDescriptor, POLLIN, 0}};
    for (;;) {
        // Either a writable socket or a readable eventfd ends the wait, with no time limit.
        const int result = ::poll(entries, 2, -1);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result < 0) {
            return WinsockNumberFromErrno(errno);
        }
        // When both are ready, abandonment wins and 10004 is returned.
        if (entries[1].revents != 0) {
            return WinsockInterrupted;
        }
        // Writable means the connect ended; SO_ERROR tells whether it succeeded.
        return WinsockNumberFromErrno(PendingSocketError(socket_));
    }
}

void AbandonableConnect::Abandon()
{
    // Adding 1 makes the eventfd readable and keeps it so, so an Abandon made before Run makes
    // Run's poll return at once.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(signal_->eventDescriptor, &one, sizeof one);
}

} // namespace crawl::http
