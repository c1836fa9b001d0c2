/*
 * Drives the window's taskbar button through a TaskbarShell. SystemShell starts COM on the calling
 * thread, creates the shell's ITaskbarList3 and passes progress calls to it, and it flashes
 * through FlashWindowEx. TaskbarButton keeps the last TaskbarProgress it was given and sends it
 * only after Created has connected. Progress asked for before the shell's TaskbarButtonCreated
 * message is therefore held, then shown when the button appears, and shown again after every
 * reconnect.
 */
#include "ui/win32/TaskbarButton.h"

#include <objbase.h>

#include <utility>

namespace ui::win32 {

namespace {

// Owns one reference to the taskbar list and, when its own CoInitializeEx succeeded, one COM
// initialisation. The destructor releases the list before it uninitialises COM on this thread.
class SystemShell : public TaskbarShell {
public:
    ~SystemShell() override
    {
        if (list_ != nullptr) {
            list_->Release();
        }
        if (comStarted_) {
            CoUninitialize();
        }
    }

    bool Connect() override
    {
        if (list_ != nullptr) {
            // Explorer restarted: the old list belongs to the shell that went away.
            list_->Release();
            list_ = nullptr;
        }
        // Connect runs on every TaskbarButtonCreated, but COM is started at most once per shell; a
        // failed start is tried again on the next call.
        if (!comStarted_) {
            comStarted_ = SUCCEEDED(
                CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
        }
        ITaskbarList3* list = nullptr;
        if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_ITaskbarList3, reinterpret_cast<void**>(&list)))) {
            return false;
        }
        // On failure the new list is dropped and list_ stays null, so TaskbarButton keeps
        // connected_ false and makes no progress calls.
        if (FAILED(list->HrInit())) {
            list->Release();
            return false;
        }
        list_ = list;
        return true;
    }

    // TaskbarButton calls this only after Connect returned true, so list_ is set.
    void SetProgressState(HWND window, TBPFLAG state) override
    {
        list_->SetProgressState(window, state);
    }

    void SetProgressValue(HWND window, ULONGLONG completed, ULONGLONG total) override
    {
        list_->SetProgressValue(window, completed, total);
    }

    void Flash(const FLASHWINFO& flash) override
    {
        // FlashWindowEx takes a non-const pointer, so the argument is copied first.
        FLASHWINFO info = flash;
        FlashWindowEx(&info);
    }

private:
    bool comStarted_ = false;
    ITaskbarList3* list_ = nullptr;
};

// None, or any value outside the switch, gives TBPF_NOPROGRESS, which takes the bar off the
// button.
TBPFLAG ProgressState(TaskbarState state)
{
    switch (state) {
    case TaskbarState::Normal:
        return TBPF_NORMAL;
    case TaskbarState::Paused:
        return TBPF_PAUSED;
    case TaskbarState::Error:
        return TBPF_ERROR;
    case TaskbarState::None:
        break;
    }
    return TBPF_NOPROGRESS;
}

} // namespace

std::unique_ptr<TaskbarShell> SystemTaskbarShell()
{
    return std::make_unique<SystemShell>();
}

TaskbarButton::TaskbarButton(HWND window, std::unique_ptr<TaskbarShell> shell)
    : window_(window), shell_(std::move(shell))
{
    // A program run as administrator gets the shell's message only when it lets it through.
    ChangeWindowMessageFilterEx(window_, CreatedMessage(), MSGFLT_ALLOW, nullptr);
}

UINT TaskbarButton::CreatedMessage()
{
    static const UINT message = RegisterWindowMessageW(L"TaskbarButtonCreated");
    return message;
}

void TaskbarButton::Created()
{
    // Each call reconnects and applies the stored progress again. A run at 40 of 100 shows again
    // after Explorer restarts.
    connected_ = shell_->Connect();
    if (connected_) {
        Apply();
    }
}

void TaskbarButton::Show(const TaskbarProgress& progress)
{
    // Stored even while not connected, so Created can show it later.
    progress_ = progress;
    if (connected_) {
        Apply();
    }
}

void TaskbarButton::Apply()
{
    // A value switches a button without progress to normal: the state goes first, and no value
    // follows when there is no progress.
    shell_->SetProgressState(window_, ProgressState(progress_.state));
    if (progress_.state != TaskbarState::None) {
        shell_->SetProgressValue(window_, progress_.completed, progress_.total);
    }
}

void TaskbarButton::Flash()
{
    if (GetForegroundWindow() == window_) {
        return;
    }
    // A count of 0 with FLASHW_TIMERNOFG flashes the button until the window comes to the
    // foreground; a timeout of 0 uses the default rate.
    shell_->Flash(FLASHWINFO{sizeof(FLASHWINFO), window_, FLASHW_TRAY | FLASHW_TIMERNOFG, 0, 0});
}

} // namespace ui::win32
