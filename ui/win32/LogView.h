#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace ui::win32 {

// Adds `addition` (CR LF lines) after the text of a multi-line EDIT control without taking the
// user's place in it: the selection stays, and so does the scroll position, except that a view
// scrolled to the end follows the new lines, as the Qt edition's does. A selection bound at the
// very end moves along to the new end.
void AppendKeepingView(HWND field, std::wstring_view addition);

// The log view, which a run feeds with hundreds of lines a second. Its lines are gathered and
// put into the field together every 40 ms, as the Qt edition does, instead of one insertion,
// layout and repaint each; where an insertion takes longer than 4 ms, every nine times its
// time, but at least once a second. Nobody can tell: every message that reads the field's
// text, and every key, click or clipboard command of the user, takes the waiting lines in
// first, so a line handed over is in the field for everyone who looks; only its painting waits.
class LogView {
public:
    // Attaches to the log view's EDIT control, for the control's life.
    explicit LogView(HWND field);
    LogView(const LogView&) = delete;
    LogView& operator=(const LogView&) = delete;

    // `lines` (CR LF lines) after the text, starting on a line of their own.
    void Append(std::wstring_view lines);

private:
    // The Qt edition's period: a run's lines of one moment go in together.
    static constexpr std::chrono::milliseconds ShortestFlushPeriod{40};
    // However slow an insertion, the view still moves along with the run.
    static constexpr std::chrono::milliseconds LongestFlushPeriod{1000};

    static LRESULT CALLBACK Filter(HWND field, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR, DWORD_PTR data);
    void Flush();

    HWND field_;
    // The lines not yet in the field, CR LF between them; none while nothing waits.
    std::optional<std::wstring> pending_;
    std::chrono::milliseconds flushPeriod_ = ShortestFlushPeriod;
};

} // namespace ui::win32
