// The wait for the registry on its own, against the fake registry and a fake clock: the retry
// rule, the probe, the growing waits, the stop during a wait.
#include "crawl/run/RegistryWait.h"

#include "crawl/text/Text.h"

#include "FakeClock.h"
#include "tests/support/FakeRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace crawl::runtest {
namespace {

using testsupport::FakeMember;
using testsupport::FakeRegistry;
using testsupport::ScriptedAnswer;
using Lines = std::vector<std::u16string>;

// The fake clock's first tick; OutageFor and the stop test measure elapsed time from it.
constexpr std::uint32_t StartTick = 100000;
constexpr std::u16string_view UserAgent = u"RunAgent/1.0";

class RegistryWaitTest : public ::testing::Test {
protected:
    RegistryWaitTest()
    {
        // SRO "1" with member "11", whose member info answers with data.id "11" while the registry
        // is up.
        registry.AddSro("1", {FakeMember{.id = "11"}});
        http.SetUserAgent(UserAgent);
    }

    // One member info request through the wait; the answer's "data.id", or nothing.
    std::optional<std::u16string> PostMemberInfo()
    {
        // Every hook is observed: log lines are collected, pause safe points counted, and the stop
        // request read from the atomic flag.
        RegistryWait wait(http, runClock, Utf8ToUtf16(registry.HostAndPort()),
                          RegistryWaitControl{
                              .log = [this](std::u16string line) { log.push_back(line); },
                              .waitWhilePaused = [this] { ++safePoints; },
                              .stopRequested = [this] { return stop.load(); },
                          });
        const std::u16string address =
            Utf8ToUtf16(registry.Server().BaseUrl() + FakeRegistry::MemberInfoPath("11"));
        const json::JsonValue answer = wait.Post(u"application/json;charset=UTF-8",
                                                 [&] { return http.Post(address, {u"{}"}); });
        // An empty value means the wait gave up on the request.
        if (!answer) {
            return std::nullopt;
        }
        return answer.StringAt(u"data.id");
    }

    // The registry answers `answer` to everything until `milliseconds` have passed on the clock.
    void OutageFor(ScriptedAnswer answer, std::uint32_t milliseconds)
    {
        registry.SetOutage(std::move(answer));
        // Runs after each sleep of the fake clock; the outage lifts at the first sleep that brings
        // the elapsed time to `milliseconds` or more, so the next request is answered.
        clock.SetOnSleep([this, milliseconds](std::size_t) {
            if (clock.Now() - StartTick >= milliseconds) {
                registry.SetOutage(std::nullopt);
            }
        });
    }

    // One error line per failed attempt, 11 in all, before any probe is asked.
    static Lines Unavailable() { return Lines(11, u"Ошибка: HTTP/1.1 503 Service Unavailable"); }
    static std::u16string Down(int seconds)
    {
        return u"Реестр не отвечает, следующая попытка через " + IntToText(seconds) + u" с";
    }

