// Keys and focus as a Windows user meets them: Esc in a text field does nothing (it must not
// close the window), Tab still moves on; the control that had the keyboard focus has it again
// when the window is activated again.
#include "tests/win32/HostWindow.h"
#include "tests/win32/UserInput.h"
#include "tests/win32/WindowFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

namespace ui::win32::test {
namespace {

// How long each PumpUntil below waits; for Esc the wait is expected to run out, and that proves
// the window lasted at least this long.
constexpr std::chrono::milliseconds Settle(500);

// Gives the parameterised cases readable name suffixes.
std::string ControlName(Control control)
{
    switch (control) {
    case Control::UrlsMemo:
        return "UrlsMemo";
    case Control::LogsMemo:
        return "LogsMemo";
    case Control::PauseButton:
        return "PauseButton";
    default:
        return "Other";
    }
}

class EscTest : public testing::TestWithParam<Control> {};

TEST_P(EscTest, EscInATextFieldDoesNothingAndTabStillMovesOn)
{
    WindowFixture fixture;
    fixture.Show();
    HWND window = fixture.Window().Handle();
    HWND field = fixture.Item(GetParam());
    SetForegroundWindow(window);
    SetFocus(field);
    // Read before the key, to show afterwards that Esc left the field's text as it was.
    const std::wstring text = WindowText(field);

    PressKeys({VK_ESCAPE});
    EXPECT_FALSE(fixture.PumpUntil([&] { return !IsWindow(window); }, Settle))
        << "the window closed";
    ASSERT_TRUE(IsWindow(window));
    EXPECT_FALSE(std::filesystem::exists(fixture.Folder() + L"urls.txt")) << "FormClose ran";
    EXPECT_EQ(WindowText(field), text);

    PressKeys({VK_TAB});
    // The control after the field in the window's tab order, where Tab should put the focus.
    HWND next = GetNextDlgTabItem(window, field, FALSE);
    EXPECT_TRUE(fixture.PumpUntil([&] { return GetFocus() == next; }, Settle));
}

INSTANTIATE_TEST_SUITE_P(Fields, EscTest, testing::Values(Control::UrlsMemo, Control::LogsMemo),
                         [](const auto& row) { return ControlName(row.param); });

enum class Deactivation { AnotherWindow, MessageBox };

class FocusTest : public testing::TestWithParam<std::tuple<Control, Deactivation>> {};

// Presses OK of the message box that this thread's window shows, once it is there.
void CloseMessageBoxOf(DWORD thread)
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        HWND box = nullptr;
        // The lambda captures nothing, so it can be passed as the enumeration callback; returning
        // FALSE stops at the first visible window of the dialog class, which is the one a message
        // box uses.
        EnumThreadWindows(
            thread,
            [](HWND candidate, LPARAM found) {
                wchar_t windowClass[16] = {};
                GetClassNameW(candidate, windowClass, static_cast<int>(std::size(windowClass)));
                if (std::wstring(windowClass) == L"#32770" && IsWindowVisible(candidate)) {
                    *reinterpret_cast<HWND*>(found) = candidate;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&box));
        if (box != nullptr) {
            // Posted rather than sent, so that this thread does not wait on the box's thread; the
            // box closes as if its OK button were clicked.
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return;
        }
        Sleep(25);
    }
}

TEST_P(FocusTest, TheFocusedControlHasTheFocusAgainAfterReactivation)
{
    const auto& [control, deactivation] = GetParam();
    WindowFixture fixture;
    fixture.Show();
    HWND window = fixture.Window().Handle();
    HWND focused = fixture.Item(control);
    SetForegroundWindow(window);
    SetFocus(focused);
    ASSERT_EQ(GetFocus(), focused);

    if (deactivation == Deactivation::AnotherWindow) {
        // As Alt+Tab to another program and back.
        HostWindow other;
        SetForegroundWindow(other.Handle());
        ASSERT_TRUE(fixture.PumpUntil([&] { return GetForegroundWindow() == other.Handle(); },
                                      Settle));
        EXPECT_NE(GetFocus(), focused);
        SetForegroundWindow(window);
    } else {
        // Started before the box is shown, since ShowErrorBox does not return until the closer has
        // pressed OK.
        std::thread closer(CloseMessageBoxOf, GetCurrentThreadId());
        fixture.Form().ShowErrorBox(std::runtime_error("Нет файла urls.txt"));
        closer.join();
    }
    EXPECT_TRUE(fixture.PumpUntil([&] { return GetFocus() == focused; }, Settle))
        << "the focus is on " << GetFocus() << ", the window is " << window;

    // Keys work at once: Tab moves on from the control.
    PressKeys({VK_TAB});
    // Worked out after the focus is back, from the control itself, so that Tab must move on from
    // it.
    HWND next = GetNextDlgTabItem(window, focused, FALSE);
    EXPECT_TRUE(fixture.PumpUntil([&] { return GetFocus() == next; }, Settle));
}

// Two controls by two ways of losing activation, four cases, named like UrlsMemoMessageBox.
INSTANTIATE_TEST_SUITE_P(
    Controls, FocusTest,
    testing::Combine(testing::Values(Control::UrlsMemo, Control::PauseButton),
                     testing::Values(Deactivation::AnotherWindow, Deactivation::MessageBox)),
    [](const auto& row) {
        return ControlName(std::get<0>(row.param)) +
               (std::get<1>(row.param) == Deactivation::AnotherWindow ? "AnotherWindow"
                                                                      : "MessageBox");
    });

} // namespace
} // namespace ui::win32::test
