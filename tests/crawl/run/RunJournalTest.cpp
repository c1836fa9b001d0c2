// What a run remembers of its work, read back from its journal as a cut left it, and how the
// next START finds it.
#include "crawl/run/RunJournal.h"
#include "crawl/json/JsonValue.h"
#include "crawl/record/WrittenRows.h"
#include "crawl/run/MemberIdSet.h"
#include "crawl/run/UnfinishedRun.h"
#include "crawl/text/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace crawl::runtest {
namespace {

namespace fs = std::filesystem;
using Links = std::vector<std::u16string>;

// A file that cannot be opened gives an empty string, since both iterators then compare equal.
std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void Append(const fs::path& path, std::string_view bytes)
{
    // No line break is added, so the bytes become a torn last line of the journal.
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

class RunJournalTest : public ::testing::Test {
protected:
    RunJournalTest()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // One folder per test name, emptied before and after the test, so tests share no files.
        folder_ = fs::temp_directory_path() / (std::string("journal_") + test->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ~RunJournalTest() override { fs::remove_all(folder_); }

    std::u16string Path(const char* name) const { return (folder_ / name).u16string(); }
    // Appending an empty component yields the folder path with a trailing separator.
    std::u16string Folder() const { return (folder_ / "").u16string(); }

    const Links links_{u"https://registry/sro/1/member/list",
                       u"https://registry/sro/2/member/list"};
    fs::path folder_;
};

TEST_F(RunJournalTest, RecordsComeBackAsTheRunLeftThem)
{
    const std::u16string path = Path("data1.journal");
    {
        // This journal's scope ends before a second object continues the same file, as a later
        // start of the program would.
        RunJournal journal;
        journal.Create(path, links_);
        // The total text holds a tab, a character the journal must keep through its own
        // tab-separated records.
        journal.TotalsRead(0, {.totalText = u"3\tтри", .pageCount = 2});
        journal.MemberWritten(0, 1, u"101");
        journal.MemberSkipped(u"102");
        journal.PageDone(0, 1);
        journal.PagePutAside(0, 2);
        journal.LinkEnded(0);
        journal.TotalsRead(1, {.totalText = u"40", .pageCount = 2});
        journal.MemberPutAside({.id = u"x-201",
                                .item = json::ParseString(uR"({"id":"x-201","name":"A\nB"})"),
                                .index = 3,
                                .count = 20});
        journal.PageDone(1, 1);
    }
    // The ids found in the result file; 101 is in it, so its written record is believed.
    MemberIdSet written;
    written.Insert(u"101");
    RunJournal journal;
    journal.Continue(path, std::move(written));

    EXPECT_TRUE(journal.LinkDone(0));
    EXPECT_FALSE(journal.LinkDone(1));
    // Page 1 of link 1 is done, so the continuation starts at page 2.
    EXPECT_EQ(journal.FirstPageNotDone(1), 2);
    ASSERT_TRUE(journal.Totals(0));
    EXPECT_EQ(journal.Totals(0)->totalText, u"3\tтри");
    EXPECT_EQ(journal.Totals(1)->pageCount, 2);
    EXPECT_TRUE(journal.Handled(u"101"));
    // 102 was only skipped, with no row in the file, and still counts as handled from the journal
    // alone.
    EXPECT_TRUE(journal.Handled(u"102"));
    // A member put aside is not handled; it stays for a later pass.
    EXPECT_FALSE(journal.Handled(u"x-201"));
    EXPECT_EQ(journal.AsidePageCount(), 1);
    EXPECT_EQ(journal.AsideMemberCount(), 1);
    const std::vector<AsideEntry> aside = journal.AsideEntries();
    // Entries keep journal order: the page put aside on link 0, then the member.
    ASSERT_EQ(aside.size(), 2U);
    EXPECT_EQ(aside[0].link, 0);
    EXPECT_EQ(aside[0].page, 2);
    EXPECT_EQ(aside[1].memberId, u"x-201");
    const AsideMember* member = journal.FindAside(u"x-201");
    ASSERT_NE(member, nullptr);
    // The name's line break comes back from the stored item unchanged.
    EXPECT_EQ(member->item.StringAt(u"name"), u"A\nB");
    EXPECT_EQ(member->index, 3);
    EXPECT_EQ(member->count, 20);
}

TEST_F(RunJournalTest, TornLastLineIsNotBelievedAndIsCutAway)
{
    const std::u16string path = Path("data2.journal");
    {
        RunJournal journal;
        journal.Create(path, links_);
        journal.MemberSkipped(u"54");
    }
    Append(path, "S\t55");
    RunJournal journal;
    // An empty set: no ids are in a result file here, so only skipped records make ids handled.
    journal.Continue(path, MemberIdSet());
    EXPECT_TRUE(journal.Handled(u"54"));
    EXPECT_FALSE(journal.Handled(u"55"));
    journal.MemberSkipped(u"56");
    journal.Close();
    // The torn "S\t55" is cut away, and the next record starts on a line of its own right after
    // "S\t54".
    EXPECT_TRUE(ReadAll(path).ends_with("links\t2\nS\t54\nS\t56\n"));
}

TEST_F(RunJournalTest, ResultFileIsTheTruth)
{
    const std::u16string path = Path("data3.journal");
    {
        RunJournal journal;
        journal.Create(path, links_);
        journal.TotalsRead(0, {.totalText = u"40", .pageCount = 2});
        journal.MemberWritten(0, 1, u"7");
        journal.PageDone(0, 1);
        journal.MemberWritten(0, 2, u"9");
        journal.PageDone(0, 2);
    }
    // The file lost 7's row and holds 8, of which the journal lost every trace.
    MemberIdSet written;
    written.Insert(u"8");
    written.Insert(u"9");
    RunJournal journal;
    journal.Continue(path, std::move(written));
    // The journal says 7 was written but the file lacks its row, so the file decides and 7 is not
    // handled.
    EXPECT_FALSE(journal.Handled(u"7"));
    EXPECT_TRUE(journal.Handled(u"8"));
    // Page 1 was recorded done, but one of its members is missing from the file, so the page is
    // put aside.
    EXPECT_TRUE(journal.IsAside(0, 1)) << "7's page is fetched again";
    EXPECT_FALSE(journal.IsAside(0, 2));
    // Both pages of link 0 are recorded done, so the first page not done is 3.
    EXPECT_EQ(journal.FirstPageNotDone(0), 3);
}

TEST_F(RunJournalTest, LinkListIsReadOnlyWhenWhole)
{
    const std::u16string path = Path("data4.journal");
    RunJournal journal;
    journal.Create(path, links_);
    journal.Close();
    EXPECT_EQ(RunJournal::ReadLinkList(path), links_);
    const std::string bytes = ReadAll(path);
    // Cuts the file just before its last "links" record, leaving the link list incomplete.
    std::ofstream(fs::path(path), std::ios::binary | std::ios::trunc)
        << bytes.substr(0, bytes.rfind("links"));
    EXPECT_EQ(RunJournal::ReadLinkList(path), std::nullopt);
    // PathFor and ResultPathOf swap only the extension, .csv and .journal, keeping folder and
    // name.
    EXPECT_EQ(RunJournal::PathFor(u"/f/data-12.csv"), u"/f/data-12.journal");
    EXPECT_EQ(RunJournal::ResultPathOf(u"/f/data-12.journal"), u"/f/data-12.csv");
}

TEST_F(RunJournalTest, StartFindsTheNewestUnfinishedRunOfTheSameLinkList)
{
    // Leaves an unfinished run: a journal for the link list next to a result file with the given
    // bytes.
    const auto leave = [&](const char* result, const Links& links, std::string_view rows) {
        RunJournal journal;
        journal.Create(RunJournal::PathFor(Path(result)), links);
        std::ofstream(fs::path(Path(result)), std::ios::binary) << rows;
    };
    // A header line ending in CRLF; rows are counted only after it.
    const std::string header = "\"h\";\"Ссылка\"\r\n";
    leave("data1.csv", links_, header + "\"a\";\"https://r/member/1\"\r\n");
    leave("data2.csv", links_,
          header + "\"a\";\"https://r/member/1\"\r\n\"b\";\"https://r/member/2\"\r\n\"c");
    // data3's list holds only the first link, so it never matches the two-link list.
    leave("data3.csv", {links_[0]}, header);
    // The second is the newest of the two for this list.
    fs::last_write_time(fs::path(RunJournal::PathFor(Path("data1.csv"))),
                        fs::file_time_type::clock::now() - std::chrono::hours(1));

    const std::optional<UnfinishedRun> found = FindUnfinishedRun(Folder(), links_);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->resultPath, Path("data2.csv"));
    EXPECT_EQ(found->journalPath, Path("data2.journal"));
    EXPECT_EQ(found->writtenCount, 2) << "a torn last row is not counted";
    EXPECT_FALSE(FindUnfinishedRun(Folder(), {links_[1], links_[0]})) << "another order";

    // Forgetting deletes only the journal; the result file stays.
    ForgetUnfinishedRun(*found);
    EXPECT_FALSE(fs::exists(Path("data2.journal")));
    EXPECT_TRUE(fs::exists(Path("data2.csv")));
    // With data2 forgotten, data1 is the only match left for this list.
    EXPECT_EQ(FindUnfinishedRun(Folder(), links_)->resultPath, Path("data1.csv"));
    // Without its result file a journal has nothing to continue.
    fs::remove(Path("data1.csv"));
    EXPECT_FALSE(FindUnfinishedRun(Folder(), links_));
}

TEST_F(RunJournalTest, WrittenRowsAreTheWholeRowsAfterTheHeader)
{
    const std::u16string path = Path("data5.csv");
    // Quotes keep "a;b" one field, and the doubled quote in the link reads back as x"y.
    const std::string whole = "\"Имя\";\"Ссылка\"\r\n\"a;b\";\"https://r/member/1\"\r\n"
                              "\"c\";\"https://r/member/x\"\"y\"\r\n";
    // The fourth row is torn, so it is neither counted nor part of wholeLength.
    std::ofstream(fs::path(path), std::ios::binary) << whole << "\"d\";\"https://r/mem";
    std::vector<std::u16string> links;
    const WrittenRows rows =
        ReadWrittenRows(path, [&](std::u16string_view link) { links.emplace_back(link); });
    EXPECT_EQ(rows.count, 2);
    // wholeLength covers the header and the two whole rows, the bytes a continuation can keep.
    EXPECT_EQ(rows.wholeLength, whole.size());
    EXPECT_EQ(links,
              (std::vector<std::u16string>{u"https://r/member/1", u"https://r/member/x\"y"}));
}

TEST(MemberIdSet, HoldsEveryIdOnceAndTellsNumbersFromTexts)
{
    MemberIdSet set;
    // More than one growth of the table, with the registry's consecutive ids.
    for (int id = 1; id <= 5000; ++id) {
        // The ids 7, 14, … up to 35000, each new.
        ASSERT_TRUE(set.Insert(IntToText(id * 7)));
    }
    // Texts that are not plain numbers, or that a number type cannot hold: leading zeros, zero,
    // letters, 21 digits.
    for (const std::u16string_view text : {u"007", u"0", u"a-1", u"", u"123456789012345678901"}) {
        EXPECT_TRUE(set.Insert(text)) << Utf16ToUtf8(text);
        EXPECT_FALSE(set.Insert(text)) << Utf16ToUtf8(text);
    }
    // 5000 numbers plus the 5 texts.
    EXPECT_EQ(set.Size(), 5005U);
    // 35000 = 5000 × 7 is already in the set.
    EXPECT_FALSE(set.Insert(u"35000"));
    EXPECT_TRUE(set.Contains(u"7"));
    EXPECT_FALSE(set.Contains(u"8"));
    EXPECT_FALSE(set.Contains(u"07")) << "leading zeros make another id";
    // 35007 would be the 5001st id, which was never inserted.
    EXPECT_FALSE(set.Contains(u"35007"));
}

} // namespace
} // namespace crawl::runtest
