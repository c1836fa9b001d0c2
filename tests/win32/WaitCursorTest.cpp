// The hour-glass cursor of a collection: over the whole window, its child controls included,
// and the arrow again as soon as it ends, without the mouse moving.
#include "tests/win32/HostWindow.h"
#include "tests/win32/WindowFixture.h"

#include <gtest/gtest.h>

namespace ui::win32::test {
namespace {

// Puts the mouse over `control`, `dx` pixels right of its centre, and lets the window choose
// the cursor.
void PointAt(HWND control, int dx)
{
    RECT box{};
    GetWindowRect(control, &box);
    SetCursorPos((box.left + box.right) / 2 + dx, (box.top + box.bottom) / 2);
    PumpMessages();
}

TEST(WaitCursor, CoversTheChildControlsAndGoesAtOnce)
{
    WindowFixture fixture;
    fixture.Show();
    const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);

    PointAt(fixture.Item(Control::StartButton), 0);
    fixture.Window().SetWaitCursor(true);
    EXPECT_EQ(GetCursor(), wait);
    for (const Control child : {Control::LogsMemo, Control::UrlsMemo, Control::Button1}) {
        PointAt(fixture.Item(child), 3);
        EXPECT_EQ(GetCursor(), wait) << "over control " << static_cast<int>(child);
    }

    fixture.Window().SetWaitCursor(false);
    EXPECT_EQ(GetCursor(), arrow) << "before any mouse message";
    PumpMessages();
    PointAt(fixture.Item(Control::StartButton), 2);
    EXPECT_EQ(GetCursor(), arrow);
}

} // namespace
} // namespace ui::win32::test
