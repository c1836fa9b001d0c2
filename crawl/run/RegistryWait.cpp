#include "crawl/run/RegistryWait.h"

#include "crawl/Error.h"
#include "crawl/run/RegistryAddresses.h"
#include "crawl/text/Text.h"

#include <algorithm>
#include <array>

namespace crawl {

namespace {

// A request gets at most this many attempts; every failed one is followed by the sleep.
constexpr int MaxAttempts = 11;
constexpr std::uint32_t RetrySleepMilliseconds = 1000;
// The waits for a registry that does not answer: longer and longer, then every minute.
constexpr std::array<std::uint32_t, 4> OutageWaitSeconds = {10, 20, 40, 60};
// A stop during a wait takes effect within one poll, as during the pacing wait.
constexpr std::uint32_t PollMilliseconds = 100;

constexpr std::u16string_view ProbeContentType = u"application/json";

// A usable answer: a JSON object holding a "data" object. Anything else (a maintenance page, a
// body cut short) means the registry did not really answer.
json::JsonValue UsableAnswer(std::u16string_view text)
{
    json::JsonValue answer = json::ParseString(text);
    const json::JsonValue data = answer ? answer.ObjectAt(u"data") : json::JsonValue();
    if (!data || data.Type() != json::JsonType::stObject) {
        return {};
    }
    return answer;
}

} // namespace

RegistryWait::RegistryWait(http::HttpClient& http, const RunClock& clock,
                           std::u16string registryHost, RegistryWaitControl control)
    : http_(http), clock_(clock), registryHost_(std::move(registryHost)),
      control_(std::move(control))
{
}

json::JsonValue RegistryWait::Post(std::u16string_view contentType,
                                   const std::function<std::u16string()>& post)
{
    for (;;) {
        json::JsonValue answer = Attempts(contentType, post);
        // A stop requested during the attempts ends the run at its next stop point: no probe.
        if (answer || control_.stopRequested() || RegistryAnswers()) {
            return answer;
        }
        if (!WaitUntilRegistryAnswers()) {
            return {};
        }
    }
}

json::JsonValue RegistryWait::Attempts(std::u16string_view contentType,
                                       const std::function<std::u16string()>& post)
{
    // The probe sets its own content type, so every round of attempts sets the request's again.
    http_.SetHTTPOptions({});
    http_.SetContentType(contentType);
    // The stop request is not looked at between attempts; a pause is honoured before each.
    for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
        control_.waitWhilePaused();
        try {
            if (json::JsonValue answer = UsableAnswer(post())) {
                return answer;
            }
            control_.log(u"Ошибка: Ответ не содержит данных");
        } catch (const Error& error) {
            control_.log(u"Ошибка: " + error.Message());
        }
        clock_.sleep(RetrySleepMilliseconds);
    }
    return {};
}

bool RegistryWait::RegistryAnswers()
{
    control_.waitWhilePaused();
    http_.SetHTTPOptions({});
    http_.SetContentType(ProbeContentType);
    try {
        return static_cast<bool>(
            UsableAnswer(http_.Post(SroListAddress(registryHost_), {SroListBody(1)})));
    } catch (const Error&) {
        return false;
    }
}

bool RegistryWait::WaitUntilRegistryAnswers()
{
    for (std::size_t wait = 0;; ++wait) {
        const std::uint32_t seconds =
            OutageWaitSeconds[std::min(wait, OutageWaitSeconds.size() - 1)];
        control_.log(std::u16string(RegistryDownText) + IntToText(seconds) + u" с");
        if (!Sleep(seconds * 1000)) {
            return false;
        }
        if (RegistryAnswers()) {
            control_.log(std::u16string(RegistryBackText));
            return true;
        }
    }
}

bool RegistryWait::Sleep(std::uint32_t milliseconds)
{
    const std::uint32_t start = clock_.tickCount();
    while (!control_.stopRequested()) {
        // Unsigned subtraction gives the elapsed time across a wrap of the tick count.
        const std::uint32_t elapsed = clock_.tickCount() - start;
        if (elapsed >= milliseconds) {
            return true;
        }
        clock_.sleep(std::min(milliseconds - elapsed, PollMilliseconds));
    }
    return false;
}

} // namespace crawl
