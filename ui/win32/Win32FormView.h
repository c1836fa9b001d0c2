/*
 * Declares the Windows side of MainFormView. Each override works on the controls of the
 * Win32MainWindow it refers to, or calls the system for message boxes, the shell, the clock and
 * regional formats. The window is held by reference, not owned. SystemAwake is held by value and
 * handles the requests to keep the system awake.
 */
#pragma once

#include "ui/MainFormView.h"
#include "ui/win32/SystemAwake.h"
#include "ui/win32/Win32MainWindow.h"

#include <utility>

namespace ui::win32 {

// The screen side of TMainForm in the Windows API: the window's controls, the message boxes,
// the shell and the user's regional formats.
class Win32FormView : public MainFormView {
public:
    // With the default SystemAwake, KeepSystemAwake sets the execution state of the calling
    // thread, so it belongs on the UI thread.
    explicit Win32FormView(Win32MainWindow& window, SystemAwake awake = SystemAwake())
        : window_(window), awake_(std::move(awake))
    {
    }

    std::u16string Text(Control field) override;
    void SetText(Control field, std::u16string_view text) override;
    std::int32_t LineCount(Control field) override;
    std::u16string Line(Control field, std::int32_t index) override;
    void AppendLine(Control field, std::u16string_view lines) override;
    void SelectAll(Control field) override;
    void SetEnabled(Control control, bool enabled) override;
    void SetProgressMax(Control bar, std::int32_t maximum) override;
    void SetProgressPosition(Control bar, std::int32_t position) override;
    void SetProgressHint(Control bar, std::u16string_view hint) override;
    bool Checked(Control checkBox) override;
    // The argument is not read: the value always comes from the interval's up-down arrows.
    std::int32_t Value(Control numericField) override;
    void SetWaitCursor(bool on) override;
    void ShowMessageBox(std::u16string_view caption, std::u16string_view text,
                        MessageBoxIcon icon) override;
    bool AskYesNo(std::u16string_view caption, std::u16string_view text,
                  std::u16string_view yesButton, std::u16string_view noButton) override;
    void ShellOpen(const std::u16string& target) override;
    void ProcessMessages() override;
    void CloseWindow() override;
    HandOverDispatcher& Dispatcher() override;
    LocalMoment Now() override;
    std::u16string ShortDate(const LocalMoment& moment) override;
    std::u16string LongTime(const LocalMoment& moment) override;
    std::optional<std::uint32_t> AnsiCodePage() override;
    // These three pass their calls on to SystemAwake and to the window's TaskbarButton.
    void KeepSystemAwake(bool on) override;
    void ShowTaskbarProgress(const TaskbarProgress& progress) override;
    void FlashTaskbarButton() override;

private:
    // The window must outlive this view.
    Win32MainWindow& window_;
    SystemAwake awake_;
};

} // namespace ui::win32
