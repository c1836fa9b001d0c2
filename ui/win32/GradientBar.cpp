#include "ui/win32/GradientBar.h"

#include "ui/win32/ProgressBarAccessible.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ui::win32 {

namespace {

const wchar_t ClassName[] = L"SroGradientBar";

} // namespace

void GradientBar::RegisterClassOnce()
{
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &GradientBar::Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = ClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

namespace {

// One channel of the colour `step` of `steps - 1` along the way from `from` to `to`, rounded.
BYTE Blend(BYTE from, BYTE to, int step, int steps)
{
    if (steps <= 1) {
        return from;
    }
    const int span = steps - 1;
    return static_cast<BYTE>((from * (span - step) + to * step + span / 2) / span);
}

} // namespace

GradientBar::GradientBar(HWND parent, int id, COLORREF startColour, COLORREF endColour)
    : startColour_(startColour), endColour_(endColour)
{
    RegisterClassOnce();
    window_ = CreateWindowExW(0, ClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), this);

    // The tooltip stays inactive until a hint is shown; TTF_SUBCLASS lets it watch the mouse.
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = parent;
    tool.uId = reinterpret_cast<UINT_PTR>(window_);
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tooltip_, TTM_ACTIVATE, FALSE, 0);
}

void GradientBar::SetMax(int maximum)
{
    Change(std::max(0, maximum), position_);
}

void GradientBar::SetPosition(int position)
{
    Change(maximum_, position);
}

void GradientBar::Change(int maximum, int position)
{
    const int filled = FilledColumns();
    const int previousMaximum = maximum_;
    const int previousPosition = position_;
    maximum_ = maximum;
    position_ = std::clamp(position, 0, maximum_);
    // A run moves the bars once per member; most moves of a long bar leave every pixel as it was,
    // and a repaint costs far more than the move.
    if (FilledColumns() != filled) {
        InvalidateRect(window_, nullptr, FALSE);
    }
    if (maximum_ != previousMaximum || position_ != previousPosition) {
        NotifyProgressBarValueChanged(window_);
    }
}

int GradientBar::FilledColumns() const
{
    RECT client{};
    GetClientRect(window_, &client);
    return FilledColumns(std::max(0, static_cast<int>(client.right) - 2));
}

int GradientBar::FilledColumns(int insideWidth) const
{
    if (maximum_ <= 0 || position_ <= 0 || insideWidth <= 0) {
        return 0;
    }
    return static_cast<int>(static_cast<long long>(insideWidth) * position_ / maximum_);
}

void GradientBar::ShowHint(std::wstring_view text)
{
    std::wstring hint(text);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = GetParent(window_);
    tool.uId = reinterpret_cast<UINT_PTR>(window_);
    tool.lpszText = hint.data();
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tooltip_, TTM_ACTIVATE, TRUE, 0);
}

void GradientBar::Paint(HDC dc, RECT client) const
{
    // Every pixel is painted once, so nothing flickers although the bar changes many times a
    // second during a run.
    RECT inside = client;
    InflateRect(&inside, -1, -1);
    const int filled = FilledColumns(static_cast<int>(inside.right - inside.left));
    const int height = static_cast<int>(inside.bottom - inside.top);
    RECT unfilled = inside;
    unfilled.left += filled;
    FillRect(dc, &unfilled, GetSysColorBrush(COLOR_BTNFACE));
    if (filled > 0 && height > 0) {
        // One row of the gradient, stretched down over the bar's height in a single call: a
        // call per column would cost a millisecond and more for a wide bar.
        std::vector<RGBQUAD> row(static_cast<std::size_t>(filled));
        for (int column = 0; column < filled; ++column) {
            row[static_cast<std::size_t>(column)] = {
                Blend(GetBValue(startColour_), GetBValue(endColour_), column, filled),
                Blend(GetGValue(startColour_), GetGValue(endColour_), column, filled),
                Blend(GetRValue(startColour_), GetRValue(endColour_), column, filled), 0};
        }
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof(format.bmiHeader);
        format.bmiHeader.biWidth = filled;
        format.bmiHeader.biHeight = 1;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        // Stretched only to more rows, so no stretch mode has pixels to blend.
        StretchDIBits(dc, inside.left, inside.top, filled, height, 0, 0, filled, 1, row.data(),
                      &format, DIB_RGB_COLORS, SRCCOPY);
    }
    DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
}

LRESULT CALLBACK GradientBar::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* bar = reinterpret_cast<GradientBar*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (bar == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        bar->Paint(dc, client);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT client{};
        GetClientRect(window, &client);
        bar->Paint(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    case PBM_SETRANGE32:
        bar->SetMax(static_cast<int>(lParam));
        return 0;
    case PBM_GETRANGE:
        return wParam ? 0 : bar->maximum_;
    case PBM_SETPOS:
        bar->SetPosition(static_cast<int>(wParam));
        return 0;
    case PBM_GETPOS:
        return bar->position_;
    case WM_GETOBJECT:
        return AnswerProgressBarObject(window, wParam, lParam, bar->accessibleName_);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace ui::win32
