#include "bench/win32/WindowRun.h"

#include "ui/win32/FormEvents.h"
#include "ui/win32/MessageLoop.h"
#include "ui/win32/WideText.h"

#include <commctrl.h>
#include <windows.h>

#include <chrono>
#include <stdexcept>
#include <utility>

namespace bench {
namespace {

constexpr std::chrono::minutes RunEndLimit(1);

} // namespace

BenchFolder::BenchFolder()
{
    // Beside the program rather than in the user's Temp folder, whose name is one of the
    // start-up checks.
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    path_ = std::filesystem::path(program).parent_path() /
            (L"bench-" + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::create_directories(path_);
}

BenchFolder::~BenchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::u16string BenchFolder::Path() const
{
    return path_.u16string() + u"\\";
}

Win32BenchWindow::Win32BenchWindow(const std::u16string& folder,
                                   const std::u16string& registryHost)
    : window_(registryHost), form_(view_, BenchFormSettings(folder, registryHost))
{
    window_.SetEvents(ui::win32::FormEvents(form_));
    window_.Show();
    form_.FormShow();
    ui::win32::ProcessPendingMessages(window_.Handle());
}

double Win32BenchWindow::RunFromWindow(const std::u16string& link, int intervalSeconds)
{
    HWND window = window_.Handle();
    HWND start = window_.Item(ui::Control::StartButton);
    SetWindowTextW(window_.Item(ui::Control::UrlsMemo), ui::win32::Wide(link).c_str());
    SendMessageW(GetDlgItem(window, ui::win32::IntervalArrowsItemId), UDM_SETPOS32, 0,
                 intervalSeconds);
    const auto begin = std::chrono::steady_clock::now();
    SendMessageW(start, BM_CLICK, 0, 0);
    // The worker disables START through its first hand-over and its end branch enables it
    // again; once that has returned, the worker only ends. A run that ends without its end
    // branch is found by a slow check.
    constexpr DWORD FallbackCheckMilliseconds = 500;
    bool begun = false;
    while (!begun || IsWindowEnabled(start) == FALSE) {
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, FallbackCheckMilliseconds,
                                      QS_ALLINPUT) == WAIT_TIMEOUT &&
            form_.WaitForWorker(std::chrono::milliseconds(0))) {
            break;
        }
        ui::win32::ProcessPendingMessages(window);
        begun = begun || IsWindowEnabled(start) == FALSE;
    }
    if (!form_.WaitForWorker(RunEndLimit)) {
        throw std::runtime_error("the worker did not end after its run");
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

} // namespace bench
