/*
 * Records each window call the worker makes as a WindowCall value, holds the window state the test
 * sets, and prints calls for readable test failures. Every call goes through Record. Under the
 * mutex it counts calls made off the UI thread, appends the call and copies the callback, then
 * runs that copy with the lock released. The callback can therefore call the setters or throw
 * without deadlock. The read calls record themselves before they read, so a callback can change
 * what the same call then returns.
 */
#include "RecordingWindow.h"

#include "crawl/text/Text.h"

namespace crawl::runtest {

namespace {

// Gives unused values their defaults of 0, so two calls built the same way compare equal under the
// defaulted ==.
WindowCall Call(WindowCall::Kind kind, std::int32_t position = 0, std::int32_t maximum = 0)
{
    WindowCall call(kind);
    call.position = position;
    call.maximum = maximum;
    return call;
}

} // namespace

void PrintTo(const WindowCall& call, std::ostream* out)
{
    // Indexed by the Kind value, so this order must follow the order of the enum.
    static const char* const names[] = {"Busy",          "Log",      "Progress", "Stages",
                                        "LinkLineCount", "LinkLine", "Interval", "MobilesOnly"};
    *out << names[static_cast<int>(call.kind)] << "(";
    switch (call.kind) {
    case WindowCall::Kind::BusyState:
        *out << (call.busy ? "true" : "false");
        break;
    case WindowCall::Kind::LogLine:
        *out << '"' << Utf16ToUtf8(call.text) << '"';
        break;
    case WindowCall::Kind::ProgressBar:
    case WindowCall::Kind::StagesProgressBar:
        *out << call.position << ", " << call.maximum;
        break;
    case WindowCall::Kind::LinkLine:
        *out << call.position;
        break;
    // Kinds that carry no values print as the bare name with empty parentheses, for example
    // "Interval()".
    default:
        break;
    }
    *out << ")";
}

WindowCall Busy(bool busy)
{
    WindowCall call(WindowCall::Kind::BusyState);
    call.busy = busy;
    return call;
}

WindowCall Log(std::u16string text)
{
    WindowCall call(WindowCall::Kind::LogLine);
    call.text = std::move(text);
    return call;
}

WindowCall Progress(std::int32_t position, std::int32_t maximum)
{
    return Call(WindowCall::Kind::ProgressBar, position, maximum);
}

WindowCall Stages(std::int32_t position, std::int32_t maximum)
{
    return Call(WindowCall::Kind::StagesProgressBar, position, maximum);
}

void RecordingWindow::Record(WindowCall call)
{
    std::function<void(const WindowCall&)> onCall;
    {
        std::lock_guard lock(mutex_);
        if (!onUiThread_()) {
            ++callsOffUiThread_;
        }
        calls_.push_back(call);
        onCall = onCall_;
    }
    // Runs outside the lock: the callback may call back into this window, and a throw from it
    // still leaves the call recorded.
    if (onCall) {
        onCall(call);
    }
}

void RecordingWindow::UpdateBusyState(bool cursorHourGlass)
{
    Record(Busy(cursorHourGlass));
}

void RecordingWindow::AddLogLine(std::u16string_view message)
{
    Record(Log(std::u16string(message)));
}

void RecordingWindow::UpdateProgressBar(std::int32_t position, std::int32_t maximum)
{
    Record(Progress(position, maximum));
}

void RecordingWindow::UpdateStagesProgressBar(std::int32_t position, std::int32_t maximum)
{
    Record(Stages(position, maximum));
}

std::int32_t RecordingWindow::LinkLineCount()
{
    // Recorded before the lock is taken again, so links set by the callback in Record are what
    // this call counts.
    Record(Call(WindowCall::Kind::LinkLineCount));
    std::lock_guard lock(mutex_);
    return static_cast<std::int32_t>(links_.size());
}

std::u16string RecordingWindow::LinkLine(std::int32_t index)
{
    Record(Call(WindowCall::Kind::LinkLine, index));
    std::lock_guard lock(mutex_);
    // at throws std::out_of_range for an index outside the set links; a negative index converts to
    // a huge size_t and throws too.
    return links_.at(static_cast<std::size_t>(index));
}

double RecordingWindow::IntervalSeconds()
{
    Record(Call(WindowCall::Kind::Interval));
    std::lock_guard lock(mutex_);
    return interval_;
}

bool RecordingWindow::MobilesOnly()
{
    Record(Call(WindowCall::Kind::MobilesOnly));
    std::lock_guard lock(mutex_);
    return mobilesOnly_;
}

std::vector<std::u16string> RecordingWindow::Links() const
{
    std::lock_guard lock(mutex_);
    return links_;
}

void RecordingWindow::SetLinks(std::vector<std::u16string> lines)
{
    std::lock_guard lock(mutex_);
    links_ = std::move(lines);
}

void RecordingWindow::SetInterval(double seconds)
{
    std::lock_guard lock(mutex_);
    interval_ = seconds;
}

void RecordingWindow::SetMobilesOnly(bool mobilesOnly)
{
    std::lock_guard lock(mutex_);
    mobilesOnly_ = mobilesOnly;
}

void RecordingWindow::SetOnCall(std::function<void(const WindowCall&)> onCall)
{
    std::lock_guard lock(mutex_);
    onCall_ = std::move(onCall);
}

void RecordingWindow::ClearCalls()
{
    std::lock_guard lock(mutex_);
    calls_.clear();
}

std::vector<WindowCall> RecordingWindow::Calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<WindowCall> RecordingWindow::Reports() const
{
    std::vector<WindowCall> reports;
    // Calls() returns a copy, so the filtering runs without holding the lock.
    for (const WindowCall& call : Calls()) {
        // Relies on the enum order: the four kinds up to StagesProgressBar are the reports, and
        // the reads come after them.
        if (call.kind <= WindowCall::Kind::StagesProgressBar) {
            reports.push_back(call);
        }
    }
    return reports;
}

std::vector<std::u16string> RecordingWindow::LogLines() const
{
    std::vector<std::u16string> lines;
    for (const WindowCall& call : Calls()) {
        if (call.kind == WindowCall::Kind::LogLine) {
            lines.push_back(call.text);
        }
    }
    return lines;
}

int RecordingWindow::CallsOffUiThread() const
{
    std::lock_guard lock(mutex_);
    return callsOffUiThread_;
}

} // namespace crawl::runtest
