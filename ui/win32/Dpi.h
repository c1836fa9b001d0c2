#pragma once

#include "ui/FormLayout.h"

#include <windows.h>

// Pixels per inch of the window's monitor, and the layout's 96-dpi pixels scaled to them.
namespace ui::win32 {

inline constexpr int DesignDpi = 96;

// The dots per inch the window is drawn at: its monitor's for a per-monitor aware program on
// Windows 10 and later, else the system's.
int WindowDpi(HWND window);

// A length of the 96-dpi layout at `dpi`, rounded to the nearest pixel.
int Scaled(int pixels, int dpi);

// A rectangle of the 96-dpi layout at `dpi`: each edge scaled, so that neighbouring controls
// stay as close as designed.
Rect Scaled(const Rect& design, int dpi);

// A system metric (GetSystemMetrics) at `dpi`.
int SystemMetric(int index, int dpi);

// The window's outer size for a client area of this size, with the frame at `dpi`.
SIZE FrameSize(int clientWidth, int clientHeight, DWORD style, int dpi);

} // namespace ui::win32
