// The log view takes a run's lines in together, yet every reader finds a line there as soon as
// it has been handed over, in the order of hand-over and typing.
#include "tests/win32/UserInput.h"
#include "tests/win32/WindowFixture.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace ui::win32::test {
namespace {

constexpr std::chrono::seconds Limit(5);

// Counts the log view's changes, as its parent hears of them.
LRESULT CALLBACK CountChanges(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR counter)
{
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE &&
        LOWORD(wParam) == ItemId(Control::LogsMemo)) {
        ++*reinterpret_cast<int*>(counter);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

std::wstring Line(int number)
{
    return L"Добавлено в базу: ООО Член " + std::to_wstring(number);
}

TEST(LogViewTest, ABurstOfLinesGoesInAtOnceInOrder)
{
    WindowFixture fixture;
    fixture.Show();
    int changes = 0;
    SetWindowSubclass(fixture.Window().Handle(), &CountChanges, 1,
                      reinterpret_cast<DWORD_PTR>(&changes));
    // As a run hands lines over, back to back.
    for (int number = 1; number <= 50; ++number) {
        const std::wstring line = Line(number);
        fixture.Form().AddLogLine(std::u16string(line.begin(), line.end()));
    }
    ASSERT_TRUE(fixture.PumpUntil([&] { return changes > 0; }, Limit));
    EXPECT_EQ(changes, 1);
    RemoveWindowSubclass(fixture.Window().Handle(), &CountChanges, 1);

    const std::wstring log = WindowText(fixture.Item(Control::LogsMemo));
    std::size_t at = 0;
    for (int number = 1; number < 50; ++number) {
        at = log.find(Line(number) + L"\r\n", at);
        ASSERT_NE(at, std::wstring::npos) << number;
    }
    EXPECT_TRUE(log.ends_with(Line(50)));
}

TEST(LogViewTest, ALineHandedOverIsThereForEveryReaderAtOnce)
{
    WindowFixture fixture;
    fixture.Show();
    HWND log = fixture.Item(Control::LogsMemo);
    fixture.Form().AddLogLine(u"first");
    EXPECT_TRUE(WindowText(log).ends_with(L": first"));
    EXPECT_EQ(SendMessageW(log, EM_GETLINECOUNT, 0, 0), 3);

    // The user types a line of its own between two handed over.
    fixture.Form().AddLogLine(u"second");
    SetForegroundWindow(fixture.Window().Handle());
    SetFocus(log);
    PressKeys({VK_CONTROL, VK_END});
    PressKeys({VK_RETURN});
    PressKeys({'7'});
    ASSERT_TRUE(fixture.PumpUntil([&] { return WindowText(log).ends_with(L"\r\n7"); }, Limit));
    fixture.Form().AddLogLine(u"third");
    const std::wstring text = WindowText(log);
    const std::size_t second = text.find(L": second\r\n7\r\n");
    ASSERT_NE(second, std::wstring::npos) << "typed after the second line";
    EXPECT_TRUE(text.ends_with(L": third"));
}

} // namespace
} // namespace ui::win32::test
