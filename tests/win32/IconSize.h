#pragma once

#include <windows.h>

namespace ui::win32::test {

// The pixels of an icon's image, width and height; 0 × 0 for no icon.
inline SIZE IconSize(HICON icon)
{
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) {
        return {0, 0};
    }
    BITMAP image{};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(image), &image);
    if (info.hbmColor != nullptr) {
        DeleteObject(info.hbmColor);
    }
    DeleteObject(info.hbmMask);
    return {image.bmWidth, info.hbmColor != nullptr ? image.bmHeight : image.bmHeight / 2};
}

// The icon a window shows, ICON_BIG or ICON_SMALL, as set for the window itself.
inline HICON WindowIcon(HWND window, WPARAM which)
{
    return reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
}

} // namespace ui::win32::test
