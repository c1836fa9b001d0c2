// What failed while the registry answered is put aside and tried once more after the last link:
// a page by walking its link again, so that a list that changed meanwhile loses nothing, a
// member by its own request. What fails again is named in the log, counted, and stays in the
// journal for a continuation.
#include "crawl/run/TScraper.h"

#include "crawl/record/MemberRecordBuilder.h"
#include "crawl/run/RegistryAddresses.h"
#include "crawl/text/Text.h"

#include <set>

namespace crawl {

void TScraper::PageFailed(const LinkState& state, std::int64_t page)
{
    const std::u16string where = state.link + u", страница " + IntToText(page);
    Log((finalPass_ ? u"Не загружена страница: "
                    : u"Не удалось загрузить страницу, повторим в конце работы: ") +
        where);
    // In the final pass it stays put aside: counted as lost, and left to a continuation.
    Remember([&] { journal_.PagePutAside(state.number, page); });
}

void TScraper::MemberFailed(const json::JsonValue& item, const std::u16string& link,
                            const MemberPlace& place)
{
    const std::u16string which = MemberShortName(item) + u"; " + link;
    Log((finalPass_ ? u"Не загружена организация: "
                    : u"Не удалось загрузить данные организации, повторим в конце работы: ") +
        which);
    const std::u16string id = item.StringAt(u"id");
    if (!journal_.IsAside(id)) {
        Remember([&] {
            journal_.MemberPutAside(
                {.id = id, .item = item, .index = place.index, .count = place.count});
        });
    }
}

void TScraper::RetryPutAside()
{
    const std::vector<AsideEntry> entries = journal_.AsideEntries();
    if (entries.empty()) {
        return;
    }
    Log(u"Повторяем загрузку: страниц " + IntToText(journal_.AsidePageCount()) + u", организаций " +
        IntToText(journal_.AsideMemberCount()));

    // Whatever fails now is final: nothing is put aside for a later pass of this run.
    finalPass_ = true;
    std::set<std::int32_t> walked;
    for (const AsideEntry& entry : entries) {
        if (entry.link >= 0) {
            if (walked.insert(entry.link).second) {
                WalkLinkAgain(entry.link);
            }
        } else if (const AsideMember* aside = journal_.FindAside(entry.memberId)) {
            // The walk of a link may have met it meanwhile.
            const AsideMember member = *aside;
            ErrorScope(
                [&] { MemberStep(member.item, {.index = member.index, .count = member.count}); });
        }
    }
    if (journal_.AsidePageCount() == 0 && journal_.AsideMemberCount() == 0) {
        Log(u"Повторная загрузка удалась, ничего не потеряно");
    } else {
        LogStillAside();
    }
}

void TScraper::WalkLinkAgain(std::int32_t number)
{
    const std::u16string& link = linksRead_.at(static_cast<std::size_t>(number));
    LinkState state{.link = link,
                    .apiAddress = MembersApiAddress(link, surroundings_.registryHost),
                    .totalText = {},
                    .pageCount = 0,
                    .number = number};
    CrawlPages(state, 1);
    if (journal_.IsAside(number, 1)) {
        return;
    }
    // A page put aside beyond the link's last page is no longer on its list: nothing is lost.
    for (const AsideEntry& entry : journal_.AsideEntries()) {
        if (entry.link == number && entry.page > state.pageCount) {
            Remember([&] { journal_.PageDone(number, entry.page); });
        }
    }
}

void TScraper::LogStillAside()
{
    Log(u"Не загружено: страниц " + IntToText(journal_.AsidePageCount()) + u", организаций " +
        IntToText(journal_.AsideMemberCount()));
}

} // namespace crawl
