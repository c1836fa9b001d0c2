/*
 * Holds the TLS context, made on the first call to Context, and at most one saved session tied to
 * the endpoint string it came from. TlsTransport asks SessionFor before a handshake, then calls
 * Remember after success or Forget after failure. Both deleters free through the loaded library's
 * functions.
 */
#include "crawl/http/TlsClientContext.h"

#include "crawl/Error.h"
#include "crawl/http/TlsFunctions.h"
#include "crawl/text/Text.h"

namespace crawl::http {

TlsClientContext::TlsClientContext() = default;

TlsClientContext::~TlsClientContext() = default;

void TlsClientContext::ContextFree::operator()(ssl_ctx_st* context) const
{
    LoadedTlsFunctions().SSL_CTX_free(context);
}

void TlsClientContext::SessionFree::operator()(ssl_session_st* session) const
{
    LoadedTlsFunctions().SSL_SESSION_free(session);
}

ssl_ctx_st* TlsClientContext::Context()
{
    if (context_) {
        return context_.get();
    }
    const TlsFunctions& tls = LoadedTlsFunctions();
    // Cleared first so that ERR_peek_error below reports why this construction failed, not an
    // earlier failure.
    tls.ERR_clear_error();
    std::unique_ptr<ssl_ctx_st, ContextFree> context(tls.SSL_CTX_new(tls.TLS_client_method()));
    // On failure context_ stays empty, so a later call tries again, and the local pointer frees
    // any half-made context as the Error leaves.
    if (!context ||
        tls.SSL_CTX_ctrl(context.get(), SSL_CTRL_SET_MIN_PROTO_VERSION, TLS1_2_VERSION, nullptr) !=
            1 ||
        tls.SSL_CTX_ctrl(context.get(), SSL_CTRL_SET_MAX_PROTO_VERSION, TLS1_2_VERSION, nullptr) !=
            1) {
        char text[256] = {};
        tls.ERR_error_string_n(tls.ERR_peek_error(), text, sizeof text);
        throw Error(u"Error creating SSL context.\r\n" + Latin1ToUtf16(text));
    }
    tls.SSL_CTX_set_verify(context.get(), SSL_VERIFY_NONE, nullptr);
    tls.SSL_CTX_ctrl(context.get(), SSL_CTRL_MODE, SSL_MODE_AUTO_RETRY, nullptr);
    context_ = std::move(context);
    return context_.get();
}

ssl_session_st* TlsClientContext::SessionFor(const std::u16string& endpoint) const
{
    return endpoint == sessionEndpoint_ ? session_.get() : nullptr;
}

void TlsClientContext::Remember(const std::u16string& endpoint, ssl_session_st* session)
{
    // This frees the session kept before, so only one reference is held at a time.
    session_.reset(session);
    sessionEndpoint_ = endpoint;
}

void TlsClientContext::Forget()
{
    session_.reset();
    sessionEndpoint_.clear();
}

} // namespace crawl::http
