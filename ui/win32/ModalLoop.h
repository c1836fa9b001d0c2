#pragma once

namespace ui::win32 {

// Whether this thread runs one of Windows' own modal loops: a menu is open (the window menu, a
// context menu, whichever window owns it), or the user moves or sizes a window. Between
// WM_ENTERMENULOOP and WM_EXITMENULOOP, WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE, that loop reads
// the keys and the mouse itself.
bool InModalLoop();

} // namespace ui::win32
