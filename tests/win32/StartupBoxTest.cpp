// The program started from folders that fail a start-up check: its box, captioned
// "Внимание!" without an icon, and after OK the end of the process with exit code 0, before
// urls.txt is read or written. And the default error box of an error no handler catches.
#include "tests/win32/LockedFile.h"
#include "tests/win32/ProgramProcess.h"
#include "tests/win32/WindowFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ui::win32::test {
namespace {

// The common last sentence of the three start-up box texts.
const std::wstring ExtractHint =
    L"Для корректной работы программы извлеките файлы программы из архива в отдельную папку. "
    L"Это можно сделать, кликнув правой кнопкой мыши на архиве и выбрав пункт меню "
    L"\"Извлечь все\"";

const std::wstring InsideArchive = L"Вы запустили программу изнутри архива!\r\n" + ExtractHint;
const std::wstring TempFolder = L"Программа запущена из временной папки!\r\n"
                                L"Скорее всего, Вы запустили программу изнутри архива.\r\n" +
                                ExtractHint;
const std::wstring FilesMissing = L"Программа не обнаружила необходимые для работы файлы!\r\n"
                                  L"Вероятно, Вы запустили программу изнутри архива!\r\n" +
                                  ExtractHint;

// `subfolder` is relative to a fresh test folder, and its path decides which start-up check fails.
struct StartupCase {
    const char* name;
    const wchar_t* subfolder;
    bool withTlsLibraries;
    const std::wstring* box; // null: no box, the window comes up
};

// The archive marker is matched with its letter case as written, and Temp in any letter case; the
// second row expects only the archive box when both markers are present.
const StartupCase Cases[] = {
    {"InsideArchive", L"Rar$EXa1234.5678\\sro", true, &InsideArchive},
    {"ArchiveAndTempShowOnlyTheFirst", L"Temp\\Rar$DIa0.1", true, &InsideArchive},
    {"TempFolder", L"Temp\\sro", true, &TempFolder},
    {"TempInAnyLetterCase", L"tEMP\\sro", true, &TempFolder},
    {"TlsLibraryMissing", L"sro", false, &FilesMissing},
    {"ArchiveNameInOtherLetterCaseIsNoArchive", L"rar$exa1\\sro", true, nullptr},
};

class StartupBoxTest : public testing::TestWithParam<StartupCase> {};

TEST_P(StartupBoxTest, ShowsItsBoxAndEndsAfterOk)
{
    const StartupCase& startup = GetParam();
    TestFolder root;
    const std::filesystem::path folder = std::filesystem::path(root.Path()) / startup.subfolder;
    InstallProgram(folder, startup.withTlsLibraries);
    ProgramProcess program(folder);

    // With no box, closing the main window must end the process with 0 and save urls.txt.
    if (startup.box == nullptr) {
        ASSERT_NE(program.WaitForMainWindow(), nullptr);
        // A second call, which returns at once because the window is already up.
        PostMessageW(program.WaitForMainWindow(), WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(), 0u);
        EXPECT_TRUE(std::filesystem::exists(folder / L"urls.txt")) << "saved when it closed";
        return;
    }
    HWND box = program.WaitForWindow(L"#32770", L"Внимание!");
    ASSERT_NE(box, nullptr);
    // A limit of 0 still makes one search pass, so this checks that no main window exists while
    // the box is shown.
    EXPECT_EQ(program.WaitForMainWindow(std::chrono::milliseconds(0)), nullptr)
        << "the box comes alone, with no window behind it";
    const MessageBoxContent content = ReadMessageBox(box);
    EXPECT_EQ(content.text, *startup.box);
    EXPECT_FALSE(content.hasIcon);
    PressOk(box);
    EXPECT_EQ(program.WaitForExit(), 0u);
    // With no urls.txt, the process is shown to have ended before its close handler saved
    // anything.
    EXPECT_FALSE(std::filesystem::exists(folder / L"urls.txt")) << "FormClose must not run";
}

INSTANTIATE_TEST_SUITE_P(Folders, StartupBoxTest, testing::ValuesIn(Cases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DefaultErrorBox, ShowsAnUncaughtErrorAndAFailedSaveKeepsTheWindowOpen)
{
    TestFolder root;
    const std::filesystem::path folder = std::filesystem::path(root.Path()) / L"sro";
    InstallProgram(folder);
    // urls.txt held open without sharing by another program.
    LockedFile links(folder / L"urls.txt");
    ASSERT_TRUE(links.Held());
    ProgramProcess program(folder);

    HWND readError = program.WaitForErrorBox();
    ASSERT_NE(readError, nullptr);
    const MessageBoxContent content = ReadMessageBox(readError);
    EXPECT_TRUE(content.hasIcon);
    ASSERT_FALSE(content.text.empty());
    EXPECT_LE(content.text.back(), L'.') << "the full stop rule";
    PressOk(readError);

    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    PostMessageW(window, WM_CLOSE, 0, 0);
    HWND writeError = program.WaitForErrorBox();
    ASSERT_NE(writeError, nullptr);
    PressOk(writeError);
    // Still running after 500 ms shows that the failed save kept the window open.
    EXPECT_EQ(program.WaitForExit(std::chrono::milliseconds(500)), static_cast<DWORD>(STILL_ACTIVE))
        << "the window stays open";

    // Once the file is free, the second close can save and end the process.
    links.Release();
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0u);
    // A non-empty file shows the link list was written.
    EXPECT_GT(std::filesystem::file_size(folder / L"urls.txt"), 0u) << "the link list saved";
}

} // namespace
} // namespace ui::win32::test
