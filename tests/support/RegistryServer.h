#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An HTTP(S) server on 127.0.0.1 that tests script: it records every request and answers
// each path with scripted answers, including answers that break the protocol on purpose.
namespace testsupport {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Case-insensitive lookup of the first header of that name.
std::optional<std::string> FindHeader(const HeaderList& headers, std::string_view name);

struct RecordedRequest {
    std::string raw{}; // head and body exactly as received
    std::string method{};
    std::string target{}; // as on the request line, query included
    std::string version{};
    HeaderList headers{};
    std::string body{};
    std::size_t connection = 0; // 1-based number of the connection that carried it
    std::string serverName{};   // TLS server name indication; empty on plain HTTP
    std::chrono::steady_clock::time_point received{}; // when the whole request had been read

    std::optional<std::string> Header(std::string_view name) const
    {
        return FindHeader(headers, name);
    }
    std::string Path() const { return target.substr(0, target.find('?')); }
};

enum class Misbehaviour {
    None,
    CloseBeforeStatusLine, // read the request, then close without a byte
    CloseMidHeader,        // status line and every header line, no empty line, then close
    CloseMidChunk,         // chunked head, chunk size line and half the body, then close
    HugeHeaderLine,        // an extra 20,000-character header line before the answer's own
    NeverAnswer,           // read the request, then stay silent until the client closes
    ResetMidAnswer,        // status line, headers and half the body, then a reset (RST)
};

// What the server has seen of connections: accepted ones, and the TLS handshakes among them
// that were full or resumed a session; requests read on a kept connection and dropped.
struct ConnectionCounts {
    std::size_t connections = 0;
    std::size_t fullHandshakes = 0;
    std::size_t resumedHandshakes = 0;
    std::size_t droppedRequests = 0;

    bool operator==(const ConnectionCounts&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const ConnectionCounts& counts)
    {
        return out << counts.connections << " connections, " << counts.fullHandshakes
                   << " full and " << counts.resumedHandshakes << " resumed handshakes, "
                   << counts.droppedRequests << " dropped requests";
    }
};

// Formed as the status line "HTTP/1.1 <status> <reason>", the headers and the body.
struct ScriptedAnswer {
    int status = 200;
    std::string reason = "OK";
    HeaderList headers{}; // sent as given, in this order; nothing is added
    std::string body{};
    std::chrono::milliseconds delay{0}; // after the request has been read
    std::optional<std::string> raw{};   // these exact bytes instead of a formed answer
    Misbehaviour misbehaviour = Misbehaviour::None;

    // Content-Type "application/json; charset=utf-8" and the matching Content-Length.
    static ScriptedAnswer Json(std::string body, int status = 200, std::string reason = "OK");
    // A redirect to `location` with an empty body (Content-Length 0).
    static ScriptedAnswer Redirect(int status, std::string location);
};

// `answer`, sent `delay` after the request has been read.
ScriptedAnswer Delayed(ScriptedAnswer answer, std::chrono::milliseconds delay);

// After each answer the connection is closed, unless the answer carries the header
// "Connection: keep-alive": then the next request is read from the same connection.
class RegistryServer {
public:
    enum class Tls { Off, On };
    using Handler = std::function<ScriptedAnswer(const RecordedRequest&)>;

    // Listens on `port`, or on an ephemeral port when it is 0; with Tls::On it presents a
    // self-signed certificate made at start. Throws std::runtime_error when the socket or the
    // certificate cannot be made.
    explicit RegistryServer(Tls tls = Tls::On, int port = 0);
    ~RegistryServer();
    RegistryServer(const RegistryServer&) = delete;
    RegistryServer& operator=(const RegistryServer&) = delete;

    int Port() const;
    std::string HostAndPort() const; // "127.0.0.1:<port>"
    std::string BaseUrl() const;     // "https://127.0.0.1:<port>" or "http://..."

    // Every request whose path (target without query) is `path` gets this answer.
    void Answer(std::string path, ScriptedAnswer answer);
    // Requests to `path` get these answers one after another; the last one repeats.
    void AnswerSequence(std::string path, std::vector<ScriptedAnswer> answers);
    // Answers requests that no scripted path matches (by default 404 Not Found).
    void SetHandler(Handler handler);
    // The next `count` connections are closed after their TLS ClientHello has arrived,
    // before it is answered. Only for Tls::On (throws std::logic_error otherwise); it is
    // set per connection because the request path is unknown before the handshake.
    void CloseDuringHandshake(int count);
    // The next `count` TLS handshakes are answered only `hold` after their ClientHello has
    // arrived, as a far or busy server answers. Only for Tls::On (throws std::logic_error
    // otherwise).
    void HoldHandshakes(int count, std::chrono::milliseconds hold);

    // Every formed answer that has no "Connection" header gets "Connection: keep-alive", so
    // that every connection stays open for the next request.
    void KeepConnectionsAlive();
    // The next `count` requests that arrive on a connection that already carried one are read
    // and answered by closing the connection without a byte, as a server does that drops an
    // idle connection while the request is on its way. They are not recorded.
    void DropRequestsOnKeptConnections(int count);
    // No TLS session is resumed: every handshake is a full one. Only for Tls::On, before the
    // first connection.
    void RefuseResumption();
    ConnectionCounts Counts() const;

    std::vector<RecordedRequest> Requests() const;
    // The requests to `path` (the target without its query), oldest first.
    std::vector<RecordedRequest> RequestsTo(std::string_view path) const;
    // True once at least `count` requests have been recorded, false after `timeout`.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

    // Stops accepting, cuts every open connection and joins all threads. Idempotent.
    void Stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace testsupport
