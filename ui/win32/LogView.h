#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace ui::win32 {

// Adds `addition` (CR LF lines) after the text of a multi-line EDIT control without taking the
// user's place in it: the selection stays, and so does the scroll position, except that a view
// scrolled to the end follows the new lines, as the Qt edition's does. A selection bound at the
// very end moves along to the new end.
void AppendKeepingView(HWND field, std::wstring_view addition);

} // namespace ui::win32
