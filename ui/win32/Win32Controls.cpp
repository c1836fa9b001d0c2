// The window's controls, created from the layout table.
#include "ui/AccessibleNames.h"
#include "ui/win32/Dpi.h"
#include "ui/win32/FlatButton.h"
#include "ui/win32/TextField.h"
#include "ui/win32/WideText.h"
#include "ui/win32/Win32MainWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <limits>

namespace ui::win32 {

namespace {

// Creates the child at zero size; PlaceControls gives it its rectangle later. WS_CHILD is always
// added. The item id goes in the menu parameter, which is where GetDlgItem finds it.
HWND Child(const wchar_t* className, DWORD style, DWORD extendedStyle, const std::wstring& text,
           int itemId, HWND parent)
{
    return CreateWindowExW(extendedStyle, className, text.c_str(), WS_CHILD | style, 0, 0, 0, 0,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(itemId)),
                           GetModuleHandleW(nullptr), nullptr);
}

// Width of `text` in `font`, in pixels.
int TextWidth(HWND control, HFONT font, const std::wstring& text)
{
    // The control's DC starts with the default font, not the one set by WM_SETFONT, so the font is
    // selected for the measurement. The previous object is put back before the DC is released.
    HDC dc = GetDC(control);
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return extent.cx;
}

std::wstring WindowText(HWND control)
{
    // The extra character is room for the terminator that GetWindowTextW writes; the string is
    // then cut to the count it returns. An empty text gives an empty result.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

COLORREF ColourRef(Colour colour)
{
    return RGB(colour.red, colour.green, colour.blue);
}

} // namespace

// Fonts are cached by pixel height, so controls of the same size share one HFONT. The cache owns
// them until ApplyDpi or the destructor deletes them.
HFONT Win32MainWindow::Font(int pixels)
{
    HFONT& font = fonts_[pixels];
    // A failed CreateFontW leaves null in the cache, and the next call tries again.
    if (font == nullptr) {
        // A negative height asks for the character height, as a point size at 96 dpi gives it.
        font = CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_SWISS, Wide(WindowFontFamily).c_str());
    }
    return font;
}

void Win32MainWindow::CreateControl(const ControlLayout& layout, std::u16string_view registryHost)
{
    // Controls start without size. Only controls with a tab order get WS_TABSTOP, and labels never
    // get it.
    const DWORD shown = layout.visible ? WS_VISIBLE : 0;
    const DWORD tabStop = layout.tabOrder == NoTabStop ? 0 : WS_TABSTOP;
    const std::wstring text = Wide(ControlText(layout, registryHost));
    const int id = ItemId(layout.control);
    HWND control = nullptr;
    switch (layout.kind) {
    case ControlKind::PushButton:
        control = Child(L"BUTTON", shown | tabStop | BS_PUSHBUTTON, 0, text, id, window_);
        break;
    case ControlKind::FlatButton:
        // BS_OWNERDRAW sends WM_DRAWITEM to the parent, and the window procedure hands it to
        // FlatButton::Draw.
        control = Child(L"BUTTON", shown | tabStop | BS_OWNERDRAW, 0, text, id, window_);
        FlatButton::Attach(control);
        break;
    case ControlKind::Label:
        control = Child(L"STATIC", shown | SS_LEFT | SS_NOPREFIX, 0, text, id, window_);
        break;
    case ControlKind::CheckBox:
        control = Child(L"BUTTON", shown | tabStop | BS_AUTOCHECKBOX, 0, text, id, window_);
        break;
    case ControlKind::TextField:
        // The lambda reports keys under the field's Control. It reads events_.keyDown at each key,
        // so the handler may be set after creation.
        control = TextField::Create(window_, id, [this, field = layout.control](WORD key) {
            if (events_.keyDown) {
                events_.keyDown(field, key);
            }
        });
        SetWindowTextW(control, text.c_str());
        // Only the log memo gets a LogView; AppendLine sends its lines through it.
        if (layout.control == Control::LogsMemo) {
            log_ = std::make_unique<LogView>(control);
        }
        break;
    case ControlKind::NumericField: {
        control = Child(L"EDIT", shown | tabStop | ES_NUMBER | ES_RIGHT, WS_EX_CLIENTEDGE, text, id,
                        window_);
        // The arrows are a separate child with a fixed id. UDS_SETBUDDYINT writes their position
        // into the edit, and PlaceControls sets them on the field's right end.
        HWND arrows = Child(UPDOWN_CLASSW, shown | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                            0, L"", IntervalArrowsItemId, window_);
        SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(control), 0);
        // The range runs from IntervalMinimum to INT_MAX: the low end goes in wParam, the high end
        // in lParam.
        SendMessageW(arrows, UDM_SETRANGE32, static_cast<WPARAM>(IntervalMinimum),
                     std::numeric_limits<int>::max());
        SendMessageW(arrows, UDM_SETPOS32, 0, IntervalStartValue);
        break;
    }
    case ControlKind::GradientProgressBar: {
        // The bar object lives in bars_, keyed by Control, so it outlives this call. Bar looks it
        // up with at(), which throws for a Control that has no bar.
        auto bar = std::make_unique<GradientBar>(window_, id, ColourRef(layout.gradientStart),
                                                 ColourRef(layout.gradientEnd));
        bar->SetAccessibleName(Wide(ProgressBarName(layout.control)));
        control = bar->Handle();
        bars_[layout.control] = std::move(bar);
        break;
    }
    }
}

void Win32MainWindow::ApplyDpi()
{
    // Old fonts are moved aside, not deleted: each control keeps using its old font until
    // WM_SETFONT below gives it the new one.
    std::map<int, HFONT> previous = std::move(fonts_);
    fonts_.clear();
    for (const ControlLayout& layout : MainFormLayout()) {
        HWND control = Item(layout.control);
        HFONT font = Font(Scaled(layout.fontPixels, dpi_));
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);

        // design_ keeps each control's scaled rectangle, which PlaceControls then anchors to the
        // client size.
        Rect& design = design_[static_cast<std::size_t>(layout.control)];
        design = Scaled(layout.bounds, dpi_);
        if (layout.sizedToText) {
            // Never narrower than designed; wider where the font found is wider than Tahoma. A
            // check box adds its box and the gap before the text.
            const int box = layout.kind == ControlKind::CheckBox
                                ? SystemMetric(SM_CXMENUCHECK, dpi_) + Scaled(6, dpi_)
                                : 0;
            // For example, a check box designed 80 wide, with box and gap of 19 and text that
            // measures 90, becomes 109 wide.
            design.width =
                std::max(design.width, box + TextWidth(control, font, WindowText(control)));
        }
    }
    // Deleted only now, after every control has been switched to a new font.
    for (const auto& [pixels, font] : previous) {
        DeleteObject(font);
    }
}

} // namespace ui::win32
