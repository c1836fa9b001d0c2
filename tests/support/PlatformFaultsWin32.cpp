#include "tests/support/PlatformFaults.h"

#include "crawl/platform/SystemError.h"

#include <windows.h>

#include <stdexcept>

namespace testsupport {

std::u16string MissingFileText()
{
    return crawl::SystemErrorText(ERROR_FILE_NOT_FOUND);
}

std::u16string MissingFolderText()
{
    return crawl::SystemErrorText(ERROR_PATH_NOT_FOUND);
}

UnreadableFile::UnreadableFile(std::filesystem::path path) : path_(std::move(path))
{
    // Share mode 0: no other open of the file succeeds while this handle lives.
    const HANDLE file = ::CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot create the unreadable file");
    }
    holder_.reset(file, [](void* handle) { ::CloseHandle(handle); });
}

UnreadableFile::~UnreadableFile()
{
    holder_.reset();
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

FileWriteLimit::FileWriteLimit(const std::filesystem::path& file, std::uint64_t limit)
{
    // The program holds the file open for writing and lets others read it.
    const HANDLE locker =
        ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (locker == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot open the file to lock");
    }
    OVERLAPPED from{};
    from.Offset = static_cast<DWORD>(limit);
    from.OffsetHigh = static_cast<DWORD>(limit >> 32);
    // 2^48 bytes: far past any file of the tests, without running past the largest offset.
    if (!::LockFileEx(locker, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 0, 0x10000,
                      &from)) {
        ::CloseHandle(locker);
        throw std::runtime_error("cannot lock the file");
    }
    holder_.reset(locker, [](void* handle) { ::CloseHandle(handle); });
}

FileWriteLimit::~FileWriteLimit() = default;

std::u16string FileWriteLimitText()
{
    return crawl::SystemErrorText(ERROR_LOCK_VIOLATION);
}

bool RunningUnderWine()
{
    // Wine's ntdll exports wine_get_version; Windows' own does not.
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

} // namespace testsupport
