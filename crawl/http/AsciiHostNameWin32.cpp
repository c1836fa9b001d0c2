/*
 * Turns a host name into its ASCII form through the Windows IdnToAscii call. A host that is
 * already all ASCII, or that the call cannot convert, comes back unchanged.
 */
#include "crawl/http/AsciiHostName.h"

#include <windows.h>

#include <algorithm>

namespace crawl::http {

std::u16string AsciiHostName(std::u16string_view host)
{
    if (std::all_of(host.begin(), host.end(), [](char16_t c) { return c < 0x80; })) {
        return std::u16string(host);
    }
    // The system's own conversion: GetAddrInfoW does it only from Windows 8 on.
    const auto* wide = reinterpret_cast<const wchar_t*>(host.data());
    const auto length = static_cast<int>(host.size());
    // A first call without a buffer returns the needed length in characters; zero or less is
    // failure.
    const int size = IdnToAscii(0, wide, length, nullptr, 0);
    if (size <= 0) {
        return std::u16string(host);
    }
    std::u16string ascii(static_cast<std::size_t>(size), u'\0');
    IdnToAscii(0, wide, length, reinterpret_cast<wchar_t*>(ascii.data()), size);
    return ascii;
}

} // namespace crawl::http
