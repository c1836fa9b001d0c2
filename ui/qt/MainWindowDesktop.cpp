// What the Qt window shows the desktop of a run.
#include "ui/qt/MainWindow.h"

#include <QApplication>

namespace ui {

void MainWindow::KeepSystemAwake(bool on)
{
    sleepInhibitor_.Hold(on);
}

void MainWindow::ShowTaskbarProgress(const TaskbarProgress&)
{
    // Qt Widgets has no progress on a taskbar entry, and Linux desktops share no standard one.
}

void MainWindow::FlashTaskbarButton()
{
    // The desktop's own way of asking for attention, until the window is activated; nothing
    // while it is the active window.
    QApplication::alert(this);
}

} // namespace ui
