// The question box at START as Windows shows it: the system's message box with the warning icon,
// the program's words on its buttons whatever the language of Windows, the first the default
// that Enter gives.
#include "tests/win32/WindowFixture.h"
#include "ui/win32/WideText.h"
#include "ui/win32/Win32FormView.h"

#include <gtest/gtest.h>

#include <thread>

namespace ui::win32::test {
namespace {

constexpr int MessageBoxTextItem = 0xFFFF;

struct SeenBox {
    std::wstring text;
    std::wstring yes;
    std::wstring no;
    bool yesIsDefault = false;
    bool warningIcon = false;
};

BOOL CALLBACK FindWarningIcon(HWND child, LPARAM parameter)
{
    const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    if (icon != nullptr && icon == LoadIconW(nullptr, IDI_WARNING)) {
        *reinterpret_cast<bool*>(parameter) = true;
    }
    return TRUE;
}

struct QuestionCase {
    const char* name;
    std::u16string_view yesButton;
    std::u16string_view noButton;
    bool pressEnter; // else the no button is clicked
    bool answer;
};

class QuestionBoxTest : public testing::TestWithParam<QuestionCase> {
protected:
    QuestionBoxTest()
    {
        // The window of an earlier test posted WM_QUIT as it went; a box would take it as its
        // own end.
        MSG quit;
        PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }

    Win32MainWindow window_{TestHost};
    Win32FormView view_{window_};
};

TEST_P(QuestionBoxTest, ProgramsButtonsYesTheDefault)
{
    const QuestionCase& c = GetParam();
    SeenBox seen;
    // The box is modal on this thread; another one reads and answers it.
    std::thread user([&] {
        // The box once it is up, its buttons named as it was activated.
        HWND box = nullptr;
        for (int poll = 0; poll < 1000; ++poll) {
            box = FindWindowW(L"#32770", L"Внимание!");
            if (box != nullptr && IsWindowVisible(box) && GetDlgItem(box, IDYES) != nullptr) {
                break;
            }
            box = nullptr;
            Sleep(10);
        }
        if (box == nullptr) {
            return;
        }
        seen.text = WindowText(GetDlgItem(box, MessageBoxTextItem));
        seen.yes = WindowText(GetDlgItem(box, IDYES));
        seen.no = WindowText(GetDlgItem(box, IDNO));
        seen.yesIsDefault =
            (GetWindowLongW(GetDlgItem(box, IDYES), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        EnumChildWindows(box, &FindWarningIcon, reinterpret_cast<LPARAM>(&seen.warningIcon));
        if (c.pressEnter) {
            // Enter on a control that is no button: the dialog answers with its default.
            PostMessageW(GetDlgItem(box, MessageBoxTextItem), WM_KEYDOWN, VK_RETURN, 0);
        } else {
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, IDNO)));
        }
    });
    const bool answer =
        view_.AskYesNo(u"Внимание!", u"Первая строка.\r\nПродолжить?", c.yesButton, c.noButton);
    user.join();

    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(seen.text, L"Первая строка.\r\nПродолжить?");
    EXPECT_EQ(seen.yes, L"&" + Wide(c.yesButton));
    EXPECT_EQ(seen.no, L"&" + Wide(c.noButton));
    EXPECT_TRUE(seen.yesIsDefault);
    EXPECT_TRUE(seen.warningIcon);
}

// The Russian Windows of the tests names MB_YESNO's buttons "Да" and "Нет" itself; other words
// show that the box carries the program's own on any Windows.
const QuestionCase Cases[] = {
    {"EnterAnswersYes", u"Да", u"Нет", true, true},
    {"NoButton", u"Да", u"Нет", false, false},
    {"ProgramsOwnWords", u"Продолжить", u"Заново", true, true},
};

INSTANTIATE_TEST_SUITE_P(Answers, QuestionBoxTest, testing::ValuesIn(Cases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ui::win32::test
