// The system kept awake for a run: taken at START, held while paused, let go by every end of
// the run, the early ones and the window's close included.
#include "crawl/text/Text.h"
#include "tests/support/FakeRegistry.h"
#include "tests/support/PlatformFaults.h"
#include "tests/ui/FormFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace ui::test {
namespace {

using testsupport::FakeMember;
using testsupport::FakeRegistry;
using testsupport::ScriptedAnswer;

const std::u16string Stamp = u"10.12.2026 09:05:07: ";
const std::vector<bool> TakenThenLetGo{true, false};

// A window on the fake registry with one SRO of three members, interval 0; the second member's
// answer comes late, so that a test acts while the run is in that request.
class AwakeFixture {
public:
    AwakeFixture()
    {
        registry.AddSro("7", members);
        ScriptedAnswer late = ScriptedAnswer::Json(testsupport::MemberInfoJson(members[1]));
        late.delay = std::chrono::milliseconds(300);
        registry.Server().Answer(FakeRegistry::MemberInfoPath(members[1].id), late);
        fixture.Show();
        View().interval = 0;
        View().Field(Control::UrlsMemo) = crawl::Utf8ToUtf16(registry.SroLink("7"));
    }

    TMainForm& Form() { return fixture.Form(); }
    FakeView& View() { return fixture.View(); }

    bool InSecondMembersRequest()
    {
        for (const testsupport::RecordedRequest& request : registry.Server().Requests()) {
            if (request.Path() == FakeRegistry::MemberInfoPath(members[1].id)) {
                return true;
            }
        }
        return false;
    }
    bool WorkerEnded() { return Form().WaitForWorker(std::chrono::milliseconds(0)); }
    bool LogHas(std::u16string_view start)
    {
        for (const std::u16string& line : fixture.LogLines()) {
            if (line.starts_with(start)) {
                return true;
            }
        }
        return false;
    }

