// urls.txt saved by the program as the user leaves it: closing the window, or the end of the
// session (log-off, shut-down) with the window open, which a failed save does not stop; a
// hidden urls.txt overwritten and kept hidden, a read-only one refused with the error box until
// its attribute is cleared.
#include "tests/win32/LockedFile.h"
#include "tests/win32/ProgramProcess.h"
#include "tests/win32/WindowFixture.h"
#include "ui/win32/Win32MainWindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace ui::win32::test {
namespace {

namespace fs = std::filesystem;

const char EditedLinks[] = "https://a.example/sro/1/member/list\r\nhttps://b.example/sro/2";

std::string FileBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The program started from a folder of its own, with urls.txt of `links` and `attributes`
// when `links` is given, its main window shown and the link list then edited by the user.
class ProgramWithLinks {
public:
    explicit ProgramWithLinks(const char* links = nullptr, DWORD attributes = FILE_ATTRIBUTE_NORMAL)
        : folder_(fs::path(root_.Path()) / L"sro")
    {
        InstallProgram(folder_);
        if (links != nullptr) {
            WriteBytes(LinksPath(), links);
            SetFileAttributesW(LinksPath().c_str(), attributes);
        }
        program_ = std::make_unique<ProgramProcess>(folder_);
        window_ = program_->WaitForMainWindow();
        if (window_ != nullptr) {
            SetWindowTextW(GetDlgItem(window_, ItemId(Control::UrlsMemo)),
                           std::wstring(EditedLinks, EditedLinks + sizeof EditedLinks - 1).c_str());
        }
    }

    fs::path LinksPath() const { return folder_ / L"urls.txt"; }
    ProgramProcess& Program() { return *program_; }
    HWND Window() const { return window_; }

private:
    TestFolder root_;
    fs::path folder_;
    std::unique_ptr<ProgramProcess> program_;
    HWND window_ = nullptr;
};

// Tells the window that the session ends, as Windows does at log-off.
void EndSession(HWND window)
{
    DWORD_PTR agreed = FALSE;
    ASSERT_NE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_BLOCK,
                                  10000, &agreed),
              0);
    EXPECT_EQ(agreed, static_cast<DWORD_PTR>(TRUE)) << "the program never refuses a log-off";
    // Posted: the handler may show a box, and the session goes on ending meanwhile.
    PostMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
}

TEST(LinkListSave, TheEndOfTheSessionSavesTheLinkListAndEndsTheProgram)
{
    ProgramWithLinks started;
    ASSERT_NE(started.Window(), nullptr);
    EndSession(started.Window());
    EXPECT_EQ(started.Program().WaitForExit(), 0u);
    EXPECT_EQ(FileBytes(started.LinksPath()), EditedLinks);
}

TEST(LinkListSave, AFailedSaveAtTheEndOfTheSessionIsShownAndTheProgramStillEnds)
{
    ProgramWithLinks started("https://old/");
    ASSERT_NE(started.Window(), nullptr);
    LockedFile links(started.LinksPath());
    ASSERT_TRUE(links.Held());
    EndSession(started.Window());
    HWND box = started.Program().WaitForErrorBox();
    ASSERT_NE(box, nullptr);
    PressOk(box);
    EXPECT_EQ(started.Program().WaitForExit(), 0u) << "an ending session is not refused";
}

TEST(LinkListSave, AHiddenLinkListIsOverwrittenAndStaysHidden)
{
    ProgramWithLinks started("https://old/", FILE_ATTRIBUTE_HIDDEN);
    ASSERT_NE(started.Window(), nullptr);
    PostMessageW(started.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(started.Program().WaitForExit(), 0u) << "no error box, the window closed";
    EXPECT_EQ(FileBytes(started.LinksPath()), EditedLinks);
    const DWORD attributes = GetFileAttributesW(started.LinksPath().c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// Whether this system refuses to write a read-only file: Wine run by the superuser does not.
bool ReadOnlyIsRefused(const fs::path& folder)
{
    const fs::path probe = folder / L"read-only-probe.txt";
    WriteBytes(probe, "x");
    SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_READONLY);
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool refused = file == INVALID_HANDLE_VALUE;
    if (!refused) {
        CloseHandle(file);
    }
    SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(probe.c_str());
    return refused;
}

TEST(LinkListSave, AReadOnlyLinkListKeepsTheWindowOpenUntilTheAttributeIsCleared)
{
    ProgramWithLinks started("https://old/", FILE_ATTRIBUTE_READONLY);
    ASSERT_NE(started.Window(), nullptr);
    if (!ReadOnlyIsRefused(started.LinksPath().parent_path())) {
        GTEST_SKIP() << "this system lets the program write a read-only file";
    }
    PostMessageW(started.Window(), WM_CLOSE, 0, 0);
    HWND box = started.Program().WaitForErrorBox();
    ASSERT_NE(box, nullptr);
    PressOk(box);
    EXPECT_EQ(started.Program().WaitForExit(std::chrono::milliseconds(500)),
              static_cast<DWORD>(STILL_ACTIVE))
        << "the window stays open";

    SetFileAttributesW(started.LinksPath().c_str(), FILE_ATTRIBUTE_NORMAL);
    PostMessageW(started.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(started.Program().WaitForExit(), 0u);
    EXPECT_EQ(FileBytes(started.LinksPath()), EditedLinks);
}

} // namespace
} // namespace ui::win32::test
