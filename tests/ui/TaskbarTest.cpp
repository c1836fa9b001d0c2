// The taskbar button's view of a run: the run's share done from what the window sees, its
// states, and the values a whole run hands to the taskbar.
#include "crawl/text/Text.h"
#include "tests/support/FakeRegistry.h"
#include "tests/ui/CaseName.h"
#include "tests/ui/FormFixture.h"
#include "ui/TaskbarModel.h"

#include <gtest/gtest.h>

#include <functional>

namespace ui::test {
namespace {

using State = TaskbarState;
using Step = std::function<void(TaskbarModel&)>;

// Wraps one log line as a step. The message is moved into the lambda, so the step owns its text
// and can sit in a case's vector and be replayed later.
Step Logged(std::u16string message)
{
    return [message = std::move(message)](TaskbarModel& model) { model.Logged(message); };
}

Step Page(std::u16string link, int page)
{
    return Logged(u"Загружаем: " + link + u", страница " + crawl::IntToText(page));
}

// Reports the SRO bar's position and maximum, which the model turns into the share done within the
// current link.
Step Stages(std::int32_t position, std::int32_t maximum)
{
    return [=](TaskbarModel& model) { model.StagesShown(position, maximum); };
}

// Pause, continue and the registry-down and registry-back lines change only the state and keep the
// counts. End also drops the counts to 0 of 0, and any line after it changes nothing.
const Step Pause = [](TaskbarModel& model) { model.SetPaused(true); };
const Step Continue = [](TaskbarModel& model) { model.SetPaused(false); };
const Step RegistryDown = Logged(u"Реестр не отвечает, следующая попытка через 20 с");
const Step RegistryBack = Logged(u"Реестр снова отвечает, продолжаем");
const Step End = [](TaskbarModel& model) { model.End(); };

// Four links, as the link list holds them: with blank lines and blanks around a link.
const std::vector<std::u16string> FourLinks{u"https://r/sro/1", u"",  u"  https://r/sro/2 ",
                                            u"https://r/sro/3", u" ", u"https://r/sro/4"};

// One table row: the links handed to Begin, the steps replayed in order on a fresh model, and the
// progress expected after the last step. The name becomes the test's name through CaseName.
struct ShareCase {
    const char* name;
    std::vector<std::u16string> links;
    std::vector<Step> steps;
    TaskbarProgress expected;
};

class TaskbarShareTest : public testing::TestWithParam<ShareCase> {};

TEST_P(TaskbarShareTest, ShareAndState)
{
    const ShareCase& c = GetParam();
    TaskbarModel model;
    // Begin takes the raw list, blank and empty lines included; only the non-blank lines count as
    // links, four in FourLinks.
    model.Begin(c.links);
    // Steps run in table order. A position above the maximum counts as the maximum, so 9 of 4
    // gives 4 of 16. A bar reset to 0 keeps 36 of 40, and the final pass over failed pages or the
    // same link listed twice keeps what was reached.
    for (const Step& step : c.steps) {
        step(model);
    }
    // Streaming the state, completed and total shows the actual progress in readable form when the
    // comparison fails.
    EXPECT_EQ(model.Progress(), c.expected)
        << static_cast<int>(model.Progress().state) << " " << model.Progress().completed << "/"
        << model.Progress().total;
}

// Links before the current one count in full at its maximum, plus the clamped position. On the
// second of four links with maximum 10 and position 3 that gives 1*10+3 = 13 of 4*10 = 40. Before
// a link's totals come, or with maximum 0, it counts the links before it out of the link count, so
// the third link gives 2 of 4. An empty list counts as one link: 0 of 1.
INSTANTIATE_TEST_SUITE_P(
    Runs, TaskbarShareTest,
    testing::Values(
        ShareCase{"NothingDoneYet", FourLinks, {}, {State::Normal, 0, 4}},
        ShareCase{"BeforeTheFirstTotals",
                  FourLinks,
                  {Page(u"https://r/sro/1", 1)},
                  {State::Normal, 0, 4}},
        ShareCase{"SecondLinkWithThreeOfTenMembers",
                  FourLinks,
                  {Page(u"https://r/sro/1", 1), Stages(0, 5), Stages(5, 5),
                   Page(u"https://r/sro/2", 1), Stages(0, 10), Stages(1, 10), Stages(2, 10),
                   Page(u"https://r/sro/2", 2), Stages(3, 10)},
                  {State::Normal, 13, 40}},
        // The members of the link before do not count for the link whose totals have not come.
        ShareCase{
            "NextLinkBeforeItsTotals",
            FourLinks,
            {Page(u"https://r/sro/1", 1), Stages(0, 5), Stages(5, 5), Page(u"https://r/sro/2", 1)},
            {State::Normal, 1, 4}},
        ShareCase{"LinksOfSkipTxtPassedOver",
                  FourLinks,
                  {Page(u"https://r/sro/1", 1), Stages(0, 2), Page(u"https://r/sro/4", 1),
                   Stages(0, 2), Stages(1, 2)},
                  {State::Normal, 7, 8}},
        ShareCase{"PositionAboveTheMaximum",
                  FourLinks,
                  {Page(u"https://r/sro/1", 1), Stages(0, 4), Stages(9, 4)},
                  {State::Normal, 4, 16}},
        ShareCase{"MaximumZero",
                  FourLinks,
                  {Page(u"https://r/sro/3", 1), Stages(0, 0)},
                  {State::Normal, 2, 4}},
        // The end steps set the bar to 0 before the end branch: the share stays.
        ShareCase{"BarResetKeepsTheShare",
                  FourLinks,
                  {Page(u"https://r/sro/4", 1), Stages(0, 10), Stages(6, 10), Stages(0, 10)},
                  {State::Normal, 36, 40}},
        // The final pass goes back to the pages that failed: the share stays.
        ShareCase{"FinalPassKeepsTheShare",
                  FourLinks,
                  {Page(u"https://r/sro/4", 1), Stages(0, 10), Stages(10, 10),
                   Logged(u"Повторяем загрузку: страниц 1, организаций 0"),
                   Page(u"https://r/sro/1", 2), Page(u"https://r/sro/2", 1), Stages(0, 3)},
                  {State::Normal, 40, 40}},
        ShareCase{"SameLinkTwice",
                  {u"https://r/sro/1", u"https://r/sro/1"},
                  {Page(u"https://r/sro/1", 1), Stages(0, 2), Stages(2, 2),
                   Page(u"https://r/sro/1", 1), Stages(0, 2)},
                  {State::Normal, 2, 4}},
        ShareCase{"OtherLinesChangeNothing",
                  FourLinks,
                  {Page(u"https://r/sro/2", 1), Logged(u"Загружаем: https://r/sro/3"),
                   Logged(u"Ошибка: Загружаем: https://r/sro/3, страница 1"),
                   Logged(u"Загружаем: https://r/sro/9, страница 1")},
                  {State::Normal, 1, 4}},
        ShareCase{"NoLinks", {u"", u"  "}, {}, {State::Normal, 0, 1}},
        ShareCase{"Paused", FourLinks, {Page(u"https://r/sro/2", 1), Pause}, {State::Paused, 1, 4}},
        ShareCase{"Continued", FourLinks, {Pause, Continue}, {State::Normal, 0, 4}},
        ShareCase{"RegistryDown",
                  FourLinks,
                  {Page(u"https://r/sro/2", 1), RegistryDown},
                  {State::Error, 1, 4}},
        ShareCase{"RegistryBack", FourLinks, {RegistryDown, RegistryBack}, {State::Normal, 0, 4}},
        ShareCase{"PausedWhileTheRegistryIsDown",
                  FourLinks,
                  {RegistryDown, Pause},
                  {State::Paused, 0, 4}},
        ShareCase{
            "Ended",
            FourLinks,
            {Page(u"https://r/sro/2", 1), Pause, RegistryDown, End, Page(u"https://r/sro/3", 1)},
            {State::None, 0, 0}}),
    CaseName<ShareCase>);

TEST(TaskbarTest, ValuesAWholeRunHandsToTheTaskbar)
{
    testsupport::FakeRegistry registry;
    registry.AddSro("7", testsupport::SampleMembers(3));
    // Members of their own: a company that the run has handled is not asked for again.
    std::vector<testsupport::FakeMember> others = testsupport::SampleMembers(2);
    for (testsupport::FakeMember& member : others) {
        member.id = "2" + member.id;
    }
    registry.AddSro("8", others);
    FormFixture fixture(crawl::Utf8ToUtf16(registry.HostAndPort()));
    fixture.Show();
    FakeView& view = fixture.View();
    view.interval = 0;
    // The second link follows a blank line and a leading blank, and must still count as the second
    // of two links.
    view.Field(Control::UrlsMemo) =
        crawl::Utf8ToUtf16(registry.SroLink("7") + "\n\n " + registry.SroLink("8") + "\n");
    fixture.Form().StartButtonClick();
    ASSERT_TRUE(PumpUntil(
        view, [&] { return fixture.Form().WaitForWorker(std::chrono::milliseconds(0)); }));

    // Begin gives 0 of 2. The first SRO's totals of 3 give 0 of 2*3 = 6, then each member adds one
    // up to 3 of 6. The second link's first page, before its totals, gives 1 of 2. Its totals of 2
    // give 1*2+0 = 2 of 4, and its members give 3 and 4 of 4. The end gives None, 0 of 0.
    const std::vector<TaskbarProgress> expected{
        {State::Normal, 0, 2}, {State::Normal, 0, 6}, {State::Normal, 1, 6}, {State::Normal, 2, 6},
        {State::Normal, 3, 6}, {State::Normal, 1, 2}, {State::Normal, 2, 4}, {State::Normal, 3, 4},
        {State::Normal, 4, 4}, {State::None, 0, 0}};
    EXPECT_EQ(view.taskbar, expected);
    // The button flashes once for the whole run.
    EXPECT_EQ(view.taskbarFlashes, 1);
}

TEST(TaskbarTest, PauseAndStopShowTheirStates)
{
    testsupport::FakeRegistry registry;
    const std::vector<testsupport::FakeMember> members = testsupport::SampleMembers(3);
    registry.AddSro("7", members);
    testsupport::ScriptedAnswer late =
        testsupport::ScriptedAnswer::Json(testsupport::MemberInfoJson(members[1]));
    // The second member's answer is held back, so the run is still busy while the pause and stop
    // clicks below act.
    late.delay = std::chrono::milliseconds(300);
    registry.Server().Answer(testsupport::FakeRegistry::MemberInfoPath(members[1].id), late);
    FormFixture fixture(crawl::Utf8ToUtf16(registry.HostAndPort()));
    fixture.Show();
    FakeView& view = fixture.View();
    view.interval = 0;
    view.Field(Control::UrlsMemo) = crawl::Utf8ToUtf16(registry.SroLink("7"));
    fixture.Form().StartButtonClick();
    // Three entries are Begin, the totals and the first member done, so the run stands at 1 of 3.
    ASSERT_TRUE(PumpUntil(view, [&] { return view.taskbar.size() == 3; }));

    fixture.Form().PauseButtonClick();
    EXPECT_EQ(view.taskbar.back(), (TaskbarProgress{State::Paused, 1, 3}));
    fixture.Form().PauseButtonClick();
    EXPECT_EQ(view.taskbar.back(), (TaskbarProgress{State::Normal, 1, 3}));
    fixture.Form().PauseButtonClick();
    // Stop continues the paused run to its end.
    fixture.Form().StopButtonClick();
    // Stop on the paused run shows Normal again and keeps 1 of 3 until the worker finishes.
    EXPECT_EQ(view.taskbar.back(), (TaskbarProgress{State::Normal, 1, 3}));
    ASSERT_TRUE(PumpUntil(
        view, [&] { return fixture.Form().WaitForWorker(std::chrono::milliseconds(0)); }));
    // Once the worker has ended, the last value handed to the taskbar is the default progress, and
    // the button has flashed exactly once.
    EXPECT_EQ(view.taskbar.back(), TaskbarProgress{});
    EXPECT_EQ(view.taskbarFlashes, 1);
}

} // namespace
} // namespace ui::test