    std::vector<FakeMember> members = testsupport::SampleMembers(3);
    FakeRegistry registry;
    FormFixture fixture{crawl::Utf8ToUtf16(registry.HostAndPort())};
    std::optional<testsupport::UnreadableFile> unreadable;
    std::optional<testsupport::FileWriteLimit> fullDisk;
};

struct RunEnd {
    const char* name;
    // Before START.
    std::function<void(AwakeFixture&)> before;
    // While the run is in its second member's request (unless it has ended before).
    std::function<void(AwakeFixture&)> during;
    // The log line that shows the run took this way to its end.
    std::u16string evidence;
    // The window lets go at once, while the worker is still in its request: the run's end
    // branch never comes.
    bool windowGoes = false;
};

const RunEnd RunEnds[] = {
    {"Normal", {}, {}, Stamp + u"Открываем файл с результатами"},
    {"Stop",
     {},
     [](AwakeFixture& f) { f.Form().StopButtonClick(); },
     Stamp + u"Останавливаем работу"},
    {"StopWhilePaused",
     {},
     [](AwakeFixture& f) {
         f.Form().PauseButtonClick();
         f.Form().StopButtonClick();
     },
     Stamp + u"Останавливаем работу"},
    {"FullDisk",
     {},
     [](AwakeFixture& f) {
         const std::vector<std::string> results = f.fixture.Files("data", ".csv");
         ASSERT_EQ(results.size(), 1u);
         const std::filesystem::path result = f.fixture.Path() / results[0];
         f.fullDisk.emplace(result, std::filesystem::file_size(result) + 5);
     },
     Stamp + u"Ошибка: Cannot write file"},
    // A failure that no page catches: the error end, whose end steps still come.
    {"ErrorEnd",
     {},
     [](AwakeFixture& f) {
         f.View().onProcessMessages = [thrown = false]() mutable {
             if (!std::exchange(thrown, true)) {
                 throw std::runtime_error("the screen failed");
             }
         };
     },
     Stamp + u"Открываем файл с результатами"},
    {"EarlyEndBeforeTheBusyState",
     [](AwakeFixture& f) { f.unreadable.emplace(f.fixture.Path() / "useragents.txt"); },
     {},
     Stamp + u"Ошибка: Cannot open file"},
    {"EarlyEndInTheBusyState",
     [](AwakeFixture& f) { f.unreadable.emplace(f.fixture.Path() / "skip.txt"); },
     {},
     Stamp + u"Ошибка: Cannot open file"},
    {"WindowClosed",
     {},
     [](AwakeFixture& f) { ASSERT_TRUE(f.Form().FormClose()); },
     Stamp + u"Данные будут записываться в файл ",
     true},
    {"SessionEnded",
     {},
     [](AwakeFixture& f) { f.Form().FormEndSession(); },
     Stamp + u"Данные будут записываться в файл ",
     true},
};

void PrintTo(const RunEnd& end, std::ostream* out)
{
    *out << end.name;
}

class RunEndTest : public testing::TestWithParam<RunEnd> {};

TEST_P(RunEndTest, TakenAtStartAndLetGoByTheEnd)
{
    const RunEnd& end = GetParam();
    if (end.name == std::string("FullDisk") && testsupport::RunningUnderWine()) {
        GTEST_SKIP() << "Wine does not hold writes to byte ranges that another handle locked";
    }
    AwakeFixture f;
    if (end.before) {
        end.before(f);
    }
    f.Form().StartButtonClick();
    EXPECT_EQ(f.View().systemAwakeChanges, std::vector<bool>{true});

    ASSERT_TRUE(PumpUntil(f.View(), [&] { return f.InSecondMembersRequest() || f.WorkerEnded(); }));
    if (end.during && !f.WorkerEnded()) {
        end.during(f);
        if (end.windowGoes) {
            EXPECT_FALSE(f.WorkerEnded());
            EXPECT_EQ(f.View().systemAwakeChanges, TakenThenLetGo);
        }
    }
    ASSERT_TRUE(PumpUntil(f.View(), [&] { return f.WorkerEnded(); }));
    f.fullDisk.reset();

    EXPECT_TRUE(f.LogHas(end.evidence)) << Utf8(f.View().Field(Control::LogsMemo));
    EXPECT_EQ(f.View().systemAwakeChanges, TakenThenLetGo);
}

INSTANTIATE_TEST_SUITE_P(Ends, RunEndTest, testing::ValuesIn(RunEnds),
                         [](const testing::TestParamInfo<RunEnd>& row) {
                             return std::string(row.param.name);
                         });

TEST(SystemAwakeTest, HeldWhilePausedAndTakenAgainByTheNextRun)
{
    AwakeFixture f;
    f.Form().StartButtonClick();
    ASSERT_TRUE(PumpUntil(f.View(), [&] { return f.InSecondMembersRequest(); }));
    f.Form().PauseButtonClick();
    // The paused run completes its request and then waits.
    ASSERT_TRUE(
        PumpUntil(f.View(), [&] { return f.LogHas(Stamp + u"Добавлено в базу: ООО Член 2"); }));
    PumpUntil(
        f.View(), [] { return false; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(f.WorkerEnded());
    EXPECT_EQ(f.View().systemAwakeChanges, std::vector<bool>{true});

    f.Form().PauseButtonClick();
    ASSERT_TRUE(PumpUntil(f.View(), [&] { return f.WorkerEnded(); }));
    EXPECT_EQ(f.View().systemAwakeChanges, TakenThenLetGo);

    f.Form().StartButtonClick();
    EXPECT_TRUE(f.View().systemAwake);
    ASSERT_TRUE(PumpUntil(f.View(), [&] { return f.WorkerEnded(); }));
    EXPECT_EQ(f.View().systemAwakeChanges, (std::vector<bool>{true, false, true, false}));
}

TEST(SystemAwakeTest, NoRunNoHold)
{
    AwakeFixture f;
    f.View().Field(Control::UrlsMemo) = u"no address";
    f.Form().StartButtonClick();
    f.Form().Button1Click();
    PumpUntil(
        f.View(), [] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(f.View().systemAwakeChanges.empty());
}

} // namespace
} // namespace ui::test
