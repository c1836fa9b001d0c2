#pragma once

#include <windows.h>

#include <string_view>

namespace ui::win32 {

// The system's message box with the warning icon and the buttons Yes and No, Yes the default,
// whose buttons carry `yesButton` and `noButton`: MB_YESNO alone speaks the language of Windows,
// and the program's texts are Russian on every Windows. True when answered with Yes.
bool AskYesNo(HWND owner, std::u16string_view caption, std::u16string_view text,
              std::u16string_view yesButton, std::u16string_view noButton);

} // namespace ui::win32
