// The link loop of a run: pages of every link, members of every page, pacing, the stop points,
// and the requests through the wait for the registry.
#include "crawl/run/TScraper.h"

#include "crawl/record/MemberRecordBuilder.h"
#include "crawl/record/MobileFilter.h"
#include "crawl/run/RegistryAddresses.h"
#include "crawl/text/Text.h"

#include <charconv>
#include <limits>

namespace crawl {

namespace {

constexpr std::u16string_view PageContentType = u"application/json";
constexpr std::u16string_view InfoContentType = u"application/json;charset=UTF-8";
constexpr std::u16string_view InfoBody = u"{}";
constexpr std::u16string_view SkippedByListText = u"Пропускаем, ссылка есть в skip.txt: ";
constexpr std::u16string_view AlreadyHandledText = u"Пропускаем, организация уже обработана: ";

// The stages maximum for the member count of a link: the count when it is a whole number
// (optional sign, decimal digits, 32 bits), else 1.
std::int32_t StagesMaximum(std::u16string_view totalText)
{
    std::string ascii;
    for (const char16_t character : totalText) {
        if (character > 0x7F) {
            return 1;
        }
        ascii.push_back(static_cast<char>(character));
    }
    const char* begin = ascii.data();
    const char* end = begin + ascii.size();
    if (begin != end && *begin == '+') {
        ++begin;
    }
    std::int32_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (begin == end || error != std::errc() || stop != end) {
        return 1;
    }
    return value;
}

std::int32_t ClampToInt32(std::int64_t value)
{
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

void TScraper::CrawlLinks()
{
    const std::int32_t lineCount = ReadWindow([this] { return window_.LinkLineCount(); });
    for (std::int32_t index = 0; index < lineCount; ++index) {
        const std::u16string link = Trim(ReadWindow([&] { return window_.LinkLine(index); }));
        if (link.empty()) {
            continue;
        }
        const auto number = static_cast<std::int32_t>(linksRead_.size());
        linksRead_.push_back(link);
        if (skipList_.Contains(link)) {
            Log(std::u16string(SkippedByListText) + link);
            continue;
        }
        // A link that a cut run finished is not walked again.
        if (!journal_.LinkDone(number)) {
            CrawlLink(link, number);
        }
    }
}

void TScraper::CrawlLink(const std::u16string& link, std::int32_t number)
{
    LinkState state{.link = link,
                    .apiAddress = MembersApiAddress(link, surroundings_.registryHost),
                    .totalText = {},
                    .pageCount = 0,
                    .number = number};
    const std::int64_t firstPage = journal_.FirstPageNotDone(number);
    const std::optional<LinkTotals> totals = journal_.Totals(number);
    if (firstPage == 1 || !totals) {
        CrawlPages(state, 1);
    } else {
        // The link a cut run was in goes on at its first page not done, with its page 1's totals.
        state.totalText = totals->totalText;
        state.pageCount = totals->pageCount;
        ProgressBarMax = ClampToInt32(state.pageCount);
        ShowTotals(state);
        for (std::int64_t page = firstPage; page <= state.pageCount; ++page) {
            PageStep(state, page);
        }
    }
    Remember([&] { journal_.LinkEnded(number); });
}

void TScraper::CrawlPages(LinkState& state, std::int64_t page)
{
    do {
        PageStep(state, page);
        ++page;
    } while (page <= state.pageCount);
}

void TScraper::PageStep(LinkState& state, std::int64_t page)
{
    const double interval = ReadWindow([this] { return window_.IntervalSeconds(); });
    ErrorScope([&] {
        pacer_.Wait(pacer_.NextDelay(interval), [this] { return Terminated(); });
        WaitWhilePaused();
        StopPoint();
        Log(u"Загружаем: " + state.link + u", страница " + IntToText(page));

        const json::JsonValue answer = registryWait_.Post(
            PageContentType, [&] { return http_.Post(state.apiAddress, {MembersPageBody(page)}); });
        StopPoint();
        pacer_.PageRequestEnded();

        if (page == 1) {
            Totals(answer, state);
        }
        if (!answer) {
            PageFailed(state, page);
            return;
        }
        const json::JsonArray members = answer.ObjectAt(u"data.data").AsArray();
        const std::int32_t count = members.Length();
        for (std::int32_t index = 0; index < count; ++index) {
            MemberStep(members.Item(index),
                       {.link = state.number, .page = page, .index = index, .count = count});
        }
        Remember([&] { journal_.PageDone(state.number, page); });
    });
}

void TScraper::Totals(const json::JsonValue& answer, LinkState& state)
{
    const json::JsonValue data = answer.ObjectAt(u"data");
    if (data) {
        state.totalText = data.StringAt(u"count");
        state.pageCount = data.IntegerAt(u"countPages");
        ProgressBarMax = ClampToInt32(state.pageCount);
    }
    Remember([&] {
        journal_.TotalsRead(state.number,
                            {.totalText = state.totalText, .pageCount = state.pageCount});
    });
    ShowTotals(state);
}

void TScraper::ShowTotals(const LinkState& state)
{
    Log(u"Найдено: " + state.totalText + u" организаций на " + IntToText(state.pageCount) +
        u" страницах");
    StagesProgressBarMax = StagesMaximum(state.totalText);
    StagesProgressBarPosition = 0;
    UpdateStagesProgressBar();
}

void TScraper::MemberStep(const json::JsonValue& item, const MemberPlace& place)
{
    const std::u16string& host = surroundings_.registryHost;
    const std::u16string id = item.StringAt(u"id");
    const std::u16string link = MemberLink(host, id);
    if (skipList_.Contains(link)) {
        Log(std::u16string(SkippedByListText) + link);
        return;
    }
    // No company twice, in a run and its continuation; what is put aside waits for the final
    // pass.
    if (journal_.Handled(id) || (!finalPass_ && journal_.IsAside(id))) {
        Log(std::u16string(AlreadyHandledText) + link);
        return;
    }

    const json::JsonValue info = registryWait_.Post(InfoContentType, [&] {
        return http_.Post(MemberInfoAddress(host, item.StringAt(u"id")),
                          {std::u16string(InfoBody)});
    });
    StopPoint();

    if (!info) {
        MemberFailed(item, link, place);
        return;
    }
    ++StagesProgressBarPosition;
    UpdateStagesProgressBar();
    ProgressBarMax = place.count;
    ProgressBarPosition = place.index;
    UpdateProgressBar();

    const MemberRecord record = BuildMemberRecord(item, info, link);
    const bool mobilesOnly = ReadWindow([this] { return window_.MobilesOnly(); });
    const KeepDecision decision = DecideKeep(record.ShortName, record.Phones, mobilesOnly);
    if (decision.Keep) {
        // The row first: "Добавлено в базу" is said only of a row that is on the disk.
        try {
            resultFile_.AppendRow(record);
        } catch (const Error& error) {
            throw OutputNotWritten{error};
        }
        Remember([&] { journal_.MemberWritten(place.link, place.page, id); });
    } else {
        Remember([&] { journal_.MemberSkipped(id); });
    }
    Log(decision.LogText);
}

void TScraper::Remember(const std::function<void()>& record)
{
    try {
        record();
    } catch (const Error& error) {
        throw OutputNotWritten{error};
    }
}

void TScraper::ErrorScope(const std::function<void()>& step)
{
    try {
        step();
    } catch (const WindowClosed&) {
        throw;
    } catch (const Error& error) {
        Log(u"Ошибка: " + error.Message());
    }
}

void TScraper::StopPoint() const
{
    if (Terminated()) {
        throw StopRequested{};
    }
}

} // namespace crawl
