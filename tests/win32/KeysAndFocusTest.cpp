// Keys and focus as a Windows user meets them: Esc in a text field does nothing (it must not
// close the window), Tab still moves on.
#include "tests/win32/UserInput.h"
#include "tests/win32/WindowFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ui::win32::test {
namespace {

constexpr std::chrono::milliseconds Settle(500);

std::string ControlName(Control control)
{
    switch (control) {
    case Control::UrlsMemo:
        return "UrlsMemo";
    case Control::LogsMemo:
        return "LogsMemo";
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
    const std::wstring text = WindowText(field);

    PressKeys({VK_ESCAPE});
    EXPECT_FALSE(fixture.PumpUntil([&] { return !IsWindow(window); }, Settle))
        << "the window closed";
    ASSERT_TRUE(IsWindow(window));
    EXPECT_FALSE(std::filesystem::exists(fixture.Folder() + L"urls.txt")) << "FormClose ran";
    EXPECT_EQ(WindowText(field), text);

    PressKeys({VK_TAB});
    HWND next = GetNextDlgTabItem(window, field, FALSE);
    EXPECT_TRUE(fixture.PumpUntil([&] { return GetFocus() == next; }, Settle));
}

INSTANTIATE_TEST_SUITE_P(Fields, EscTest, testing::Values(Control::UrlsMemo, Control::LogsMemo),
                         [](const auto& row) { return ControlName(row.param); });

} // namespace
} // namespace ui::win32::test
