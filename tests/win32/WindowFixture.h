#pragma once

#include "ui/MainForm.h"
#include "ui/win32/Win32FormView.h"
#include "ui/win32/Win32MainWindow.h"

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace ui::win32::test {

inline constexpr char16_t TestHost[] = u"registry.example.org";

// A folder of its own for one test, removed with everything in it afterwards.
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // With its trailing backslash.
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

// The window's screen side, except that what the shell would open and what the thread's
// execution state would be set to are only recorded.
class TestFormView : public Win32FormView {
public:
    explicit TestFormView(Win32MainWindow& window)
        : Win32FormView(window, SystemAwake([this](EXECUTION_STATE state) {
                            executionStates_.push_back(state);
                            return EXECUTION_STATE{ES_CONTINUOUS};
                        }))
    {
    }

    void ShellOpen(const std::u16string& target) override { opened_.push_back(target); }
    const std::vector<std::u16string>& Opened() const { return opened_; }
    // Each SetThreadExecutionState, in order.
    const std::vector<EXECUTION_STATE>& ExecutionStates() const { return executionStates_; }

private:
    std::vector<std::u16string> opened_;
    std::vector<EXECUTION_STATE> executionStates_;
};

// The real window and its form, the program folder a fresh folder of its own; the TLS library
// counts as present.
class WindowFixture {
public:
    explicit WindowFixture(std::u16string registryHost = TestHost);

    Win32MainWindow& Window() { return window_; }
    TMainForm& Form() { return form_; }
    HWND Item(Control control) const { return window_.Item(control); }

    // Shows the window and runs the form's start-up, as the program does.
    void Show();

    // The control's rectangle in the window's client coordinates.
    RECT ClientRect(Control control) const;
    // The client area's size.
    SIZE ClientSize() const;
    // Resizes the window so that its client area has this size.
    void ResizeClient(int width, int height);

    // Handles the window's messages as the program's loop does, the dialog keys included,
    // until `condition` holds; false when `limit` passed first.
    bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

    const std::wstring& Folder() const { return folder_.Path(); }
    const TestFormView& View() const { return view_; }

private:
    TestFolder folder_;
    std::u16string registryHost_;
    Win32MainWindow window_{registryHost_};
    TestFormView view_{window_};
    TMainForm form_;
};

// The text of a window, as WM_GETTEXT gives it.
std::wstring WindowText(HWND window);

} // namespace ui::win32::test
