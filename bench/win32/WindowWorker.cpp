/*
 * Runs work on its own thread while the caller serves the window's messages until the work ends.
 */
#include "bench/win32/WindowWorker.h"

#include "ui/win32/MessageLoop.h"

#include <atomic>
#include <thread>

namespace bench {

void ServeWindowDuring(HWND window, const std::function<void()>& work)
{
    std::atomic<bool> done = false;
    std::thread worker([&] {
        work();
        done = true;
        // WM_NULL wakes the caller's infinite wait, so the loop sees done.
        PostMessageW(window, WM_NULL, 0, 0);
    });
    while (!done) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
        ui::win32::ProcessPendingMessages(window);
    }
    worker.join();
}

} // namespace bench
