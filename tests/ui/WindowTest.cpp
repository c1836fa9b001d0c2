// The window's own handlers: urls.txt kept across runs of the program, the select-all shortcut,
// the site button, the default error box and the time stamp of log lines.
#include "crawl/Error.h"
#include "tests/ui/CaseName.h"
#include "tests/ui/FormFixture.h"
#include "ui/ErrorBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace ui::test {
namespace {

// No ANSI code page is set on the fake view here; Cyrillic sets code page 1251 for the cases that
// read and write through it.
constexpr std::optional<std::uint32_t> NoCodePage;
constexpr std::optional<std::uint32_t> Cyrillic = 1251;

// One round trip: the bytes of urls.txt before Show, the code page the fake view reports, the text
// the link list must show after loading, and the bytes FormClose must write back.
struct RoundTrip {
    const char* name;
    std::optional<std::uint32_t> ansiCodePage;
    std::string file;
    std::u16string field;
    std::string saved;
};

class UrlsFileTest : public testing::TestWithParam<RoundTrip> {};

// Show loads urls.txt into the link list, and FormClose saves it back, returning true when the
// save succeeds.
TEST_P(UrlsFileTest, LoadedAtShowAndSavedAtClose)
{
    const RoundTrip& trip = GetParam();
    FormFixture fixture;
    fixture.View().ansiCodePage = trip.ansiCodePage;
    fixture.WriteFile("urls.txt", trip.file);
    fixture.Show();
    EXPECT_EQ(fixture.View().Field(Control::UrlsMemo), trip.field);
    EXPECT_TRUE(fixture.Form().FormClose());
    EXPECT_EQ(fixture.ReadFile("urls.txt"), trip.saved);
}

// The same two links, once as file bytes with a CRLF break and once as field text with a plain
// newline, since loading turns each break into a newline.
const std::string Links = "https://a/sro/1/member/list\r\nhttps://\xD1\x81/sro/2/member/list";
const std::u16string FieldLinks = u"https://a/sro/1/member/list\nhttps://с/sro/2/member/list";

// A byte order mark decides the reading even when a code page is set. Without a mark, a set code
// page wins even over valid UTF-8. Without either, UTF-8 is tried and otherwise Windows-1251 is
// used. The save keeps the mark and encoding, writes every break as CRLF, keeps a trailing break
// without adding one, and an empty file empties the list.
INSTANTIATE_TEST_SUITE_P(
    Encodings, UrlsFileTest,
    testing::Values(
        RoundTrip{"Utf8WithMark", NoCodePage, "\xEF\xBB\xBF" + Links, FieldLinks,
                  "\xEF\xBB\xBF" + Links},
        RoundTrip{"Utf8WithoutMark", NoCodePage, Links, FieldLinks, Links},
        RoundTrip{"Utf16LittleEndian", NoCodePage, std::string("\xFF\xFEh\0\r\0\n\0\x41\x04", 10),
                  u"h\nс", std::string("\xFF\xFEh\0\r\0\n\0\x41\x04", 10)},
        RoundTrip{"Utf16BigEndian", NoCodePage, std::string("\xFE\xFF\0h\0\r\0\n\x04\x41", 10),
                  u"h\nс", std::string("\xFE\xFF\0h\0\r\0\n\x04\x41", 10)},
        RoundTrip{"Windows1251WhenNotUtf8", NoCodePage, "\xCF\xF0\xE8\r\n\xEC\xE5\xF0",
                  u"При\nмер", "\xCF\xF0\xE8\r\n\xEC\xE5\xF0"},
        RoundTrip{"AnsiCodePageWithoutMarkEvenWhenUtf8", Cyrillic, "\xD1\x81", u"СЃ",
                  "\xD1\x81"},
        RoundTrip{"MarkBeforeAnsiCodePage", Cyrillic, "\xEF\xBB\xBF\xD1\x81", u"с",
                  "\xEF\xBB\xBF\xD1\x81"},
        RoundTrip{"EveryLineBreakBecomesCrLf", NoCodePage, "a\nb\rc\r\nd", u"a\nb\nc\nd",
                  "a\r\nb\r\nc\r\nd"},
        RoundTrip{"BreakAtTheEndStaysNoneIsAdded", NoCodePage, "a\r\n", u"a\n", "a\r\n"},
        RoundTrip{"EmptyFileEmptiesTheLinkList", NoCodePage, "", u"", ""}),
    CaseName<RoundTrip>);

// saved holds the bytes the added second line must take under each platform setting.
struct NewFile {
    const char* name;
    std::optional<std::uint32_t> ansiCodePage;
    std::string saved;
};

class NewUrlsFileTest : public testing::TestWithParam<NewFile> {};

// Without urls.txt at start the file is created in the narrow encoding, without a mark.
TEST_P(NewUrlsFileTest, WrittenInNarrowEncoding)
{
    FormFixture fixture;
    fixture.View().ansiCodePage = GetParam().ansiCodePage;
    fixture.Show();
    // With no urls.txt at start, the list shows the default link.
    EXPECT_EQ(fixture.View().Field(Control::UrlsMemo),
              u"https://registry.example.org/sro/322/member/list");
    // A second line outside ASCII is added, so the save has something to encode in the narrow
    // encoding.
    fixture.View().Field(Control::UrlsMemo) += u"\nссылка";
    EXPECT_TRUE(fixture.Form().FormClose());
    // The lines are joined with CRLF, and no break follows the last one.
    EXPECT_EQ(fixture.ReadFile("urls.txt"),
              "https://registry.example.org/sro/322/member/list\r\n" + GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, NewUrlsFileTest,
    testing::Values(NewFile{"NoAnsiCodePage", NoCodePage,
                            "\xD1\x81\xD1\x81\xD1\x8B\xD0\xBB\xD0\xBA\xD0\xB0"},
                    NewFile{"AnsiCodePage1251", Cyrillic, "\xF1\xF1\xFB\xEB\xEA\xE0"}),
    CaseName<NewFile>);

// FormClose returns false on a failed save, so the window stays open, and it shows exactly one
// error box whose text ends with a full stop. Once the folder is gone, the next close saves the
// default link with no trailing break.
TEST(WindowTest, FailedSaveKeepsWindowOpen)
{
    FormFixture fixture;
    fixture.Show();
    // A folder in the way of urls.txt makes the save fail.
    const std::filesystem::path blocker = fixture.Path() / "urls.txt";
    ASSERT_TRUE(std::filesystem::create_directory(blocker));
    EXPECT_FALSE(fixture.Form().FormClose());
    ASSERT_EQ(fixture.View().messageBoxes.size(), 1u);
    const FakeView::MessageBox& box = fixture.View().messageBoxes.front();
    EXPECT_EQ(box.caption, u"Парсер registry.example.org");
    EXPECT_EQ(box.icon, MessageBoxIcon::Error);
    EXPECT_TRUE(box.text.starts_with(u"Cannot create file")) << Utf8(box.text);
    EXPECT_TRUE(box.text.ends_with(u".")) << Utf8(box.text);

    ASSERT_TRUE(std::filesystem::remove(blocker));
    EXPECT_TRUE(fixture.Form().FormClose());
    EXPECT_EQ(fixture.ReadFile("urls.txt"), "https://registry.example.org/sro/322/member/list");
}

// At the end of the session a failed save only shows the error box. With nothing in the way, a
// fresh window saves the list at the session's end and shows no box.
TEST(WindowTest, EndOfSessionSavesTheLinkListAndAFailedSaveIsShownOnly)
{
    FormFixture fixture;
    fixture.Show();
    const std::filesystem::path blocker = fixture.Path() / "urls.txt";
    ASSERT_TRUE(std::filesystem::create_directory(blocker));
    fixture.Form().FormEndSession();
    ASSERT_EQ(fixture.View().messageBoxes.size(), 1u);
    EXPECT_TRUE(fixture.View().messageBoxes.front().text.starts_with(u"Cannot create file"));

    ASSERT_TRUE(std::filesystem::remove(blocker));
    FormFixture second;
    second.Show();
    second.Form().FormEndSession();
    EXPECT_TRUE(second.View().messageBoxes.empty());
    EXPECT_EQ(second.ReadFile("urls.txt"), "https://registry.example.org/sro/322/member/list");
}

// One key press sent to the link list or the log view, and whether it must select the whole of
// that field.
struct KeyCase {
    const char* name;
    Control field;
    std::uint16_t key;
    ShiftState shift;
    bool selectsAll;
};

class SelectAllTest : public testing::TestWithParam<KeyCase> {};

// The fake view records each select-all by control, so the list holds that one field or stays
// empty.
TEST_P(SelectAllTest, CtrlASelectsTheWholeField)
{
    const KeyCase& press = GetParam();
    FormFixture fixture;
    fixture.Show();
    if (press.field == Control::UrlsMemo) {
        fixture.Form().UrlsMemoKeyDown(press.key, press.shift);
    } else {
        fixture.Form().LogsMemoKeyDown(press.key, press.shift);
    }
    const std::vector<Control> expected =
        press.selectsAll ? std::vector<Control>{press.field} : std::vector<Control>{};
    EXPECT_EQ(fixture.View().selectedAll, expected);
}

constexpr ShiftState Ctrl{.ctrl = true};
constexpr ShiftState CtrlShift{.shift = true, .ctrl = true};
constexpr ShiftState CtrlAlt{.alt = true, .ctrl = true};
constexpr ShiftState Shift{.shift = true};
constexpr std::uint16_t KeyB = 0x42;

// Ctrl with A selects all, whatever Shift or Alt is held with it. A without Ctrl, or Ctrl with
// another key, selects nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, SelectAllTest,
    testing::Values(KeyCase{"LinkListCtrlA", Control::UrlsMemo, KeyA, Ctrl, true},
                    KeyCase{"LinkListCtrlShiftA", Control::UrlsMemo, KeyA, CtrlShift, true},
                    KeyCase{"LinkListCtrlAltA", Control::UrlsMemo, KeyA, CtrlAlt, true},
                    KeyCase{"LinkListAAlone", Control::UrlsMemo, KeyA, {}, false},
                    KeyCase{"LinkListShiftA", Control::UrlsMemo, KeyA, Shift, false},
                    KeyCase{"LinkListCtrlB", Control::UrlsMemo, KeyB, Ctrl, false},
                    KeyCase{"LogViewCtrlA", Control::LogsMemo, KeyA, Ctrl, true},
                    KeyCase{"LogViewCtrlShiftA", Control::LogsMemo, KeyA, CtrlShift, true},
                    KeyCase{"LogViewAAlone", Control::LogsMemo, KeyA, {}, false}),
    CaseName<KeyCase>);

TEST(WindowTest, OpenSiteButtonOpensSroList)
{
    FormFixture fixture(u"127.0.0.1:8443");
    fixture.Show();
    fixture.Form().OpenSiteButtonClick();
    // The site button opens the SRO list over https on the host given to the fixture; after Show
    // and this click the log holds two lines.
    EXPECT_EQ(fixture.View().Opened(), std::vector<std::u16string>{u"https://127.0.0.1:8443/sro/list"});
    EXPECT_EQ(fixture.LogLines().size(), 2u);
}

struct ErrorText {
    const char* name;
    std::u16string message;
    std::u16string text;
};

class ErrorBoxTextTest : public testing::TestWithParam<ErrorText> {};

// A full stop is added only when the last character's code is above that of the full stop. '/'
// comes after it and gains one, while '!', ',', a blank, the quote and '.' itself come at or
// before it and stay as they are. Letters gain one, and an empty message stays empty.
TEST_P(ErrorBoxTextTest, FullStopUnlessLowerCharacterEnds)
{
    EXPECT_EQ(ErrorBoxText(GetParam().message), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorBoxTextTest,
    testing::Values(ErrorText{"LetterGetsFullStop", u"Файл не найден", u"Файл не найден."},
                    ErrorText{"FullStopStaysSingle", u"Нет доступа.", u"Нет доступа."},
                    ErrorText{"ExclamationMarkLowerCode", u"Ошибка!", u"Ошибка!"},
                    ErrorText{"CommaLowerCode", u"a,", u"a,"},
                    ErrorText{"BlankLowerCode", u"a ", u"a "},
                    ErrorText{"SlashHigherCode", u"C:/", u"C:/."},
                    ErrorText{"ClosingQuoteLowerCode", u"\"x\"", u"\"x\""},
                    ErrorText{"EmptyStaysEmpty", u"", u""}),
    CaseName<ErrorText>);

TEST(WindowTest, ErrorBoxShowsTheMessageUnderTheApplicationTitle)
{
    // ShowErrorBox works before Show and takes both a crawl::Error and a standard exception,
    // showing each message with a full stop. The host passed to the fixture appears lowercased in
    // the caption.
    FormFixture fixture(u"Registry.Example.org");
    fixture.Form().ShowErrorBox(crawl::Error(u"Нет файла urls.txt"));
    fixture.Form().ShowErrorBox(std::runtime_error("bad allocation"));
    ASSERT_EQ(fixture.View().messageBoxes.size(), 2u);
    EXPECT_EQ(fixture.View().messageBoxes[0].caption, u"Парсер registry.example.org");
    EXPECT_EQ(fixture.View().messageBoxes[0].text, u"Нет файла urls.txt.");
    EXPECT_EQ(fixture.View().messageBoxes[0].icon, MessageBoxIcon::Error);
    EXPECT_EQ(fixture.View().messageBoxes[1].text, u"bad allocation.");
}

// A local time for the fake view's clock, and the log line AddLogLine must then produce.
struct Moment {
    const char* name;
    LocalMoment moment;
    std::u16string line;
};

class TimeStampTest : public testing::TestWithParam<Moment> {};

TEST_P(TimeStampTest, DateBlankTimeOrDateAloneAtMidnight)
{
    // A line starts with the day, month and year joined by dots, then a blank and the time to the
    // second, then a colon. At exactly 00:00:00 the time is left out and milliseconds do not
    // count, so 999 ms past midnight still shows the date alone, while one second past shows the
    // time.
    FormFixture fixture;
    fixture.View().now = GetParam().moment;
    fixture.Form().AddLogLine(u"Начинаем");
    EXPECT_EQ(fixture.View().Field(Control::LogsMemo), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, TimeStampTest,
    testing::Values(
        Moment{"DateBlankTime", {2026, 12, 10, 9, 5, 7, 0}, u"10.12.2026 09:05:07: Начинаем"},
        Moment{"MidnightDateAlone", {2026, 12, 10, 0, 0, 0, 0}, u"10.12.2026: Начинаем"},
        Moment{"MidnightWithMillisecondsDateAlone",
               {2026, 12, 10, 0, 0, 0, 999},
               u"10.12.2026: Начинаем"},
        Moment{"FirstSecondAfterMidnight",
               {2026, 12, 10, 0, 0, 1, 0},
               u"10.12.2026 00:00:01: Начинаем"},
        Moment{"LastSecondOfTheDay",
               {2026, 12, 10, 23, 59, 59, 0},
               u"10.12.2026 23:59:59: Начинаем"}),
    CaseName<Moment>);

} // namespace
} // namespace ui::test
