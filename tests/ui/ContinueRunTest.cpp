// START after a run that did not finish: the question box, and what each answer starts.
#include "crawl/text/Text.h"
#include "tests/support/FakeRegistry.h"
#include "tests/ui/FormFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ui::test {
namespace {

using testsupport::FakeRegistry;

// Converts a UTF-8 literal into the UTF-16 form that the view and the log use, so the two can be
// compared.
std::u16string Text(const std::string& utf8)
{
    return crawl::Utf8ToUtf16(utf8);
}

// Matches by suffix, since each log line has a prefix ahead of its message text.
bool HasLine(const std::vector<std::u16string>& lines, std::u16string_view end)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::u16string& line) { return line.ends_with(end); });
}

// A window on the fake registry with one SRO of three members, interval 0, whose first run is
// stopped as its second member comes: two rows written, its journal left.
class ContinueRunTest : public testing::Test {
protected:
    ContinueRunTest()
    {
        registry.AddSro("7", testsupport::SampleMembers(3));
        fixture.Show();
        View().interval = 0;
        View().Field(Control::UrlsMemo) = Text(registry.SroLink("7")) + u"\n\n";
        // The hook runs on each ProcessMessages during a run. Once the log shows that the first
        // member was added, it clicks STOP a single time.
        View().onProcessMessages = [this] {
            if (stopAfterFirstMember &&
                HasLine(fixture.LogLines(), u"Добавлено в базу: ООО Член 1; +7 (900) 000-00-01")) {
                stopAfterFirstMember = false;
                Form().StopButtonClick();
            }
        };
        Form().StartButtonClick();
        // The stopped run must have ended before the first .csv in the data folder is taken as the
        // cut run's file.
        EXPECT_TRUE(RunEnded());
        cutFile = fixture.Files("data", ".csv").at(0);
    }

    TMainForm& Form() { return fixture.Form(); }
    FakeView& View() { return fixture.View(); }
    bool RunEnded()
    {
        // A zero wait makes WaitForWorker only poll, so PumpUntil keeps handling view messages
        // between checks.
        return PumpUntil(View(),
                         [&] { return Form().WaitForWorker(std::chrono::milliseconds(0)); });
    }
    // Swaps the four-character ".csv" ending: a name like data_1.csv gives data_1.journal.
    std::string Journal() const { return cutFile.substr(0, cutFile.size() - 4) + ".journal"; }

    FakeRegistry registry;
    FormFixture fixture{Text(registry.HostAndPort())};
    // Cleared on the first stop, so later runs within a test go through to the end.
    bool stopAfterFirstMember = true;
    std::string cutFile;
};

TEST_F(ContinueRunTest, YesGoesOnInTheCutRunsFile)
{
    // Before the second START, only the cut run's journal is present, and no question has been
    // asked yet.
    ASSERT_EQ(fixture.Files(Journal(), ""), std::vector<std::string>{Journal()});
    ASSERT_TRUE(View().questions.empty());
    Form().StartButtonClick();
    ASSERT_TRUE(RunEnded());

    // The second START finds a journal for the same link list and asks exactly once, stating the
    // two rows already written.
    ASSERT_EQ(View().questions.size(), 1U);
    const FakeView::Question& question = View().questions[0];
    EXPECT_EQ(question.caption, u"Внимание!");
    EXPECT_EQ(question.text, u"Предыдущая работа по этому списку ссылок не завершена: в файле " +
                                 Text(cutFile) +
                                 u" записано организаций: 2.\r\nПродолжить её в этом же файле?");
    EXPECT_EQ(question.yesButton, u"Да");
    EXPECT_EQ(question.noButton, u"Нет");

    const std::vector<std::u16string> log = fixture.LogLines();
    const auto start = std::find_if(log.begin(), log.end(), [](const std::u16string& line) {
        return line.find(u"Данные будут записываться в файл ") != std::u16string::npos;
    });
    ASSERT_NE(start, log.end());
    // The resumed run names the cut file inside the fixture folder, and the very next log line
    // reports resuming with two organizations.
    EXPECT_TRUE(start->ends_with(u": Данные будут записываться в файл " + fixture.Folder() +
                                 Text(cutFile)));
    ASSERT_NE(start + 1, log.end());
    EXPECT_TRUE(
        (start + 1)->ends_with(u": Продолжаем прерванную работу, уже записано организаций: 2"));
    // Continuing adds no new .csv file. The cut file ends with a header plus three rows, one per
    // member id 101 to 103, so the first two rows were not written again.
    EXPECT_EQ(fixture.Files("data", ".csv"), std::vector<std::string>{cutFile});
    EXPECT_TRUE(fixture.Files(Journal(), "").empty()) << "a finished run removes its journal";
    const std::string rows = fixture.ReadFile(cutFile);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 4) << "the header and three rows";
    for (const char* id : {"101", "102", "103"}) {
        EXPECT_NE(rows.find(std::string("/member/") + id + "\""), std::string::npos) << id;
    }
}

TEST_F(ContinueRunTest, NoStartsTodaysRunAndForgetsTheCutOne)
{
    const std::string cutRows = fixture.ReadFile(cutFile);
    // Answering no must start a fresh run in a new file, leave the cut file untouched and remove
    // every journal.
    View().answerYes = false;
    Form().StartButtonClick();
    ASSERT_TRUE(RunEnded());

    EXPECT_EQ(View().questions.size(), 1U);
    EXPECT_FALSE(
        HasLine(fixture.LogLines(), u"Продолжаем прерванную работу, уже записано организаций: 2"));
    const std::vector<std::string> files = fixture.Files("data", ".csv");
    ASSERT_EQ(files.size(), 2U);
    EXPECT_EQ(fixture.ReadFile(cutFile), cutRows) << "the cut run's file stays as it was";
    EXPECT_TRUE(fixture.Files("data", ".journal").empty());
    // Files is not relied on for any order, so the new file is whichever of the two is not the cut
    // file.
    const std::string newFile = files[0] == cutFile ? files[1] : files[0];
    const std::string rows = fixture.ReadFile(newFile);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 4) << "the header and three rows";
}

TEST_F(ContinueRunTest, AnotherLinkListAsksNothing)
{
    // The list of links 7 and 8 differs from the cut run's list, so START must not offer to
    // continue the cut run.
    registry.AddSro("8");
    View().Field(Control::UrlsMemo) =
        Text(registry.SroLink("7")) + u"\n" + Text(registry.SroLink("8"));
    Form().StartButtonClick();
    ASSERT_TRUE(RunEnded());
    EXPECT_TRUE(View().questions.empty());
    EXPECT_EQ(fixture.Files("data", ".csv").size(), 2U);
    // The new list's run finishes and removes its own journal, which leaves only the cut run's
    // journal.
    EXPECT_EQ(fixture.Files("data", ".journal"), std::vector<std::string>{Journal()})
        << "the cut run's journal waits for its own list";
}

} // namespace
} // namespace ui::test
