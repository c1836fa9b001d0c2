// Long runs through outages longer than the retry rule covers, on the real clock: the local TLS
// registry refuses every connection for 3 minutes, or answers every request with a maintenance
// page for 2 minutes, once about half of the members have been asked for. The run waits for the
// registry and goes on where it was, so every member must reach the file. Prints the rows
// written against the members the registry served, and each run's time against the same run
// without an outage.
//
// Usage: crawl_outage_bench [members=5000] [refused seconds=180] [maintenance seconds=120]
#include "bench/crawl/BenchRegistry.h"
#include "bench/crawl/Figures.h"
#include "bench/crawl/PlainRun.h"
#include "crawl/text/Text.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace {

using testsupport::FakeRegistry;
using testsupport::ScriptedAnswer;
using Clock = std::chrono::steady_clock;

enum class Fault { None, Refused, Maintenance };

struct Outcome {
    double seconds = 0;
    std::size_t rows = 0;   // rows of the result file
    std::size_t served = 0; // members whose details the registry answered
    std::u16string summary; // the run's last line before "Открываем файл с результатами"
    std::size_t putAside = 0;
    std::size_t waits = 0; // "Реестр не отвечает" lines
};

ScriptedAnswer MaintenancePage()
{
    const std::string html = "<html><body>Технические работы</body></html>";
    return ScriptedAnswer{.headers = {{"Content-Type", "text/html; charset=utf-8"},
                                      {"Content-Length", std::to_string(html.size())}},
                          .body = html};
}

std::size_t RowsOfResultFile(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("data") && name.ends_with(".csv")) {
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
            std::size_t lines = 0;
            for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
                 at = bytes.find("\r\n", at + 2)) {
                ++lines;
            }
            return lines - 1; // the header
        }
    }
    return 0;
}

Outcome Run(std::size_t members, Fault fault, std::chrono::seconds length, int number)
{
    std::optional<FakeRegistry> registry(std::in_place);
    bench::FillRegistry(*registry, members);
    const int port = registry->Server().Port();
    const std::u16string host = crawl::Utf8ToUtf16(registry->HostAndPort());
    const std::u16string link = crawl::Utf8ToUtf16(registry->SroLink(bench::BenchSroId));

    // The members whose details were asked for outside the maintenance window: those got them.
    std::set<std::string> served;
    std::optional<Clock::time_point> maintenanceFrom;
    std::optional<Clock::time_point> maintenanceTo;
    const auto collectServed = [&] {
        for (const auto& request : registry->Server().Requests()) {
            const bool inMaintenance = maintenanceFrom && request.received >= *maintenanceFrom &&
                                       (!maintenanceTo || request.received <= *maintenanceTo);
            if (request.Path().ends_with("/info") && !inMaintenance) {
                served.insert(request.Path());
            }
        }
    };
    std::thread outageThread;
    if (fault == Fault::Refused) {
        // The registry stops and comes back on the same port with the same members when the
        // outage is over; meanwhile nothing listens there.
        outageThread = std::thread([&] {
            registry->Server().WaitForRequests(members / 2, std::chrono::minutes(10));
            // Stopped first, so that no request is answered after its record has been read.
            registry->Server().Stop();
            collectServed();
            registry.reset();
            std::this_thread::sleep_for(length);
            registry.emplace(testsupport::RegistryServer::Tls::On, port);
            bench::FillRegistry(*registry, members);
        });
    } else if (fault == Fault::Maintenance) {
        outageThread = std::thread([&] {
            registry->Server().WaitForRequests(members / 2, std::chrono::minutes(10));
            maintenanceFrom = Clock::now();
            registry->SetOutage(MaintenancePage());
            std::this_thread::sleep_for(length);
            registry->SetOutage(std::nullopt);
            maintenanceTo = Clock::now();
        });
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("crawl_outage_bench_" + std::to_string(::getpid()) + "_" + std::to_string(number));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Outcome outcome;
    std::mutex logMutex;
    std::u16string previousLine;
    crawl::http::HttpClient http;
    bench::PlainRunOptions options;
    options.onLogLine = [&](std::u16string_view line) {
        std::lock_guard lock(logMutex);
        if (line.starts_with(u"Не удалось загрузить")) {
            ++outcome.putAside;
        }
        if (line.starts_with(u"Реестр не отвечает")) {
            ++outcome.waits;
        }
        if (line == u"Открываем файл с результатами") {
            outcome.summary = previousLine;
        }
        previousLine = line;
    };
    outcome.seconds = bench::PlainDispatcherRun(
        http, host, crawl::Utf8ToUtf16(folder.string() + "/"), link, options);
    if (outageThread.joinable()) {
        outageThread.join();
    }
    collectServed();
    outcome.served = served.size();
    outcome.rows = RowsOfResultFile(folder);
    std::filesystem::remove_all(folder);
    return outcome;
}

bool Report(const char* name, std::chrono::seconds length, std::size_t members,
            const Outcome& outcome, const Outcome& baseline)
{
    std::printf("%s: rows written %zu of %zu members served (%zu in the registry); %zu put "
                "aside; %zu waits for the registry\n",
                name, outcome.rows, outcome.served, members, outcome.putAside, outcome.waits);
    std::printf("last line before the file is opened: %s\n",
                crawl::Utf16ToUtf8(outcome.summary).c_str());
    bench::PrintFigure(std::string("run through the ") + name, outcome.seconds, "s",
                       "same run, no outage", baseline.seconds);
    bench::PrintFigure("time beyond the outage itself",
                       outcome.seconds - static_cast<double>(length.count()), "s",
                       "same run, no outage", baseline.seconds);
    return outcome.rows == members && outcome.served == members;
}

} // namespace

int main(int argc, char** argv)
{
    const auto members = static_cast<std::size_t>(bench::ArgumentOr(argc, argv, 1, 5000));
    const std::chrono::seconds refused(bench::ArgumentOr(argc, argv, 2, 180));
    const std::chrono::seconds maintenance(bench::ArgumentOr(argc, argv, 3, 120));
    std::printf("crawl outage: %zu members; in the middle of the run the registry refuses "
                "connections for %lld s, or answers a maintenance page for %lld s\n",
                members, static_cast<long long>(refused.count()),
                static_cast<long long>(maintenance.count()));

    const Outcome baseline = Run(members, Fault::None, std::chrono::seconds(0), 1);
    std::printf("without an outage: rows written %zu of %zu members served, %.1f s\n",
                baseline.rows, baseline.served, baseline.seconds);
    const Outcome throughRefused = Run(members, Fault::Refused, refused, 2);
    const Outcome throughMaintenance = Run(members, Fault::Maintenance, maintenance, 3);
    const bool refusedWhole =
        Report("refused connections", refused, members, throughRefused, baseline);
    const bool maintenanceWhole =
        Report("maintenance page", maintenance, members, throughMaintenance, baseline);
    return refusedWhole && maintenanceWhole ? 0 : 1;
}
