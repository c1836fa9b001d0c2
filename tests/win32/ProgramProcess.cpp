/*
 * Drives the built program as a separate process and watches it only through its windows.
 * BuiltProgram turns the build path into a Wine path, InstallProgram copies the program and,
 * unless told not to, its two TLS libraries into a folder, and ProgramProcess starts it with that
 * folder as its working directory. The wait methods poll the top-level windows of that one process
 * for a class and caption, and give up at the deadline or when the process has ended.
 * ReadMessageBox and PressOk then read and answer a found message box from outside, and the
 * destructor ends a process that is still running.
 */
#include "tests/win32/ProgramProcess.h"

#include "tests/win32/WindowFixture.h"
#include "ui/BuildRegistryHost.h"
#include "ui/ErrorBox.h"
#include "ui/FormLayout.h"
#include "ui/win32/WideText.h"

#include <stdexcept>
#include <thread>

namespace ui::win32::test {

namespace {

// A message box's text is a static control with this item number; its icon is a static
// control of the SS_ICON kind, whose item number differs between Windows and Wine.
constexpr int MessageBoxTextItem = 0xFFFF;

// EnumChildWindows callback: sets the bool behind `parameter` at the first visible Static child of
// SS_ICON style that holds an icon, and returns FALSE there to stop the enumeration. The class is
// matched without regard to letter case; a name longer than the buffer is cut short and so does
// not match.
BOOL CALLBACK FindIcon(HWND child, LPARAM parameter)
{
    wchar_t windowClass[16] = {};
    GetClassNameW(child, windowClass, static_cast<int>(std::size(windowClass)));
    if (_wcsicmp(windowClass, L"Static") == 0 && IsWindowVisible(child) &&
        (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        SendMessageW(child, STM_GETICON, 0, 0) != 0) {
        *reinterpret_cast<bool*>(parameter) = true;
        return FALSE;
    }
    return TRUE;
}

// In/out record for Inspect; `caption` is only pointed to, so the string must outlive the
// enumeration, and `found` stays null when no window matches.
struct Search {
    DWORD processId;
    const wchar_t* windowClass;
    const std::wstring* caption;
    HWND found = nullptr;
};

BOOL CALLBACK Inspect(HWND window, LPARAM parameter)
{
    auto& search = *reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t windowClass[64] = {};
    GetClassNameW(window, windowClass, static_cast<int>(std::size(windowClass)));
    // All four must hold: the same process, visible, the exact class (case-sensitive here) and the
    // exact caption.
    if (owner == search.processId && IsWindowVisible(window) &&
        std::wstring(windowClass) == search.windowClass && WindowText(window) == *search.caption) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

std::filesystem::path BuiltProgram()
{
    // Wine shows the Linux file system as drive Z:.
    std::wstring path = L"Z:" SRO_PROGRAM_PATH;
    for (wchar_t& character : path) {
        if (character == L'/') {
            character = L'\\';
        }
    }
    return path;
}

void InstallProgram(const std::filesystem::path& folder, bool withTlsLibraries)
{
    std::filesystem::create_directories(folder);
    const std::filesystem::path program = BuiltProgram();
    // overwrite_existing lets a folder be installed into again without copy_file throwing.
    std::filesystem::copy_file(program, folder / program.filename(),
                               std::filesystem::copy_options::overwrite_existing);
    if (withTlsLibraries) {
        // Both libraries are taken from the folder of the built program.
        for (const wchar_t* library : {L"libeay32.dll", L"ssleay32.dll"}) {
            std::filesystem::copy_file(program.parent_path() / library, folder / library,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
}

ProgramProcess::ProgramProcess(const std::filesystem::path& folder)
{
    // Quoted in case the folder holds spaces; the buffer is non-const because CreateProcessW may
    // write into it, and the working directory is `folder`, so files such as urls.txt are found
    // there.
    std::wstring commandLine = L"\"" + (folder / L"sro-parser.exe").wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process_)) {
        throw std::runtime_error("the program could not be started");
    }
    // Waits at most 10 s for the first idle input; the result is ignored, and the wait methods
    // still poll for the windows.
    WaitForInputIdle(process_.hProcess, 10000);
}

ProgramProcess::~ProgramProcess()
{
    // A zero timeout only tests whether the process still runs; only then is it ended, and its end
    // is then awaited for up to 5 s.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

HWND ProgramProcess::WaitForWindow(const wchar_t* windowClass, const std::wstring& caption,
                                   std::chrono::milliseconds limit) const
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // A do-loop, so even a limit of 0 gives one full search; the zero-limit check in
    // StartupBoxTest relies on this.
    do {
        Search search{process_.dwProcessId, windowClass, &caption};
        EnumWindows(&Inspect, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            return search.found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline &&
             WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT);
    return nullptr;
}

HWND ProgramProcess::WaitForMainWindow(std::chrono::milliseconds limit) const
{
    // Each byte of the host becomes one UTF-16 unit, which is right only for ASCII text.
    const std::string_view host = BuildRegistryHost;
    return WaitForWindow(L"SroParserMainForm",
                         Wide(FormCaption(std::u16string(host.begin(), host.end()))), limit);
}

HWND ProgramProcess::WaitForErrorBox() const
{
    const std::string_view host = BuildRegistryHost;
    // "#32770" is the dialog class of message boxes; the default limit of 20 s applies.
    return WaitForWindow(L"#32770",
                         Wide(ApplicationTitle(std::u16string(host.begin(), host.end()))));
}

DWORD ProgramProcess::WaitForExit(std::chrono::milliseconds limit) const
{
    if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(limit.count())) !=
        WAIT_OBJECT_0) {
        // Timeouts and wait failures both report STILL_ACTIVE.
        return STILL_ACTIVE;
    }
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

MessageBoxContent ReadMessageBox(HWND box)
{
    bool hasIcon = false;
    EnumChildWindows(box, &FindIcon, reinterpret_cast<LPARAM>(&hasIcon));
    // The text comes from the static control with item number 0xFFFF, and the icon from the child
    // search above.
    return {WindowText(GetDlgItem(box, MessageBoxTextItem)), hasIcon};
}

void PressOk(HWND box)
{
    // Posted rather than sent, so the caller does not block on the box's thread; the command
    // carries no control handle.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

} // namespace ui::win32::test
