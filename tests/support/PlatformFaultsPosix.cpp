/*
 * Supplies the POSIX side of the platform faults. Error texts come from errno values, and the
 * unreadable file is a symbolic link to /proc/self/mem. The write limit lowers the process's
 * RLIMIT_FSIZE with SIGXFSZ ignored until the holder restores both.
 */
#include "tests/support/PlatformFaults.h"

#include "crawl/platform/SystemError.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <sys/resource.h>

namespace testsupport {

std::u16string MissingFileText()
{
    return crawl::SystemErrorText(ENOENT);
}

std::u16string MissingFolderText()
{
    // POSIX reports a missing folder in a path with the same ENOENT as a missing file.
    return crawl::SystemErrorText(ENOENT);
}

UnreadableFile::UnreadableFile(std::filesystem::path path) : path_(std::move(path))
{
    std::filesystem::create_symlink("/proc/self/mem", path_);
}

UnreadableFile::~UnreadableFile()
{
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

// The path goes unused: the soft limit binds every file the process writes.
FileWriteLimit::FileWriteLimit(const std::filesystem::path&, std::uint64_t limit)
{
    rlimit saved{};
    struct sigaction savedAction {};
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    if (::getrlimit(RLIMIT_FSIZE, &saved) != 0 ||
        ::sigaction(SIGXFSZ, &ignore, &savedAction) != 0) {
        throw std::runtime_error("cannot limit the file size");
    }
    // Only the soft limit changes; the hard limit stays as saved.
    const rlimit limited{.rlim_cur = static_cast<rlim_t>(limit), .rlim_max = saved.rlim_max};
    // If setting the limit fails, the saved signal action is put back before throwing, so nothing
    // is left changed.
    if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) {
        ::sigaction(SIGXFSZ, &savedAction, nullptr);
        throw std::runtime_error("cannot limit the file size");
    }
    // The pointer is null, but shared_ptr still runs this deleter when holder_ is destroyed,
    // restoring the saved limit and signal action.
    holder_.reset(static_cast<void*>(nullptr), [saved, savedAction](void*) {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::sigaction(SIGXFSZ, &savedAction, nullptr);
    });
}

FileWriteLimit::~FileWriteLimit() = default;

std::u16string FileWriteLimitText()
{
    return crawl::SystemErrorText(EFBIG);
}

bool RunningUnderWine()
{
    return false;
}

} // namespace testsupport
