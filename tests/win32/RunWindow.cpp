/*
 * Drives the real main window against a fake registry, as set up in the constructor: one SRO "7"
 * with sample members, the window shown, interval arrows set to 0, and the SRO's link written into
 * the link list. StartRun and WaitForRunEnd pump the window's messages until START's enabled state
 * flips, each bounded by StepLimit. LogLines and LogFiles read the results back from the log
 * control and from the fixture's folder.
 */
#include "tests/win32/RunWindow.h"

#include "ui/win32/WideText.h"

#include <commctrl.h>

#include <filesystem>
#include <regex>
#include <sstream>

namespace ui::win32::test {

namespace {

std::u16string Ascii(const std::string& text)
{
    // Widens byte by byte, which is only right for ASCII text such as a host and port.
    return std::u16string(text.begin(), text.end());
}

} // namespace

RunWindow::RunWindow(int memberCount)
    : members_(testsupport::SampleMembers(memberCount)),
      fixture_(Ascii(registry_.HostAndPort()))
{
    registry_.AddSro("7", members_);
    fixture_.Show();
    // Sets the interval arrows to position 0.
    SendMessageW(GetDlgItem(fixture_.Window().Handle(), IntervalArrowsItemId), UDM_SETPOS32, 0, 0);
    SetWindowTextW(Item(Control::UrlsMemo), Wide(Ascii(registry_.SroLink("7"))).c_str());
}

void RunWindow::DelayMember(int index, std::chrono::milliseconds delay)
{
    const testsupport::FakeMember& member = members_.at(static_cast<std::size_t>(index));
    registry_.Server().Answer(testsupport::FakeRegistry::MemberInfoPath(member.id),
                              testsupport::Delayed(testsupport::ScriptedAnswer::Json(
                                                       testsupport::MemberInfoJson(member)),
                                                   delay));
}

bool RunWindow::StartRun()
{
    SendMessageW(Item(Control::StartButton), BM_CLICK, 0, 0);
    // False when START is still enabled after StepLimit.
    return fixture_.PumpUntil([&] { return !IsWindowEnabled(Item(Control::StartButton)); },
                              StepLimit);
}

bool RunWindow::WaitForRunEnd()
{
    return fixture_.PumpUntil([&] { return IsWindowEnabled(Item(Control::StartButton)) != FALSE; },
                              StepLimit);
}

std::vector<std::wstring> RunWindow::LogLines() const
{
    std::vector<std::wstring> lines;
    std::wistringstream text(WindowText(Item(Control::LogsMemo)));
    // Splits on '\n' and drops a trailing '\r', so CRLF lines compare with plain text; a text
    // ending in "\r\n" gives no empty last line.
    for (std::wstring line; std::getline(text, line, L'\n');) {
        if (!line.empty() && line.back() == L'\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::wstring> RunWindow::LogFiles() const
{
    std::vector<std::wstring> found;
    for (const auto& entry : std::filesystem::directory_iterator(fixture_.Folder())) {
        const std::wstring name = entry.path().filename().wstring();
        // Only names of the form log-*.txt count.
        if (name.starts_with(L"log-") && name.ends_with(L".txt")) {
            found.push_back(name);
        }
    }
    return found;
}

bool IsTimeStamped(const std::wstring& line, const std::wstring& message)
{
    // "dd.MM.yyyy HH:mm:ss: " on a Russian-language Windows (see wine-desktop.sh).
    static const std::wregex stamp(LR"(^\d\d\.\d\d\.\d{4}( \d\d?:\d\d:\d\d)?: )");
    std::wsmatch match;
    // The time after the date is optional, so "dd.MM.yyyy: text" also matches; the rest of the
    // line after the stamp must equal `message` exactly.
    return std::regex_search(line, match, stamp) && line.substr(match.length()) == message;
}

} // namespace ui::win32::test
