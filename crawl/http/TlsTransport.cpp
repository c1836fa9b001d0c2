#include "crawl/http/TlsTransport.h"

#include "crawl/Error.h"
#include "crawl/http/AsciiHostName.h"
#include "crawl/http/SocketCalls.h"
#include "crawl/http/SocketError.h"
#include "crawl/http/TlsFunctions.h"
#include "crawl/text/Text.h"

#include <algorithm>
#include <climits>

namespace crawl::http {
namespace {

std::u16string ErrorString(const TlsFunctions& tls, unsigned long error)
{
    char text[256] = {};
    tls.ERR_error_string_n(error, text, sizeof text);
    return Latin1ToUtf16(text);
}

std::u16string ConnectFailure(std::u16string_view detail)
{
    return u"Error connecting with SSL.\r\n" + std::u16string(detail);
}

constexpr std::u16string_view EofText = u"EOF was observed that violates the protocol";

// `socketError`: the Windows Sockets number the library's last socket call left, 0 for none.
[[noreturn]] void ThrowHandshakeFailure(const TlsFunctions& tls, int error, int socketError)
{
    const unsigned long first = tls.ERR_peek_error();
    if (first != 0) {
        if (ERR_GET_REASON(first) == SSL_R_UNEXPECTED_EOF_WHILE_READING) {
            throw Error(ConnectFailure(EofText));
        }
        throw Error(ConnectFailure(ErrorString(tls, first)));
    }
    // On a blocking socket the library asks to retry only when the socket's receive or send
    // time-out has run out.
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
        ThrowSocketError(WinsockTimedOut);
    }
    if (error == SSL_ERROR_SYSCALL) {
        if (socketError == 0) {
            throw Error(ConnectFailure(EofText));
        }
        ThrowSocketError(IsTimeoutError(socketError) ? WinsockTimedOut : socketError);
    }
    throw Error(ConnectFailure(u""));
}

// One call of the handshake: its result, its SSL error and the socket's error.
struct HandshakeStep {
    int result;
    int error;
    int socketError;
};

HandshakeStep StepHandshake(const TlsFunctions& tls, ssl_st* session)
{
    // The error queue outlives a connection: left uncleared, a failure here would report the
    // reason of an earlier one.
    tls.ERR_clear_error();
    ClearSocketError();
    const int result = WithoutBrokenPipeSignal([&] { return tls.SSL_connect(session); });
    const int socketError = LastSocketError();
    const int error = result == 1 ? SSL_ERROR_NONE : tls.SSL_get_error(session, result);
    return {result, error, socketError};
}

// Leaves the socket non-blocking while it lives.
class NonBlockingSocket {
public:
    explicit NonBlockingSocket(int socket) : socket_(socket) { SetNonBlocking(socket_, true); }
    ~NonBlockingSocket() { SetNonBlocking(socket_, false); }
    NonBlockingSocket(const NonBlockingSocket&) = delete;
    NonBlockingSocket& operator=(const NonBlockingSocket&) = delete;

private:
    int socket_;
};

// Off the UI thread the handshake blocks, bounded by the socket's own time-outs. On the UI
// thread the socket is non-blocking meanwhile and the caller handles its messages while each
// wait lasts, bounded by the same time-out.
void Handshake(const TlsFunctions& tls, ssl_st* session, TcpTransport& tcp)
{
    const WaitPolicy& policy = tcp.Policy();
    if (!policy.OnUiThread()) {
        const HandshakeStep step = StepHandshake(tls, session);
        if (step.result != 1) {
            ThrowHandshakeFailure(tls, step.error, step.socketError);
        }
        return;
    }
    const NonBlockingSocket nonBlocking(tcp.Socket());
    for (;;) {
        const HandshakeStep step = StepHandshake(tls, session);
        if (step.result == 1) {
            return;
        }
        if (step.error != SSL_ERROR_WANT_READ && step.error != SSL_ERROR_WANT_WRITE) {
            ThrowHandshakeFailure(tls, step.error, step.socketError);
        }
        const SocketEvent awaited =
            step.error == SSL_ERROR_WANT_READ ? SocketEvent::Readable : SocketEvent::Writable;
        if (!WaitForSocket(tcp.Socket(), awaited, policy.readTimeout, policy)) {
            ThrowSocketError(WinsockTimedOut);
        }
    }
}

} // namespace