    FakeRegistry registry;
    http::HttpClient http;
    FakeClock clock{StartTick};
    RunClock runClock = clock.Clock();
    Lines log;
    int safePoints = 0;
    std::atomic<bool> stop{false};
};

TEST_F(RegistryWaitTest, AnswerAtTheFirstAttemptNeedsNoProbeNoSleepNoLine)
{
    // One request, no sleep and one safe point: a request that succeeds goes through the wait's
    // path once.
    EXPECT_EQ(PostMemberInfo(), u"11");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(clock.Sleeps().empty());
    EXPECT_EQ(registry.Server().Requests().size(), 1U);
    EXPECT_EQ(safePoints, 1);
}

TEST_F(RegistryWaitTest, OutageOfFiveMinutesIsWaitedOutAtOneMinuteAtMost)
{
    OutageFor(ScriptedAnswer{.status = 503,
                             .reason = "Service Unavailable",
                             .headers = {{"Set-Cookie", "maintenance=1; Path=/"},
                                         {"Content-Length", "0"}}},
              300000);
    EXPECT_EQ(PostMemberInfo(), u"11");

    // The 11 attempts end at 11 s; the SRO list is then asked at 11, 21, 41, 81, 141, 201,
    // 261 and 321 s, and answers the last time.
    Lines expected = Unavailable();
    // The waits are the gaps between the probe times: 21−11 = 10, 41−21 = 20, 81−41 = 40, then 60
    // for each later gap.
    for (const int seconds : {10, 20, 40, 60, 60, 60, 60}) {
        expected.push_back(Down(seconds));
    }
    expected.push_back(u"Реестр снова отвечает, продолжаем");
    EXPECT_EQ(log, expected);

    const std::vector<std::uint32_t> sleeps = clock.Sleeps();
    ASSERT_GE(sleeps.size(), 11U);
    EXPECT_EQ(std::vector<std::uint32_t>(sleeps.begin(), sleeps.begin() + 11),
              std::vector<std::uint32_t>(11, 1000));
    // The waits poll the stop request every 100 ms.
    EXPECT_EQ(std::vector<std::uint32_t>(sleeps.begin() + 11, sleeps.end()),
              std::vector<std::uint32_t>(3100, 100));

    const auto probes = registry.Server().RequestsTo(FakeRegistry::SroListPath());
    ASSERT_EQ(probes.size(), 8U);
    for (const auto& probe : probes) {
        EXPECT_EQ(probe.body, R"({"filters":{},"page":1,"pageCount":"100","sortBy":{}})");
        EXPECT_EQ(probe.Header("User-Agent"), "RunAgent/1.0");
        // Only the name=value part of the outage's Set-Cookie is sent back with each probe.
        EXPECT_EQ(probe.Header("Cookie"), "maintenance=1");
    }
    // The 11 failed attempts plus the one after recovery; with the 8 probes that makes 20
    // requests, the 20 safe points checked next.
    EXPECT_EQ(registry.Server().RequestsTo(FakeRegistry::MemberInfoPath("11")).size(), 12U);
    // Every request, probes included, passes a safe point of the pause first.
    EXPECT_EQ(safePoints, 20);
}

TEST_F(RegistryWaitTest, ItemAtFaultWhileTheRegistryAnswersFailsAfterOneProbe)
{
    // The item keeps failing while the registry itself answers, so the one probe succeeds and the
    // wait gives up instead of waiting on.
    registry.FailAlways(FakeRegistry::MemberInfoPath("11"), std::nullopt,
                        ScriptedAnswer::Json(R"({"error":"no data"})"));
    EXPECT_EQ(PostMemberInfo(), std::nullopt);
    EXPECT_EQ(log, Lines(11, u"Ошибка: Ответ не содержит данных"));
    EXPECT_EQ(clock.Sleeps(), std::vector<std::uint32_t>(11, 1000));
    EXPECT_EQ(registry.Server().RequestsTo(FakeRegistry::SroListPath()).size(), 1U);
}

TEST_F(RegistryWaitTest, StopDuringAWaitEndsItAtTheNextPollWithoutAnotherRequest)
{
    registry.SetOutage(ScriptedAnswer{
        .status = 503, .reason = "Service Unavailable", .headers = {{"Content-Length", "0"}}});
    std::size_t sleepsAtStop = 0;
    clock.SetOnSleep([this, &sleepsAtStop](std::size_t number) {
        // The attempts end at 11 s and the first wait of 10 s runs to 21 s, so a stop at 16 s
        // lands inside that wait.
        if (!stop && clock.Now() - StartTick >= 16000) {
            stop = true;
            sleepsAtStop = number;
        }
    });
    EXPECT_EQ(PostMemberInfo(), std::nullopt);

    Lines expected = Unavailable();
    expected.push_back(Down(10));
    EXPECT_EQ(log, expected);
    // No sleep follows the one during which the stop was set.
    EXPECT_EQ(clock.Sleeps().size(), sleepsAtStop);
    // 11 member info attempts plus the one probe; nothing is requested after the stop.
    EXPECT_EQ(registry.Server().Requests().size(), 12U);
}

TEST_F(RegistryWaitTest, StopDuringTheAttemptsAsksNoProbe)
{
    registry.SetOutage(ScriptedAnswer{
        .status = 503, .reason = "Service Unavailable", .headers = {{"Content-Length", "0"}}});
    // The stop is set before Post, yet the expected log still holds all 11 failed attempts; only
    // the probe is left out.
    stop = true;
    EXPECT_EQ(PostMemberInfo(), std::nullopt);
    EXPECT_EQ(log, Unavailable());
    EXPECT_TRUE(registry.Server().RequestsTo(FakeRegistry::SroListPath()).empty());
}

} // namespace
} // namespace crawl::runtest
