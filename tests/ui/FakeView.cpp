/*
 * Implements the fake screen. Each MainFormView call either reads or writes the public fields that
 * tests set up and inspect, or appends to a record of what was asked. A text field is held as one
 * string and split into lines on each query, so line counts and line indexes always come from
 * SplitLines. ProcessMessages drains the queue dispatcher and then runs the test's hook, which is
 * where tests click buttons in the middle of a run. Only the ShellOpen record sits behind a mutex,
 * since it also stores the calling thread.
 */
#include "tests/ui/FakeView.h"

#include "ui/FormLayout.h"

#include <cstdio>

namespace ui::test {

namespace {

std::u16string TwoDigits(int value)
{
    char text[8];
    // "%02d" pads to two digits and only the first two characters are kept: 7 gives "07", and 123
    // would give "12".
    std::snprintf(text, sizeof text, "%02d", value);
    return std::u16string(text, text + 2);
}

} // namespace

std::vector<std::u16string> SplitLines(std::u16string_view text)
{
    // Starting with one empty line lets each '\n' open the next one: "a\nb" gives {"a","b"}, and
    // "a\n" gives {"a",""}.
    std::vector<std::u16string> lines(1);
    for (const char16_t c : text) {
        if (c == u'\n') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

FakeView::FakeView(std::u16string_view registryHost)
    : interval(IntervalStartValue)
{
    // Every control starts enabled, and each text field starts with the text the layout table
    // gives it for this registry host.
    enabled.fill(true);
    for (const ControlLayout& layout : MainFormLayout()) {
        if (layout.kind == ControlKind::TextField) {
            texts[Index(layout.control)] = ControlText(layout, registryHost);
        }
    }
}

std::vector<std::u16string> FakeView::Lines(Control field) const
{
    return SplitLines(texts[Index(field)]);
}

std::vector<std::u16string> FakeView::Opened() const
{
    // Copies under the lock, so the caller gets a snapshot while ShellOpen may still be running on
    // another thread.
    const std::lock_guard lock(openedMutex_);
    return opened_;
}

std::vector<std::thread::id> FakeView::OpenedOn() const
{
    const std::lock_guard lock(openedMutex_);
    return openedOn_;
}

std::u16string FakeView::Text(Control field)
{
    return texts[Index(field)];
}

void FakeView::SetText(Control field, std::u16string_view text)
{
    texts[Index(field)] = text;
}

std::int32_t FakeView::LineCount(Control field)
{
    return static_cast<std::int32_t>(Lines(field).size());
}

std::u16string FakeView::Line(Control field, std::int32_t index)
{
    const std::vector<std::u16string> lines = Lines(field);
    // Any index outside the lines, including a negative one, gives an empty string.
    return index >= 0 && static_cast<std::size_t>(index) < lines.size() ? lines[index]
                                                                        : std::u16string();
}

void FakeView::AppendLine(Control field, std::u16string_view lines)
{
    std::u16string& text = texts[Index(field)];
    // The separator goes in only between texts, so appending "x" to an empty field gives "x" and
    // still one line, the same count the empty field had.
    if (!text.empty()) {
        text += u'\n';
    }
    text += lines;
}

void FakeView::SelectAll(Control field)
{
    selectedAll.push_back(field);
}

void FakeView::SetEnabled(Control control, bool on)
{
    enabled[Index(control)] = on;
}

FakeView::Bar& FakeView::BarOf(Control bar)
{
    // Every control other than the stages bar maps to the main progress bar.
    return bar == Control::StagesProgressBar ? stagesProgressBar : progressBar;
}

void FakeView::SetProgressMax(Control bar, std::int32_t maximum)
{
    BarOf(bar).max = maximum;
}

void FakeView::SetProgressPosition(Control bar, std::int32_t position)
{
    BarOf(bar).position = position;
}

void FakeView::SetProgressHint(Control bar, std::u16string_view hint)
{
    BarOf(bar).hint = hint;
    // Set even for an empty hint, so tests can tell a shown empty hint from no hint at all.
    BarOf(bar).hintShown = true;
}

bool FakeView::Checked(Control)
{
    // The same flag is returned whichever control is asked; Value does the same with interval.
    return mobilesChecked;
}

std::int32_t FakeView::Value(Control)
{
    return interval;
}

void FakeView::SetWaitCursor(bool on)
{
    waitCursor = on;
    waitCursorChanges.push_back(on);
}

void FakeView::ShowMessageBox(std::u16string_view caption, std::u16string_view text,
                              MessageBoxIcon icon)
{
    messageBoxes.push_back({std::u16string(caption), std::u16string(text), icon});
}

bool FakeView::AskYesNo(std::u16string_view caption, std::u16string_view text,
                        std::u16string_view yesButton, std::u16string_view noButton)
{
    // Each question is recorded before the fixed answer is returned, so tests can count the boxes
    // shown and check their texts.
    questions.push_back({std::u16string(caption), std::u16string(text), std::u16string(yesButton),
                         std::u16string(noButton)});
    return answerYes;
}

void FakeView::ShellOpen(const std::u16string& target)
{
    const std::lock_guard lock(openedMutex_);
    opened_.push_back(target);
    openedOn_.push_back(std::this_thread::get_id());
}

void FakeView::ProcessMessages()
{
    ++processMessagesCalls;
    // Draining first lets the hook see whatever the hand-overs just put on screen.
    dispatcher.RunPending();
    if (onProcessMessages) {
        onProcessMessages();
    }
}

void FakeView::CloseWindow()
{
    windowClosed = true;
}

HandOverDispatcher& FakeView::Dispatcher()
{
    return dispatcher;
}

LocalMoment FakeView::Now()
{
    return now;
}

std::u16string FakeView::ShortDate(const LocalMoment& moment)
{
    // Day 10, month 12 and year 2026 give "10.12.2026", with the year built from two two-digit
    // halves.
    return TwoDigits(moment.day) + u"." + TwoDigits(moment.month) + u"." +
           TwoDigits(moment.year / 100) + TwoDigits(moment.year % 100);
}

std::u16string FakeView::LongTime(const LocalMoment& moment)
{
    // Hour 9, minute 5 and second 7 give "09:05:07".
    return TwoDigits(moment.hour) + u":" + TwoDigits(moment.minute) + u":" +
           TwoDigits(moment.second);
}

std::optional<std::uint32_t> FakeView::AnsiCodePage()
{
    return ansiCodePage;
}

void FakeView::KeepSystemAwake(bool on)
{
    systemAwake = on;
    systemAwakeChanges.push_back(on);
}

void FakeView::ShowTaskbarProgress(const TaskbarProgress& progress)
{
    taskbar.push_back(progress);
}

void FakeView::FlashTaskbarButton()
{
    ++taskbarFlashes;
}

} // namespace ui::test
