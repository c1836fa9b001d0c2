#pragma once

#include "crawl/http/HttpClient.h"
#include "crawl/json/JsonValue.h"
#include "crawl/run/PagePacer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace crawl {

// The lines that begin each wait for the registry (followed by the seconds and " с") and end the
// last one; the window shows the wait by them.
inline constexpr std::u16string_view RegistryDownText =
    u"Реестр не отвечает, следующая попытка через ";
inline constexpr std::u16string_view RegistryBackText = u"Реестр снова отвечает, продолжаем";

// What the requests of a run need of the run around them.
struct RegistryWaitControl {
    std::function<void(std::u16string message)> log;
    // The safe point before each request: returns when the run is not paused.
    std::function<void()> waitWhilePaused;
    std::function<bool()> stopRequested;
};

// The requests of a run, and the wait for a registry that does not answer. A request gets up to
// 11 attempts. When all of them fail, one request for page 1 of the SRO list tells an item at
// fault from a registry that is down: for the first the request fails; for the second the run
// waits (10, 20, 40, then every 60 s) until the SRO list answers again, then makes the request
// anew, so that an outage of any length costs time, not data.
class RegistryWait {
public:
    RegistryWait(http::HttpClient& http, const RunClock& clock, std::u16string registryHost,
                 RegistryWaitControl control);

    // Makes one request, sent with `contentType`; `post` is one attempt. Returns the answer, a
    // JSON object holding a "data" object; nothing when the request failed while the registry
    // answered, or when the stop was requested while the run waited for the registry.
    json::JsonValue Post(std::u16string_view contentType,
                         const std::function<std::u16string()>& post);

private:
    // The retry rule: a failure, or an answer without its "data" object, is logged and followed
    // by a sleep of 1 s, the last attempt included.
    json::JsonValue Attempts(std::u16string_view contentType,
                             const std::function<std::u16string()>& post);
    // Page 1 of the SRO list, once: the registry always has it. Nothing is logged.
    bool RegistryAnswers();
    // Waits for the registry until its SRO list answers; false when the stop was requested.
    bool WaitUntilRegistryAnswers();
    // False when the stop was requested before `milliseconds` had passed.
    bool Sleep(std::uint32_t milliseconds);

    http::HttpClient& http_;
    const RunClock& clock_;
    std::u16string registryHost_;
    RegistryWaitControl control_;
};

} // namespace crawl
