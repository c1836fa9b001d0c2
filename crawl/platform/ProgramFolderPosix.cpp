#include "crawl/platform/ProgramFolder.h"
#include "crawl/platform/ProgramFolderChoice.h"

#include "crawl/text/Text.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace crawl {

std::u16string UserDataHome()
{
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome == '/') {
        return Utf8ToUtf16(dataHome);
    }
    const char* home = std::getenv("HOME");
    return Utf8ToUtf16(std::string(home && *home ? home : "/tmp") + "/.local/share");
}

std::u16string ExecutableFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return Utf8ToUtf16(std::filesystem::current_path().string() + "/");
    }
    return Utf8ToUtf16(executable.parent_path().string() + "/");
}

bool CanCreateFilesIn(const std::u16string& folder)
{
    return ::access(Utf16ToUtf8(folder).c_str(), W_OK) == 0;
}

std::u16string ProgramFolder()
{
    static const std::u16string folder =
        ChooseProgramFolder(ExecutableFolder(), UserDataHome(), Utf8ToUtf16(SRO_INSTALL_PREFIX));
    return folder;
}

} // namespace crawl
