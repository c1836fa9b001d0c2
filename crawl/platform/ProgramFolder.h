#pragma once

#include <string>

namespace crawl {

// The folder of the program's files (urls.txt, result and log files, skip.txt,
// useragents.txt), with its trailing separator: the executable's folder. When that folder is
// not writable (an installed program on Linux, one copied into "Program Files" on Windows), the
// application's folder in the user's data folder instead (ProgramFolderChoice.h).
std::u16string ProgramFolder();

// The folder of the running executable, with its trailing separator. The program's own files
// (its TLS libraries on Windows) lie there even when its data does not.
std::u16string ExecutableFolder();

// The user's folder for application data, without a trailing separator: $XDG_DATA_HOME or
// ~/.local/share on Linux, %LOCALAPPDATA% on Windows (empty when Windows cannot tell it).
std::u16string UserDataHome();

} // namespace crawl
