#pragma once

#include <memory>
#include <string>

struct ssl_ctx_st;
struct ssl_session_st;

// The client's one TLS context, made on the first "https" connection and kept for the life
// of the client, and the session of its last handshake, which a new connection to the same
// host and port offers for resumption (a three-round-trip request even where the server
// closes every connection).
namespace crawl::http {

class TlsClientContext {
public:
    TlsClientContext();
    ~TlsClientContext();
    TlsClientContext(const TlsClientContext&) = delete;
    TlsClientContext& operator=(const TlsClientContext&) = delete;

    // The context (client, TLS 1.2 only, default ciphers, no certificate verification,
    // automatic retry of interrupted reads), made now if it is not yet. Loads the TLS library
    // on first use; throws "Could not load SSL library." or "Error creating SSL context.".
    ssl_ctx_st* Context();

    // The session to offer to `endpoint` ("host:port"), or none.
    ssl_session_st* SessionFor(const std::u16string& endpoint) const;
    // Keeps `session` (a reference the caller hands over) as the one to offer to `endpoint`.
    void Remember(const std::u16string& endpoint, ssl_session_st* session);
    // Offers no session any more, after a handshake that failed.
    void Forget();

private:
    struct ContextFree {
        void operator()(ssl_ctx_st* context) const;
    };
    struct SessionFree {
        void operator()(ssl_session_st* session) const;
    };

    std::unique_ptr<ssl_ctx_st, ContextFree> context_;
    std::u16string sessionEndpoint_;
    std::unique_ptr<ssl_session_st, SessionFree> session_;
};

} // namespace crawl::http
