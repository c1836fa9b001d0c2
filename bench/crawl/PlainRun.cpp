/*
 * Runs a whole TScraper worker with no window shown: SilentWindow answers the worker's reads and
 * forwards its log lines, while CountingDispatcher counts every hand-over and either runs it on
 * the worker or passes it to a LoopDispatcher thread. PlainDispatcherRun builds both on its stack,
 * starts the worker, waits up to RunLimit and returns the seconds elapsed, throwing if the run has
 * not ended by then.
 */
#include "bench/crawl/PlainRun.h"

#include "crawl/platform/TickCount.h"
#include "crawl/run/TScraper.h"
#include "tests/crawl/run/LoopDispatcher.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace bench {
namespace {

// Shows nothing but hands on the log lines; the run's reads get one link, interval 0 and
// every member kept.
class SilentWindow : public crawl::ScraperWindow {
public:
    SilentWindow(std::u16string link, std::function<void(std::u16string_view)> onLogLine)
        : link_(std::move(link)), onLogLine_(std::move(onLogLine))
    {
    }

    void UpdateBusyState(bool) override {}
    void AddLogLine(std::u16string_view message) override
    {
        if (onLogLine_) {
            onLogLine_(message);
        }
    }
    void UpdateProgressBar(std::int32_t, std::int32_t) override {}
    void UpdateStagesProgressBar(std::int32_t, std::int32_t) override {}
    std::int32_t LinkLineCount() override { return 1; }
    std::u16string LinkLine(std::int32_t) override { return link_; }
    double IntervalSeconds() override { return 0; }
    bool MobilesOnly() override { return false; }

private:
    std::u16string link_;
    std::function<void(std::u16string_view)> onLogLine_;
};

// Hands the operations over to a loop thread, or runs them on the worker itself; counts them.
class CountingDispatcher : public crawl::UiDispatcher {
public:
    explicit CountingDispatcher(bool onTheWorker) : onTheWorker_(onTheWorker) {}

    void Invoke(const std::function<void()>& operation) override
    {
        // Counted before the operation runs, so an operation that throws is still counted.
        ++count_;
        if (onTheWorker_) {
            operation();
        } else {
            loop_.Invoke(operation);
        }
    }
    std::size_t Count() const { return count_; }

private:
    bool onTheWorker_;
    crawl::runtest::LoopDispatcher loop_;
    std::size_t count_ = 0; // only the worker hands over
};

// A run still going after half an hour makes PlainDispatcherRun throw instead of waiting on.
constexpr std::chrono::minutes RunLimit(30);

} // namespace

double PlainDispatcherRun(crawl::http::HttpClient& http, const std::u16string& registryHost,
                          const std::u16string& programFolder, const std::u16string& link,
                          const PlainRunOptions& options)
{
    CountingDispatcher dispatcher(options.onTheWorker);
    SilentWindow window(link, options.onLogLine);
    const auto worker = crawl::TScraper::Create({
        .http = http,
        .dispatcher = dispatcher,
        .window = window,
        .registryHost = registryHost,
        .programFolder = programFolder,
        .clock = {crawl::GetTickCount,
                  [](std::uint32_t milliseconds) {
                      std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
                  }},
        .openFile = [](const std::u16string&) {},
    });
    // The clock starts after the worker is built, so its construction is left out of the figure.
    const auto start = std::chrono::steady_clock::now();
    worker->Start();
    if (!worker->WaitUntilFinished(RunLimit)) {
        throw std::runtime_error("the run did not end");
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Read only after the run has ended, when no more hand-overs come.
    if (options.handOvers != nullptr) {
        *options.handOvers = dispatcher.Count();
    }
    return seconds;
}

} // namespace bench
