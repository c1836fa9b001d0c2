/*
 * Builds the test harness around the real main window. TestFolder makes a folder of its own for
 * each test and removes it afterwards. WindowFixture connects the window, the test view and the
 * form, with settings that point at that folder. It also gives tests geometry helpers and a
 * message pump. The constructor reads folder_ and registryHost_ while building form_, so both
 * members must stay declared before window_, view_ and form_.
 */
#include "tests/win32/WindowFixture.h"

#include "tests/win32/HostWindow.h"
#include "ui/SystemRunClock.h"
#include "ui/win32/FormEvents.h"
#include "ui/win32/MessageLoop.h"
#include "ui/win32/WideText.h"

#include <filesystem>
#include <utility>

namespace ui::win32::test {

namespace {

MainFormSettings Settings(const std::wstring& folder, const std::u16string& registryHost)
{
    MainFormSettings settings;
    settings.programFolder = Utf16(folder);
    settings.executableFolder = settings.programFolder;
    settings.registryHost = registryHost;
    settings.tlsLibraryFound = [] { return true; };
    settings.clock = SystemRunClock();
    return settings;
}

} // namespace

TestFolder::TestFolder()
{
    // Beside the test program rather than in the user's Temp folder, whose name is one of the
    // start-up checks.
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    // The process id and this counter give each folder its own name; for example, process 4120's
    // second folder is "4120-2".
    static int counter = 0;
    const std::filesystem::path folder =
        std::filesystem::path(program).parent_path() / L"test-folders" /
        (std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter));
    std::filesystem::create_directories(folder);
    // LinkListPath appends "urls.txt" directly to the program folder, so the path must end with a
    // backslash.
    path_ = folder.wstring() + L"\\";
}

TestFolder::~TestFolder()
{
    // The error_code overload keeps the destructor from throwing when a file cannot be removed.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

WindowFixture::WindowFixture(std::u16string registryHost)
    : registryHost_(std::move(registryHost)), form_(view_, Settings(folder_.Path(), registryHost_))
{
    window_.SetEvents(FormEvents(form_));
}

void WindowFixture::Show()
{
    window_.Show();
    // The window is shown before FormShow, because a failed start-up check shows a message box and
    // then closes the window.
    form_.FormShow();
    PumpMessages();
}

RECT WindowFixture::ClientRect(Control control) const
{
    RECT box{};
    GetWindowRect(window_.Item(control), &box);
    // The two POINTs of the RECT, top-left and bottom-right, are converted together from screen to
    // client coordinates.
    MapWindowPoints(nullptr, window_.Handle(), reinterpret_cast<POINT*>(&box), 2);
    return box;
}

SIZE WindowFixture::ClientSize() const
{
    RECT client{};
    GetClientRect(window_.Handle(), &client);
    return {client.right, client.bottom};
}

void WindowFixture::ResizeClient(int width, int height)
{
    RECT frame{0, 0, width, height};
    // Grows the wanted client rectangle by the frame that the window's current styles add, with no
    // menu; the result is the outer size to set.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window_.Handle(), GWL_STYLE)),
                       FALSE, static_cast<DWORD>(GetWindowLongW(window_.Handle(), GWL_EXSTYLE)));
    SetWindowPos(window_.Handle(), nullptr, 0, 0, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages();
}

bool WindowFixture::PumpUntil(const std::function<bool()>& condition,
                              std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        // The condition is tested before the deadline, so one that already holds returns true even
        // with a zero limit.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // Sleeps up to 10 ms or until input arrives, rather than spinning.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        ProcessPendingMessages(window_.Handle());
    }
    return true;
}

std::wstring WindowText(HWND window)
{
    const auto length = static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    // The extra character leaves room for the terminating null that WM_GETTEXT writes; the string
    // is then cut to the count returned, which excludes that null.
    std::wstring text(length + 1, L'\0');
    text.resize(static_cast<std::size_t>(SendMessageW(
        window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

} // namespace ui::win32::test
