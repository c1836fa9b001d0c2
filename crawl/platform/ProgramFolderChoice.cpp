#include "crawl/platform/ProgramFolderChoice.h"

#include <filesystem>

namespace crawl {
namespace {

constexpr char16_t ApplicationFolderName[] = u"sro-parser";
constexpr auto Separator = static_cast<char16_t>(std::filesystem::path::preferred_separator);

std::u16string WithSeparator(std::u16string folder)
{
    if (folder.empty() || folder.back() != Separator) {
        folder += Separator;
    }
    return folder;
}

bool LiesUnder(const std::u16string& folder, const std::u16string& prefix)
{
    return !prefix.empty() && folder.starts_with(WithSeparator(prefix));
}

} // namespace

std::u16string ChooseProgramFolder(const std::u16string& executableFolder,
                                   const std::u16string& dataHome,
                                   const std::u16string& installPrefix,
                                   const FolderProbe& canCreateFilesIn)
{
    // Without a data folder the files stay beside the executable, where a failed file names it.
    if (dataHome.empty() ||
        (!LiesUnder(executableFolder, installPrefix) && canCreateFilesIn(executableFolder))) {
        return executableFolder;
    }
    const std::u16string folder = WithSeparator(dataHome) + ApplicationFolderName + Separator;
    std::error_code ignored; // a folder that cannot be made shows up as the first failed file
    std::filesystem::create_directories(std::filesystem::path(folder), ignored);
    return folder;
}

} // namespace crawl
