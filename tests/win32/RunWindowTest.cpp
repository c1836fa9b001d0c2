// The window during a run on a fake registry, as a user works with it: Esc in the log view.
#include "tests/win32/RunWindow.h"
#include "tests/win32/UserInput.h"

#include <gtest/gtest.h>

namespace ui::win32::test {
namespace {

using namespace std::chrono_literals;

TEST(RunWindowTest, EscInTheLogViewDuringARunLeavesTheWindowAndTheRun)
{
    RunWindow run(3);
    run.DelayMember(1, 800ms);
    HWND window = run.Fixture().Window().Handle();
    ASSERT_TRUE(run.StartRun());
    SetForegroundWindow(window);
    SetFocus(run.Item(Control::LogsMemo));
    PressKeys({VK_ESCAPE});

    ASSERT_TRUE(run.WaitForRunEnd());
    ASSERT_TRUE(IsWindow(window));
    const std::vector<std::wstring> lines = run.LogLines();
    EXPECT_TRUE(IsTimeStamped(lines.back(), L"Работа завершена"));
    EXPECT_EQ(run.LogFiles().size(), 1u);
}

} // namespace
} // namespace ui::win32::test
