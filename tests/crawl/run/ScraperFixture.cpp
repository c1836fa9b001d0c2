/*
 * Supports the scraper tests by giving each test its own temporary program folder, wiring a worker
 * to the fake registry, window, dispatcher and clock, and reading back what the run did. A test
 * makes or starts a worker through Start or RunToEnd, which clears the window's record and notes
 * the start tick that ResultPath uses to find the result file. The openFile callback may run on
 * the worker thread and records paths in opened_ under a mutex that OpenedFiles also takes. The
 * destructor stops an unfinished worker before the folder is removed.
 */
#include "ScraperFixture.h"

#include "crawl/platform/CodePage1251.h"
#include "crawl/record/ResultFile.h"
#include "crawl/text/Text.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

namespace crawl::runtest {

namespace {

using namespace std::chrono_literals;
// Generous: a run of the tests takes well under a second of real time.
constexpr auto RunLimit = 60s;

} // namespace

ScraperRun::ScraperRun()
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised tests have "/" in their names; the folder is one level all the same.
    std::string name = std::string("scraper_") + test->test_suite_name() + "_" + test->name();
    std::replace(name.begin(), name.end(), '/', '_');
    folder = std::filesystem::temp_directory_path() / name;
    // Leftovers from an earlier run of the same test are removed so every run starts from an empty
    // folder.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    programFolder = Utf8ToUtf16(folder.string()) + u"/";
}

ScraperRun::~ScraperRun()
{
    // The worker is stopped, the window closed and the worker awaited, in that order, before
    // members it uses are destroyed.
    if (scraper && !scraper->Finished()) {
        // A failed test must not leave the worker using what is destroyed next.
        scraper->Terminate();
        dispatcher.CloseWindow();
        scraper->WaitUntilFinished(RunLimit);
    }
    std::filesystem::remove_all(folder);
}

std::shared_ptr<TScraper> ScraperRun::MakeScraper()
{
    // openFile only records the path, so no file is opened outside the test, and the link list is
    // taken from the window when the worker is made.
    return TScraper::Create(ScraperSurroundings{
        .http = http,
        .dispatcher = dispatcher,
        .window = window,
        .registryHost = Utf8ToUtf16(registry.HostAndPort()),
        .programFolder = programFolder,
        .clock = clock.Clock(),
        .openFile =
            [this](const std::u16string& path) {
                // The list is also read by OpenedFiles from the test thread.
                std::lock_guard lock(openedMutex_);
                opened_.push_back(path);
            },
        .linkList = LinkList(),
        .continuation = continuation,
    });
}

std::shared_ptr<TScraper> ScraperRun::Start()
{
    window.ClearCalls();
    // ResultPath builds the result file name from this tick, so it must be taken before the worker
    // starts.
    runStartTick_ = clock.Now();
    scraper = MakeScraper();
    scraper->Start();
    return scraper;
}

void ScraperRun::RunToEnd()
{
    Start();
    WaitForEnd();
}

void ScraperRun::WaitForEnd()
{
    // A failing ASSERT leaves only this helper, so the caller goes on checking whatever the run
    // left.
    ASSERT_TRUE(scraper->WaitUntilFinished(RunLimit)) << "the run did not end";
    // Every window call must have come on the loop thread that stands in for the UI thread.
    EXPECT_EQ(window.CallsOffUiThread(), 0);
}

std::u16string ScraperRun::SroLink(std::string_view sroId) const
{
    return Utf8ToUtf16(registry.SroLink(sroId));
}

std::u16string ScraperRun::MemberPageLink(std::string_view memberId) const
{
    return u"https://" + Utf8ToUtf16(registry.HostAndPort()) + u"/member/" + Utf8ToUtf16(memberId);
}

std::u16string ScraperRun::ResultPath() const
{
    // A continued run writes into the cut run's file; a new run uses the folder and its start
    // tick.
    return continuation ? continuation->resultPath
                        : ResultFile::FullPath(programFolder, runStartTick_);
}

std::vector<std::u16string> ScraperRun::LinkList() const
{
    std::vector<std::u16string> links;
    for (const std::u16string& line : window.Links()) {
        // Lines that are empty or only blanks are dropped, and the kept ones are trimmed.
        if (!Trim(line).empty()) {
            links.push_back(Trim(line));
        }
    }
    return links;
}

std::string ScraperRun::ResultBytes() const
{
    // A file that cannot be opened gives an empty string.
    std::ifstream file(Utf16ToUtf8(ResultPath()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::u16string> ScraperRun::OpenedFiles() const
{
    std::lock_guard lock(openedMutex_);
    return opened_;
}

void ScraperRun::WriteProgramFile(const char* name, std::string_view bytes) const
{
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

std::vector<testsupport::RecordedRequest> ScraperRun::RequestsTo(const std::string& path)
{
    std::vector<testsupport::RecordedRequest> matching;
    for (const auto& request : registry.Server().Requests()) {
        if (request.Path() == path) {
            matching.push_back(request);
        }
    }
    return matching;
}

std::vector<std::string> ScraperRun::RequestPaths()
{
    std::vector<std::string> paths;
    for (const auto& request : registry.Server().Requests()) {
        paths.push_back(request.Path());
    }
    return paths;
}

std::vector<WindowCall> ScraperRun::ReportsFrom(std::u16string_view start) const
{
    const std::vector<WindowCall> reports = window.Reports();
    // If no log line starts with `start`, the result is empty.
    const auto first = std::find_if(reports.begin(), reports.end(), [&](const WindowCall& call) {
        return call.kind == WindowCall::Kind::LogLine && call.text.starts_with(start);
    });
    return std::vector<WindowCall>(first, reports.end());
}

void ScraperRun::ServePage(std::string_view sroId, int page, std::string body)
{
    // Every request for that page gets this JSON answer, not a failure.
    registry.FailAlways(testsupport::FakeRegistry::MemberListPath(sroId), page,
                        testsupport::ScriptedAnswer::Json(std::move(body)));
}

std::string MembersPageJson(std::string_view count, int pages,
                            const std::vector<testsupport::FakeMember>& members)
{
    std::string items;
    for (const auto& member : members) {
        // A comma goes between items, so no members give an empty array.
        items += (items.empty() ? "" : ",") + testsupport::MemberItemJson(member);
    }
    return "{\"data\":{\"count\":\"" + std::string(count) +
           "\",\"countPages\":" + std::to_string(pages) + ",\"data\":[" + items + "]}}";
}

testsupport::FakeMember NamedMember(std::string id, std::string name, std::string phones)
{
    return testsupport::FakeMember{
        .id = std::move(id), .shortDescription = std::move(name), .phones = std::move(phones)};
}

std::vector<WindowCall> EndStepReports(std::int32_t progressMax, std::int32_t stagesMax)
{
    // The end steps announce the result file, reset progress, then stages, then clear Busy.
    return {Log(u"Открываем файл с результатами"), Progress(0, progressMax), Stages(0, stagesMax),
            Busy(false)};
}

void Append(std::vector<WindowCall>& calls, const std::vector<WindowCall>& more)
{
    calls.insert(calls.end(), more.begin(), more.end());
}

std::string Cp1251(std::u16string_view text)
{
    return ToCodePage1251(text);
}

} // namespace crawl::runtest
