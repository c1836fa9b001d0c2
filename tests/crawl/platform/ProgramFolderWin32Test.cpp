// Windows: the user's folder that takes the program's files when it cannot write beside itself.
#include "crawl/platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace crawl {
namespace {

TEST(UserDataHome, IsTheUsersLocalApplicationData)
{
    const wchar_t* localAppData = _wgetenv(L"LOCALAPPDATA");
    ASSERT_NE(localAppData, nullptr);
    EXPECT_EQ(std::filesystem::path(UserDataHome()), std::filesystem::path(localAppData));
}

} // namespace
} // namespace crawl
