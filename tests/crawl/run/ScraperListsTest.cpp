// The lists a run reads (skip.txt, useragents.txt) and the mobile check box read per member.
#include "ScraperFixture.h"

#include "crawl/run/RunLists.h"
#include "crawl/text/Text.h"

namespace crawl::runtest {
namespace {

using testsupport::FakeMember;
using testsupport::FakeRegistry;
using Kind = WindowCall::Kind;

// Returns, in their original order, copies of the lines that begin with `start`. It returns an
// empty vector when none match.
std::vector<std::u16string> LinesStartingWith(const std::vector<std::u16string>& lines,
                                              std::u16string_view start)
{
    std::vector<std::u16string> matching;
    for (const std::u16string& line : lines) {
        if (line.starts_with(start)) {
            matching.push_back(line);
        }
    }
    return matching;
}

// skip.txt here starts with a UTF-8 byte order mark and has a padded SRO link, a blank CRLF line,
// a member page link and a link on another host. The first log line must report 4 entries.
TEST_F(ScraperRun, SkipListLeavesOutMatchingLinksAndMembersBeforeTheirRequests)
{
    // Member 72 is listed in skip.txt by its member page link. SRO 8 is listed by its own link, so
    // none of its members, and not even its member list, may be requested.
    registry.AddSro("7", {NamedMember("71", "Kept", ""), NamedMember("72", "Skipped", ""),
                          NamedMember("73", "Also kept", "")});
    registry.AddSro("8", {NamedMember("81", "Never", "")});
    WriteProgramFile("skip.txt", "\xEF\xBB\xBF  " + Utf16ToUtf8(SroLink("8")) + " \r\n\r\n" +
                                     Utf16ToUtf8(MemberPageLink("72")) + "\r\n" +
                                     "https://elsewhere.test/sro/1\r\n");
    // SRO 8 comes first and must be skipped as a whole. SRO 7 is given with leading spaces and
    // must still be recognised and loaded.
    window.SetLinks({SroLink("8"), u"  " + SroLink("7")});
    RunToEnd();

    // The requests show that each skip is decided before any request: SRO 8's list is never asked
    // and member 72's details are never asked.
    EXPECT_EQ(RequestPaths(),
              (std::vector<std::string>{"/api/sro/7/member/list", "/api/member/71/info",
                                        "/api/member/73/info"}));
    const std::vector<std::u16string> lines = window.LogLines();
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(lines[0], u"В файле skip.txt найдено 4 записей с URL объявлений, которые не будут "
                        u"загружаться.");
    EXPECT_EQ(LinesStartingWith(lines, u"Пропускаем, ссылка есть в skip.txt: "),
              (std::vector<std::u16string>{u"Пропускаем, ссылка есть в skip.txt: " + SroLink("8"),
                                           u"Пропускаем, ссылка есть в skip.txt: " +
                                               MemberPageLink("72")}));
    // Only the two kept members are added. The skipped one leaves no "added" line and, as checked
    // next, nothing in the result file.
    EXPECT_EQ(LinesStartingWith(lines, u"Добавлено в базу: "),
              (std::vector<std::u16string>{u"Добавлено в базу: Kept; ",
                                           u"Добавлено в базу: Also kept; "}));
    EXPECT_EQ(ResultBytes().find("Skipped"), std::string::npos);
}

// The "Ссылка" column of a result file: the last value of every row after the header.
std::vector<std::string> LinkColumn(const std::string& bytes)
{
    std::vector<std::string> links;
    std::size_t lineStart = bytes.find("\r\n") + 2;
    while (lineStart < bytes.size()) {
        const std::size_t lineEnd = bytes.find("\r\n", lineStart);
        const std::size_t valueStart = bytes.rfind(";\"", lineEnd) + 2;
        links.push_back(bytes.substr(valueStart, lineEnd - 1 - valueStart));
        lineStart = lineEnd + 2;
    }
    return links;
}

TEST_F(ScraperRun, RunCutShortContinuesWithTheLinksOfItsFileInSkipTxt)
{
    registry.AddSro(
        "7", {NamedMember("71", "First"), NamedMember("72", "Second"), NamedMember("73", "Third")});
    window.SetLinks({SroLink("7")});
    // Stops the run from the log callback as soon as member 72 is logged as added. 72's row is
    // already in the file, as the assert below requires, and 73 is never reached.
    window.SetOnCall([this](const WindowCall& call) {
        if (call.kind == Kind::LogLine && call.text.starts_with(u"Добавлено в базу: Second")) {
            scraper->Terminate();
        }
    });
    RunToEnd();
    const std::vector<std::string> done = LinkColumn(ResultBytes());
    ASSERT_EQ(done, (std::vector<std::string>{Utf16ToUtf8(MemberPageLink("71")),
                                              Utf16ToUtf8(MemberPageLink("72"))}));

    // The links of the finished rows become skip.txt for the second run, one per CRLF-ended line.
    std::string skip;
    for (const std::string& link : done) {
        skip += link + "\r\n";
    }
    WriteProgramFile("skip.txt", skip);
    // The callback is cleared so the second run is not cut short again.
    window.SetOnCall(nullptr);
    // Only requests made after this count belong to the second run.
    const std::size_t before = registry.Server().Requests().size();
    RunToEnd();

    const auto requests = registry.Server().Requests();
    std::vector<std::string> paths;
    for (std::size_t i = before; i < requests.size(); ++i) {
        paths.push_back(requests[i].Path());
    }
    // The second run still asks SRO 7's member list, but among the members it asks only 73's
    // details. Its result file holds only 73's row.
    EXPECT_EQ(paths, (std::vector<std::string>{FakeRegistry::MemberListPath("7"),
                                               FakeRegistry::MemberInfoPath("73")}));
    EXPECT_EQ(LinkColumn(ResultBytes()),
              std::vector<std::string>{Utf16ToUtf8(MemberPageLink("73"))});
}

// An empty skip.txt gives no "found" line at all rather than a count of zero. With no links set,
// the run has nothing else to log.
TEST_F(ScraperRun, EmptySkipListIsNotAnnounced)
{
    WriteProgramFile("skip.txt", "");
    window.SetLinks({});
    RunToEnd();
    EXPECT_TRUE(LinesStartingWith(window.LogLines(), u"В файле skip.txt").empty());
}

TEST_F(ScraperRun, UserAgentComesFromUserAgentsTxtWhenItHasALine)
{
    struct Case {
        const char* name;
        const char* file; // nullptr: no file
        std::string expected;
    };
    const Case cases[] = {
        {"no file", nullptr, Utf16ToUtf8(DefaultUserAgent)},
        {"blank lines only", " \r\n\t\r\n", Utf16ToUtf8(DefaultUserAgent)},
        {"one agent among blanks", "\r\n  TestAgent/7.0 (X11) \r\n\r\n", "TestAgent/7.0 (X11)"},
    };
    registry.AddSro("5", {NamedMember("51", "One", "")});
    window.SetLinks({SroLink("5")});
    // The file is removed before each case, so a previous case's useragents.txt does not carry
    // over into "no file".
    for (const Case& c : cases) {
        std::filesystem::remove(folder / "useragents.txt");
        if (c.file != nullptr) {
            WriteProgramFile("useragents.txt", c.file);
        }
        const std::size_t before = registry.Server().Requests().size();
        RunToEnd();
        const auto requests = registry.Server().Requests();
        // Each run makes exactly two requests, SRO 5's member list and member 51's details, and
        // both must carry the expected agent. Blank lines fall back to the default agent, and the
        // agent line is trimmed of its surrounding spaces.
        ASSERT_EQ(requests.size(), before + 2) << c.name;
        for (std::size_t i = before; i < requests.size(); ++i) {
            EXPECT_EQ(requests[i].Header("User-Agent"), c.expected) << c.name;
        }
    }
}

// The box is ticked from the log callback right after member 61 is added. 61 was taken unfiltered,
// 62, which has only a Moscow landline, is skipped, and 63 is added because one of its two numbers
// is mobile. The box is therefore read for each member, not once per run.
TEST_F(ScraperRun, TickingTheMobileFilterMidRunAppliesFromTheNextMember)
{
    registry.AddSro("6",
                    {NamedMember("61", "Landline before", "+7 (495) 123-45-67"),
                     NamedMember("62", "Landline after", "+7 (495) 765-43-21"),
                     NamedMember("63", "Mobile after", "+7 (495) 111-11-11, 8 916 123 45 67")});
    window.SetLinks({SroLink("6")});
    window.SetOnCall([this](const WindowCall& call) {
        if (call.kind == Kind::LogLine && call.text.starts_with(u"Добавлено в базу: Landline")) {
            window.SetMobilesOnly(true);
        }
    });
    RunToEnd();

    const std::vector<std::u16string> expected{
        u"Добавлено в базу: Landline before; +7 (495) 123-45-67",
        u"Пропускаем, нет мобильного телефона: Landline after; +7 (495) 765-43-21",
        u"Добавлено в базу: Mobile after; +7 (495) 111-11-11, 8 916 123 45 67"};
    std::vector<std::u16string> decisions;
    for (const std::u16string& line : window.LogLines()) {
        if (line.starts_with(u"Добавлено") || line.starts_with(u"Пропускаем")) {
            decisions.push_back(line);
        }
    }
    EXPECT_EQ(decisions, expected);
    const std::string bytes = ResultBytes();
    EXPECT_NE(bytes.find("\"Landline before\""), std::string::npos);
    EXPECT_EQ(bytes.find("Landline after"), std::string::npos);
    EXPECT_NE(bytes.find("\"Mobile after\""), std::string::npos);
}

} // namespace
} // namespace crawl::runtest
