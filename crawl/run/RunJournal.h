#pragma once

#include "crawl/json/JsonValue.h"
#include "crawl/platform/OutputFile.h"
#include "crawl/run/MemberIdSet.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace crawl {

// The totals of a link's page 1, as the registry sent them.
struct LinkTotals {
    std::u16string totalText;
    std::int64_t pageCount = 0;
};

// A member put aside: its item of its page and its place there.
struct AsideMember {
    std::u16string id;
    json::JsonValue item;
    std::int32_t index = 0;
    std::int32_t count = 0;
};

// One piece of work put aside: a page of a link, or a member (link -1).
struct AsideEntry {
    std::int32_t link = -1;
    std::int64_t page = 0;
    std::u16string memberId;
};

// What a run remembers of its own work: the members it has handled, the pages and links it has
// done, what it has put aside, and the totals of each link's page 1. Every record goes to a
// journal beside the result file (plain UTF-8 text, one record a line) before the run makes its
// next request, so that a run cut by a stop, a full disk, a kill or a power failure can be
// continued; a torn last line is not believed. Links are numbered from 0 in the order of the
// link list's non-empty lines.
class RunJournal {
public:
    // "data123.csv" gives "data123.journal": the result files stay the only "data*.csv".
    static std::u16string PathFor(std::u16string_view resultPath);
    static std::u16string ResultPathOf(std::u16string_view journalPath);
    // The link list the journal at `path` was written for; nothing when it cannot be read or
    // its list is not whole.
    static std::optional<std::vector<std::u16string>> ReadLinkList(const std::u16string& path);

    RunJournal() = default;
    RunJournal(const RunJournal&) = delete;
    RunJournal& operator=(const RunJournal&) = delete;

    // Starts the journal of a new run (one of that name is replaced). Throws crawl::Error.
    void Create(const std::u16string& path, const std::vector<std::u16string>& links);
    // Reads back the journal of a cut run, then writes on at its end. The result file is the
    // truth: the members in `writtenIds` count as written whatever the journal says, and the page
    // of a member that the journal has as written and the file has not is put aside. Throws
    // crawl::Error.
    void Continue(const std::u16string& path, MemberIdSet writtenIds);
    void Close() noexcept;
    // A finished run leaves nothing to continue.
    void Remove() noexcept;

    bool LinkDone(std::int32_t link) const;
    std::optional<LinkTotals> Totals(std::int32_t link) const;
    // The first page of the link neither done nor put aside; 1 for a link not begun.
    std::int64_t FirstPageNotDone(std::int32_t link) const;
    // Written to the result file or skipped by the filter.
    bool Handled(std::u16string_view memberId) const;
    bool IsAside(std::u16string_view memberId) const;
    bool IsAside(std::int32_t link, std::int64_t page) const
    {
        return asidePages_.contains({link, page});
    }
    const AsideMember* FindAside(std::u16string_view memberId) const;
    std::int64_t AsidePageCount() const { return static_cast<std::int64_t>(asidePages_.size()); }
    std::int64_t AsideMemberCount() const
    {
        return static_cast<std::int64_t>(asideMembers_.size());
    }
    // What is still aside, in the order it was put aside.
    std::vector<AsideEntry> AsideEntries() const;

    // The records of the run; each is on the disk when it returns. Throw crawl::Error when the
    // journal cannot be written.
    void TotalsRead(std::int32_t link, const LinkTotals& totals);
    void PageDone(std::int32_t link, std::int64_t page);
    void PagePutAside(std::int32_t link, std::int64_t page);
    void LinkEnded(std::int32_t link);
    // `page` is 0 for a member of the final pass's list.
    void MemberWritten(std::int32_t link, std::int64_t page, std::u16string_view memberId);
    void MemberSkipped(std::u16string_view memberId);
    void MemberPutAside(const AsideMember& member);

private:
    struct LinkProgress {
        std::optional<LinkTotals> totals;
        std::int64_t lastPageHandled = 0;
        bool done = false;
    };
    // A page whose member the file lacks although the journal has it written.
    using PagesToRedo = std::set<std::pair<std::int32_t, std::int64_t>>;

    void Write(const std::u16string& record);
    // Applies one record to what is remembered; false when it is not a whole record. Read back,
    // a member written counts only when the result file has it, else its page goes to `redo`.
    bool Apply(std::u16string_view record, bool readingBack, PagesToRedo& redo);
    LinkProgress& Progress(std::int32_t link);
    void HandledNow(std::u16string_view memberId);

    OutputFile file_;
    std::u16string path_;
    std::vector<LinkProgress> links_;
    MemberIdSet handled_;
    std::set<std::pair<std::int32_t, std::int64_t>> asidePages_;
    std::unordered_map<std::u16string, AsideMember> asideMembers_;
    std::vector<AsideEntry> asideOrder_;
};

} // namespace crawl
