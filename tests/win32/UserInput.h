#pragma once

#include <windows.h>

#include <initializer_list>
#include <string_view>

namespace ui::win32::test {

// Real key presses, as the keyboard makes them, for the window that has the keyboard focus:
// `keys` go down in order and come up in the reverse order (a chord such as Ctrl+Home).
void PressKeys(std::initializer_list<WORD> keys);

// Both mouse presses of a double click on a control, as Windows sends them to a window whose
// class asks for double clicks: down, up, double click, up.
void DoubleClick(HWND control);

} // namespace ui::win32::test
