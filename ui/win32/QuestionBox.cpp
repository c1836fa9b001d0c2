#include "ui/win32/QuestionBox.h"

#include "ui/win32/WideText.h"

#include <string>

namespace ui::win32 {
namespace {

// The texts for the box that this thread is about to show; a hook procedure has no data of its
// own.
struct ButtonTexts {
    std::wstring yes;
    std::wstring no;
    bool placed = false;
};
thread_local ButtonTexts* pendingTexts = nullptr;

// The box is activated once its buttons exist and before it is painted: the moment to name
// them. Every other hook event goes on unchanged.
LRESULT CALLBACK NameButtons(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && pendingTexts != nullptr && !pendingTexts->placed) {
        const auto box = reinterpret_cast<HWND>(wParam);
        if (GetDlgItem(box, IDYES) != nullptr && GetDlgItem(box, IDNO) != nullptr) {
            SetDlgItemTextW(box, IDYES, pendingTexts->yes.c_str());
            SetDlgItemTextW(box, IDNO, pendingTexts->no.c_str());
            pendingTexts->placed = true;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

bool AskYesNo(HWND owner, std::u16string_view caption, std::u16string_view text,
              std::u16string_view yesButton, std::u16string_view noButton)
{
    // "&" gives each button its letter key, as the system's own Yes and No have.
    ButtonTexts texts{L"&" + Wide(yesButton), L"&" + Wide(noButton)};
    pendingTexts = &texts;
    const HHOOK hook = SetWindowsHookExW(WH_CBT, &NameButtons, nullptr, GetCurrentThreadId());
    const int answer = MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(),
                                   MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON1);
    if (hook != nullptr) {
        UnhookWindowsHookEx(hook);
    }
    pendingTexts = nullptr;
    return answer == IDYES;
}

} // namespace ui::win32
