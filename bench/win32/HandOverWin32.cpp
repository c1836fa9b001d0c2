/*
 * Times `count` HandOvers through the Windows window's dispatcher on a worker thread while this
 * thread serves the window's messages; building the window is not timed.
 */
#include "bench/crawl/HandOver.h"

#include "bench/win32/WindowWorker.h"
#include "ui/win32/Win32MainWindow.h"

#include <chrono>

namespace bench {

double WindowHandOvers(std::size_t count)
{
    ui::win32::Win32MainWindow window(u"registry.example.org");
    const auto start = std::chrono::steady_clock::now();
    ServeWindowDuring(window.Handle(), [&] { HandOvers(window.Dispatcher(), count); });
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace bench
