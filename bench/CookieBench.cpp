// Storing cookies: a new cookie into a full store, which also drops the oldest (an answer with
// many Set-Cookie headers), and the replacement of a stored cookie in a store of N cookies.
// The host name is made for every cookie, in each figure alike.
// Storing should cost logarithmic time in the store's size.
// Run: cmake --preset release && cmake --build --preset release --target cookie_bench
//      build/release/bench/cookie_bench
#include "crawl/http/CookieStore.h"
#include "crawl/text/Text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using crawl::http::CookieStore;
using crawl::http::CookieUrl;

// The store's size limit, and the cookies it keeps of one domain.
constexpr std::int64_t FullStore = 3000;
constexpr std::int64_t PerDomain = 50;

// Cookie `number` comes from host "h" + number / 50 + ".example.org", so that a store of 3,000
// spreads over 60 domains, each at its bound.
void StoreCookie(CookieStore& store, std::int64_t number)
{
    std::u16string host(u"h");
    host += crawl::IntToText(number / PerDomain);
    host += u".example.org";
    std::u16string setCookie(u"c");
    setCookie += crawl::IntToText(number);
    setCookie += u"=1; Path=/";
    store.Store(CookieUrl{u"https", host, u"/api/sro/list"}, setCookie);
}

CookieStore StoreOf(std::int64_t cookies)
{
    CookieStore store;
    for (std::int64_t i = 0; i < cookies; ++i) {
        StoreCookie(store, i);
    }
    return store;
}

void StoreNewCookieIntoFullStore(benchmark::State& state)
{
    CookieStore store = StoreOf(FullStore);
    std::int64_t next = FullStore;
    for (auto _ : state) {
        StoreCookie(store, next++);
    }
    state.SetItemsProcessed(state.iterations());
}

void ReplaceCookie(benchmark::State& state)
{
    CookieStore store = StoreOf(state.range(0));
    std::int64_t next = 0;
    for (auto _ : state) {
        StoreCookie(store, next++ % state.range(0));
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(StoreNewCookieIntoFullStore);
BENCHMARK(ReplaceCookie)->Arg(100)->Arg(1000)->Arg(FullStore);

} // namespace

BENCHMARK_MAIN();
