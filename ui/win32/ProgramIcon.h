#pragma once

#include <windows.h>

namespace ui::win32 {

// The program's icon drawn `size` pixels square: its image of that size, or the next larger one
// scaled down; null in a module without the icon. The caller destroys it.
HICON ProgramIcon(int size);

// A window's own icons, large (Alt+Tab) and small (the caption, the taskbar), at the sizes
// Windows shows them at the window's pixels per inch; the window class's are at the system's.
class WindowIcons {
public:
    WindowIcons() = default;
    ~WindowIcons();
    WindowIcons(const WindowIcons&) = delete;
    WindowIcons& operator=(const WindowIcons&) = delete;

    // Gives `window` the icons for `dpi`, in place of those it had from here.
    void Apply(HWND window, int dpi);

private:
    HICON large_ = nullptr;
    HICON small_ = nullptr;
};

} // namespace ui::win32
