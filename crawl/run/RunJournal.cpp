/*
 * Keeps a crawl run's progress journal in a text file beside the result file. The file holds a
 * signature line, then the escaped link list closed by a count record, then one tab-separated
 * record per event. Each event goes through Write, which first applies the record to the in-memory
 * state (per-link progress, handled member ids, pages and members put aside) and then appends it
 * as one line. Continue replays the file's records through the same Apply to rebuild that state.
 * Create or Continue sets the path and opens the file before any event is recorded.
 */
#include "crawl/run/RunJournal.h"

#include "crawl/Error.h"
#include "crawl/platform/FileBytes.h"
#include "crawl/run/JournalLines.h"
#include "crawl/text/Text.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace crawl {
namespace {

using journal::Escaped;
using journal::Fields;
using journal::Number;
using journal::Record;
using journal::Unescaped;
using journal::WholeLines;

constexpr std::u16string_view ResultExtension = u".csv";
constexpr std::u16string_view JournalExtension = u".journal";
// The first line must equal this exactly, or the file is not read as a journal.
constexpr std::u16string_view Signature = u"journal\t1";

// Record tags.
constexpr std::u16string_view LinkTag = u"link";     // a line of the link list
// Closing the list with its length lets a list cut short by a crash be told from a shorter list.
constexpr std::u16string_view LinksTag = u"links";   // the end of the list, with its length
constexpr std::u16string_view TotalsTag = u"T";      // link, page count, total text
constexpr std::u16string_view PageDoneTag = u"P";    // link, page
constexpr std::u16string_view PageAsideTag = u"p";   // link, page
constexpr std::u16string_view LinkEndedTag = u"D";   // link
constexpr std::u16string_view WrittenTag = u"W";     // link, page, member id
constexpr std::u16string_view SkippedTag = u"S";     // member id
// The item field holds the member's JSON text, escaped; Apply parses it back.
constexpr std::u16string_view MemberAsideTag = u"A"; // index, count, member id, item

// The link list of the journal's first lines, and the number of lines it takes.
std::optional<std::pair<std::vector<std::u16string>, std::size_t>>
LinkListOf(const std::vector<std::u16string_view>& lines)
{
    if (lines.empty() || lines.front() != Signature) {
        return std::nullopt;
    }
    std::vector<std::u16string> links;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::u16string_view> fields = Fields(lines[i]);
        if (fields.size() == 2 && fields[0] == LinkTag) {
            links.push_back(Unescaped(fields[1]));
            continue;
        }
        if (fields.size() == 2 && fields[0] == LinksTag &&
            Number(fields[1]) == static_cast<std::int64_t>(links.size())) {
            // The count includes the signature: with two links it is 4, the index of the first
            // progress line.
            return std::pair{std::move(links), i + 1};
        }
        // Any other line ends the search with nothing, so link lines followed by a wrong count or
        // by a progress record are rejected.
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::u16string RunJournal::PathFor(std::u16string_view resultPath)
{
    // Only an exact, case-sensitive ".csv" is replaced: "out.csv" gives "out.journal", "out.txt"
    // gives "out.txt.journal".
    if (resultPath.ends_with(ResultExtension)) {
        resultPath.remove_suffix(ResultExtension.size());
    }
    return std::u16string(resultPath) + std::u16string(JournalExtension);
}

std::u16string RunJournal::ResultPathOf(std::u16string_view journalPath)
{
    if (journalPath.ends_with(JournalExtension)) {
        journalPath.remove_suffix(JournalExtension.size());
    }
    return std::u16string(journalPath) + std::u16string(ResultExtension);
}

std::optional<std::vector<std::u16string>> RunJournal::ReadLinkList(const std::u16string& path)
{
    std::u16string text;
    // A read failure gives nothing rather than an error, just as a file whose link list is not
    // whole does.
    try {
        text = Utf8ToUtf16(ReadFileBytes(path));
    } catch (const Error&) {
        return std::nullopt;
    }
    auto list = LinkListOf(WholeLines(text));
    if (!list) {
        return std::nullopt;
    }
    return std::move(list->first);
}

void RunJournal::Create(const std::u16string& path, const std::vector<std::u16string>& links)
{
    path_ = path;
    links_.assign(links.size(), LinkProgress{});
    file_.Create(path);
    std::u16string header = std::u16string(Signature) + u'\n';
    for (const std::u16string& link : links) {
        header += Record(LinkTag, {Escaped(link)}) + u'\n';
    }
    header += Record(LinksTag, {IntToText(static_cast<std::int64_t>(links.size()))}) + u'\n';
    file_.Write(Utf16ToUtf8(header));
}

void RunJournal::Continue(const std::u16string& path, MemberIdSet writtenIds)
{
    path_ = path;
    std::string bytes = ReadFileBytes(path);
    // A torn last line is left out, and cut away below so that the next record starts on a
    // line of its own.
    bytes.resize(bytes.rfind('\n') + 1);
    // Without any line break, rfind gives npos and npos + 1 wraps to 0, so the text is empty and
    // the check below throws.
    const std::u16string text = Utf8ToUtf16(bytes);
    const std::vector<std::u16string_view> lines = WholeLines(text);
    const auto list = LinkListOf(lines);
    if (!list) {
        throw Error(u"Cannot open file \"" + path + u"\". The journal has no whole link list.");
    }
    links_.assign(list->first.size(), LinkProgress{});
    // The given ids stand for the members the result file holds; written records are checked
    // against them instead of being taken as handled.
    handled_ = std::move(writtenIds);
    PagesToRedo redo;
    for (std::size_t i = list->second; i < lines.size(); ++i) {
        Apply(lines[i], true, redo);
    }
    // Replay can put a member aside after a record that already marked it handled, or one the
    // result file holds; such members need no retry.
    std::erase_if(asideMembers_, [this](const auto& aside) { return Handled(aside.first); });
    file_.OpenToAppend(path);
    // Truncating comes before the redo records below are written, so the torn tail is cut away and
    // those records start on a line of their own.
    file_.Truncate(bytes.size());
    // A page behind the point the run goes on from is fetched again by the final pass.
    for (const auto& [link, page] : redo) {
        // Example: with pages up to 5 recorded, a missing member of page 3 puts page 3 aside,
        // while one of page 7 is left to the run, which goes on from page 6.
        if (LinkDone(link) || page < FirstPageNotDone(link)) {
            PagePutAside(link, page);
        }
    }
}

void RunJournal::Close() noexcept
{
    file_.Close();
}

void RunJournal::Remove() noexcept
{
    file_.Close();
    std::error_code ignored;
    // Removal errors are ignored, so a journal that cannot be deleted stays on disk without
    // stopping the caller.
    std::filesystem::remove(std::filesystem::path(path_), ignored);
}

bool RunJournal::LinkDone(std::int32_t link) const
{
    return link >= 0 && static_cast<std::size_t>(link) < links_.size() && links_[link].done;
}

std::optional<LinkTotals> RunJournal::Totals(std::int32_t link) const
{
    if (link < 0 || static_cast<std::size_t>(link) >= links_.size()) {
        return std::nullopt;
    }
    return links_[link].totals;
}

std::int64_t RunJournal::FirstPageNotDone(std::int32_t link) const
{
    if (link < 0 || static_cast<std::size_t>(link) >= links_.size()) {
        return 1;
    }
    // One past the highest page recorded done or put aside; an unknown link starts at page 1.
    return links_[link].lastPageHandled + 1;
}

bool RunJournal::Handled(std::u16string_view memberId) const
{
    return handled_.Contains(memberId);
}

bool RunJournal::IsAside(std::u16string_view memberId) const
{
    return FindAside(memberId) != nullptr;
}

const AsideMember* RunJournal::FindAside(std::u16string_view memberId) const
{
    const auto found = asideMembers_.find(std::u16string(memberId));
    return found == asideMembers_.end() ? nullptr : &found->second;
}

std::vector<AsideEntry> RunJournal::AsideEntries() const
{
    std::vector<AsideEntry> entries;
    // asideOrder_ keeps every put-aside event, repeats and entries resolved since included; only
    // those still aside are returned, each once, at its first place in that order.
    std::set<std::pair<std::int32_t, std::int64_t>> pagesTaken;
    std::set<std::u16string> membersTaken;
    for (const AsideEntry& entry : asideOrder_) {
        const bool stillAside = entry.link >= 0
                                    ? asidePages_.contains({entry.link, entry.page}) &&
                                          pagesTaken.insert({entry.link, entry.page}).second
                                    : asideMembers_.contains(entry.memberId) &&
                                          membersTaken.insert(entry.memberId).second;
        if (stillAside) {
            entries.push_back(entry);
        }
    }
    return entries;
}

void RunJournal::TotalsRead(std::int32_t link, const LinkTotals& totals)
{
    // The total text is escaped so that no tab or line break in it can split the record.
    Write(Record(TotalsTag,
                 {IntToText(link), IntToText(totals.pageCount), Escaped(totals.totalText)}));
}

void RunJournal::PageDone(std::int32_t link, std::int64_t page)
{
    Write(Record(PageDoneTag, {IntToText(link), IntToText(page)}));
}

void RunJournal::PagePutAside(std::int32_t link, std::int64_t page)
{
    Write(Record(PageAsideTag, {IntToText(link), IntToText(page)}));
}

void RunJournal::LinkEnded(std::int32_t link)
{
    Write(Record(LinkEndedTag, {IntToText(link)}));
}

void RunJournal::MemberWritten(std::int32_t link, std::int64_t page, std::u16string_view memberId)
{
    Write(Record(WrittenTag, {IntToText(link), IntToText(page), Escaped(memberId)}));
}

void RunJournal::MemberSkipped(std::u16string_view memberId)
{
    Write(Record(SkippedTag, {Escaped(memberId)}));
}

void RunJournal::MemberPutAside(const AsideMember& member)
{
    Write(Record(MemberAsideTag, {IntToText(member.index), IntToText(member.count),
                                  Escaped(member.id), Escaped(member.item.AsString())}));
}

void RunJournal::Write(const std::u16string& record)
{
    PagesToRedo none;
    // Applying before writing keeps memory and file in step; with no open file only the memory
    // state changes.
    Apply(record, false, none);
    if (file_.IsOpen()) {
        // One write of the whole line: what a cut leaves is a whole record or a torn last line.
        file_.Write(Utf16ToUtf8(record + u'\n'));
    }
}

bool RunJournal::Apply(std::u16string_view record, bool readingBack, PagesToRedo& redo)
{
    // Fields always returns at least one field, so front() is the tag even for an empty line.
    const std::vector<std::u16string_view> fields = Fields(record);
    const std::u16string_view tag = fields.front();
    std::vector<std::int64_t> numbers;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        // A field that is not a number becomes -1, which the link and page checks below reject.
        numbers.push_back(Number(fields[i]).value_or(-1));
    }
    const auto link = [&] { return static_cast<std::int32_t>(numbers.at(0)); };
    // Read back, a record of a link outside the list is not believed; a run that was given no
    // list learns its links as it goes.
    const bool knownLink = !numbers.empty() && numbers[0] >= 0 &&
                           (numbers[0] < static_cast<std::int64_t>(links_.size()) || !readingBack);
    if (tag == TotalsTag && fields.size() == 4 && knownLink) {
        Progress(link()).totals = LinkTotals{Unescaped(fields[3]), numbers[1]};
    } else if ((tag == PageDoneTag || tag == PageAsideTag) && fields.size() == 3 && knownLink &&
               numbers[1] > 0) {
        LinkProgress& progress = Progress(link());
        // Once a link has ended, later page records no longer move its page mark, so they do not
        // change where a continuation resumes.
        if (!progress.done) {
            progress.lastPageHandled = std::max(progress.lastPageHandled, numbers[1]);
        }
        if (tag == PageDoneTag) {
            asidePages_.erase({link(), numbers[1]});
        } else if (asidePages_.insert({link(), numbers[1]}).second) {
            asideOrder_.push_back(AsideEntry{.link = link(), .page = numbers[1], .memberId = {}});
        }
    } else if (tag == LinkEndedTag && fields.size() == 2 && knownLink) {
        Progress(link()).done = true;
    } else if (tag == WrittenTag && fields.size() == 4) {
        const std::u16string id = Unescaped(fields[3]);
        // Recorded live, the id becomes handled. Read back, only ids the result file holds count,
        // so a missing one sends its page to redo.
        if (!readingBack) {
            HandledNow(id);
        } else if (!Handled(id) && knownLink && numbers[1] > 0) {
            // Written, but not in the file: the file is the truth.
            redo.insert({link(), numbers[1]});
        }
    } else if (tag == SkippedTag && fields.size() == 2) {
        HandledNow(Unescaped(fields[1]));
    } else if (tag == MemberAsideTag && fields.size() == 5) {
        AsideMember member{.id = Unescaped(fields[3]),
                           .item = json::ParseString(Unescaped(fields[4])),
                           .index = static_cast<std::int32_t>(numbers[0]),
                           .count = static_cast<std::int32_t>(numbers[1])};
        // A later put-aside record of the same id replaces the member; handled ids are not checked
        // here.
        asideOrder_.push_back(AsideEntry{.link = -1, .page = 0, .memberId = member.id});
        asideMembers_.insert_or_assign(member.id, std::move(member));
    } else {
        return false;
    }
    return true;
}

RunJournal::LinkProgress& RunJournal::Progress(std::int32_t link)
{
    if (static_cast<std::size_t>(link) >= links_.size()) {
        // Grows the list so that a link first seen in a record gets default progress.
        links_.resize(static_cast<std::size_t>(link) + 1);
    }
    return links_[static_cast<std::size_t>(link)];
}

void RunJournal::HandledNow(std::u16string_view memberId)
{
    handled_.Insert(memberId);
    // Handling a member also takes it off the put-aside list; inserting an id already present
    // changes nothing.
    asideMembers_.erase(std::u16string(memberId));
}

} // namespace crawl
