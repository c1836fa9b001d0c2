// Where the program keeps its files when the user cannot write beside it, on both platforms:
// the probe of the executable's folder, the folder chosen when it says no (as it does for
// "Program Files" on Windows).
#include "crawl/platform/ProgramFolder.h"
#include "crawl/platform/ProgramFolderChoice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace crawl {
namespace {

namespace fs = std::filesystem;

constexpr auto Separator = static_cast<char16_t>(fs::path::preferred_separator);

class ProgramFolderProbeTest : public testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() /
                ("programfolderprobe-" + std::to_string(std::random_device()()));
        fs::create_directories(root_ / "bin");
    }
    void TearDown() override { fs::remove_all(root_); }

    // With its trailing separator.
    std::u16string Folder(const fs::path& relative) const
    {
        return (root_ / relative).u16string() + Separator;
    }

    fs::path root_;
};

TEST_F(ProgramFolderProbeTest, AWritableFolderPassesAndKeepsNothingOfTheProbe)
{
    EXPECT_TRUE(CanCreateFilesIn(Folder("bin")));
    EXPECT_TRUE(fs::is_empty(root_ / "bin"));
    EXPECT_FALSE(CanCreateFilesIn(Folder("absent")));
}

// The executable's folder that the probe refuses, as Windows refuses "Program Files" to a user.
TEST_F(ProgramFolderProbeTest, RefusedFolderSendsTheFilesToTheUsersDataFolder)
{
    std::u16string probed;
    const FolderProbe refuses = [&probed](const std::u16string& folder) {
        probed = folder;
        return false;
    };
    const std::u16string chosen =
        ChooseProgramFolder(Folder("bin"), (root_ / "data").u16string(), u"", refuses);
    EXPECT_EQ(probed, Folder("bin"));
    EXPECT_EQ(chosen, Folder(fs::path("data") / "sro-parser"));
    EXPECT_TRUE(fs::is_directory(root_ / "data" / "sro-parser"));
}

TEST_F(ProgramFolderProbeTest, AcceptedFolderKeepsTheFilesBesideTheExecutable)
{
    const FolderProbe accepts = [](const std::u16string&) { return true; };
    EXPECT_EQ(ChooseProgramFolder(Folder("bin"), (root_ / "data").u16string(), u"", accepts),
              Folder("bin"));
    EXPECT_FALSE(fs::exists(root_ / "data"));
}

} // namespace
} // namespace crawl
