#pragma once

#include <functional>
#include <string>

namespace crawl {

// Whether the user can create files in a folder, given with its trailing separator.
using FolderProbe = std::function<bool(const std::u16string& folder)>;

// The platform's probe. On Windows only trying tells what a folder's access rules allow: a file
// is created there and removed at once.
bool CanCreateFilesIn(const std::u16string& folder);

// The program's folder chosen from given folders, so that every case can be checked. The
// executable's folder when `canCreateFilesIn` says so and it does not lie under `installPrefix`
// (on Linux where the package puts it; empty for none); else the application's folder in
// `dataHome`, the user's folder for application data ($XDG_DATA_HOME or ~/.local/share on Linux,
// %LOCALAPPDATA% on Windows), created on first use. An installed program keeps its files there
// even when run by a user who could write beside it. `executableFolder` and the result end with
// a separator.
std::u16string ChooseProgramFolder(const std::u16string& executableFolder,
                                   const std::u16string& dataHome,
                                   const std::u16string& installPrefix,
                                   const FolderProbe& canCreateFilesIn = CanCreateFilesIn);

} // namespace crawl
