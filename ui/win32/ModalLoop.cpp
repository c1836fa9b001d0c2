#include "ui/win32/ModalLoop.h"

#include <windows.h>

namespace ui::win32 {

bool InModalLoop()
{
    // Windows keeps this for the thread, whichever of its windows the loop's messages went to:
    // the log view's context menu notifies the field, not the main window.
    GUITHREADINFO thread{};
    thread.cbSize = sizeof(thread);
    if (!GetGUIThreadInfo(GetCurrentThreadId(), &thread)) {
        return false;
    }
    return (thread.flags & (GUI_INMENUMODE | GUI_INMOVESIZE)) != 0;
}

} // namespace ui::win32
