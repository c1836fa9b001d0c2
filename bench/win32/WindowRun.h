#pragma once

#include "bench/crawl/TimedForm.h"
#include "ui/win32/Win32FormView.h"
#include "ui/win32/Win32MainWindow.h"

#include <filesystem>
#include <string>

// Whole runs through the Windows edition's own window, under Wine.
namespace bench {

// A folder beside the benchmark program for the run's files, removed with them afterwards.
class BenchFolder {
public:
    BenchFolder();
    ~BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    // With its trailing backslash, as the form takes the program folder.
    std::u16string Path() const;

private:
    std::filesystem::path path_;
};

// The window's screen side, except that the finished result file is not opened.
class NoShellFormView : public ui::win32::Win32FormView {
public:
    using Win32FormView::Win32FormView;

    void ShellOpen(const std::u16string&) override {}
};

// The program's window showing a TimedForm, its program folder `folder`.
class Win32BenchWindow {
public:
    Win32BenchWindow(const std::u16string& folder, const std::u16string& registryHost);
    Win32BenchWindow(const Win32BenchWindow&) = delete;
    Win32BenchWindow& operator=(const Win32BenchWindow&) = delete;

    TimedForm& Form() { return form_; }
    HWND LogView() const { return window_.Item(ui::Control::LogsMemo); }

    // Puts `link` into the link list and `intervalSeconds` into the interval field, presses
    // START and handles the window's messages as the program's loop does until the worker has
    // ended. Returns the seconds from the press to the end.
    double RunFromWindow(const std::u16string& link, int intervalSeconds);

private:
    ui::win32::Win32MainWindow window_;
    NoShellFormView view_{window_};
    TimedForm form_;
};

} // namespace bench
