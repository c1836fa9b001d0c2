// The window on a screen of 144 pixels per inch (LogPixels of this test's Wine prefix), aware of
// it as the program's manifest declares: every rectangle of the layout table × 1.5, the fonts'
// characters 17 and 29 pixels high, the flat buttons' frames 3 pixels wide; and laid out again
// when it moves to a monitor of 96.
#include "tests/win32/HostWindow.h"
#include "tests/win32/IconSize.h"
#include "tests/win32/WindowFixture.h"
#include "ui/FormLayout.h"
#include "ui/win32/FlatButton.h"

#include <gtest/gtest.h>

namespace ui::win32::test {
namespace {

// The test program has no manifest: it declares itself DPI aware as the program's manifest
// does, before its first window: per-monitor (v2) where the system knows it, else system-aware.
void DeclareDpiAware()
{
    using SetContextFunction = BOOL(WINAPI*)(HANDLE);
    static const bool declared = [] {
        const auto setContext = reinterpret_cast<SetContextFunction>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
        // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
        if (setContext != nullptr && setContext(reinterpret_cast<HANDLE>(-4)) != FALSE) {
            return true;
        }
        return SetProcessDPIAware() != FALSE;
    }();
    ASSERT_TRUE(declared);
}

// A 96-dpi length at 144 dpi, halves rounded up.
int AtHighDpi(int pixels)
{
    return (pixels * 3 + 1) / 2;
}

// The character height of a control's font: its cell height without the internal leading.
int CharacterHeight(HWND control)
{
    HDC dc = GetDC(control);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return metrics.tmHeight - metrics.tmInternalLeading;
}

// Every control but the hidden numeric field, whose rectangle its up-down arrows share.
template <typename Check>
void ForEachControl(Check check)
{
    for (const ControlLayout& layout : MainFormLayout()) {
        if (layout.kind != ControlKind::NumericField) {
            SCOPED_TRACE(static_cast<int>(layout.control));
            check(layout);
        }
    }
}

// The control lies on `expected`; a label or the check box may be wider.
void ExpectBounds(const WindowFixture& fixture, const ControlLayout& layout, const RECT& expected)
{
    const RECT box = fixture.ClientRect(layout.control);
    EXPECT_EQ(box.left, expected.left);
    EXPECT_EQ(box.top, expected.top);
    EXPECT_EQ(box.bottom, expected.bottom);
    if (layout.sizedToText) {
        EXPECT_GE(box.right, expected.right);
    } else {
        EXPECT_EQ(box.right, expected.right);
    }
}

RECT DesignBox(const Rect& bounds)
{
    return {bounds.left, bounds.top, bounds.left + bounds.width, bounds.top + bounds.height};
}

class HighDpi : public testing::Test {
protected:
    void SetUp() override
    {
        DeclareDpiAware();
        fixture_ = std::make_unique<WindowFixture>();
        fixture_->Show();
    }

    std::unique_ptr<WindowFixture> fixture_;
};

TEST_F(HighDpi, EveryRectangleIsTheTablesTimesOneAndAHalf)
{
    ASSERT_EQ(fixture_->ClientSize().cx, AtHighDpi(ClientWidth));
    ASSERT_EQ(fixture_->ClientSize().cy, AtHighDpi(ClientHeight));
    ForEachControl([&](const ControlLayout& layout) {
        const RECT design = DesignBox(layout.bounds);
        ExpectBounds(*fixture_, layout,
                     {AtHighDpi(design.left), AtHighDpi(design.top), AtHighDpi(design.right),
                      AtHighDpi(design.bottom)});
    });
}

TEST_F(HighDpi, FontsAndFramesGrowWithTheScreen)
{
    EXPECT_EQ(CharacterHeight(fixture_->Item(Control::OpenSiteButton)), 17);
    EXPECT_EQ(CharacterHeight(fixture_->Item(Control::LogsMemo)), 17);
    EXPECT_EQ(CharacterHeight(fixture_->Item(Control::StartButton)), 29);

    HWND pause = fixture_->Item(Control::PauseButton);
    PumpMessages();
    const COLORREF frame = FlatButton::FrameColour(pause, false);
    EXPECT_EQ(PaintedPixel(pause, 2, 12), frame) << "three pixels wide";
    EXPECT_EQ(PaintedPixel(pause, 3, 12), GetSysColor(COLOR_BTNFACE));
}

TEST_F(HighDpi, MovedToAMonitorOf96ItTakesTheTableAgain)
{
    RECT frame{0, 0, ClientWidth, ClientHeight};
    AdjustWindowRectEx(&frame,
                       static_cast<DWORD>(GetWindowLongW(fixture_->Window().Handle(), GWL_STYLE)),
                       FALSE, 0);
    OffsetRect(&frame, 20 - frame.left, 20 - frame.top);
    SendMessageW(fixture_->Window().Handle(), WM_DPICHANGED, MAKEWPARAM(96, 96),
                 reinterpret_cast<LPARAM>(&frame));
    PumpMessages();

    ForEachControl([&](const ControlLayout& layout) {
        const RECT design = DesignBox(layout.bounds);
        const RECT box = fixture_->ClientRect(layout.control);
        // The frame at 96 dpi may differ from the one Windows would suggest by a pixel or two:
        // the controls anchored left and top only are where the table has them.
        if ((layout.anchors & (AnchorRight | AnchorBottom)) == 0) {
            ExpectBounds(*fixture_, layout, design);
        } else {
            EXPECT_EQ(box.bottom - box.top, design.bottom - design.top);
        }
    });
    EXPECT_EQ(CharacterHeight(fixture_->Item(Control::OpenSiteButton)), 11);
    EXPECT_EQ(CharacterHeight(fixture_->Item(Control::StartButton)), 19);
}

TEST_F(HighDpi, TheWindowsIconsAreDrawnForItsMonitor)
{
    HWND window = fixture_->Window().Handle();
    EXPECT_EQ(IconSize(WindowIcon(window, ICON_BIG)).cx, 48);
    EXPECT_EQ(IconSize(WindowIcon(window, ICON_SMALL)).cx, 24);

    RECT frame{};
    GetWindowRect(window, &frame);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&frame));
    EXPECT_EQ(IconSize(WindowIcon(window, ICON_BIG)).cx, 32);
    EXPECT_EQ(IconSize(WindowIcon(window, ICON_SMALL)).cx, 16);
}

} // namespace
} // namespace ui::win32::test
