// The program's icon: built into the .exe at every size Windows shows, the largest as PNG, and
// shown by the window's class and the window itself, large and small.
#include "tests/win32/IconSize.h"
#include "tests/win32/ProgramProcess.h"
#include "tests/win32/WindowFixture.h"
#include "ui/win32/Dpi.h"
#include "ui/win32/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace ui::win32::test {
namespace {

// An icon group's directory entry as it lies in the resource (GRPICONDIRENTRY).
#pragma pack(push, 2)
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

const BYTE* ResourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    HRSRC found = FindResourceW(module, name, type);
    return found != nullptr ? static_cast<const BYTE*>(LockResource(LoadResource(module, found)))
                            : nullptr;
}

TEST(ProgramIconTest, TheProgramCarriesItsIconAtEverySizeWindowsShows)
{
    HMODULE program = LoadLibraryExW(BuiltProgram().c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(program, nullptr);
    const BYTE* group = ResourceBytes(program, MAKEINTRESOURCEW(PROGRAM_ICON), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr) << "no icon in the .exe";

    // The directory: reserved, type, count, then the entries.
    WORD count = 0;
    std::memcpy(&count, group + 4, sizeof(count));
    std::vector<int> sizes;
    for (WORD index = 0; index < count; ++index) {
        IconGroupEntry entry{};
        std::memcpy(&entry, group + 6 + index * sizeof(entry), sizeof(entry));
        const int size = entry.width == 0 ? 256 : entry.width;
        EXPECT_EQ(entry.height == 0 ? 256 : entry.height, size);
        EXPECT_EQ(entry.bitCount, 32) << size << " px: colours with transparency";
        const BYTE* image = ResourceBytes(program, MAKEINTRESOURCEW(entry.id), RT_ICON);
        ASSERT_NE(image, nullptr);
        const bool png = std::memcmp(image, "\x89PNG", 4) == 0;
        EXPECT_EQ(png, size == 256) << size << " px";
        sizes.push_back(size);
    }
    FreeLibrary(program);
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 256}));
}

TEST(ProgramIconTest, TheWindowShowsTheProgramsIconLargeAndSmall)
{
    WindowFixture fixture;
    fixture.Show();
    HWND window = fixture.Window().Handle();
    const auto classIcon = [&](int index) {
        return reinterpret_cast<HICON>(GetClassLongPtrW(window, index));
    };
    // Windows' own generic icon is one shared handle.
    HICON generic = LoadIconW(nullptr, IDI_APPLICATION);
    const struct {
        const char* name;
        HICON icon;
        int pixels;
    } shown[] = {
        {"class, large", classIcon(GCLP_HICON), GetSystemMetrics(SM_CXICON)},
        {"class, small", classIcon(GCLP_HICONSM), GetSystemMetrics(SM_CXSMICON)},
        {"window, large", WindowIcon(window, ICON_BIG), SystemMetric(SM_CXICON, WindowDpi(window))},
        {"window, small", WindowIcon(window, ICON_SMALL),
         SystemMetric(SM_CXSMICON, WindowDpi(window))},
    };
    for (const auto& icon : shown) {
        SCOPED_TRACE(icon.name);
        EXPECT_NE(icon.icon, nullptr);
        EXPECT_NE(icon.icon, generic);
        const SIZE size = IconSize(icon.icon);
        EXPECT_EQ(size.cx, icon.pixels);
        EXPECT_EQ(size.cy, icon.pixels);
    }
}

} // namespace
} // namespace ui::win32::test
