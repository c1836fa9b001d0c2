#include "crawl/run/TScraper.h"

#include "crawl/record/WrittenRows.h"
#include "crawl/run/RegistryAddresses.h"
#include "crawl/text/Text.h"

#include <atomic>

namespace crawl {

namespace {

// Claimed by a started worker until its run has ended.
std::atomic<bool> runInProgress{false};

} // namespace

std::shared_ptr<TScraper> TScraper::Create(ScraperSurroundings surroundings)
{
    return std::shared_ptr<TScraper>(new TScraper(std::move(surroundings)));
}

TScraper::TScraper(ScraperSurroundings surroundings)
    : Thread(surroundings.dispatcher), surroundings_(std::move(surroundings)),
      window_(surroundings_.window), http_(surroundings_.http), pacer_(surroundings_.clock),
      registryWait_(
          http_, surroundings_.clock, surroundings_.registryHost,
          RegistryWaitControl{.log = [this](std::u16string message) { Log(std::move(message)); },
                              .waitWhilePaused = [this] { WaitWhilePaused(); },
                              .stopRequested = [this] { return Terminated(); }})
{
}

void TScraper::Start()
{
    if (runInProgress.exchange(true)) {
        throw Error(u"A crawl run is already in progress.");
    }
    holdsRunClaim_.store(true);
    try {
        Thread::Start();
    } catch (...) {
        ReleaseRunClaim();
        throw;
    }
}

void TScraper::ReleaseRunClaim()
{
    if (holdsRunClaim_.exchange(false)) {
        runInProgress.store(false);
    }
}

void TScraper::Execute()
{
    try {
        Run();
    } catch (const WindowClosed&) {
        // The window is gone: the run ends where it is and touches nothing of it any more;
        // the rows written so far stay, and the journal to continue from.
        resultFile_.Close();
        journal_.Close();
    } catch (...) {
        ReleaseRunClaim();
        throw;
    }
    ReleaseRunClaim();
}

void TScraper::Run()
{
    const std::u16string& folder = surroundings_.programFolder;
    std::vector<std::u16string> userAgents;
    try {
        userAgents = ReadOptionalLines(folder + u"useragents.txt");
    } catch (const Error& error) {
        EndEarly(error);
        return;
    }

    CursorHourGlass = true;
    UpdateBusyState();
    http_.SetUserAgent(ChooseUserAgent(userAgents));

    std::vector<std::u16string> skipLines;
    try {
        skipLines = ReadOptionalLines(folder + u"skip.txt");
    } catch (const Error& error) {
        EndEarly(error);
        return;
    }
    if (!skipLines.empty()) {
        Log(u"В файле skip.txt найдено " + IntToText(static_cast<std::int64_t>(skipLines.size())) +
            u" записей с URL объявлений, которые не будут загружаться.");
    }
    skipList_ = SkipList(skipLines);

    resultPath_ = surroundings_.continuation
                      ? surroundings_.continuation->resultPath
                      : ResultFile::FullPath(folder, surroundings_.clock.tickCount());
    Log(u"Данные будут записываться в файл " + resultPath_);
    try {
        OpenFiles();
    } catch (const Error& error) {
        resultFile_.Close();
        EndEarly(error);
        return;
    }

    bool finished = false;
    try {
        CrawlLinks();
        RetryPutAside();
        finished = true;
    } catch (const StopRequested&) {
        // A stop point found the stop request; the end steps follow as after the last link.
    } catch (const OutputNotWritten& failure) {
        // The file keeps its whole rows; nothing more is asked of the registry.
        Log(u"Ошибка: " + failure.error.Message());
    } catch (const WindowClosed&) {
        throw;
    } catch (...) {
        // An error outside every page: the end steps still run, then the error ends the
        // thread as its fatal error.
        EndSteps(false);
        throw;
    }
    EndSteps(finished);
}

void TScraper::OpenFiles()
{
    const std::optional<UnfinishedRun>& continuation = surroundings_.continuation;
    if (!continuation) {
        resultFile_.Create(resultPath_);
        journal_.Create(RunJournal::PathFor(resultPath_), surroundings_.linkList);
        return;
    }
    // The file is the truth: what the operating system kept of it counts as written.
    MemberIdSet written;
    const WrittenRows rows = ReadWrittenRows(
        resultPath_, [&](std::u16string_view link) { written.Insert(MemberIdOfLink(link)); });
    resultFile_.Continue(resultPath_, rows.wholeLength);
    journal_.Continue(continuation->journalPath, std::move(written));
    Log(u"Продолжаем прерванную работу, уже записано организаций: " + IntToText(rows.count));
}

void TScraper::EndEarly(const Error& error)
{
    Log(u"Ошибка: " + error.Message());
    ReturnWindowToIdle();
}

void TScraper::EndSteps(bool finished)
{
    if (!finished && (journal_.AsidePageCount() != 0 || journal_.AsideMemberCount() != 0)) {
        LogStillAside();
    }
    resultFile_.Close();
    if (finished && journal_.AsidePageCount() == 0 && journal_.AsideMemberCount() == 0) {
        journal_.Remove();
    } else {
        journal_.Close();
    }
    Log(u"Открываем файл с результатами");
    surroundings_.openFile(resultPath_);
    ReturnWindowToIdle();
    skipList_ = SkipList();
}

void TScraper::ReturnWindowToIdle()
{
    ProgressBarPosition = 0;
    UpdateProgressBar();
    StagesProgressBarPosition = 0;
    UpdateStagesProgressBar();
    CursorHourGlass = false;
    UpdateBusyState();
}

void TScraper::Log(std::u16string message)
{
    LogMessageText = std::move(message);
    AddLogLine();
}

void TScraper::UpdateBusyState()
{
    Synchronize([this] {
        if (!CursorHourGlass) {
            // The end branch is the run's last use of the window and the client, and it enables
            // START again: a run started from there must not be refused.
            ReleaseRunClaim();
        }
        window_.UpdateBusyState(CursorHourGlass);
    });
}

void TScraper::AddLogLine()
{
    Synchronize([this] { window_.AddLogLine(LogMessageText); });
}

void TScraper::UpdateProgressBar()
{
    Synchronize([this] { window_.UpdateProgressBar(ProgressBarPosition, ProgressBarMax); });
}

void TScraper::UpdateStagesProgressBar()
{
    Synchronize([this] {
        window_.UpdateStagesProgressBar(StagesProgressBarPosition, StagesProgressBarMax);
    });
}

} // namespace crawl
