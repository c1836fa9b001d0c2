// A whole run against a registry that keeps its connections alive: one connection and one
// handshake carry it, while its log and result file stay those of a registry that closes every
// connection; the end of the run closes the kept connection.
#include "crawl/text/Text.h"
#include "tests/support/FakeRegistry.h"
#include "tests/ui/FormFixture.h"

#include <gtest/gtest.h>

namespace ui::test {
namespace {

using testsupport::ConnectionCounts;
using testsupport::FakeRegistry;

// 45 members: three pages of the members list.
constexpr int MemberCount = 45;
constexpr std::size_t RequestsPerRun = 3 + MemberCount;

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// What a run leaves, with the folder, the registry's address and the result file's name (which
// differ from one run to the next) written as "<folder>", "<registry>" and "<result>".
struct RunOutcome {
    std::string log;
    std::string result;
    std::vector<std::string> requests; // the raw requests, in order
    ConnectionCounts counts;
};

class KeptConnectionRun {
public:
    explicit KeptConnectionRun(bool keepAlive)
    {
        registry.AddSro("7", testsupport::SampleMembers(MemberCount));
        if (keepAlive) {
            registry.Server().KeepConnectionsAlive();
        }
        fixture.Show();
        fixture.View().interval = 0;
        fixture.View().Field(Control::UrlsMemo) = crawl::Utf8ToUtf16(registry.SroLink("7"));
    }

    // Runs once more and returns what the run left.
    RunOutcome Run()
    {
        fixture.Form().StartButtonClick();
        EXPECT_TRUE(PumpUntil(fixture.View(), [this] {
            return fixture.Form().WaitForWorker(std::chrono::milliseconds(0));
        }));
        RunOutcome outcome;
        const std::vector<std::string> logs = fixture.Files("log-", ".txt");
        const std::vector<std::string> results = fixture.Files("data", ".csv");
        if (logs.empty() || results.empty()) {
            ADD_FAILURE() << "no log or no result file";
            return outcome;
        }
        outcome.log =
            ReplaceAll(Normalised(fixture.ReadFile(logs.back())), results.back(), "<result>");
        outcome.result = Normalised(fixture.ReadFile(results.back()));
        for (const auto& request : registry.Server().Requests()) {
            outcome.requests.push_back(Normalised(request.raw));
        }
        outcome.counts = registry.Server().Counts();
        return outcome;
    }

private:
    std::string Normalised(std::string text) const
    {
        text = ReplaceAll(std::move(text), fixture.Path().string(), "<folder>");
        return ReplaceAll(std::move(text), registry.HostAndPort(), "<registry>");
    }

    FakeRegistry registry;
    FormFixture fixture{crawl::Utf8ToUtf16(registry.HostAndPort())};
};

TEST(KeptConnectionRun, OneConnectionCarriesTheRunAndItsLogAndResultStayTheSame)
{
    const RunOutcome closing = KeptConnectionRun(false).Run();
    ASSERT_EQ(closing.requests.size(), RequestsPerRun);
    EXPECT_EQ(closing.counts, (ConnectionCounts{.connections = RequestsPerRun,
                                                .fullHandshakes = 1,
                                                .resumedHandshakes = RequestsPerRun - 1}));

    KeptConnectionRun kept(true);
    const RunOutcome first = kept.Run();
    EXPECT_EQ(first.counts, (ConnectionCounts{.connections = 1, .fullHandshakes = 1}));
    EXPECT_EQ(first.log, closing.log);
    EXPECT_EQ(first.result, closing.result);
    EXPECT_EQ(first.requests, closing.requests);

    // The end of the run closed its connection: the next run opens one and resumes.
    const RunOutcome second = kept.Run();
    EXPECT_EQ(second.counts,
              (ConnectionCounts{.connections = 2, .fullHandshakes = 1, .resumedHandshakes = 1}));
    EXPECT_EQ(second.requests.size(), 2 * RequestsPerRun);
}

} // namespace
} // namespace ui::test
