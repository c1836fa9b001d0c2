/*
 * The Qt window's WindowHandOvers: a worker pushes hand-overs through a QtUiDispatcher while the
 * calling thread runs a local QEventLoop, which the worker ends by queueing its quit.
 */
#include "bench/crawl/HandOver.h"

#include "ui/qt/QtUiDispatcher.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QObject>

#include <chrono>
#include <thread>

namespace bench {

double WindowHandOvers(std::size_t count)
{
    QObject target;
    ui::QtUiDispatcher dispatcher(&target);
    QEventLoop loop;
    const auto start = std::chrono::steady_clock::now();
    std::thread worker([&] {
        HandOvers(dispatcher, count);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace bench
