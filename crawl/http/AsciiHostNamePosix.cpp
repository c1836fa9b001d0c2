// Without the system's conversion: punycode of each label outside ASCII, after the lower-case
// mapping of the letters a registry's name is written in (Latin, Cyrillic).
#include "crawl/http/AsciiHostName.h"

#include "crawl/http/AsciiCase.h"
#include "crawl/http/Punycode.h"

#include <algorithm>

namespace crawl::http {
namespace {

char16_t Lower(char16_t c)
{
    if (c >= u'\u0410' && c <= u'\u042F') { // А..Я
        return static_cast<char16_t>(c + 0x20);
    }
    if (c >= u'\u0400' && c <= u'\u040F') { // Ѐ..Џ, Ё among them
        return static_cast<char16_t>(c + 0x50);
    }
    if ((c >= u'\u00C0' && c <= u'\u00DE') && c != u'\u00D7') { // À..Þ but ×
        return static_cast<char16_t>(c + 0x20);
    }
    return LowerAscii(c);
}

bool IsAscii(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

} // namespace

std::u16string AsciiHostName(std::u16string_view host)
{
    if (IsAscii(host)) {
        return std::u16string(host);
    }
    std::u16string ascii;
    for (std::size_t start = 0; start <= host.size();) {
        const std::size_t end = std::min(host.find(u'.', start), host.size());
        std::u16string label(host.substr(start, end - start));
        if (!IsAscii(label)) {
            std::transform(label.begin(), label.end(), label.begin(), Lower);
            label = u"xn--" + Punycode(label);
        }
        ascii += label;
        if (end < host.size()) {
            ascii += u'.';
        }
        start = end + 1;
    }
    return ascii;
}

} // namespace crawl::http