TlsTransport::TlsTransport(std::unique_ptr<TcpTransport> tcp, TlsClientContext& client,
                           const std::u16string& host, const std::u16string& endpoint,
                           bool ipLiteral)
    : tcp_(std::move(tcp))
{
    ssl_ctx_st* context = client.Context();
    const TlsFunctions& tls = LoadedTlsFunctions();
    session_.reset(tls.SSL_new(context));
    if (!session_ || tls.SSL_set_fd(session_.get(), tcp_->Socket()) != 1) {
        throw Error(u"Error creating SSL session.");
    }
    // RFC 6066 3: a literal IP address is not a server name, and a name goes in its ASCII
    // (punycode) form.
    if (!ipLiteral) {
        std::string name = Utf16ToUtf8(AsciiHostName(host));
        tls.SSL_ctrl(session_.get(), SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                     name.data());
    }
    // A server that does not resume it simply makes a full handshake.
    if (ssl_session_st* offered = client.SessionFor(endpoint)) {
        tls.SSL_set_session(session_.get(), offered);
    }
    try {
        Handshake(tls, session_.get(), *tcp_);
    } catch (const Error&) {
        client.Forget();
        throw;
    }
    client.Remember(endpoint, tls.SSL_get1_session(session_.get()));
}

TlsTransport::~TlsTransport()
{
    // The connection is closed without a close_notify, as it always was; marking it shut down
    // keeps the library from declaring its session unfit for resumption.
    if (session_ && !failed_) {
        LoadedTlsFunctions().SSL_set_shutdown(session_.get(),
                                              SSL_SENT_SHUTDOWN | SSL_RECEIVED_SHUTDOWN);
    }
}

void TlsTransport::SessionFree::operator()(ssl_st* session) const
{
    LoadedTlsFunctions().SSL_free(session);
}

std::size_t TlsTransport::Receive(char* buffer, std::size_t size)
{
    const TlsFunctions& tls = LoadedTlsFunctions();
    if (tls.SSL_pending(session_.get()) == 0) {
        WaitReadable(tcp_->Socket(), tcp_->Policy());
    }
    tls.ERR_clear_error();
    ClearSocketError();
    const int received = WithoutBrokenPipeSignal([&] {
        return tls.SSL_read(session_.get(), buffer,
                            static_cast<int>(std::min<std::size_t>(size, INT_MAX)));
    });
    const int socketError = LastSocketError();
    if (received > 0) {
        return static_cast<std::size_t>(received);
    }
    const int error = tls.SSL_get_error(session_.get(), received);
    const unsigned long first = tls.ERR_peek_error();
    if (error == SSL_ERROR_ZERO_RETURN) {
        return 0;
    }
    // On a blocking socket a retry is asked for only when the receive time-out ran out
    // inside a record.
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE ||
        (error == SSL_ERROR_SYSCALL && first == 0 && IsTimeoutError(socketError))) {
        failed_ = true;
        throw ReadTimedOut();
    }
    // A close without the close_notify alert ends the data like a proper one.
    if ((error == SSL_ERROR_SYSCALL && first == 0 && socketError == 0) ||
        ERR_GET_REASON(first) == SSL_R_UNEXPECTED_EOF_WHILE_READING) {
        return 0;
    }
    failed_ = true;
    if (error == SSL_ERROR_SYSCALL && first == 0) {
        ThrowSocketError(socketError);
    }
    throw Error(ErrorString(tls, first));
}

void TlsTransport::Send(std::string_view bytes)
{
    const TlsFunctions& tls = LoadedTlsFunctions();
    while (!bytes.empty()) {
        tls.ERR_clear_error();
        ClearSocketError();
        const int sent = WithoutBrokenPipeSignal([&] {
            return tls.SSL_write(session_.get(), bytes.data(),
                                 static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX)));
        });
        const int socketError = LastSocketError();
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        failed_ = true;
        const int error = tls.SSL_get_error(session_.get(), sent);
        const unsigned long first = tls.ERR_peek_error();
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
            ThrowSocketError(WinsockTimedOut); // the send time-out ran out
        }
        if (error == SSL_ERROR_SYSCALL && first == 0) {
            ThrowSocketError(IsTimeoutError(socketError) ? WinsockTimedOut
                             : socketError == 0            ? WinsockConnectionReset
                                                           : socketError);
        }
        throw Error(ErrorString(tls, first));
    }
}

} // namespace crawl::http
