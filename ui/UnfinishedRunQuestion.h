#pragma once

#include "crawl/run/UnfinishedRun.h"

#include <optional>

namespace ui {

class MainFormView;

// START found a run of the same link list that did not finish: the user decides whether this run
// goes on with it in its result file. Returns the run to continue; after "Нет" nothing, and the
// old run's journal is gone (its result file stays).
std::optional<crawl::UnfinishedRun> AskToContinue(MainFormView& view,
                                                  const crawl::UnfinishedRun& unfinished);

} // namespace ui
