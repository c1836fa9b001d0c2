// A long run through an outage: the local TLS registry refuses every connection for 30 s once
// about half of the members have been served, longer than the retry rule's 11 attempts cover.
// What fails meanwhile is put aside and fetched again after the last link, so every member must
// reach the file. Prints the rows written against the members the registry served, and the
// run's time against the same run without an outage.
//
// Usage: crawl_outage_bench [members=2000] [outage seconds=30]
#include "bench/crawl/BenchRegistry.h"
#include "bench/crawl/Figures.h"
#include "bench/crawl/PlainRun.h"
#include "crawl/text/Text.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace {

using testsupport::FakeRegistry;

struct Outcome {
    double seconds = 0;
    std::size_t rows = 0;   // rows of the result file
    std::size_t served = 0; // members whose details the registry answered
    std::u16string summary; // the run's last line before "Открываем файл с результатами"
    std::size_t putAside = 0;
};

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

Outcome Run(std::size_t members, std::chrono::seconds outage, int number)
{
    std::optional<FakeRegistry> registry(std::in_place);
    bench::FillRegistry(*registry, members);
    const int port = registry->Server().Port();
    const std::u16string host = crawl::Utf8ToUtf16(registry->HostAndPort());
    const std::u16string link = crawl::Utf8ToUtf16(registry->SroLink(bench::BenchSroId));

    std::set<std::string> served;
    const auto collectServed = [&] {
        for (const auto& request : registry->Server().Requests()) {
            if (request.Path().ends_with("/info")) {
                served.insert(request.Path());
            }
        }
    };
    // The registry stops once half of the members have been asked for, and comes back on the
    // same port with the same members when the outage is over; meanwhile nothing listens there.
    std::thread outageThread;
    if (outage.count() > 0) {
        outageThread = std::thread([&] {
            registry->Server().WaitForRequests(members / 2, std::chrono::minutes(10));
            collectServed();
            registry.reset();
            std::this_thread::sleep_for(outage);
            registry.emplace(testsupport::RegistryServer::Tls::On, port);
            bench::FillRegistry(*registry, members);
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

} // namespace

int main(int argc, char** argv)
{
    const auto members = static_cast<std::size_t>(bench::ArgumentOr(argc, argv, 1, 2000));
    const std::chrono::seconds outage(bench::ArgumentOr(argc, argv, 2, 30));
    std::printf("crawl outage: %zu members, the registry refuses connections for %lld s in the "
                "middle of the run\n",
                members, static_cast<long long>(outage.count()));

    const Outcome baseline = Run(members, std::chrono::seconds(0), 1);
    const Outcome withOutage = Run(members, outage, 2);

    std::printf("rows written %zu of %zu members served (%zu in the registry); %zu put aside "
                "and tried again at the end\n",
                withOutage.rows, withOutage.served, members, withOutage.putAside);
    std::printf("last line before the file is opened: %s\n",
                crawl::Utf16ToUtf8(withOutage.summary).c_str());
    std::printf("without the outage: rows written %zu of %zu members served\n", baseline.rows,
                baseline.served);
    bench::PrintFigure("run through the outage", withOutage.seconds, "s", "same run, no outage",
                       baseline.seconds);
    bench::PrintFigure("time beyond the outage itself",
                       withOutage.seconds - static_cast<double>(outage.count()), "s",
                       "same run, no outage", baseline.seconds);
    return withOutage.rows == members && withOutage.served == members ? 0 : 1;
}
