/*
 * Shows the user the unfinished run's result file name and how many organizations it already
 * holds, and keeps or drops that run by the answer.
 */
#include "ui/UnfinishedRunQuestion.h"

#include "crawl/text/Text.h"
#include "ui/MainFormView.h"

#include <filesystem>

namespace ui {

std::optional<crawl::UnfinishedRun> AskToContinue(MainFormView& view,
                                                  const crawl::UnfinishedRun& unfinished)
{
    const std::u16string fileName =
        std::filesystem::path(unfinished.resultPath).filename().u16string();
    const bool yes = view.AskYesNo(
        u"Внимание!",
        u"Предыдущая работа по этому списку ссылок не завершена: в файле " + fileName +
            u" записано организаций: " + crawl::IntToText(unfinished.writtenCount) +
            u".\r\nПродолжить её в этом же файле?",
        u"Да", u"Нет");
    if (yes) {
        return unfinished;
    }
    // Declining drops the old journal before the new run begins, and the worker then gets no
    // continuation.
    crawl::ForgetUnfinishedRun(unfinished);
    return std::nullopt;
}

} // namespace ui
