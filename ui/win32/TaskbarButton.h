#pragma once

#include "ui/TaskbarProgress.h"

#include <windows.h>

#include <shobjidl.h>

#include <memory>

namespace ui::win32 {

// What the taskbar button is told: ITaskbarList3's progress and FlashWindowEx.
class TaskbarShell {
public:
    virtual ~TaskbarShell() = default;

    // Gets the shell's taskbar list; false when there is none (no shell, no taskbar).
    virtual bool Connect() = 0;
    virtual void SetProgressState(HWND window, TBPFLAG state) = 0;
    virtual void SetProgressValue(HWND window, ULONGLONG completed, ULONGLONG total) = 0;
    virtual void Flash(const FLASHWINFO& flash) = 0;
};

// The system's: the taskbar list of COM (CLSID_TaskbarList) on the UI thread, and user32's
// FlashWindowEx.
std::unique_ptr<TaskbarShell> SystemTaskbarShell();

// The window's taskbar button: a run's progress and state, once the shell has created the
// button, and a flash when a run ends behind other windows.
class TaskbarButton {
public:
    TaskbarButton(HWND window, std::unique_ptr<TaskbarShell> shell);

    // The shell's registered message "TaskbarButtonCreated": the button exists now, or again
    // after Explorer has restarted. Before it, the taskbar list must not be used.
    static UINT CreatedMessage();
    // Handles CreatedMessage: connects and shows the progress last asked for.
    void Created();

    void Show(const TaskbarProgress& progress);
    // Flashes the button until the window comes to the foreground; nothing while it is there.
    void Flash();

private:
    void Apply();

    HWND window_;
    std::unique_ptr<TaskbarShell> shell_;
    bool connected_ = false;
    TaskbarProgress progress_;
};

} // namespace ui::win32
