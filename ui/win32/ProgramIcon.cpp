#include "ui/win32/ProgramIcon.h"

#include "ui/win32/Dpi.h"
#include "ui/win32/Resources.h"

namespace ui::win32 {

namespace {

void Destroy(HICON icon)
{
    if (icon != nullptr) {
        DestroyIcon(icon);
    }
}

} // namespace

HICON ProgramIcon(int size)
{
    // Version 6 of the common controls has it (the manifest asks for that version); MinGW's
    // import library does not.
    using ScaleDownFunction = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
    static const auto scaleDown = reinterpret_cast<ScaleDownFunction>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"comctl32.dll"), "LoadIconWithScaleDown")));
    HINSTANCE module = GetModuleHandleW(nullptr);
    const PCWSTR name = MAKEINTRESOURCEW(PROGRAM_ICON);
    if (scaleDown != nullptr) {
        // Scaled down rather than up: a 20-pixel icon at 125% comes from the 24-pixel image.
        HICON icon = nullptr;
        return SUCCEEDED(scaleDown(module, name, size, size, &icon)) ? icon : nullptr;
    }
    return static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

WindowIcons::~WindowIcons()
{
    Destroy(large_);
    Destroy(small_);
}

void WindowIcons::Apply(HWND window, int dpi)
{
    HICON largeIcon = ProgramIcon(SystemMetric(SM_CXICON, dpi));
    HICON smallIcon = ProgramIcon(SystemMetric(SM_CXSMICON, dpi));
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    // No longer shown once the new ones are in.
    Destroy(large_);
    Destroy(small_);
    large_ = largeIcon;
    small_ = smallIcon;
}

} // namespace ui::win32
