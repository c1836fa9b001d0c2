#include "ui/win32/Dpi.h"

namespace ui::win32 {

namespace {

// Windows 10 (1607) and later only: looked up, since the program also runs on Windows 7.
template <typename Function>
Function UserFunction(const char* name)
{
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

} // namespace

int WindowDpi(HWND window)
{
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = UserFunction<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow != nullptr) {
        return static_cast<int>(getDpiForWindow(window));
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

int Scaled(int pixels, int dpi)
{
    return MulDiv(pixels, dpi, DesignDpi);
}

Rect Scaled(const Rect& design, int dpi)
{
    const int left = Scaled(design.left, dpi);
    const int top = Scaled(design.top, dpi);
    return {left, top, Scaled(design.left + design.width, dpi) - left,
            Scaled(design.top + design.height, dpi) - top};
}

int SystemMetric(int index, int dpi)
{
    using MetricForDpiFunction = int(WINAPI*)(int, UINT);
    static const auto metricForDpi = UserFunction<MetricForDpiFunction>("GetSystemMetricsForDpi");
    return metricForDpi != nullptr ? metricForDpi(index, static_cast<UINT>(dpi))
                                   : GetSystemMetrics(index);
}

SIZE FrameSize(int clientWidth, int clientHeight, DWORD style, int dpi)
{
    using AdjustForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = UserFunction<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, clientWidth, clientHeight};
    if (adjustForDpi != nullptr) {
        adjustForDpi(&frame, style, FALSE, 0, static_cast<UINT>(dpi));
    } else {
        AdjustWindowRectEx(&frame, style, FALSE, 0);
    }
    return {frame.right - frame.left, frame.bottom - frame.top};
}

} // namespace ui::win32
