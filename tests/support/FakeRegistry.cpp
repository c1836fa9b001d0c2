/*
 * Serves an in-memory registry through a RegistryServer handler: each request reaches
 * State::Answer on a server thread, which routes it by path to the SRO list, an SRO's member list
 * or a member's info, and builds the JSON text by hand. All registry data, the fault list and the
 * outage sit in State behind one mutex, so a test may add SROs and faults while a crawl runs. A
 * request is checked against the outage first, then the faults in the order added, then the
 * routes. Member ids are indexed when an SRO is added, so an info request does not scan the SROs.
 */
#include "tests/support/FakeRegistry.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace testsupport {
namespace {

// Page sizes of the registry, whatever "pageCount" a request asks for.
constexpr std::size_t SrosPerPage = 100;
constexpr std::size_t MembersPerPage = 20;

// MemberListPath and MemberInfoPath build paths from these pieces and Answer takes them apart
// again with IdBetween, so both sides agree on the shape.
const std::string ApiSroPrefix = "/api/sro/";
const std::string MemberListSuffix = "/member/list";
const std::string ApiMemberPrefix = "/api/member/";
const std::string InfoSuffix = "/info";

std::string JsonString(std::string_view text)
{
    static const char hexDigits[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (const char c : text) {
        // The cast makes bytes of 0x80 and above compare as large values, so UTF-8 bytes never
        // take the control-character branch, even where char is signed.
        const auto code = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (code < 0x20) {
            quoted += "\\u00";
            quoted += hexDigits[code >> 4];
            quoted += hexDigits[code & 0xF];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// A digits-only id goes out as a bare JSON number ("101" gives 101), and any other id goes out
// quoted. The empty check sends an empty id to the quoted branch, because all_of is true on an
// empty range.
std::string JsonId(std::string_view id)
{
    const bool digitsOnly = !id.empty() && std::all_of(id.begin(), id.end(),
                                                       [](char c) { return c >= '0' && c <= '9'; });
    return digitsOnly ? std::string(id) : JsonString(id);
}

std::string Field(std::string_view name, std::string_view value)
{
    return JsonString(name) + ":" + JsonString(value);
}

std::string TitleObject(std::string_view name, std::string_view key, std::string_view value)
{
    return JsonString(name) + ":{" + Field(key, value) + "}";
}

// Rounds up: 101 SROs at 100 a page give (101 + 99) / 100 = 2 pages, and no items give 0 pages.
std::size_t PageCount(std::size_t items, std::size_t perPage)
{
    return (items + perPage - 1) / perPage;
}

// The "page" number of a request body such as {"filters":{},"page":2,...}.
std::optional<int> PageOfBody(std::string_view body)
{
    // The colon must follow the key with no space, and the first occurrence anywhere in the body
    // is taken. A missing key, a space, a non-number or a number too large for int after it yields
    // nullopt, which Answer turns into 400 for a list request.
    const std::string_view key = "\"page\":";
    const std::size_t found = body.find(key);
    if (found == std::string_view::npos) {
        return std::nullopt;
    }
    const char* begin = body.data() + found + key.size();
    int page = 0;
    const auto result = std::from_chars(begin, body.data() + body.size(), page);
    if (result.ec != std::errc() || result.ptr == begin) {
        return std::nullopt;
    }
    return page;
}

// The items of page `page` (from 1), joined as the text of a JSON array.
template <typename Items, typename Render>
std::string PageItems(const Items& items, int page, std::size_t perPage, Render render)
{
    std::string array = "[";
    // Pages below 1 give an empty array, and the guard keeps page - 1 from going negative before
    // the cast to size_t. Page 2 at 20 a page renders items 20 to 39, and a page past the end
    // renders none.
    if (page >= 1) {
        const std::size_t first = static_cast<std::size_t>(page - 1) * perPage;
        for (std::size_t i = first; i < items.size() && i < first + perPage; ++i) {
            if (i > first) {
                array += ",";
            }
            array += render(items[i]);
        }
    }
    return array + "]";
}

// The id between a prefix and a suffix of `path`, if the path has that shape.
std::optional<std::string> IdBetween(std::string_view path, std::string_view prefix,
                                     std::string_view suffix)
{
    // The size test demands a non-empty id. It also keeps "/api/sro/list" (13 characters, not more
    // than 9 + 12) from being read as a member list, while "/api/sro/7/member/list" yields "7".
    if (path.size() <= prefix.size() + suffix.size() || path.substr(0, prefix.size()) != prefix ||
        path.substr(path.size() - suffix.size()) != suffix) {
        return std::nullopt;
    }
    return std::string(path.substr(prefix.size(), path.size() - prefix.size() - suffix.size()));
}

// An answer with an empty body, used for the registry's 400 and 404.
ScriptedAnswer Plain(int status, std::string reason)
{
    return ScriptedAnswer{
        .status = status, .reason = std::move(reason), .headers = {{"Content-Length", "0"}}};
}

struct Sro {
    std::string id;
    std::vector<FakeMember> members;
};

// A `page` of nullopt matches any request to the path, list or not. A set page matches only list
// requests with that page, because Answer passes nullopt for every other path. `always` keeps the
// front answer for good.
struct Fault {
    std::string path;
    std::optional<int> page;
    std::deque<ScriptedAnswer> answers;
    bool always = false;
};

} // namespace

// An itemJson override is returned as it is, unchecked. Otherwise the item is built with the
// fields in this order, with member_status nested as {"title":...}.
std::string MemberItemJson(const FakeMember& member)
{
    if (member.itemJson) {
        return *member.itemJson;
    }
    return "{\"id\":" + JsonId(member.id) + "," +
           Field("short_description", member.shortDescription) + "," +
           TitleObject("member_status", "title", member.memberStatus) + "," +
           Field("inn", member.inn) + "," +
           Field("registry_registration_date", member.registrationDate) + "}";
}

// Wraps the fields in {"data":{...}}, the envelope the list answers also use, with nested objects
// for country, subject and sro.
std::string MemberInfoJson(const FakeMember& member)
{
    if (member.infoJson) {
        return *member.infoJson;
    }
    return "{\"data\":{\"id\":" + JsonId(member.id) + "," + Field("phones", member.phones) + "," +
           Field("city", member.city) + "," + Field("locality", member.locality) + "," +
           Field("index", member.index) + "," + Field("street", member.street) + "," +
           Field("house", member.house) + "," + Field("building", member.building) + "," +
           Field("room", member.room) + "," + Field("director", member.director) + "," +
           TitleObject("base_country", "title", member.country) + "," +
           TitleObject("base_subject", "title", member.subject) + "," +
           TitleObject("sro", "full_description", member.sroFullDescription) + "}}";
}

// Ids start at 101 and each phone ends in the counter i, so every member differs in id, name and
// phone.
std::vector<FakeMember> SampleMembers(int count)
{
    std::vector<FakeMember> members;
    for (int i = 1; i <= count; ++i) {
        FakeMember member;
        member.id = std::to_string(100 + i);
        member.shortDescription = "ООО Член " + std::to_string(i);
        member.phones = "+7 (900) 000-00-0" + std::to_string(i);
        members.push_back(member);
    }
    return members;
}

struct FakeRegistry::State {
    // Guards every field below. Answer runs on the server's connection threads while the test
    // thread adds SROs, faults and outages.
    std::mutex mutex;
    std::vector<Sro> sros;
    // Where the first member of each id lies: (SRO, member) positions in `sros`, so that an
    // info request costs the same in a registry of a hundred thousand members.
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> memberPositions;
    std::vector<Fault> faults;
    std::optional<ScriptedAnswer> outage;

    ScriptedAnswer Answer(const RecordedRequest& request);
    std::optional<ScriptedAnswer> TakeFault(const std::string& path, std::optional<int> page);
    ScriptedAnswer SroList(int page) const;
    ScriptedAnswer MemberList(const std::string& sroId, int page) const;
    ScriptedAnswer MemberInfo(const std::string& memberId) const;
};

// Path and page are parsed before the lock, since they depend only on the request. An outage
// answers everything. A matching fault comes next, even on an unknown path or a list request
// without a page. Then comes the 400 for a list without a page, then the three routes, and 404 for
// anything else.
ScriptedAnswer FakeRegistry::State::Answer(const RecordedRequest& request)
{
    const std::string path = request.Path();
    const std::optional<std::string> sroId = IdBetween(path, ApiSroPrefix, MemberListSuffix);
    const bool isList = sroId || path == SroListPath();
    const std::optional<int> page = isList ? PageOfBody(request.body) : std::nullopt;

    std::lock_guard lock(mutex);
    if (outage) {
        return *outage;
    }
    if (std::optional<ScriptedAnswer> fault = TakeFault(path, page)) {
        return *fault;
    }
    if (isList && !page) {
        return Plain(400, "Bad Request");
    }
    if (path == SroListPath()) {
        return SroList(*page);
    }
    if (sroId) {
        return MemberList(*sroId, *page);
    }
    if (const std::optional<std::string> memberId = IdBetween(path, ApiMemberPrefix, InfoSuffix)) {
        return MemberInfo(*memberId);
    }
    return Plain(404, "Not Found");
}

std::optional<ScriptedAnswer> FakeRegistry::State::TakeFault(const std::string& path,
                                                             std::optional<int> page)
{
    // Takes the first fault in insertion order whose path matches and whose page, if set, equals
    // the request's. A one-shot answer is copied out before its fault may be erased, and the erase
    // is harmless because the loop returns at once.
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        if (it->path != path || (it->page && it->page != page)) {
            continue;
        }
        ScriptedAnswer answer = it->answers.front();
        if (!it->always) {
            it->answers.pop_front();
            if (it->answers.empty()) {
                faults.erase(it);
            }
        }
        return answer;
    }
    return std::nullopt;
}

ScriptedAnswer FakeRegistry::State::SroList(int page) const
{
    // countPages counts the whole list, so an empty registry answers countPages 0 with an empty
    // data array.
    const std::string items = PageItems(
        sros, page, SrosPerPage, [](const Sro& sro) { return "{\"id\":" + JsonId(sro.id) + "}"; });
    return ScriptedAnswer::Json(
        "{\"data\":{\"countPages\":" + std::to_string(PageCount(sros.size(), SrosPerPage)) +
        ",\"data\":" + items + "}}");
}

ScriptedAnswer FakeRegistry::State::MemberList(const std::string& sroId, int page) const
{
    // Where SRO ids repeat, the first SRO added with the id answers.
    const auto sro =
        std::find_if(sros.begin(), sros.end(), [&](const Sro& each) { return each.id == sroId; });
    if (sro == sros.end()) {
        return Plain(404, "Not Found");
    }
    const std::string items = PageItems(sro->members, page, MembersPerPage, MemberItemJson);
    // The count goes out as a quoted string and countPages as a number, as the registry shape in
    // the header shows.
    return ScriptedAnswer::Json(
        "{\"data\":{\"count\":\"" + std::to_string(sro->members.size()) +
        "\",\"countPages\":" + std::to_string(PageCount(sro->members.size(), MembersPerPage)) +
        ",\"data\":" + items + "}}");
}

ScriptedAnswer FakeRegistry::State::MemberInfo(const std::string& memberId) const
{
    // Looked up through the index, so an id shared by several members always answers with the
    // first one added.
    const auto found = memberPositions.find(memberId);
    if (found == memberPositions.end()) {
        return Plain(404, "Not Found");
    }
    const auto [sro, member] = found->second;
    return ScriptedAnswer::Json(MemberInfoJson(sros[sro].members[member]));
}

// state_ is declared before server_ and so is built first; the handler captures its raw pointer.
FakeRegistry::FakeRegistry(RegistryServer::Tls tls, int port)
    : state_(std::make_unique<State>()), server_(tls, port)
{
    server_.SetHandler(
        [state = state_.get()](const RecordedRequest& request) { return state->Answer(request); });
}

FakeRegistry::~FakeRegistry()
{
    // Stop joins the server's threads, so no Answer call can reach State once destruction goes on.
    server_.Stop();
}

RegistryServer& FakeRegistry::Server()
{
    return server_;
}

std::string FakeRegistry::HostAndPort() const
{
    return server_.HostAndPort();
}

void FakeRegistry::AddSro(std::string sroId, std::vector<FakeMember> members)
{
    std::lock_guard lock(state_->mutex);
    // The new SRO's index is the list size before push_back, and positions are taken before the
    // members are moved away. try_emplace keeps the first member of a repeated id, and positions,
    // unlike pointers, stay valid when `sros` grows.
    const std::size_t sro = state_->sros.size();
    for (std::size_t member = 0; member < members.size(); ++member) {
        state_->memberPositions.try_emplace(members[member].id, sro, member);
    }
    state_->sros.push_back(Sro{std::move(sroId), std::move(members)});
}

void FakeRegistry::FailNext(std::string path, std::optional<int> page,
                            std::vector<ScriptedAnswer> answers)
{
    // Ignored when empty: a fault without answers would leave TakeFault nothing at the front.
    if (answers.empty()) {
        return;
    }
    std::lock_guard lock(state_->mutex);
    state_->faults.push_back(
        Fault{std::move(path), page, std::deque<ScriptedAnswer>(answers.begin(), answers.end())});
}

void FakeRegistry::FailAlways(std::string path, std::optional<int> page, ScriptedAnswer answer)
{
    std::lock_guard lock(state_->mutex);
    // A single answer that is never popped, because `always` is true.
    state_->faults.push_back(Fault{std::move(path), page, {std::move(answer)}, true});
}

void FakeRegistry::SetOutage(std::optional<ScriptedAnswer> answer)
{
    std::lock_guard lock(state_->mutex);
    state_->outage = std::move(answer);
}

std::string FakeRegistry::SroListPath()
{
    return "/api/sro/list";
}

std::string FakeRegistry::MemberListPath(std::string_view sroId)
{
    return ApiSroPrefix + std::string(sroId) + MemberListSuffix;
}

std::string FakeRegistry::MemberInfoPath(std::string_view memberId)
{
    return ApiMemberPrefix + std::string(memberId) + InfoSuffix;
}

std::string FakeRegistry::SroLink(std::string_view sroId) const
{
    // Has no "/api", unlike MemberListPath: this is the site link a user copies, not a request
    // path.
    return server_.BaseUrl() + "/sro/" + std::string(sroId) + MemberListSuffix;
}

} // namespace testsupport
