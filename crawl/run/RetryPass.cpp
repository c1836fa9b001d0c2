// What failed in a run is put aside and tried once more after the last link, so that an outage
// longer than the retry rule covers loses nothing that a later request can still fetch; what
// fails again is named in the log and counted.
#include "crawl/run/TScraper.h"

#include "crawl/record/MemberRecordBuilder.h"
#include "crawl/text/Text.h"

#include <utility>

namespace crawl {

void TScraper::PageFailed(const LinkState& state, std::int64_t page)
{
    const std::u16string where = state.link + u", страница " + IntToText(page);
    if (finalPass_) {
        ++lostPages_;
        Log(u"Не загружена страница: " + where);
        return;
    }
    Log(u"Не удалось загрузить страницу, повторим в конце работы: " + where);
    putAside_.push_back(PutAside{.linkState = state, .page = page});
}

void TScraper::MemberFailed(const json::JsonValue& item, const std::u16string& link,
                            std::int32_t index, std::int32_t count)
{
    const std::u16string which = MemberShortName(item) + u"; " + link;
    if (finalPass_) {
        ++lostMembers_;
        Log(u"Не загружена организация: " + which);
        return;
    }
    Log(u"Не удалось загрузить данные организации, повторим в конце работы: " + which);
    putAside_.push_back(
        PutAside{.linkState = {}, .page = 0, .member = item, .index = index, .count = count});
}

void TScraper::RetryPutAside()
{
    if (putAside_.empty()) {
        return;
    }
    std::int64_t pages = 0;
    for (const PutAside& item : putAside_) {
        pages += item.page != 0 ? 1 : 0;
    }
    const auto members = static_cast<std::int64_t>(putAside_.size()) - pages;
    Log(u"Повторяем загрузку: страниц " + IntToText(pages) + u", организаций " +
        IntToText(members));

    // Whatever fails now is final: nothing is put aside a second time.
    finalPass_ = true;
    for (PutAside& item : std::exchange(putAside_, {})) {
        if (item.page == 1) {
            // Page 1 brings the link's totals; the link's other pages follow it.
            CrawlPages(item.linkState, 1);
        } else if (item.page != 0) {
            PageStep(item.linkState, item.page);
        } else {
            ErrorScope([&] { MemberStep(item.member, item.index, item.count); });
        }
    }
    if (lostPages_ == 0 && lostMembers_ == 0) {
        Log(u"Повторная загрузка удалась, ничего не потеряно");
    } else {
        Log(u"Не загружено: страниц " + IntToText(lostPages_) + u", организаций " +
            IntToText(lostMembers_));
    }
}

} // namespace crawl
