// Runs that meet failing requests, unusable answers and failing surroundings.
#include "ScraperFixture.h"

#include "crawl/record/ResultFile.h"
#include "crawl/text/Text.h"
#include "tests/support/PlatformFaults.h"

#include <optional>

namespace crawl::runtest {
namespace {

using testsupport::FakeMember;
using testsupport::FakeRegistry;
using testsupport::ScriptedAnswer;
using Kind = WindowCall::Kind;

// Prefix of the log line shown before each page request; ReportsFrom(Loading) cuts the recorded
// reports at the first page load of a run.
const std::u16string Loading = u"Загружаем: ";
// The log line produced by each attempt that gets the Status500 answer; FailedAttempts repeats it
// once per attempt.
const std::u16string ServerError = u"Ошибка: HTTP/1.1 500 Internal Server Error";
const ScriptedAnswer Status500{.status = 500, .reason = "Internal Server Error"};

// Every member gets the same city and a director built from its id, so member "41" has director
// "Boss 41"; the result-file checks look for that director just before the page link at the end of
// a row.
FakeMember Member(const std::string& id, std::string name, std::string phones)
{
    return FakeMember{.id = id,
                      .shortDescription = std::move(name),
                      .phones = std::move(phones),
                      .city = "Tver",
                      .director = "Boss " + id};
}

// A request that fails on every attempt of one pass shows 11 error lines, one per attempt, and the
// tests append this list for each such pass.
std::vector<WindowCall> FailedAttempts()
{
    return std::vector<WindowCall>(11, Log(ServerError));
}

using ScraperFailure = ScraperRun;

TEST_F(ScraperFailure, PageRequestThatAlwaysFailsIsTriedAgainAtTheEndThenReportedMissing)
{
    registry.AddSro("9", {Member("1", "One", "")});
    // Page 1 of SRO "9" answers 500 on every request, so both the first pass and the final pass
    // use up all their attempts.
    registry.FailAlways(FakeRegistry::MemberListPath("9"), 1, Status500);
    window.SetLinks({SroLink("9")});
    RunToEnd();

    // The expected reports are the first pass (load, 11 errors, an empty count, deferral), the
    // final pass (announced with 1 page and 0 members, the same load and 11 errors), then the
    // summary of what stayed missing.
    const std::u16string page = SroLink("9") + u", страница 1";
    std::vector<WindowCall> expected{Log(Loading + page)};
    Append(expected, FailedAttempts());
    Append(expected, {Log(u"Найдено:  организаций на 0 страницах"), Stages(0, 1),
                      Log(u"Не удалось загрузить страницу, повторим в конце работы: " + page),
                      Log(u"Повторяем загрузку: страниц 1, организаций 0"), Log(Loading + page)});
    Append(expected, FailedAttempts());
    Append(expected, {Log(u"Найдено:  организаций на 0 страницах"), Stages(0, 1),
                      Log(u"Не загружена страница: " + page),
                      Log(u"Не загружено: страниц 1, организаций 0")});
    Append(expected, EndStepReports(0, 1));
    EXPECT_EQ(ReportsFrom(Loading), expected);
    // The page of the final pass is paced like any other page request.
    std::vector<std::uint32_t> sleeps(11, 1000);
    sleeps.insert(sleeps.end(), 10, 100);
    sleeps.insert(sleeps.end(), 11, 1000);
    EXPECT_EQ(clock.Sleeps(), sleeps);
    // After the 11 attempts of each pass the SRO list answers: the page is at fault.
    EXPECT_EQ(RequestsTo(FakeRegistry::MemberListPath("9")).size(), 22U);
    EXPECT_EQ(RequestsTo(FakeRegistry::SroListPath()).size(), 2U);
    // 24 is the 22 page requests plus the 2 SRO list requests, so no member info is ever asked
    // for.
    EXPECT_EQ(RequestPaths().size(), 24U);
}

TEST_F(ScraperFailure, FailedPageDoesNotReuseTheMembersOfThePageBefore)
{
    const FakeMember one = Member("1", "One", "");
    registry.AddSro("9", {one});
    // Page 1 answers count "2" over 2 pages with member one only, and page 2 fails on every
    // request.
    ServePage("9", 1, MembersPageJson("2", 2, {one}));
    registry.FailAlways(FakeRegistry::MemberListPath("9"), 2, Status500);
    window.SetLinks({SroLink("9")});
    RunToEnd();

    // Member one's info is asked for once over both passes, because the final pass skips a member
    // that is already handled.
    EXPECT_EQ(RequestsTo(FakeRegistry::MemberInfoPath("1")).size(), 1U);
    const std::u16string page = SroLink("9") + u", страница 2";
    std::vector<WindowCall> expected{Log(Loading + page)};
    Append(expected, FailedAttempts());
    // The final pass walks the link again from page 1; its member is not asked for twice.
    Append(expected, {Log(u"Не удалось загрузить страницу, повторим в конце работы: " + page),
                      Log(u"Повторяем загрузку: страниц 1, организаций 0"),
                      Log(Loading + SroLink("9") + u", страница 1"),
                      Log(u"Найдено: 2 организаций на 2 страницах"), Stages(0, 2),
                      Log(u"Пропускаем, организация уже обработана: " + MemberPageLink("1")),
                      Log(Loading + page)});
    Append(expected, FailedAttempts());
    Append(expected, {Log(u"Не загружена страница: " + page),
                      Log(u"Не загружено: страниц 1, организаций 0")});
    Append(expected, EndStepReports(2, 2));
    // Starting at the first load of page 2 leaves the first pass's page 1 work out of the
    // comparison.
    EXPECT_EQ(ReportsFrom(Loading + page), expected);
}

// The same scenario runs with the mobiles-only filter off and then on, each in a fresh SRO ("11"
// and then "12"), so the members have different ids ("111", "112", then "121", "122") and requests
// of one round do not match the other.
TEST_F(ScraperFailure, MemberWhoseInfoAlwaysFailsGetsNoRowAndNoDecisionWithTheFilterOnOrOff)
{
    int sro = 10;
    for (const bool mobilesOnly : {false, true}) {
        const std::string sroId = std::to_string(++sro);
        const std::string firstId = sroId + "1";
        const std::string secondId = sroId + "2";
        registry.AddSro(sroId, {Member(firstId, "One", "+7 916 111-11-11"),
                                Member(secondId, "Two", "+7 916 222-22-22")});
        // Every request for the second member's info answers 500, in both passes.
        registry.FailAlways(FakeRegistry::MemberInfoPath(secondId), std::nullopt, Status500);
        window.SetLinks({SroLink(sroId)});
        window.SetMobilesOnly(mobilesOnly);
        RunToEnd();

        // A failed member is named in the log by its short description and its page link.
        const std::u16string two = u"Two; " + MemberPageLink(secondId);
        std::vector<WindowCall> expected{Log(u"Добавлено в базу: One; +7 916 111-11-11")};
        Append(expected, FailedAttempts());
        Append(expected,
               {Log(u"Не удалось загрузить данные организации, повторим в конце работы: " + two),
                Log(u"Повторяем загрузку: страниц 0, организаций 1")});
        Append(expected, FailedAttempts());
        Append(expected, {Log(u"Не загружена организация: " + two),
                          Log(u"Не загружено: страниц 0, организаций 1")});
        // The bars show the members handled: the failed one moved neither.
        Append(expected, EndStepReports(2, 2));
        // Streaming mobilesOnly into the message names the round that failed.
        EXPECT_EQ(ReportsFrom(u"Добавлено в базу: One"), expected) << mobilesOnly;

        const std::string bytes = ResultBytes();
        // The file ends with the first member's row, whose last two fields are its director and
        // page link, and holds no text of the second member.
        EXPECT_TRUE(bytes.ends_with(Cp1251(u"\"Boss " + Utf8ToUtf16(firstId) + u"\";\"" +
                                           MemberPageLink(firstId) + u"\"\r\n")))
            << mobilesOnly;
        EXPECT_EQ(bytes.find("Two"), std::string::npos) << mobilesOnly;
    }
}

TEST_F(ScraperFailure, PageAnswersWithDataButWithoutAMemberArrayGiveNoMembers)
{
    struct Case {
        const char* name;
        ScriptedAnswer answer;
        std::u16string found;
        // The expected maximum of the stages bar: a count of "5" gives 5 and "12" gives 12, but
        // "12a" is echoed in the log while the bar gets 1.
        std::int32_t stagesMax;
    };
    const std::vector<Case> cases{
        {"data without data.data", ScriptedAnswer::Json(R"({"data":{"count":"5","countPages":1}})"),
         u"Найдено: 5 организаций на 1 страницах", 5},
        {"data.data not an array",
         ScriptedAnswer::Json(R"({"data":{"count":"12","countPages":1,"data":{"0":{"id":"1"}}}})"),
         u"Найдено: 12 организаций на 1 страницах", 12},
        {"count not an integer",
         ScriptedAnswer::Json(R"({"data":{"count":"12a","countPages":1,"data":[]}})"),
         u"Найдено: 12a организаций на 1 страницах", 1},
    };
    // SRO ids start at 21, so each case has its own member-list path in the one fixture's
    // registry.
    int sro = 20;
    for (const Case& c : cases) {
        const std::string sroId = std::to_string(++sro);
        registry.AddSro(sroId, {Member("1", "One", "")});
        // Only page 1 is scripted, and it returns the case's answer to every request.
        registry.FailAlways(FakeRegistry::MemberListPath(sroId), 1, c.answer);
        window.SetLinks({SroLink(sroId)});
        RunToEnd();

        std::vector<WindowCall> expected{Log(Loading + SroLink(sroId) + u", страница 1"),
                                         Log(c.found), Stages(0, c.stagesMax)};
        Append(expected, EndStepReports(1, c.stagesMax));
        EXPECT_EQ(ReportsFrom(Loading), expected) << c.name;
        // The member registered with AddSro is never reached, because the page yields no members.
        EXPECT_TRUE(RequestsTo(FakeRegistry::MemberInfoPath("1")).empty()) << c.name;
        // An unusable member array is not an error of the run.
        EXPECT_FALSE(scraper->FatalException()) << c.name;
    }
}

TEST_F(ScraperFailure, AnswersWithoutADataObjectAreFailedAttempts)
{
    struct Case {
        const char* name;
        ScriptedAnswer answer;
    };
    const std::vector<Case> cases{
        {"not an object", ScriptedAnswer::Json("[1,2,3]")},
        {"data not an object", ScriptedAnswer::Json(R"({"data":"maintenance"})")},
        {"not JSON", ScriptedAnswer::Json("Service unavailable")},
        {"empty body", ScriptedAnswer::Json("")},
    };
    int sro = 30;
    for (const Case& c : cases) {
        const std::string sroId = std::to_string(++sro);
        const std::string memberId = sroId + "1";
        registry.AddSro(sroId, {Member(memberId, "One", "")});
        // Only the next request to page 1 gets the case's answer; the one after it gets the
        // registry's normal page, so the member is found on the second attempt.
        registry.FailNext(FakeRegistry::MemberListPath(sroId), 1, {c.answer});
        window.SetLinks({SroLink(sroId)});
        RunToEnd();

        const std::u16string page = SroLink(sroId) + u", страница 1";
        const std::vector<std::u16string> lines = window.LogLines();
        const std::vector<std::u16string> expected{
            Loading + page, u"Ошибка: Ответ не содержит данных",
            u"Найдено: 1 организаций на 1 страницах", u"Добавлено в базу: One; ",
            u"Открываем файл с результатами"};
        // The first logged line is left out of the comparison; the rest are the page load, one
        // error, the normal page handling and the end step.
        ASSERT_EQ(lines.size(), expected.size() + 1) << c.name;
        EXPECT_EQ(std::vector<std::u16string>(lines.begin() + 1, lines.end()), expected) << c.name;
        // Two page requests, the failed one and its successful repeat, and one request for the
        // member's info.
        EXPECT_EQ(RequestsTo(FakeRegistry::MemberListPath(sroId)).size(), 2U) << c.name;
        EXPECT_EQ(RequestsTo(FakeRegistry::MemberInfoPath(memberId)).size(), 1U) << c.name;
    }
}

TEST_F(ScraperFailure, RowThatCannotBeWrittenEndsTheRunWithTheWholeRowsBeforeIt)
{
    if (testsupport::RunningUnderWine()) {
        GTEST_SKIP() << "Wine does not hold writes to byte ranges that another handle locked";
    }
    registry.AddSro("4",
                    {Member("41", "One", ""), Member("42", "Two", ""), Member("43", "Three", "")});
    registry.AddSro("5", {Member("51", "Never", "")});
    window.SetLinks({SroLink("4"), SroLink("5")});
    // The disk fills up in the middle of the second row, which is written right after the
    // progress of its member is shown.
    std::optional<testsupport::FileWriteLimit> full;
    std::string bytesBefore;
    window.SetOnCall([&](const WindowCall& call) {
        // At Progress(1, 3) the file holds exactly the first row, so its bytes are kept for later
        // comparison.
        if (call == Progress(1, 3)) {
            bytesBefore = ResultBytes();
            // The limit is the current size plus 5 bytes, so the second row cannot be written
            // whole.
            full.emplace(std::filesystem::path(Utf16ToUtf8(ResultPath())), bytesBefore.size() + 5);
        }
    });
    RunToEnd();
    // The limit is lifted before the file is read and before the fixture removes the folder.
    full.reset();

    // The run stops after member 42: member 43 and SRO "5" are never requested.
    EXPECT_EQ(RequestPaths(),
              (std::vector<std::string>{"/api/sro/4/member/list", "/api/member/41/info",
                                        "/api/member/42/info"}));
    // The row that was not written is not reported as added.
    std::vector<WindowCall> expected{Log(u"Добавлено в базу: One; "), Stages(2, 3), Progress(1, 3),
                                     Log(u"Ошибка: Cannot write file \"" + ResultPath() + u"\". " +
                                         testsupport::FileWriteLimitText())};
    Append(expected, EndStepReports(3, 3));
    EXPECT_EQ(ReportsFrom(u"Добавлено в базу: One"), expected);
    EXPECT_TRUE(
        bytesBefore.ends_with(Cp1251(u"\"Boss 41\";\"" + MemberPageLink("41") + u"\"\r\n")));
    // The bytes of the cut row are not left in the file; it is as it was before the row.
    EXPECT_EQ(ResultBytes(), bytesBefore);
    // The end step still opens the result file once.
    EXPECT_EQ(OpenedFiles(), std::vector<std::u16string>{ResultPath()});
    // A failed write is logged and ends the run but is not kept as the worker's fatal exception.
    EXPECT_FALSE(scraper->FatalException());
}

TEST_F(ScraperFailure, EarlyFailuresReturnTheWindowToIdleWithoutTouchingAFile)
{
    struct Case {
        const char* name;
        const char* unreadableFile; // or nullptr: the program folder is missing
        std::vector<WindowCall> before;
        std::u16string messageStart;
    };
    // A folder that does not exist, so the result file cannot be created in it.
    const std::u16string missingFolder = programFolder + u"missing/";
    // The cases follow the order of the start-up checks: the first file is read before Busy(true),
    // the second after it, and the result file fails only after its name is announced.
    const std::vector<Case> cases{
        {"useragents.txt unreadable",
         "useragents.txt",
         {},
         u"Ошибка: Cannot open file \"" + programFolder + u"useragents.txt\". "},
        {"skip.txt unreadable",
         "skip.txt",
         {Busy(true)},
         u"Ошибка: Cannot open file \"" + programFolder + u"skip.txt\". "},
        {"result file cannot be created",
         nullptr,
         {Busy(true), Log(u"Данные будут записываться в файл " +
                          ResultFile::FullPath(missingFolder, StartTick))},
         u"Ошибка: Cannot create file \"" + ResultFile::FullPath(missingFolder, StartTick) +
             u"\". "},
    };
    registry.AddSro("1", {Member("1", "One", "")});
    window.SetLinks({SroLink("1")});
    // Each case starts from the test's real folder, because the last case swaps programFolder for
    // the missing one.
    const std::u16string folderOfTheTest = programFolder;
    for (const Case& c : cases) {
        programFolder = folderOfTheTest;
        std::optional<testsupport::UnreadableFile> unreadable;
        if (c.unreadableFile != nullptr) {
            // `folder` is the real program folder, so the named file there becomes unreadable
            // while the run lasts.
            unreadable.emplace(folder / c.unreadableFile);
        } else {
            programFolder = missingFolder;
        }
        RunToEnd();
        // Readability is restored before the next case and before the folder is removed.
        unreadable.reset();

        const std::vector<WindowCall> reports = window.Calls();
        // After the case's own reports come exactly four: the error line, the progress reset, the
        // stages reset and Busy(false).
        ASSERT_EQ(reports.size(), c.before.size() + 4) << c.name;
        const WindowCall error = reports[c.before.size()];
        EXPECT_EQ(error.kind, Kind::LogLine) << c.name;
        EXPECT_TRUE(error.text.starts_with(c.messageStart)) << Utf16ToUtf8(error.text);
        std::vector<WindowCall> expected = c.before;
        Append(expected, {error, Progress(0, 0), Stages(0, 0), Busy(false)});
        EXPECT_EQ(reports, expected) << c.name;
        // An early failure comes before any request and before the result file is opened.
        EXPECT_TRUE(registry.Server().Requests().empty()) << c.name;
        EXPECT_TRUE(OpenedFiles().empty()) << c.name;
        EXPECT_FALSE(scraper->FatalException()) << c.name;
    }
    // The run did not create the missing folder either.
    EXPECT_FALSE(
        std::filesystem::exists(Utf16ToUtf8(ResultFile::FullPath(missingFolder, StartTick))));
}

TEST_F(ScraperFailure, ErrorOutsideEveryPageRunsTheEndStepsAndEndsTheThread)
{
    registry.AddSro("3", {Member("31", "One", "")});
    // The second link is never used, because reading line position 1 throws.
    window.SetLinks({SroLink("3"), u"never read"});
    window.SetOnCall([](const WindowCall& call) {
        if (call.kind == Kind::LinkLine && call.position == 1) {
            throw Error(u"link list unreadable");
        }
    });
    RunToEnd();

    // The first link's member is still written, and the end steps run with both bars at maximum 1.
    std::vector<WindowCall> expected{Log(u"Добавлено в базу: One; ")};
    Append(expected, EndStepReports(1, 1));
    EXPECT_EQ(ReportsFrom(u"Добавлено в базу: One"), expected);
    EXPECT_EQ(OpenedFiles(), std::vector<std::u16string>{ResultPath()});
    EXPECT_TRUE(ResultBytes().ends_with(Cp1251(MemberPageLink("31") + u"\"\r\n")));
    // The error outside the pages is kept as the fatal exception; rethrowing it checks that it is
    // the same message.
    ASSERT_TRUE(scraper->FatalException());
    try {
        std::rethrow_exception(scraper->FatalException());
    } catch (const Error& error) {
        EXPECT_EQ(error.Message(), u"link list unreadable");
    }
}

TEST_F(ScraperFailure, ErrorInsideAPageCostsTheRestOfThatPageOnly)
{
    const std::vector<FakeMember> members{Member("1", "One", ""), Member("2", "Two", ""),
                                          Member("3", "Three", "")};
    registry.AddSro("4", members);
    // Page 1 holds members one and two and page 2 holds member three, with a count of "3" over 2
    // pages.
    ServePage("4", 1, MembersPageJson("3", 2, {members[0], members[1]}));
    ServePage("4", 2, MembersPageJson("3", 2, {members[2]}));
    window.SetLinks({SroLink("4")});
    bool failed = false;
    window.SetOnCall([&](const WindowCall& call) {
        // `failed` makes the callback throw only once, at the first progress-bar report.
        if (call.kind == Kind::ProgressBar && !failed) {
            failed = true;
            throw Error(u"bar broken");
        }
    });
    RunToEnd();

    // Member two's info is never asked for, since the rest of page 1 is dropped, while page 2 is
    // still requested and handled.
    EXPECT_EQ(RequestPaths(),
              (std::vector<std::string>{"/api/sro/4/member/list", "/api/member/1/info",
                                        "/api/sro/4/member/list", "/api/member/3/info"}));
    std::vector<WindowCall> expected{Stages(1, 3),
                                     Progress(0, 2),
                                     Log(u"Ошибка: bar broken"),
                                     Log(Loading + SroLink("4") + u", страница 2"),
                                     Stages(2, 3),
                                     Progress(0, 1),
                                     Log(u"Добавлено в базу: Three; ")};
    // The progress maximum of 1 comes from page 2's one member.
    Append(expected, EndStepReports(1, 3));
    const std::vector<WindowCall> reports = window.Reports();
    ASSERT_GE(reports.size(), expected.size());
    // Only the tail of the reports is compared, since page 1's earlier reports differ by case.
    EXPECT_EQ(std::vector<WindowCall>(reports.end() - static_cast<std::ptrdiff_t>(expected.size()),
                                      reports.end()),
              expected);
    // Only the pacing of page 2: no retry sleep for the page's error.
    EXPECT_EQ(clock.Sleeps(), std::vector<std::uint32_t>(10, 100));
    // Member one's info was requested, but its row was not written before the error.
    EXPECT_EQ(ResultBytes().find(Cp1251(u"\"One\"")), std::string::npos);
}

} // namespace
} // namespace crawl::runtest
