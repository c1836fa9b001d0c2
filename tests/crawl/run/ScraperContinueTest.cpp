// A run cut where it stands (the window closed under it, as a kill or a power failure leaves
// it) and then continued: one file with every member once, and no request for what was done.
#include "ScraperFixture.h"

#include "crawl/run/RunJournal.h"
#include "crawl/run/UnfinishedRun.h"
#include "crawl/text/Text.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>

namespace crawl::runtest {
namespace {

using testsupport::FakeMember;
using testsupport::FakeRegistry;
using testsupport::ScriptedAnswer;
using Lines = std::vector<std::u16string>;

// Answered 11 times to 102's member info, so the cut run puts 102 aside.
const ScriptedAnswer Status500{.status = 500, .reason = "Internal Server Error"};

std::string ReadAll(const std::u16string& path)
{
    // A missing file reads as an empty string.
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteAll(const std::u16string& path, std::string_view bytes)
{
    // Replaces the whole file, as a damaged write would leave it.
    std::ofstream(std::filesystem::path(path), std::ios::binary | std::ios::trunc) << bytes;
}

// Drops the last `count` whole lines of the bytes.
std::string WithoutLastLines(std::string bytes, std::string_view lineBreak, int count)
{
    // Each pass resizes to just past the line break before the final one. For "a\nb\n" with "\n":
    // rfind starts at 4−1−1 = 2, finds 1, and resize(2) leaves "a\n". The bytes must end in a line
    // break.
    for (int i = 0; i < count; ++i) {
        bytes.resize(bytes.rfind(lineBreak, bytes.size() - lineBreak.size() - 1) +
                     lineBreak.size());
    }
    return bytes;
}

// Declared ahead so the callbacks of ContinueCase can take the fixture.
class ScraperContinue;

struct ContinueCase {
    const char* name;
    // Faults of the cut run.
    std::function<void(FakeRegistry&)> faults;
    // The window closes under the cut run when a log line starts with this.
    std::function<std::u16string(const ScraperContinue&)> cutAt;
    // What the power failure did to the files, when anything.
    std::function<void(const std::u16string& resultPath, const std::u16string& journalPath)> damage;
    std::int64_t written; // the rows the box and the continuation count
    std::function<Lines(const ScraperContinue&)> log;
    std::vector<std::string> requests; // the continuation's, in order
    std::vector<int> rows;             // the members of the file, in order
};

// Two SROs of two pages each: "1" with the members 101, 102 | 103 and "2" with 201, 202 | 203.
class ScraperContinue : public ScraperRun, public testing::WithParamInterface<ContinueCase> {
public:
    // The member list link of SRO number `sro`, as the window holds it.
    std::u16string Link(int sro) const { return SroLink(std::to_string(sro)); }
    std::u16string Loading(int sro, int page) const
    {
        return u"Загружаем: " + Link(sro) + u", страница " + IntToText(page);
    }
    Lines Added(std::initializer_list<int> members) const
    {
        Lines lines;
        for (const int member : members) {
            lines.push_back(u"Добавлено в базу: " + Name(member) + u"; ");
        }
        return lines;
    }
    Lines Handled(std::initializer_list<int> members) const
    {
        Lines lines;
        for (const int member : members) {
            lines.push_back(u"Пропускаем, организация уже обработана: " +
                            MemberPageLink(std::to_string(member)));
        }
        return lines;
    }
    // The continuation's first lines.
    Lines Continuing(int written) const
    {
        // The continuation first names the result file it reuses, then how many rows it found
        // there.
        return {u"Данные будут записываться в файл " + ResultPath(),
                u"Продолжаем прерванную работу, уже записано организаций: " + IntToText(written)};
    }
    static constexpr std::u16string_view Found = u"Найдено: 3 организаций на 2 страницах";

    std::string Row(int member) const
    {
        // A row in CP1251: the quoted name, eight empty fields and the member page link, ended by
        // CRLF.
        return Cp1251(u"\"" + Name(member) + u"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"" +
                      MemberPageLink(std::to_string(member)) + u"\"\r\n");
    }

protected:
    static std::u16string Name(int member) { return u"Член " + IntToText(member); }

    void AddSros()
    {
        for (const int sro : {1, 2}) {
            std::vector<FakeMember> members;
            for (int i = 1; i <= 3; ++i) {
                const int member = sro * 100 + i;
                members.push_back(NamedMember(std::to_string(member), Utf16ToUtf8(Name(member))));
            }
            const std::string id = std::to_string(sro);
            registry.AddSro(id, members);
            ServePage(id, 1, MembersPageJson("3", 2, {members[0], members[1]}));
            ServePage(id, 2, MembersPageJson("3", 2, {members[2]}));
        }
        // A line of spaces sits between the two links in the window.
        window.SetLinks({Link(1), u"  ", Link(2)});
    }
};

Lines Join(std::initializer_list<Lines> parts)
{
    Lines joined;
    for (const Lines& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

TEST_P(ScraperContinue, OneFileWithEveryMemberOnce)
{
    const ContinueCase& c = GetParam();
    // Faults are scripted before the SROs and pages are added.
    if (c.faults) {
        c.faults(registry);
    }
    AddSros();
    const std::u16string cutAt = c.cutAt(*this);
    // The callback runs after the line is recorded; CloseWindow then fails every waiting Invoke,
    // so the run stops there as a kill would stop it.
    window.SetOnCall([&](const WindowCall& call) {
        if (call.kind == WindowCall::Kind::LogLine && call.text.starts_with(cutAt)) {
            dispatcher.CloseWindow();
        }
    });
    RunToEnd();
    const std::u16string resultPath = ResultPath();
    const std::u16string journalPath = RunJournal::PathFor(resultPath);
    // The cut run must have left its journal, or there is nothing to continue.
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(journalPath)));
    if (c.damage) {
        c.damage(resultPath, journalPath);
    }

    // The same link list must lead back to the cut run's own result file.
    continuation = FindUnfinishedRun(programFolder, LinkList());
    ASSERT_TRUE(continuation);
    EXPECT_EQ(continuation->resultPath, resultPath);
    EXPECT_EQ(continuation->writtenCount, c.written);

    window.SetOnCall({});
    // The callback is removed and the window reopened, so the second run goes to its end.
    dispatcher.ReopenWindow();
    // The cut run's requests are counted so that only the continuation's are compared.
    const std::size_t requestsBefore = registry.Server().Requests().size();
    RunToEnd();

    EXPECT_EQ(window.LogLines(), c.log(*this));
    std::vector<std::string> requests = RequestPaths();
    requests.erase(requests.begin(),
                   requests.begin() + static_cast<std::ptrdiff_t>(requestsBefore));
    EXPECT_EQ(requests, c.requests);
    std::string rows;
    for (const int member : c.rows) {
        rows += Row(member);
    }
    const std::string bytes = ReadAll(resultPath);
    // Everything after the header line, up to and including its CRLF, must be exactly the expected
    // rows.
    EXPECT_EQ(bytes.substr(std::min(bytes.find("\r\n") + 2, bytes.size())), rows);
    // The continuation writes into the existing result file and opens no other.
    EXPECT_EQ(OpenedFiles(), std::vector<std::u16string>{resultPath});
    // A finished run leaves nothing to continue.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(journalPath)));
    EXPECT_FALSE(FindUnfinishedRun(programFolder, LinkList()));
    EXPECT_FALSE(scraper->FatalException());
}

// The list path is the same for every page of an SRO, so Page2 appears once for each page of SRO 2
// that is requested.
const std::string Page1 = FakeRegistry::MemberListPath("1");
const std::string Page2 = FakeRegistry::MemberListPath("2");
std::string Info(int member)
{
    return FakeRegistry::MemberInfoPath(std::to_string(member));
}

// The cut runs below end either at the log line that starts SRO 2's page 2, after 101, 102, 103,
// 201 and 202 are written, or at the line for 201.
const ContinueCase ContinueCases[] = {
    {.name = "CutBetweenPagesGoesOnAtTheFirstPageNotDone",
     .faults = {},
     .cutAt = [](const ScraperContinue& t) { return t.Loading(2, 2); },
     .damage = {},
     .written = 5,
     .log =
         [](const ScraperContinue& t) {
             // Page 1 of SRO 2 is done, so its totals come from the journal and only page 2 and
             // member 203 are asked.
             return Join({t.Continuing(5),
                          {std::u16string(t.Found), t.Loading(2, 2)},
                          t.Added({203}),
                          {u"Открываем файл с результатами"}});
         },
     .requests = {Page2, Info(203)},
     .rows = {101, 102, 103, 201, 202, 203}},
    {.name = "CutInsideAPageSkipsItsWrittenMembers",
     .faults = {},
     .cutAt = [](const ScraperContinue& t) { return t.Added({201}).front(); },
     .damage = {},
     .written = 4,
     .log =
         [](const ScraperContinue& t) {
             // Cut after 201's row, with page 1 not done: the page is loaded again, 201 is skipped
             // as handled and only 202's info is asked.
             return Join({t.Continuing(4),
                          {t.Loading(2, 1), std::u16string(t.Found)},
                          t.Handled({201}),
                          t.Added({202}),
                          {t.Loading(2, 2)},
                          t.Added({203}),
                          {u"Открываем файл с результатами"}});
         },
     .requests = {Page2, Info(202), Page2, Info(203)},
     .rows = {101, 102, 103, 201, 202, 203}},
    {.name = "TornLastRowAndAJournalBehindTheFile",
     .faults = {},
     .cutAt = [](const ScraperContinue& t) { return t.Loading(2, 2); },
     .damage =
         [](const std::u16string& resultPath, const std::u16string& journalPath) {
             // The file gains a torn row for 203, which is not counted, so the file still has 5
             // whole rows.
             WriteAll(resultPath, ReadAll(resultPath) + Cp1251(u"\"Член 203\";\"\";\""));
             // The journal lost its last records (202 written, page 1 done) and tore the next.
             WriteAll(journalPath, WithoutLastLines(ReadAll(journalPath), "\n", 2) + "W\t1\t1\t20");
         },
     .written = 5,
     .log =
         [](const ScraperContinue& t) {
             // The journal no longer records SRO 2's page 1 as done, so the page is loaded again;
             // 201 and 202 have rows in the file and are skipped without info requests.
             return Join({t.Continuing(5),
                          {t.Loading(2, 1), std::u16string(t.Found)},
                          t.Handled({201, 202}),
                          {t.Loading(2, 2)},
                          t.Added({203}),
                          {u"Открываем файл с результатами"}});
         },
     .requests = {Page2, Page2, Info(203)},
     .rows = {101, 102, 103, 201, 202, 203}},
    {.name = "RowLostFromTheFileIsAskedForAgain",
     .faults = {},
     .cutAt = [](const ScraperContinue& t) { return t.Loading(2, 2); },
     .damage =
         [](const std::u16string& resultPath, const std::u16string&) {
             // Drops 202's row, so the file has 4 rows and the page the journal recorded done
             // misses a member.
             WriteAll(resultPath, WithoutLastLines(ReadAll(resultPath), "\r\n", 1));
         },
     .written = 4,
     .log =
         [](const ScraperContinue& t) {
             // Page 2 goes first; then the put-aside page 1 is loaded again and 202 is added. The
             // pass also loads page 2 again, where 203 is already handled, so 202's row ends up
             // after 203's.
             return Join({t.Continuing(4),
                          {std::u16string(t.Found), t.Loading(2, 2)},
                          t.Added({203}),
                          {u"Повторяем загрузку: страниц 1, организаций 0", t.Loading(2, 1),
                           std::u16string(t.Found)},
                          t.Handled({201}),
                          t.Added({202}),
                          {t.Loading(2, 2)},
                          t.Handled({203}),
                          {u"Повторная загрузка удалась, ничего не потеряно",
                           u"Открываем файл с результатами"}});
         },
     .requests = {Page2, Info(203), Page2, Info(202), Page2},
     .rows = {101, 102, 103, 201, 203, 202}},
    {.name = "WhatTheCutRunPutAsideIsFetchedByTheFinalPass",
     .faults =
         [](FakeRegistry& registry) {
             // 102's info fails 11 times, so the cut run puts it aside and writes 4 rows: 101,
             // 103, 201, 202.
             registry.FailNext(FakeRegistry::MemberInfoPath("102"), std::nullopt,
                               std::vector<ScriptedAnswer>(11, Status500));
         },
     .cutAt = [](const ScraperContinue& t) { return t.Loading(2, 2); },
     .damage = {},
     .written = 4,
     .log =
         [](const ScraperContinue& t) {
             // The final pass asks only 102's member info, no list page, and appends its row at
             // the end of the file.
             return Join({t.Continuing(4),
                          {std::u16string(t.Found), t.Loading(2, 2)},
                          t.Added({203}),
                          {u"Повторяем загрузку: страниц 0, организаций 1"},
                          t.Added({102}),
                          {u"Повторная загрузка удалась, ничего не потеряно",
                           u"Открываем файл с результатами"}});
         },
     .requests = {Page2, Info(203), Info(102)},
     .rows = {101, 103, 201, 202, 203, 102}},
};

// Each case's test is named by its name field.
INSTANTIATE_TEST_SUITE_P(Table, ScraperContinue, testing::ValuesIn(ContinueCases),
                         [](const testing::TestParamInfo<ContinueCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(ScraperContinue, ResumedLinkShowsItsPageOneTotalsOnBothBars)
{
    AddSros();
    window.SetOnCall([&](const WindowCall& call) {
        // Exact match: the cut comes as page 2 of SRO 2 starts, after page 1 was recorded done.
        if (call.kind == WindowCall::Kind::LogLine && call.text == Loading(2, 2)) {
            dispatcher.CloseWindow();
        }
    });
    RunToEnd();
    continuation = FindUnfinishedRun(programFolder, LinkList());
    ASSERT_TRUE(continuation);
    window.SetOnCall({});
    dispatcher.ReopenWindow();
    // The continuation resumes at page 2 of SRO 2, so page 1's totals come from the journal rather
    // than from a fresh page 1 answer.
    RunToEnd();

    // As after page 1's answer: the stages bar at 0 of the total, then the next page.
    EXPECT_EQ(
        ReportsFrom(u"Найдено: "),
        (std::vector<WindowCall>{Log(std::u16string(Found)), Stages(0, 3), Log(Loading(2, 2)),
                                 Stages(1, 3), Progress(0, 1), Log(u"Добавлено в базу: Член 203; "),
                                 Log(u"Открываем файл с результатами"), Progress(0, 1),
                                 Stages(0, 3), Busy(false)}));
}

} // namespace
} // namespace crawl::runtest
