/*
 * Builds test input for the real window. PressKeys makes one batch of keyboard events, presses in
 * the given order and releases in reverse, and passes it to SendInput. DoubleClick instead sends
 * the four left-button messages straight to a control, at the centre of its client area.
 */
#include "tests/win32/UserInput.h"

#include <vector>

namespace ui::win32::test {

namespace {

// These navigation keys are flagged as extended so that they are not read as the numeric keypad
// keys that share their scan codes.
bool Extended(WORD key)
{
    switch (key) {
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
        return true;
    default:
        return false;
    }
}

INPUT Key(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    // The scan code is filled in too, so a handler reading it sees what a real key press would
    // give.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (Extended(key) ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}

} // namespace

void PressKeys(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (const WORD key : keys) {
        inputs.push_back(Key(key, false));
    }
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        inputs.push_back(Key(*key, true));
    }
    // One SendInput call for the whole chord keeps other input from landing between its key
    // events.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void DoubleClick(HWND control)
{
    RECT client{};
    GetClientRect(control, &client);
    // MAKELPARAM puts x in the low word and y in the high word, so a 200 by 40 client area gives
    // the point (100, 20).
    const LPARAM middle = MAKELPARAM(client.right / 2, client.bottom / 2);
    // SendMessageW returns only after the control has handled each message, so the four arrive in
    // order; on button-up wParam is 0 because no button is held any more.
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    SendMessageW(control, WM_LBUTTONUP, 0, middle);
    SendMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON, middle);
    SendMessageW(control, WM_LBUTTONUP, 0, middle);
}

} // namespace ui::win32::test
