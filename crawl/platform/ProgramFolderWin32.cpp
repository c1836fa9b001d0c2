#include "crawl/platform/ProgramFolder.h"
#include "crawl/platform/ProgramFolderChoice.h"

#include "crawl/text/Text.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <vector>

namespace crawl {
namespace {

const wchar_t* Wide(const std::u16string& text)
{
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

} // namespace

std::u16string UserDataHome()
{
    // The data that stays on this computer, not the roaming kind.
    PWSTR path = nullptr;
    std::u16string folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path))) {
        folder = reinterpret_cast<const char16_t*>(path);
    }
    ::CoTaskMemFree(path);
    return folder;
}

std::u16string ExecutableFolder()
{
    // The path may exceed MAX_PATH: grow the buffer until the whole path fits.
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            const std::u16string file(reinterpret_cast<const char16_t*>(path.data()), length);
            return file.substr(0, file.find_last_of(u"\\/") + 1);
        }
        path.resize(path.size() * 2);
    }
}

bool CanCreateFilesIn(const std::u16string& folder)
{
    // A name of this process alone; the file goes when its handle is closed.
    const std::u16string probe =
        folder + u"sro-parser-" + IntToText(::GetCurrentProcessId()) + u".tmp";
    const HANDLE file = ::CreateFileW(
        Wide(probe), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A file of that name left behind was made there, so files can be made there.
        return ::GetLastError() == ERROR_FILE_EXISTS;
    }
    ::CloseHandle(file);
    return true;
}

std::u16string ProgramFolder()
{
    // A folder the user cannot write, such as "Program Files", sends the files to the user's own.
    static const std::u16string folder =
        ChooseProgramFolder(ExecutableFolder(), UserDataHome(), u"");
    return folder;
}

} // namespace crawl
