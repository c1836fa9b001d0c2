/*
 * Tests ChooseProgramFolder(executableFolder, dataHome, prefix) on Linux. A writable executable
 * folder outside the install prefix is kept. A folder under the prefix, or one that is absent or
 * read-only, gives way to dataHome plus "sro-parser/", which is created. The fixture builds a
 * temporary tree with a "bin" folder for each process. UserDataHome is checked against
 * XDG_DATA_HOME or HOME.
 */
#include "crawl/platform/ProgramFolderChoice.h"
#include "crawl/platform/ProgramFolder.h"

#include "crawl/text/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

// Linux only: the fallback of an installed program, or of one whose folder is not writable.
namespace crawl {
namespace {

namespace fs = std::filesystem;

class ChooseProgramFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps concurrent test runs out of each other's folders.
        root_ = fs::temp_directory_path() / ("programfolder-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "bin");
    }
    void TearDown() override
    {
        // Undoes the read-only test's permission change so that remove_all can clear the tree.
        fs::permissions(root_ / "bin", fs::perms::owner_all);
        fs::remove_all(root_);
    }

    // By default the folder carries a trailing "/", as the chooser is given it; passing "" gives
    // the bare path, so Prefix() is root/usr with no slash.
    std::u16string Folder(const std::string& relative, const char* end = "/") const
    {
        return Utf8ToUtf16((root_ / relative).string() + end);
    }
    // The expected fallback, root/data/sro-parser/ with its trailing separator.
    std::u16string DataFolder() const { return Folder("data/sro-parser"); }
    std::u16string Prefix() const { return Folder("usr", ""); }

    fs::path root_;
};

TEST_F(ChooseProgramFolderTest, WritableExecutableFolderIsKept)
{
    const std::u16string bin = Folder("bin");
    EXPECT_EQ(ChooseProgramFolder(bin, Folder("data", ""), Prefix()), bin);
    // Keeping the executable's folder creates no data folder.
    EXPECT_FALSE(fs::exists(root_ / "data"));
}

struct PrefixCase {
    const char* name;
    std::string executableFolder;
    const char* prefixEnd;
    bool installed;
};

class InstallPrefixTest : public ChooseProgramFolderTest,
                          public testing::WithParamInterface<PrefixCase> {};

// Whoever runs it, and even when its folder is writable, an installed program keeps its files
// in the data folder.
TEST_P(InstallPrefixTest, ExecutableUnderThePrefixUsesTheDataFolder)
{
    const PrefixCase& prefixCase = GetParam();
    fs::create_directories(root_ / prefixCase.executableFolder);
    const std::u16string executable = Folder(prefixCase.executableFolder);
    EXPECT_EQ(
        ChooseProgramFolder(executable, Folder("data", ""), Folder("usr", prefixCase.prefixEnd)),
        prefixCase.installed ? DataFolder() : executable);
}

// The last case, "usrlocal/bin", begins with the same letters as the prefix but is not inside it,
// so the executable folder is kept: the prefix is matched as a folder, not as the start of a
// string.
INSTANTIATE_TEST_SUITE_P(
    Folders, InstallPrefixTest,
    testing::Values(PrefixCase{"bin_of_the_prefix", "usr/bin", "", true},
                    PrefixCase{"prefix_given_with_separator", "usr/bin", "/", true},
                    PrefixCase{"prefix_itself", "usr", "", true},
                    PrefixCase{"name_that_only_begins_like_it", "usrlocal/bin", "", false}),
    [](const testing::TestParamInfo<PrefixCase>& row) { return std::string(row.param.name); });

TEST_F(ChooseProgramFolderTest, UnusableExecutableFolderFallsBackToCreatedDataFolder)
{
    const std::u16string absent = Folder("absent");
    EXPECT_EQ(ChooseProgramFolder(absent, Folder("data", ""), Prefix()), DataFolder());
    // The fallback folder is created, not only named.
    EXPECT_TRUE(fs::is_directory(root_ / "data" / "sro-parser"));
    // A data home given with its trailing separator gives the same folder.
    EXPECT_EQ(ChooseProgramFolder(absent, Folder("data"), Prefix()), DataFolder());
}

TEST_F(ChooseProgramFolderTest, ReadOnlyExecutableFolderFallsBackToDataFolder)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders; covered by the unusable-folder case";
    }
    // Read and execute only: the folder exists and can be listed, but no file can be created in
    // it.
    fs::permissions(root_ / "bin", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(ChooseProgramFolder(Folder("bin"), Folder("data", ""), Prefix()), DataFolder());
}

TEST(UserDataHome, IsXdgDataHomeOrTheLocalShareOfHome)
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // XDG_DATA_HOME counts only when it is set and absolute; otherwise HOME plus "/.local/share"
    // is expected, which assumes HOME is set.
    const std::string expected = dataHome && *dataHome == '/'
                                     ? std::string(dataHome)
                                     : std::string(std::getenv("HOME")) + "/.local/share";
    EXPECT_EQ(Utf16ToUtf8(UserDataHome()), expected);
}

} // namespace
} // namespace crawl
