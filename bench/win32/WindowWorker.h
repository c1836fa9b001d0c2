#pragma once

#include <windows.h>

#include <functional>

namespace bench {

// Runs `work` on a worker thread of its own while the calling thread handles `window`'s
// messages, as the program's loop does; returns once the work has ended.
void ServeWindowDuring(HWND window, const std::function<void()>& work);

} // namespace bench
