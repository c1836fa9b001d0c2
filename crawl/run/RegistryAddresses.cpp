/*
 * Builds the registry's request addresses and JSON request bodies by plain string joining, and
 * reads a member id back out of a member link. The host, ids and page numbers are inserted as
 * given, without any escaping.
 */
#include "crawl/run/RegistryAddresses.h"

#include "crawl/text/Text.h"

namespace crawl {

namespace {

constexpr std::u16string_view Scheme = u"https://";

} // namespace

std::u16string MembersApiAddress(std::u16string_view link, std::u16string_view host)
{
    const std::u16string host16(host);
    // Putting the host into the pattern limits the change to "/sro/" written directly after the
    // host text: host h turns h/sro/x into h/api/sro/x.
    return ReplaceAll(link, host16 + u"/sro/", host16 + u"/api/sro/");
}

std::u16string MembersPageBody(std::int64_t page)
{
    // The page goes in as a bare JSON number, while pageCount is sent as a quoted string.
    return u"{\"filters\":{},\"page\":" + IntToText(page) + u",\"pageCount\":\"20\",\"sortBy\":{}}";
}

std::u16string SroListAddress(std::u16string_view host)
{
    std::u16string address(Scheme);
    address.append(host).append(u"/api/sro/list");
    return address;
}

std::u16string SroListBody(std::int32_t page)
{
    return u"{\"filters\":{},\"page\":" + IntToText(page) +
           u",\"pageCount\":\"100\",\"sortBy\":{}}";
}

std::u16string MemberInfoAddress(std::u16string_view host, std::u16string_view memberId)
{
    std::u16string address(Scheme);
    address.append(host).append(u"/api/member/").append(memberId).append(u"/info");
    return address;
}

std::u16string MemberLink(std::u16string_view host, std::u16string_view memberId)
{
    std::u16string link(Scheme);
    link.append(host).append(u"/member/").append(memberId);
    return link;
}

std::u16string MemberIdOfLink(std::u16string_view link)
{
    constexpr std::u16string_view MemberPath = u"/member/";
    // rfind takes the last occurrence, and everything after it, a query included, stays part of
    // the id.
    const std::size_t found = link.rfind(MemberPath);
    return found == std::u16string_view::npos
               ? std::u16string()
               : std::u16string(link.substr(found + MemberPath.size()));
}

} // namespace crawl
