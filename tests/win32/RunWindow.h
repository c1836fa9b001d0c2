#pragma once

#include "tests/support/FakeRegistry.h"
#include "tests/win32/WindowFixture.h"

#include <chrono>
#include <string>
#include <vector>

namespace ui::win32::test {

// Bounds that only keep a broken window from hanging a test; never a measure of speed.
inline constexpr std::chrono::seconds StepLimit(20);

// The real window on a fake registry on 127.0.0.1 with one SRO of `memberCount` members, its
// link in the link list, the interval 0; what the run opens is only recorded.
class RunWindow {
public:
    explicit RunWindow(int memberCount);

    WindowFixture& Fixture() { return fixture_; }
    HWND Item(Control control) const { return fixture_.Item(control); }

    // The answer to this member's detail request comes `delay` after the request.
    void DelayMember(int index, std::chrono::milliseconds delay);

    // Presses START and handles the window's messages until the run has begun (START disabled).
    bool StartRun();
    // Handles the window's messages until the run has ended (START enabled again).
    bool WaitForRunEnd();

    // The log view's lines, as the field holds them.
    std::vector<std::wstring> LogLines() const;
    // The names of the log files written into the program folder.
    std::vector<std::wstring> LogFiles() const;

private:
    std::vector<testsupport::FakeMember> members_;
    testsupport::FakeRegistry registry_;
    WindowFixture fixture_;
};

// Whether `line` is a time-stamped line with this message.
bool IsTimeStamped(const std::wstring& line, const std::wstring& message);

} // namespace ui::win32::test
