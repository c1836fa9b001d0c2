#include "ui/win32/Win32MainWindow.h"

#include "ui/AccessibleNames.h"
#include "ui/win32/Dpi.h"
#include "ui/win32/FlatButton.h"
#include "ui/win32/ProgramIcon.h"
#include "ui/win32/WideText.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace ui::win32 {

namespace {

const wchar_t ClassName[] = L"SroParserMainForm";

constexpr DWORD WindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

void RegisterClassOnce(WNDPROC procedure)
{
    static const bool registered = [procedure] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // For windows at the system's pixels per inch; the window sets its own for its monitor.
        windowClass.hIcon = ProgramIcon(GetSystemMetrics(SM_CXICON));
        windowClass.hIconSm = ProgramIcon(GetSystemMetrics(SM_CXSMICON));
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = ClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered) {
        throw std::runtime_error("The main window class could not be registered");
    }
}

} // namespace

Win32MainWindow::Win32MainWindow(std::u16string_view registryHost)
{
    const INITCOMMONCONTROLSEX commonControls{
        sizeof(commonControls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&commonControls);
    RegisterClassOnce(&Win32MainWindow::Procedure);

    // Sized at 96 dpi here, and again below once the window knows its monitor's.
    const SIZE frame = FrameSize(ClientWidth, ClientHeight, WindowStyle, DesignDpi);
    window_ = CreateWindowExW(0, ClassName, Wide(FormCaption(registryHost)).c_str(), WindowStyle,
                              CW_USEDEFAULT, CW_USEDEFAULT, frame.cx, frame.cy, nullptr, nullptr,
                              GetModuleHandleW(nullptr), this);
    if (window_ == nullptr) {
        throw std::runtime_error("The main window could not be created");
    }
    dispatcher_ = std::make_unique<Win32UiDispatcher>(window_);
    taskbar_ = std::make_unique<TaskbarButton>(window_, SystemTaskbarShell());

    // Windows tabs through the controls in the order they were created, and a screen reader
    // names a field after the label created just before it, which takes no tab stop.
    std::array<const ControlLayout*, ControlCount> creationOrder{};
    std::size_t next = 0;
    for (int tab = 0; tab < ControlCount; ++tab) {
        for (const ControlLayout& layout : MainFormLayout()) {
            if (layout.tabOrder != tab) {
                continue;
            }
            if (const std::optional<Control> label = LabelOf(layout.control)) {
                creationOrder[next++] = &LayoutOf(*label);
            }
            creationOrder[next++] = &layout;
        }
    }
    for (const ControlLayout& layout : MainFormLayout()) {
        if (layout.tabOrder == NoTabStop &&
            std::find(creationOrder.begin(), creationOrder.begin() + next, &layout) ==
                creationOrder.begin() + next) {
            creationOrder[next++] = &layout;
        }
    }
    for (const ControlLayout* layout : creationOrder) {
        CreateControl(*layout, registryHost);
    }
    // Laid out for the pixels per inch of the monitor the window lies on.
    dpi_ = WindowDpi(window_);
    ApplyDpi();
    icons_.Apply(window_, dpi_);
    const SIZE scaledFrame =
        FrameSize(Scaled(ClientWidth, dpi_), Scaled(ClientHeight, dpi_), WindowStyle, dpi_);
    SetWindowPos(window_, nullptr, 0, 0, scaledFrame.cx, scaledFrame.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PlaceControlsInClientArea();
}

Win32MainWindow::~Win32MainWindow()
{
    dispatcher_->Close();
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
    for (const auto& [pixels, font] : fonts_) {
        DeleteObject(font);
    }
}

HWND Win32MainWindow::Item(Control control) const
{
    return GetDlgItem(window_, ItemId(control));
}

GradientBar& Win32MainWindow::Bar(Control bar)
{
    return *bars_.at(bar);
}

void Win32MainWindow::UseTaskbarShell(std::unique_ptr<TaskbarShell> shell)
{
    taskbar_ = std::make_unique<TaskbarButton>(window_, std::move(shell));
}

void Win32MainWindow::Show()
{
    RECT frame{};
    GetWindowRect(window_, &frame);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
}

void Win32MainWindow::SetWaitCursor(bool wait)
{
    waitCursor_ = wait;
    // Set at once rather than when the mouse next moves, which may be long after: the window's
    // own cursor is the arrow. A cursor over another program's window is that program's.
    POINT position{};
    GetCursorPos(&position);
    HWND under = WindowFromPoint(position);
    if (under == window_ || IsChild(window_, under)) {
        SetCursor(LoadCursorW(nullptr, wait ? IDC_WAIT : IDC_ARROW));
    }
}

void Win32MainWindow::Destroy()
{
    dispatcher_->Close();
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
}

void Win32MainWindow::RestoreFocus()
{
    HWND control = focused_;
    if (control == nullptr || !IsChild(window_, control) || !IsWindowVisible(control) ||
        !IsWindowEnabled(control)) {
        control = GetNextDlgTabItem(window_, nullptr, FALSE);
    }
    if (control != nullptr) {
        SetFocus(control);
    }
}

void Win32MainWindow::PlaceControlsInClientArea()
{
    if (IsIconic(window_)) {
        return;
    }
    RECT client{};
    GetClientRect(window_, &client);
    PlaceControls(client.right, client.bottom);
}

void Win32MainWindow::PlaceControls(int clientWidth, int clientHeight)
{
    HDWP moves = BeginDeferWindowPos(ControlCount + 1);
    for (const ControlLayout& layout : MainFormLayout()) {
        ControlLayout placed = layout;
        placed.bounds = design_[static_cast<std::size_t>(layout.control)];
        Rect box = AnchoredBounds(placed, clientWidth, clientHeight, Scaled(ClientWidth, dpi_),
                                  Scaled(ClientHeight, dpi_));
        if (layout.kind == ControlKind::NumericField) {
            // The up-down arrows take the right end of the field's rectangle.
            const int arrowsWidth = SystemMetric(SM_CXVSCROLL, dpi_);
            box.width -= arrowsWidth;
            moves = DeferWindowPos(moves, GetDlgItem(window_, IntervalArrowsItemId), nullptr,
                                   box.left + box.width, box.top, arrowsWidth, box.height,
                                   SWP_NOZORDER | SWP_NOACTIVATE);
        }
        moves = DeferWindowPos(moves, Item(layout.control), nullptr, box.left, box.top,
                               box.width, box.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    EndDeferWindowPos(moves);
}

LRESULT CALLBACK Win32MainWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || self->window_ == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

LRESULT Win32MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A registered message has no constant to switch on.
    if (message == TaskbarButton::CreatedMessage() && taskbar_ != nullptr) {
        taskbar_->Created();
        return 0;
    }
    switch (message) {
    case Win32UiDispatcher::RunMessage:
        dispatcher_->RunPending();
        return 0;
    case WM_SIZE:
        // Minimised, the client area is 0 × 0: laid out for it, the log view would lose its
        // place at the end of the lines, and restoring the window would not give it back.
        if (wParam != SIZE_MINIMIZED) {
            PlaceControls(LOWORD(lParam), HIWORD(lParam));
        }
        return 0;
    case WM_DPICHANGED: {
        // Moved to a monitor of other pixels per inch: fonts, rectangles and the window's size
        // (the one Windows suggests) for the new one.
        dpi_ = HIWORD(wParam);
        ApplyDpi();
        icons_.Apply(window_, dpi_);
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                     suggested.right - suggested.left, suggested.bottom - suggested.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        PlaceControlsInClientArea();
        return 0;
    }
    case WM_DRAWITEM:
        FlatButton::Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_ACTIVATE:
        // As a dialog box does: the control that has the keyboard focus when the window loses
        // the activation (Alt+Tab, a message box, the browser) gets it back in WM_SETFOCUS,
        // instead of the frame, where keys do nothing.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus != nullptr && IsChild(window_, focus)) {
                focused_ = focus;
            }
        }
        break;
    case WM_SETFOCUS:
        if (!IsIconic(window_)) {
            RestoreFocus();
            return 0;
        }
        break;
    case WM_SETCURSOR:
        if (waitCursor_) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    case WM_COMMAND:
        // Enter and Escape of the dialog manager come without a control (IDOK, IDCANCEL).
        if (HIWORD(wParam) == BN_CLICKED && lParam != 0 && events_.click) {
            events_.click(static_cast<Control>(LOWORD(wParam) - FirstItemId));
            return 0;
        }
        break;
    case WM_CLOSE:
        if (!events_.closing || events_.closing()) {
            Destroy();
        }
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // Windows may end the process as soon as this returns: nothing is left for later.
        if (wParam != FALSE) {
            if (events_.sessionEnding) {
                events_.sessionEnding();
            }
            Destroy();
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY: {
        HWND window = window_;
        window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

} // namespace ui::win32
