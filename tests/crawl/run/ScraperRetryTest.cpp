// Runs in which the registry fails: an answer without its data is a failed attempt; an outage of
// any length is waited out; what fails while the registry answers is put aside, tried again
// after the last link, and what is still missing is named in the log.
#include "ScraperFixture.h"

#include "crawl/run/RunJournal.h"
#include "crawl/text/Text.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>

namespace crawl::runtest {
namespace {

using testsupport::FakeMember;
using testsupport::FakeRegistry;
using testsupport::ScriptedAnswer;
using Lines = std::vector<std::u16string>;

// Eleven scripted 500 answers, one per attempt the run makes on an item before giving up on it in
// that pass. Errors() expects the same eleven log lines.
const ScriptedAnswer Status500{.status = 500, .reason = "Internal Server Error"};
const ScriptedAnswer Status503{.status = 503, .reason = "Service Unavailable"};
const std::vector<ScriptedAnswer> ElevenFailures(11, Status500);

// A well-formed HTTP answer with a correct length whose body is HTML, not JSON. The run logs it as
// an answer without data.
ScriptedAnswer HtmlPage()
{
    const std::string html = "<html><body>Технические работы</body></html>";
    return ScriptedAnswer{.headers = {{"Content-Type", "text/html; charset=utf-8"},
                                      {"Content-Length", std::to_string(html.size())}},
                          .body = html};
}

// An answer whose server closes the connection before the announced length has arrived.
ScriptedAnswer CutShort()
{
    // The body is shorter than the declared 500 bytes, and its JSON stops inside a string.
    return ScriptedAnswer{
        .headers = {{"Content-Type", "application/json; charset=utf-8"}, {"Content-Length", "500"}},
        .body = R"({"data":{"id":102,"phones":"+7 916)"};
}

// Concatenates the parts in the given order.
Lines Join(std::initializer_list<Lines> parts)
{
    Lines joined;
    for (const Lines& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// Declared ahead because RetryCase::log takes the fixture, which is defined after it.
class ScraperRetry;

// The registry answers every request with `answer` from the `occurrence`-th log line that
// starts with `from` until `milliseconds` have passed on the run's clock.
struct Outage {
    ScriptedAnswer answer;
    std::u16string from;
    // Counts only the log lines that start with `from`, so 2 means the second such line.
    int occurrence = 1;
    // Measured on the fake clock, not on wall time.
    std::uint32_t milliseconds = 0;
};

struct RetryCase {
    const char* name;
    // The faults, added before the pages are served, so that they are met first.
    std::function<void(FakeRegistry&)> faults;
    std::optional<Outage> outage;
    // The run stops when a log line starts with this, when it is not empty.
    std::u16string stopAt;
    // Builds the exact, complete expected log from the fixture's line helpers.
    std::function<Lines(const ScraperRetry&)> log;
    std::vector<int> rows; // the members whose rows the file holds, in order
    // The total number of requests the fake server sees over the whole run, failures and list
    // checks included.
    std::size_t requests;
};

// Two SROs of two pages each: "1" with the members 101, 102 | 103 and "2" with 201, 202 | 203.
class ScraperRetry : public ScraperRun, public testing::WithParamInterface<RetryCase> {
public:
    Lines Loading(int sro, int page) const
    {
        return {u"Загружаем: " + Link(sro) + u", страница " + IntToText(page)};
    }
    // Every SRO that AddSros sets up has 3 members over 2 pages.
    Lines Found() const { return {u"Найдено: 3 организаций на 2 страницах"}; }
    Lines Added(std::initializer_list<int> members) const
    {
        Lines lines;
        for (const int member : members) {
            lines.push_back(u"Добавлено в базу: " + Name(member) + u"; ");
        }
        return lines;
    }
    // Eleven identical lines, one for each failed attempt on a single item.
    Lines Errors() const { return Lines(11, u"Ошибка: HTTP/1.1 500 Internal Server Error"); }
    Lines AlreadyHandled(std::initializer_list<int> members) const
    {
        Lines lines;
        for (const int member : members) {
            lines.push_back(u"Пропускаем, организация уже обработана: " + MemberLinkOf(member));
        }
        return lines;
    }
    Lines Unavailable() const { return Lines(11, u"Ошибка: HTTP/1.1 503 Service Unavailable"); }
    Lines NoData(std::size_t attempts) const
    {
        return Lines(attempts, u"Ошибка: Ответ не содержит данных");
    }
    // The waits of one outage, then its end.
    Lines Down(std::initializer_list<int> waits) const
    {
        Lines lines;
        for (const int seconds : waits) {
            lines.push_back(u"Реестр не отвечает, следующая попытка через " + IntToText(seconds) +
                            u" с");
        }
        return lines;
    }
    Lines Back() const { return {u"Реестр снова отвечает, продолжаем"}; }
    Lines MemberPutAside(int member) const
    {
        return {u"Не удалось загрузить данные организации, повторим в конце работы: " +
                Name(member) + u"; " + MemberLinkOf(member)};
    }
    Lines PagePutAside(int sro, int page) const
    {
        return {u"Не удалось загрузить страницу, повторим в конце работы: " + Link(sro) +
                u", страница " + IntToText(page)};
    }
    // The counts of put-aside pages and members with which the final pass starts.
    Lines Retrying(int pages, int members) const
    {
        return {u"Повторяем загрузку: страниц " + IntToText(pages) + u", организаций " +
                IntToText(members)};
    }
    Lines MemberLost(int member) const
    {
        return {u"Не загружена организация: " + Name(member) + u"; " + MemberLinkOf(member)};
    }
    Lines Recovered() const { return {u"Повторная загрузка удалась, ничего не потеряно"}; }
    Lines Missing(int pages, int members) const
    {
        return {u"Не загружено: страниц " + IntToText(pages) + u", организаций " +
                IntToText(members)};
    }
    // The lines from the first "Загружаем: " to the end of the second link, when nothing fails.
    Lines BothLinks() const
    {
        return Join({Loading(1, 1), Found(), Added({101, 102}), Loading(1, 2), Added({103}),
                     Loading(2, 1), Found(), Added({201, 202}), Loading(2, 2), Added({203})});
    }
    // The first pass when member 102 fails: `failure` is what its attempts logged.
    Lines FirstPassWithout102(const Lines& failure) const
    {
        return Join({Start(), Loading(1, 1), Found(), Added({101}), failure, MemberPutAside(102),
                     Loading(1, 2), Added({103}), Loading(2, 1), Found(), Added({201, 202}),
                     Loading(2, 2), Added({203})});
    }
    // The first log line of every run names the result file.
    Lines Start() const { return {u"Данные будут записываться в файл " + ResultPath()}; }
    Lines End() const { return {u"Открываем файл с результатами"}; }

    // The expected result row encoded in CP1251: the member's name first, empty values after it,
    // and the member page link last, closed by CRLF.
    std::string Row(int member) const
    {
        return Cp1251(u"\"" + Name(member) + u"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"" +
                      MemberLinkOf(member) + u"\"\r\n");
    }

protected:
    static std::u16string Name(int member) { return u"Член " + IntToText(member); }
    std::u16string Link(int sro) const { return SroLink(std::to_string(sro)); }
    std::u16string MemberLinkOf(int member) const { return MemberPageLink(std::to_string(member)); }

    // Member ids are sro * 100 + i, so SRO 2 gets 201, 202 and 203. Page 1 holds the first two,
    // page 2 the third, and both report a total of "3" on 2 pages.
    void AddSros()
    {
        for (const int sro : {1, 2}) {
            std::vector<FakeMember> members;
            for (int i = 1; i <= 3; ++i) {
                const std::string id = std::to_string(sro * 100 + i);
                members.push_back(NamedMember(id, Utf16ToUtf8(Name(sro * 100 + i))));
            }
            const std::string id = std::to_string(sro);
            registry.AddSro(id, members);
            ServePage(id, 1, MembersPageJson("3", 2, {members[0], members[1]}));
            ServePage(id, 2, MembersPageJson("3", 2, {members[2]}));
        }
        window.SetLinks({Link(1), Link(2)});
    }
};

TEST_P(ScraperRetry, LogAndFile)
{
    const RetryCase& c = GetParam();
    // The faults go in before AddSros serves the normal pages.
    if (c.faults) {
        c.faults(registry);
    }
    AddSros();
    // Set on the UI thread while the worker waits for its log line; ended on the worker's sleeps.
    int outageLines = 0;
    std::atomic<bool> outageOn{false};
    std::atomic<std::uint32_t> outageStart{0};
    window.SetOnCall([&](const WindowCall& call) {
        if (call.kind != WindowCall::Kind::LogLine) {
            return;
        }
        // The counter grows only on lines that start with `from`. With `from` "Найдено: " and
        // occurrence 2, the outage starts at the second SRO's found line.
        if (c.outage && call.text.starts_with(c.outage->from) &&
            ++outageLines == c.outage->occurrence) {
            registry.SetOutage(c.outage->answer);
            outageStart = clock.Now();
            outageOn = true;
        }
        if (!c.stopAt.empty() && call.text.starts_with(c.stopAt)) {
            scraper->Terminate();
        }
    });
    // The outage can end only while the worker sleeps, so the first request after a wait that
    // crosses the limit finds the registry answering again. The dereference of c.outage is reached
    // only when outageOn is set, which needs an outage.
    clock.SetOnSleep([&](std::size_t) {
        if (outageOn && clock.Now() - outageStart >= c.outage->milliseconds) {
            registry.SetOutage(std::nullopt);
            outageOn = false;
        }
    });
    RunToEnd();

    const Lines expected = c.log(*this);
    EXPECT_EQ(window.LogLines(), expected);
    std::string rows;
    for (const int member : c.rows) {
        rows += Row(member);
    }
    const std::string bytes = ResultBytes();
    // Compares everything after the header line with the expected rows. Their order shows that
    // members loaded in the final pass are written last.
    EXPECT_EQ(bytes.substr(std::min(bytes.find("\r\n") + 2, bytes.size())), rows);
    EXPECT_EQ(registry.Server().Requests().size(), c.requests);
    // The result file is opened once, at the end of every run, stopped ones included.
    EXPECT_EQ(OpenedFiles(), std::vector<std::u16string>{ResultPath()});
    EXPECT_FALSE(scraper->FatalException());
    // A run that ends with nothing missing leaves no journal; one with something missing, or
    // stopped, keeps it, to be continued.
    const bool missing = std::any_of(expected.begin(), expected.end(), [](const auto& line) {
        return line.starts_with(u"Не загружено: ");
    });
    EXPECT_EQ(std::filesystem::exists(std::filesystem::path(RunJournal::PathFor(ResultPath()))),
              missing || !c.stopAt.empty());
}

const RetryCase RetryCases[] = {
    {.name = "NothingFails",
     .faults = {},
     .outage = {},
     .stopAt = {},
     .log =
         [](const ScraperRetry& t) {
             return Join({t.Start(), t.BothLinks(), t.End()});
         },
     .rows = {101, 102, 103, 201, 202, 203},
     .requests = 10},
    {.name = "MemberFailsElevenTimesThenRecovers",
     .faults =
         [](FakeRegistry& registry) {
             registry.FailNext(FakeRegistry::MemberInfoPath("102"), std::nullopt, ElevenFailures);
         },
     .outage = {},
     .stopAt = {},
     .log =
         [](const ScraperRetry& t) {
             // 102 is tried 11 times, put aside and loaded again after the last link, then the run
             // reports nothing lost. Its row comes last.
             return Join({t.FirstPassWithout102(t.Errors()), t.Retrying(0, 1), t.Added({102}),
                          t.Recovered(), t.End()});
         },
     .rows = {101, 103, 201, 202, 203, 102},
     // The SRO list, asked once after the 11th attempt, answers: the member is at fault.
     .requests = 22},
    {.name = "LaterPageFailsThenRecovers",
     .faults =
         [](FakeRegistry& registry) {
             registry.FailNext(FakeRegistry::MemberListPath("1"), 2, ElevenFailures);
         },
     .outage = {},
     .stopAt = {},
     .log =
         [](const ScraperRetry& t) {
             return Join({t.Start(),
                          t.Loading(1, 1),
                          t.Found(),
                          t.Added({101, 102}),
                          t.Loading(1, 2),
                          t.Errors(),
                          t.PagePutAside(1, 2),
                          t.Loading(2, 1),
                          t.Found(),
                          t.Added({201, 202}),
                          t.Loading(2, 2),
                          t.Added({203}),
                          t.Retrying(1, 0),
                          t.Loading(1, 1),
                          t.Found(),
                          t.AlreadyHandled({101, 102}),
                          t.Loading(1, 2),
                          t.Added({103}),
                          t.Recovered(),
                          t.End()});
         },
     .rows = {101, 102, 201, 202, 203, 103},
     // The SRO list once after the 11th attempt; the final pass walks the link from page 1: one
     // page request more, no member twice.
     .requests = 23},
    {.name = "FirstPageOfTheSecondLinkFailsThenRecoversWithItsOtherPages",
     .faults =
         [](FakeRegistry& registry) {
             registry.FailNext(FakeRegistry::MemberListPath("2"), 1, ElevenFailures);
         },
     .outage = {},
     .stopAt = {},
     .log =
         [](const ScraperRetry& t) {
             // When a link's first page fails, the found line is logged with an empty count and 0
             // pages, and the rest of that link waits for the final pass.
             return Join({t.Start(),
                          t.Loading(1, 1),
                          t.Found(),
                          t.Added({101, 102}),
                          t.Loading(1, 2),
                          t.Added({103}),
                          t.Loading(2, 1),
                          t.Errors(),
                          {u"Найдено:  организаций на 0 страницах"},
                          t.PagePutAside(2, 1),
                          t.Retrying(1, 0),
                          t.Loading(2, 1),
                          t.Found(),
                          t.Added({201, 202}),
                          t.Loading(2, 2),
                          t.Added({203}),
                          t.Recovered(),
                          t.End()});
         },
     .rows = {101, 102, 103, 201, 202, 203},
     .requests = 22},
    {.name = "HtmlPageInsteadOfJsonIsAFailedAttempt",
     .faults =
         [](FakeRegistry& registry) {
             registry.FailNext(FakeRegistry::MemberListPath("1"), 2, {HtmlPage()});
         },
     .outage = {},
     .stopAt = {},
     .log =
         [](const ScraperRetry& t) {
             // A single failure is retried at once and succeeds, so nothing is put aside and no
             // final pass is logged.
             return Join({t.Start(), t.Loading(1, 1), t.Found(), t.Added({101, 102}),
                          t.Loading(1, 2), t.NoData(1), t.Added({103}), t.Loading(2, 1), t.Found(),
                          t.Added({201, 202}), t.Loading(2, 2), t.Added({203}), t.End()});
         },
     .rows = {101, 102, 103, 201, 202, 203},
     .requests = 11},
    {.name = "MemberDetailsCutShortAreAFailedAttempt",
     .faults =
         [](FakeRegistry& registry) {
             registry.FailNext(FakeRegistry::MemberInfoPath("102"), std::nullopt, {CutShort()});
         },
     .outage = {},
     .stopAt = {},
     .log =
         [](const ScraperRetry& t) {
             return Join({t.Start(), t.Loading(1, 1), t.Found(), t.Added({101}), t.NoData(1),
                          t.Added({102}), t.Loading(1, 2), t.Added({103}), t.Loading(2, 1),
                          t.Found(), t.Added({201, 202}), t.Loading(2, 2), t.Added({203}),
                          t.End()});
         },
     .rows = {101, 102, 103, 201, 202, 203},
     .requests = 11},
    {.name = "MemberFailsBothPasses",
     .faults =
         [](FakeRegistry& registry) {
             registry.FailAlways(FakeRegistry::MemberInfoPath("102"), std::nullopt, Status500);
         },
     .outage = {},
     .stopAt = {},
     .log =
         [](const ScraperRetry& t) {
             // 10 normal requests, 10 extra attempts in the first pass and a list check come to
             // 21; 11 attempts and a second list check in the final pass make 33. The member ends
             // up named as lost.
             return Join({t.FirstPassWithout102(t.Errors()), t.Retrying(0, 1), t.Errors(),
                          t.MemberLost(102), t.Missing(0, 1), t.End()});
         },
     .rows = {101, 103, 201, 202, 203},
     .requests = 33},
    {.name = "StopDuringTheFinalPassNamesWhatIsStillAside",
     .faults =
         [](FakeRegistry& registry) {
             registry.FailNext(FakeRegistry::MemberInfoPath("102"), std::nullopt, ElevenFailures);
             registry.FailNext(FakeRegistry::MemberInfoPath("202"), std::nullopt, ElevenFailures);
         },
     .outage = {},
     .stopAt = u"Добавлено в базу: Член 102",
     .log =
         [](const ScraperRetry& t) {
             // The stop comes right after 102 is added in the final pass, so 202 is still missing.
             // The count, 1 member, is logged before the end.
             return Join({t.Start(), t.Loading(1, 1), t.Found(), t.Added({101}), t.Errors(),
                          t.MemberPutAside(102), t.Loading(1, 2), t.Added({103}), t.Loading(2, 1),
                          t.Found(), t.Added({201}), t.Errors(), t.MemberPutAside(202),
                          t.Loading(2, 2), t.Added({203}), t.Retrying(0, 2), t.Added({102}),
                          t.Missing(0, 1), t.End()});
         },
     .rows = {101, 103, 201, 203, 102},
     // 202's request of the final pass is made; the stop point after it ends the run.
     .requests = 34},
    {.name = "StopWithAMemberPutAsideNamesIt",
     .faults =
         [](FakeRegistry& registry) {
             registry.FailNext(FakeRegistry::MemberInfoPath("102"), std::nullopt, ElevenFailures);
         },
     .outage = {},
     .stopAt = u"Добавлено в базу: Член 201",
     .log =
         [](const ScraperRetry& t) {
             // The stop comes during the first pass, so no final pass is logged. The put-aside 102
             // is counted as missing.
             return Join({t.Start(), t.Loading(1, 1), t.Found(), t.Added({101}), t.Errors(),
                          t.MemberPutAside(102), t.Loading(1, 2), t.Added({103}), t.Loading(2, 1),
                          t.Found(), t.Added({201}), t.Missing(0, 1), t.End()});
         },
     .rows = {101, 103, 201},
     // The SRO list once after 102's 11th attempt; 202's request is made, the stop point after
     // it ends the run.
     .requests = 19},
    {.name = "ListChangedBeforeTheFailedPageIsFetchedAgain",
     .faults =
         [](FakeRegistry& registry) {
             // Member 100 joins SRO 1 while its page 2 fails: every member moves one place on.
             const FakeMember joined = NamedMember("100", "Член 100");
             // Member 100 is added under a separate SRO so that the fake registry can answer its
             // details, while SRO 1's later listing includes it.
             registry.AddSro("0", {joined});
             const auto member = [](int id) {
                 return NamedMember(std::to_string(id), "Член " + std::to_string(id));
             };
             const std::string list = FakeRegistry::MemberListPath("1");
             registry.FailNext(
                 list, 1,
                 {ScriptedAnswer::Json(MembersPageJson("3", 2, {member(101), member(102)}))});
             registry.FailNext(list, 2, ElevenFailures);
             registry.FailAlways(
                 list, 1, ScriptedAnswer::Json(MembersPageJson("4", 2, {joined, member(101)})));
             registry.FailAlways(
                 list, 2,
                 ScriptedAnswer::Json(MembersPageJson("4", 2, {member(102), member(103)})));
         },
     .outage = {},
     .stopAt = {},
     .log =
         [](const ScraperRetry& t) {
             // The listing now holds 4 members. The final pass adds the new 100, skips 101 and 102
             // already in the file, and adds 103, so rows 100 and 103 come last.
             return Join({t.Start(),
                          t.Loading(1, 1),
                          t.Found(),
                          t.Added({101, 102}),
                          t.Loading(1, 2),
                          t.Errors(),
                          t.PagePutAside(1, 2),
                          t.Loading(2, 1),
                          t.Found(),
                          t.Added({201, 202}),
                          t.Loading(2, 2),
                          t.Added({203}),
                          t.Retrying(1, 0),
                          t.Loading(1, 1),
                          {u"Найдено: 4 организаций на 2 страницах"},
                          t.Added({100}),
                          t.AlreadyHandled({101}),
                          t.Loading(1, 2),
                          t.AlreadyHandled({102}),
                          t.Added({103}),
                          t.Recovered(),
                          t.End()});
         },
     .rows = {101, 102, 201, 202, 203, 100, 103},
     // The SRO list once after the 11th attempt of page 2.
     .requests = 24},
    {.name = "MaintenancePageOf45SecondsMidRunIsWaitedOut",
     .faults = {},
     .outage = Outage{.answer = HtmlPage(),
                      .from = u"Добавлено в базу: Член 102",
                      .occurrence = 1,
                      .milliseconds = 45000},
     .stopAt = {},
     // The pacing wait (1 s) and the 11 attempts (11 s) come first; the SRO list is asked after
     // 12, 22, 42 and 82 s, and answers the last time.
     .log =
         [](const ScraperRetry& t) {
             // Page 2 of SRO 1 fails 11 times during the outage, yet it is not put aside. Once the
             // registry answers again it is fetched at once and the run goes on in order.
             return Join({t.Start(), t.Loading(1, 1), t.Found(), t.Added({101, 102}),
                          t.Loading(1, 2), t.NoData(11), t.Down({10, 20, 40}), t.Back(),
                          t.Added({103}), t.Loading(2, 1), t.Found(), t.Added({201, 202}),
                          t.Loading(2, 2), t.Added({203}), t.End()});
         },
     .rows = {101, 102, 103, 201, 202, 203},
     .requests = 25},
    {.name = "OutageOf75SecondsFromTheLastSrosFirstMemberIsWaitedOut",
     .faults = {},
     .outage =
         Outage{.answer = Status503, .from = u"Найдено: ", .occurrence = 2, .milliseconds = 75000},
     .stopAt = {},
     .log =
         [](const ScraperRetry& t) {
             // The outage starts at SRO 2's found line, so member 201 meets it. The 11 attempts
             // and the 10, 20 and 40 s waits come before the registry is back.
             return Join({t.Start(), t.Loading(1, 1), t.Found(), t.Added({101, 102}),
                          t.Loading(1, 2), t.Added({103}), t.Loading(2, 1), t.Found(),
                          t.Unavailable(), t.Down({10, 20, 40}), t.Back(), t.Added({201, 202}),
                          t.Loading(2, 2), t.Added({203}), t.End()});
         },
     .rows = {101, 102, 103, 201, 202, 203},
     .requests = 25},
    {.name = "OutageInTheFinalPassIsWaitedOut",
     .faults =
         [](FakeRegistry& registry) {
             registry.FailNext(FakeRegistry::MemberInfoPath("102"), std::nullopt, ElevenFailures);
         },
     .outage = Outage{.answer = Status503,
                      .from = u"Повторяем загрузку",
                      .occurrence = 1,
                      .milliseconds = 30000},
     .stopAt = {},
     .log =
         [](const ScraperRetry& t) {
             // The final pass meets a 503 outage: 11 failed attempts on 102 and waits of 10 and 20
             // s come before it succeeds. 21 requests before the final pass, 11 attempts, 3 list
             // checks and the success make 36.
             return Join({t.FirstPassWithout102(t.Errors()), t.Retrying(0, 1), t.Unavailable(),
                          t.Down({10, 20}), t.Back(), t.Added({102}), t.Recovered(), t.End()});
         },
     .rows = {101, 103, 201, 202, 203, 102},
     .requests = 36},
    {.name = "StopDuringTheWaitForTheRegistryEndsTheRun",
     .faults = {},
     .outage =
         Outage{
             .answer = Status503, .from = u"Найдено: ", .occurrence = 2, .milliseconds = 3600000},
     .stopAt = u"Реестр не отвечает, следующая попытка через 20 с",
     .log =
         [](const ScraperRetry& t) {
             // The stop falls on the second wait line, so the registry never comes back. No final
             // pass runs, and only SRO 1's rows are written.
             return Join({t.Start(), t.Loading(1, 1), t.Found(), t.Added({101, 102}),
                          t.Loading(1, 2), t.Added({103}), t.Loading(2, 1), t.Found(),
                          t.Unavailable(), t.Down({10, 20}), t.End()});
         },
     .rows = {101, 102, 103},
     .requests = 19},
};

INSTANTIATE_TEST_SUITE_P(Table, ScraperRetry, testing::ValuesIn(RetryCases),
                         [](const testing::TestParamInfo<RetryCase>& param) {
                             // Each case's name becomes its test name, so names must stay unique
                             // and be made only of letters, digits and underscores, as GoogleTest
                             // requires.
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace crawl::runtest
