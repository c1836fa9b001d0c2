// The question box at START as Windows shows it: the system's message box with the warning icon,
// the program's "Да" and "Нет" on its buttons whatever the language of Windows, "Да" the default
// that Enter gives.
#include "tests/win32/WindowFixture.h"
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
    UINT defaultId = 0;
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
    bool pressEnter; // else the "Нет" button is clicked
    bool answer;
};

class QuestionBoxTest : public testing::TestWithParam<QuestionCase> {
protected:
    Win32MainWindow window_{TestHost};
    Win32FormView view_{window_};
};

TEST_P(QuestionBoxTest, ProgramsButtonsYesTheDefault)
{
    const QuestionCase& c = GetParam();
    SeenBox seen;
    // The box is modal on this thread; another one reads and answers it.
    std::thread user([&] {
        HWND box = nullptr;
        for (int poll = 0; poll < 1000 && box == nullptr; ++poll) {
            box = FindWindowW(L"#32770", L"Внимание!");
            if (box == nullptr) {
                Sleep(10);
            }
        }
        if (box == nullptr) {
            return;
        }
        Sleep(50); // the buttons are named as the box is activated
        seen.text = WindowText(GetDlgItem(box, MessageBoxTextItem));
        seen.yes = WindowText(GetDlgItem(box, IDYES));
        seen.no = WindowText(GetDlgItem(box, IDNO));
        seen.defaultId = LOWORD(SendMessageW(box, DM_GETDEFID, 0, 0));
        EnumChildWindows(box, &FindWarningIcon, reinterpret_cast<LPARAM>(&seen.warningIcon));
        if (c.pressEnter) {
            // Enter on a control that is no button: the dialog answers with its default.
            PostMessageW(GetDlgItem(box, MessageBoxTextItem), WM_KEYDOWN, VK_RETURN, 0);
        } else {
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, IDNO)));
        }
    });
    // As on an English-language Windows, whose own Yes and No would stand among Russian text.
    const LANGID language = GetThreadUILanguage();
    SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    const bool answer =
        view_.AskYesNo(u"Внимание!", u"Первая строка.\r\nПродолжить?", u"Да", u"Нет");
    SetThreadUILanguage(language);
    user.join();

    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(seen.text, L"Первая строка.\r\nПродолжить?");
    EXPECT_EQ(seen.yes, L"&Да");
    EXPECT_EQ(seen.no, L"&Нет");
    EXPECT_EQ(seen.defaultId, static_cast<UINT>(IDYES));
    EXPECT_TRUE(seen.warningIcon);
}

const QuestionCase Cases[] = {
    {"EnterAnswersYes", true, true},
    {"NoButton", false, false},
};

INSTANTIATE_TEST_SUITE_P(Answers, QuestionBoxTest, testing::ValuesIn(Cases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ui::win32::test
