#include "ui/win32/LogView.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

namespace ui::win32 {

namespace {

constexpr UINT_PTR SubclassId = 2;
// Of the field itself, apart from the EDIT control's own timers, which count from 1.
constexpr UINT_PTR FlushTimerId = 0x5352;
// Where an insertion and its painting are slow (a long log on a slow machine, or Wine, where
// they take some 30 ms whatever their size), the next waits nine times as long: the log view
// then keeps at most a tenth of the window's thread from the run's hand-overs and the user.
constexpr int FlushPeriodPerFlushTime = 9;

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

// Messages after which the field's whole text must be in place: everything that reads it, and
// whatever the user does to it (a key, a click, the context menu, the clipboard).
bool NeedsWholeText(UINT message)
{
    switch (message) {
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case EM_GETLINECOUNT:
    case EM_GETLINE:
    case EM_LINEINDEX:
    case EM_LINELENGTH:
    case EM_SETSEL:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_CONTEXTMENU:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
        return true;
    default:
        return false;
    }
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

LogView::LogView(HWND field) : field_(field)
{
    SetWindowSubclass(field_, &LogView::Filter, SubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void LogView::Append(std::wstring_view lines)
{
    if (pending_) {
        *pending_ += L"\r\n";
        *pending_ += lines;
        return;
    }
    pending_.emplace(lines);
    SetTimer(field_, FlushTimerId, static_cast<UINT>(flushPeriod_.count()), nullptr);
}

void LogView::Flush()
{
    KillTimer(field_, FlushTimerId);
    // Taken out first: appending reads the field, which comes back here.
    if (const std::optional<std::wstring> lines = std::exchange(pending_, std::nullopt)) {
        const auto start = std::chrono::steady_clock::now();
        AppendKeepingView(field_, *lines);
        // Painted now, so that the time it takes counts towards the next period.
        UpdateWindow(field_);
        flushPeriod_ = std::clamp(FlushPeriodPerFlushTime *
                                      std::chrono::ceil<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start),
                                  ShortestFlushPeriod, LongestFlushPeriod);
    }
}

LRESULT CALLBACK LogView::Filter(HWND field, UINT message, WPARAM wParam, LPARAM lParam,
                                 UINT_PTR, DWORD_PTR data)
{
    auto& view = *reinterpret_cast<LogView*>(data);
    if (message == WM_TIMER && wParam == FlushTimerId) {
        // Not under a mouse that is selecting: the next period takes the lines in.
        if (GetCapture() != field) {
            view.Flush();
        }
        return 0;
    }
    if (message == WM_SETTEXT) {
        // A new text replaces the lines still waiting too.
        KillTimer(field, FlushTimerId);
        view.pending_.reset();
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(field, &LogView::Filter, SubclassId);
    } else if (NeedsWholeText(message)) {
        view.Flush();
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

} // namespace ui::win32
