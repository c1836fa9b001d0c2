/*
 * Times the bare request sequence of a run: one members-page POST per page, then one info POST for
 * each member on that page, all made on a separate thread that the caller joins. The clock covers
 * the thread's whole life, so starting and joining it are part of the figure. An exception on the
 * request thread is kept and rethrown on the calling thread, only after the time has been taken.
 */
#include "bench/crawl/BareRequestLoop.h"

#include "bench/crawl/BenchRegistry.h"
#include "crawl/text/Text.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>
#include <vector>

namespace bench {
namespace {

// The JSON body of a members-page request; page 3 gives
// {"filters":{},"page":3,"pageCount":"20","sortBy":{}}.
std::u16string PageBody(int page)
{
    return u"{\"filters\":{},\"page\":" + crawl::IntToText(page) +
           u",\"pageCount\":\"20\",\"sortBy\":{}}";
}

} // namespace

double BareRequestLoop(crawl::http::HttpClient& http, const std::string& baseUrl,
                       std::size_t members)
{
    const std::u16string base = crawl::Utf8ToUtf16(baseUrl);
    const std::u16string listUrl =
        base + crawl::Utf8ToUtf16(testsupport::FakeRegistry::MemberListPath(BenchSroId));
    // The first member info request of a run stores this charset for every later request.
    http.SetContentType(u"application/json;charset=UTF-8");
    const std::vector<std::u16string> emptyObject{u"{}"};
    std::exception_ptr failure;
    const auto start = std::chrono::steady_clock::now();
    std::thread requests([&] {
        try {
            const int pages = PageCount(members);
            for (int page = 1; page <= pages; ++page) {
                http.Post(listUrl, {PageBody(page)});
                // Page p covers members from (p - 1) * MembersPerPage up to the next page's first,
                // cut at `members`; the cast comes before the multiplication, so the product is
                // computed in size_t.
                const std::size_t first = static_cast<std::size_t>(page - 1) * MembersPerPage;
                const std::size_t end = std::min(members, first + MembersPerPage);
                for (std::size_t member = first; member < end; ++member) {
                    http.Post(base + crawl::Utf8ToUtf16(testsupport::FakeRegistry::MemberInfoPath(
                                         BenchMemberId(member))),
                              emptyObject);
                }
            }
        } catch (...) {
            // Kept instead of let out, since an exception leaving a std::thread's function calls
            // std::terminate.
            failure = std::current_exception();
        }
    });
    requests.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (failure) {
        std::rethrow_exception(failure);
    }
    return seconds;
}

} // namespace bench
