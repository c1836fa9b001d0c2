// What the window shows the desktop during a scripted run: the thread's execution state that
// keeps the system awake, and the taskbar button's progress, state and flash. Wine has no
// taskbar that draws progress, so the shell's side is recorded where the window calls it.
#include "tests/win32/HostWindow.h"
#include "tests/win32/RunWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ui::win32::test {
namespace {

using namespace std::chrono_literals;
using Calls = std::vector<std::string>;

const std::vector<EXECUTION_STATE> AwakeThenCleared{ES_CONTINUOUS | ES_SYSTEM_REQUIRED,
                                                    ES_CONTINUOUS};

class RecordingShell : public TaskbarShell {
public:
    RecordingShell(HWND window, std::shared_ptr<Calls> calls)
        : window_(window), calls_(std::move(calls))
    {
    }

    bool Connect() override
    {
        calls_->push_back("connect");
        return true;
    }
    void SetProgressState(HWND window, TBPFLAG state) override
    {
        const char* names[] = {"none", "indeterminate", "normal", "", "error", "", "",
                               "",     "paused"};
        calls_->push_back(Mine(window) + "state " + names[state]);
    }
    void SetProgressValue(HWND window, ULONGLONG completed, ULONGLONG total) override
    {
        calls_->push_back(Mine(window) + "value " + std::to_string(completed) + "/" +
                          std::to_string(total));
    }
    void Flash(const FLASHWINFO& flash) override
    {
        const bool untilForeground = flash.cbSize == sizeof(FLASHWINFO) &&
                                     flash.dwFlags == (FLASHW_TRAY | FLASHW_TIMERNOFG) &&
                                     flash.uCount == 0;
        calls_->push_back(Mine(flash.hwnd) + (untilForeground ? "flash" : "other flash"));
    }

private:
    std::string Mine(HWND window) const { return window == window_ ? "" : "other window: "; }

    HWND window_;
    std::shared_ptr<Calls> calls_;
};

// A run of three members whose taskbar button has been created by the shell.
class DesktopRun {
public:
    DesktopRun()
    {
        HWND window = run.Fixture().Window().Handle();
        run.Fixture().Window().UseTaskbarShell(std::make_unique<RecordingShell>(window, calls));
        // As the shell announces a new button, to every top-level window.
        SendMessageW(window, RegisterWindowMessageW(L"TaskbarButtonCreated"), 0, 0);
    }

    const std::vector<EXECUTION_STATE>& ExecutionStates()
    {
        return run.Fixture().View().ExecutionStates();
    }

    RunWindow run{3};
    std::shared_ptr<Calls> calls = std::make_shared<Calls>();
};

TEST(DesktopTest, RunInTheBackground)
{
    DesktopRun desktop;
    desktop.run.DelayMember(1, 500ms);
    EXPECT_EQ(*desktop.calls, (Calls{"connect", "state none"}));
    ASSERT_TRUE(desktop.run.StartRun());
    EXPECT_EQ(desktop.ExecutionStates(), std::vector<EXECUTION_STATE>{AwakeThenCleared.front()});
    // The user turns to another window while the run goes on (START's click activated this one).
    HostWindow other;
    SetForegroundWindow(other.Handle());
    PumpMessages();
    ASSERT_NE(GetForegroundWindow(), desktop.run.Fixture().Window().Handle());
    ASSERT_TRUE(desktop.run.WaitForRunEnd());

    EXPECT_EQ(*desktop.calls,
              (Calls{"connect", "state none", "state normal", "value 0/1", "state normal",
                     "value 0/3", "state normal", "value 1/3", "state normal", "value 2/3",
                     "state normal", "value 3/3", "state none", "flash"}));
    EXPECT_EQ(desktop.ExecutionStates(), AwakeThenCleared);
}

TEST(DesktopTest, PausedThenStoppedInTheForeground)
{
    DesktopRun desktop;
    desktop.run.DelayMember(1, 800ms);
    HWND window = desktop.run.Fixture().Window().Handle();
    SetForegroundWindow(window);
    ASSERT_TRUE(desktop.run.StartRun());
    ASSERT_TRUE(desktop.run.Fixture().PumpUntil(
        [&] { return desktop.calls->back() == "value 1/3"; }, StepLimit));

    const auto lastTwo = [&] { return Calls(desktop.calls->end() - 2, desktop.calls->end()); };
    SendMessageW(desktop.run.Item(Control::PauseButton), BM_CLICK, 0, 0);
    EXPECT_EQ(lastTwo(), (Calls{"state paused", "value 1/3"}));
    EXPECT_EQ(desktop.ExecutionStates().size(), 1u);
    SendMessageW(desktop.run.Item(Control::StopButton), BM_CLICK, 0, 0);
    EXPECT_EQ(lastTwo(), (Calls{"state normal", "value 1/3"}));
    ASSERT_TRUE(desktop.run.WaitForRunEnd());

    ASSERT_EQ(GetForegroundWindow(), window);
    EXPECT_EQ(desktop.calls->back(), "state none");
    EXPECT_EQ(desktop.ExecutionStates(), AwakeThenCleared);
}

// The system's shell: COM gives its taskbar list, which takes the calls, whatever Wine draws.
TEST(DesktopTest, SystemShellHasATaskbarList)
{
    const std::unique_ptr<TaskbarShell> shell = SystemTaskbarShell();
    ASSERT_TRUE(shell->Connect());
    HostWindow window;
    shell->SetProgressState(window.Handle(), TBPF_PAUSED);
    shell->SetProgressValue(window.Handle(), 1, 2);
    shell->SetProgressState(window.Handle(), TBPF_NOPROGRESS);
}

} // namespace
} // namespace ui::win32::test
