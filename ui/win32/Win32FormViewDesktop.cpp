// What the Windows window shows the desktop of a run.
#include "ui/win32/Win32FormView.h"

namespace ui::win32 {

void Win32FormView::KeepSystemAwake(bool on)
{
    awake_.Keep(on);
}

void Win32FormView::ShowTaskbarProgress(const TaskbarProgress& progress)
{
    window_.Taskbar().Show(progress);
}

void Win32FormView::FlashTaskbarButton()
{
    window_.Taskbar().Flash();
}

} // namespace ui::win32
