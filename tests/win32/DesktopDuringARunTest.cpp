// The window during a run as the desktop treats it: minimised and restored, the log view still
// follows the run; a menu open when a progress hand-over comes keeps the keys typed for it.
#include "tests/win32/RunWindow.h"
#include "tests/win32/UserInput.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <thread>

namespace ui::win32::test {
namespace {

using namespace std::chrono_literals;

TEST(DesktopDuringARunTest, TheLogViewFollowsTheRunThroughAMinimisedWindow)
{
    RunWindow run(45);
    // Lines keep coming after the window has been restored.
    run.DelayMember(40, 1s);
    HWND window = run.Fixture().Window().Handle();
    HWND log = run.Item(Control::LogsMemo);
    const auto lineCount = [&] { return SendMessageW(log, EM_GETLINECOUNT, 0, 0); };
    ASSERT_TRUE(run.StartRun());
    // More lines than the view shows, the view at their end, as a run leaves it.
    ASSERT_TRUE(run.Fixture().PumpUntil([&] { return lineCount() >= 30; }, StepLimit));

    ShowWindow(window, SW_MINIMIZE);
    const LRESULT linesThen = lineCount();
    ASSERT_TRUE(run.Fixture().PumpUntil([&] { return lineCount() > linesThen + 5; }, StepLimit))
        << "lines come while the window is minimised";
    ShowWindow(window, SW_RESTORE);

    ASSERT_TRUE(run.WaitForRunEnd());
    ASSERT_TRUE(IsTimeStamped(run.LogLines().back(), L"Работа завершена"));
    SCROLLINFO vertical{sizeof(vertical), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(log, SB_VERT, &vertical);
    EXPECT_GT(vertical.nPos + static_cast<int>(vertical.nPage), vertical.nMax)
        << "the last line is in sight";
}

// A menu, opened by a message that the window's loop then dispatches, and the presses of Esc
// that leave it.
struct Menu {
    const char* name;
    void (*open)(WindowFixture& fixture);
    int escapes;
};

const Menu Menus[] = {
    {"LogViewContextMenu",
     [](WindowFixture& fixture) {
         HWND log = fixture.Item(Control::LogsMemo);
         RECT box{};
         GetWindowRect(log, &box);
         PostMessageW(log, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(log),
                      MAKELPARAM(box.left + 20, box.top + 20));
     },
     1},
    // Alt+Space; the first Esc goes back to the caption's menu, the second leaves it.
    {"WindowMenu",
     [](WindowFixture& fixture) {
         PostMessageW(fixture.Window().Handle(), WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE);
     },
     2},
};

void PrintTo(const Menu& menu, std::ostream* out)
{
    *out << menu.name;
}

// Steps through the menu's own loop on a thread timer: once the menu is up, Esc is pressed and
// a worker hands a progress update over behind it, which comes before the key, since Windows
// hands out posted messages before input; the menu is closed by force when the keys never
// reached it.
class MenuScript {
public:
    MenuScript(WindowFixture& fixture, const Menu& menu) : fixture_(fixture), menu_(menu)
    {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 50, &MenuScript::Step);
    }
    ~MenuScript()
    {
        KillTimer(nullptr, timer_);
        if (worker_.joinable()) {
            worker_.join();
        }
        current_ = nullptr;
    }
    MenuScript(const MenuScript&) = delete;
    MenuScript& operator=(const MenuScript&) = delete;

    bool Done() const { return done_; }
    bool ClosedByForce() const { return closedByForce_; }

private:
    static constexpr int TicksForTheKeys = 40;

    static bool MenuOpen()
    {
        GUITHREADINFO thread{};
        thread.cbSize = sizeof(thread);
        return GetGUIThreadInfo(GetCurrentThreadId(), &thread) &&
               (thread.flags & GUI_INMENUMODE) != 0;
    }

    static void CALLBACK Step(HWND, UINT, UINT_PTR, DWORD) { current_->Next(); }

    void Next()
    {
        const bool open = MenuOpen();
        if (!pressed_) {
            if (open) {
                for (int press = 0; press < menu_.escapes; ++press) {
                    PressKeys({VK_ESCAPE});
                }
                HandOverBehindTheKeys();
                pressed_ = true;
            }
            return;
        }
        if (!open) {
            done_ = true;
        } else if (++ticks_ > TicksForTheKeys) {
            closedByForce_ = true;
            EndMenu();
        }
    }

    void HandOverBehindTheKeys()
    {
        TMainForm& form = fixture_.Form();
        HandOverDispatcher& dispatcher = fixture_.Window().Dispatcher();
        worker_ = std::thread(
            [&form, &dispatcher] { dispatcher.Invoke([&form] { form.UpdateProgressBar(1, 2); }); });
        MSG waiting;
        const auto deadline = std::chrono::steady_clock::now() + StepLimit;
        while (!PeekMessageW(&waiting, fixture_.Window().Handle(), Win32UiDispatcher::RunMessage,
                             Win32UiDispatcher::RunMessage, PM_NOREMOVE) &&
               std::chrono::steady_clock::now() < deadline) {
            Sleep(5);
        }
    }

    static inline MenuScript* current_ = nullptr;
    WindowFixture& fixture_;
    const Menu& menu_;
    UINT_PTR timer_ = 0;
    std::thread worker_;
    bool pressed_ = false;
    bool done_ = false;
    bool closedByForce_ = false;
    int ticks_ = 0;
};

class MenuDuringAHandOverTest : public testing::TestWithParam<Menu> {};

TEST_P(MenuDuringAHandOverTest, TheKeysTypedForTheMenuReachTheMenu)
{
    WindowFixture fixture;
    fixture.Show();
    SetForegroundWindow(fixture.Window().Handle());
    SetFocus(fixture.Item(Control::LogsMemo));
    MenuScript script(fixture, GetParam());
    GetParam().open(fixture);

    ASSERT_TRUE(fixture.PumpUntil([&] { return script.Done(); }, StepLimit));
    EXPECT_FALSE(script.ClosedByForce()) << "Esc did not reach the menu";
    EXPECT_EQ(SendMessageW(fixture.Item(Control::ProgressBar), PBM_GETPOS, 0, 0), 1)
        << "the hand-over ran";
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuDuringAHandOverTest, testing::ValuesIn(Menus),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ui::win32::test
