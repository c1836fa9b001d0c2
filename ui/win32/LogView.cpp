#include "ui/win32/LogView.h"

#include <utility>

namespace ui::win32 {

namespace {

// Whether the caret sits at `position`, where the user's selection ends that EM_GETSEL gives
// in order: then the selection runs backwards from its anchor at the other end.
bool CaretAt(HWND field, DWORD position)
{
    POINT caret{};
    if (GetFocus() != field || !GetCaretPos(&caret)) {
        return false;
    }
    const LRESULT place = SendMessageW(field, EM_POSFROMCHAR, position, 0);
    return caret.x == static_cast<short>(LOWORD(place)) &&
           caret.y == static_cast<short>(HIWORD(place));
}

} // namespace

void AppendKeepingView(HWND field, std::wstring_view addition)
{
    const auto length = static_cast<DWORD>(GetWindowTextLengthW(field));
    DWORD anchor = 0;
    DWORD caret = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&anchor),
                 reinterpret_cast<LPARAM>(&caret));
    if (anchor != caret && CaretAt(field, anchor)) {
        std::swap(anchor, caret);
    }
    SCROLLINFO vertical{sizeof(vertical), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(field, SB_VERT, &vertical);
    // The last line in sight: the view follows the new lines.
    const bool atEnd = vertical.nPos + static_cast<int>(vertical.nPage) > vertical.nMax;
    const LRESULT firstLine = SendMessageW(field, EM_GETFIRSTVISIBLELINE, 0, 0);
    const int column = GetScrollPos(field, SB_HORZ);

    // The EDIT control only appends at its selection, and then scrolls to it; the user's place
    // is put back before anything is painted.
    SendMessageW(field, WM_SETREDRAW, FALSE, 0);
    std::wstring text = length > 0 ? L"\r\n" : L"";
    text += addition;
    SendMessageW(field, EM_SETSEL, length, length);
    SendMessageW(field, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    const auto moved = [&](DWORD position) {
        return position == length ? length + static_cast<DWORD>(text.size()) : position;
    };
    SendMessageW(field, EM_SETSEL, moved(anchor), static_cast<LPARAM>(moved(caret)));
    const LRESULT lines = atEnd ? SendMessageW(field, EM_GETLINECOUNT, 0, 0)
                                : firstLine - SendMessageW(field, EM_GETFIRSTVISIBLELINE, 0, 0);
    SendMessageW(field, EM_LINESCROLL, 0, lines);
    if (GetScrollPos(field, SB_HORZ) != column) {
        SendMessageW(field, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, column), 0);
    }
    SendMessageW(field, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(field, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

} // namespace ui::win32
