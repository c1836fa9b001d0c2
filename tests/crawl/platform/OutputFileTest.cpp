/*
 * Checks that OutputFile::Truncate cuts the file back on disk and that later writes go on from the
 * cut, not from the old end.
 */
#include "crawl/platform/OutputFile.h"

#include "crawl/Error.h"
#include "crawl/text/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace crawl {
namespace {

// Reads the file whole in binary mode, so "\r\n" is compared exactly as written.
std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(OutputFile, TruncateCutsTheFileBackAndWritingGoesOnFromThere)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "platform_tests_output_file.csv";
    OutputFile file;
    file.Create(Utf8ToUtf16(path.string()));
    file.Write("whole line\r\nhalf a li");
    // 12 is the length of "whole line\r\n", so only the half line is cut away.
    file.Truncate(12);
    EXPECT_EQ(Bytes(path), "whole line\r\n");
    // This write lands at offset 12, right after the kept line.
    file.Write("next\r\n");
    file.Close();
    EXPECT_EQ(Bytes(path), "whole line\r\nnext\r\n");
    std::filesystem::remove(path);
}

} // namespace
} // namespace crawl
