#pragma once

#include <windows.h>

#include <string>

namespace ui::win32 {

// The answer to WM_GETOBJECT of a window drawn as a progress bar of its own: Windows' standard
// accessible object of the window, which knows its place, state and parent, with the progress
// bar role, `name` and the value "N из M" read from the window through PBM_GETPOS and
// PBM_GETRANGE. Asked for any other object than the client area, the window's default answer.
LRESULT AnswerProgressBarObject(HWND bar, WPARAM wParam, LPARAM lParam, const std::wstring& name);

// Tells screen readers that the bar's value has changed.
void NotifyProgressBarValueChanged(HWND bar);

} // namespace ui::win32
