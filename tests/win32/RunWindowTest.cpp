// The window during a run on a fake registry, as a user works with it: Esc in the log view,
// quick second presses of the run buttons, START pressed with the keyboard, and reading back in
// the log view while lines come.
#include "tests/win32/RunWindow.h"
#include "tests/win32/UserInput.h"

#include <gtest/gtest.h>

#include <utility>

namespace ui::win32::test {
namespace {

using namespace std::chrono_literals;

// Where the first line with `message` is, or the number of lines when there is none.
std::size_t Find(const std::vector<std::wstring>& lines, const std::wstring& message,
                 std::size_t from = 0)
{
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (IsTimeStamped(lines[i], message)) {
            return i;
        }
    }
    return lines.size();
}

TEST(RunWindowTest, EscInTheLogViewDuringARunLeavesTheWindowAndTheRun)
{
    RunWindow run(3);
    run.DelayMember(1, 800ms);
    HWND window = run.Fixture().Window().Handle();
    ASSERT_TRUE(run.StartRun());
    SetForegroundWindow(window);
    SetFocus(run.Item(Control::LogsMemo));
    PressKeys({VK_ESCAPE});

    ASSERT_TRUE(run.WaitForRunEnd());
    ASSERT_TRUE(IsWindow(window));
    const std::vector<std::wstring> lines = run.LogLines();
    EXPECT_TRUE(IsTimeStamped(lines.back(), L"Работа завершена"));
    EXPECT_EQ(run.LogFiles().size(), 1u);
}

struct SecondPress {
    const char* name;
    Control button;
    const wchar_t* first;
    const wchar_t* second;
};

const SecondPress SecondPresses[] = {
    {"PauseThenContinue", Control::PauseButton, L"Включаем паузу",
     L"Отключаем паузу, продолжаем работу"},
    {"StopTwice", Control::StopButton, L"Останавливаем работу", L"Останавливаем работу"},
};

class SecondPressTest : public testing::TestWithParam<SecondPress> {};

TEST_P(SecondPressTest, AQuickSecondPressDuringARunCounts)
{
    const SecondPress& press = GetParam();
    RunWindow run(3);
    run.DelayMember(1, 800ms);
    ASSERT_TRUE(run.StartRun());
    DoubleClick(run.Item(press.button));

    ASSERT_TRUE(run.WaitForRunEnd()) << "a paused run never ends";
    const std::vector<std::wstring> lines = run.LogLines();
    const std::size_t first = Find(lines, press.first);
    ASSERT_LT(first, lines.size());
    EXPECT_LT(Find(lines, press.second, first + 1), lines.size());
    EXPECT_TRUE(IsTimeStamped(lines.back(), L"Работа завершена"));
}

INSTANTIATE_TEST_SUITE_P(Buttons, SecondPressTest, testing::ValuesIn(SecondPresses),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RunWindowTest, AQuickSecondPressOfStartCounts)
{
    WindowFixture fixture;
    fixture.Show();
    SetWindowTextW(fixture.Item(Control::UrlsMemo), L"no link here");
    DoubleClick(fixture.Item(Control::StartButton));
    const std::wstring log = WindowText(fixture.Item(Control::LogsMemo));
    const std::wstring rejection = L"Задайте ссылку на страницу со списком организаций!";
    const std::size_t first = log.find(rejection);
    ASSERT_NE(first, std::wstring::npos);
    EXPECT_NE(log.find(rejection, first + 1), std::wstring::npos);
}

TEST(RunWindowTest, StartPressedWithTheKeyboardHandsTheFocusOn)
{
    RunWindow run(3);
    run.DelayMember(1, 800ms);
    HWND window = run.Fixture().Window().Handle();
    HWND start = run.Item(Control::StartButton);
    SetForegroundWindow(window);
    SetFocus(start);
    PressKeys({VK_SPACE});
    ASSERT_TRUE(run.Fixture().PumpUntil([&] { return !IsWindowEnabled(start); }, StepLimit));

    // The keys still reach a control of the window while the run goes on.
    HWND focus = GetFocus();
    EXPECT_TRUE(IsChild(window, focus));
    EXPECT_TRUE(IsWindowEnabled(focus));
    ASSERT_TRUE(run.WaitForRunEnd());
}

// The user's place in the log view during a run: scrolled back with a selection, or at the
// end with the caret.
struct Place {
    const char* name;
    bool atEnd;
};

class LogViewPlaceTest : public testing::TestWithParam<Place> {};

TEST_P(LogViewPlaceTest, TheViewFollowsNewLinesOnlyFromTheEnd)
{
    RunWindow run(45);
    // Lines keep coming for a while after the user has gone back.
    run.DelayMember(35, 1s);
    HWND log = run.Item(Control::LogsMemo);
    const auto lineCount = [&] { return SendMessageW(log, EM_GETLINECOUNT, 0, 0); };
    const auto selection = [&] {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(log, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return std::pair(start, end);
    };
    ASSERT_TRUE(run.StartRun());
    // More lines than the view shows.
    ASSERT_TRUE(run.Fixture().PumpUntil([&] { return lineCount() >= 30; }, StepLimit));
    SetForegroundWindow(run.Fixture().Window().Handle());
    SetFocus(log);
    if (GetParam().atEnd) {
        PressKeys({VK_CONTROL, VK_END});
        ASSERT_TRUE(run.Fixture().PumpUntil(
            [&] { return selection().first == static_cast<DWORD>(GetWindowTextLengthW(log)); },
            StepLimit));
    } else {
        PressKeys({VK_CONTROL, VK_HOME});
        PressKeys({VK_SHIFT, VK_DOWN});
        ASSERT_TRUE(run.Fixture().PumpUntil(
            [&] { return selection().first == 0 && selection().second > 0; }, StepLimit));
    }
    const auto selected = selection();
    const LRESULT linesThen = lineCount();

    ASSERT_TRUE(run.WaitForRunEnd());
    const LRESULT linesNow = lineCount();
    EXPECT_GT(linesNow, linesThen + 10);
    SCROLLINFO vertical{sizeof(vertical), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(log, SB_VERT, &vertical);
    if (GetParam().atEnd) {
        const auto end = static_cast<DWORD>(GetWindowTextLengthW(log));
        EXPECT_EQ(selection(), std::pair(end, end)) << "the caret went along";
        EXPECT_GT(vertical.nPos + static_cast<int>(vertical.nPage), vertical.nMax)
            << "the last line is in sight";
    } else {
        EXPECT_EQ(selection(), selected);
        EXPECT_EQ(SendMessageW(log, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, LogViewPlaceTest,
                         testing::Values(Place{"ScrolledBackWithASelection", false},
                                         Place{"AtTheEnd", true}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ui::win32::test
