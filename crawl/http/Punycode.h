#pragma once

#include <string>
#include <string_view>

namespace crawl::http {

// RFC 3492: one label's code points as punycode, without the "xn--" prefix ("пример" is
// "e1afmkfd"). A UTF-16 label; a lone surrogate counts as its own code point.
std::u16string Punycode(std::u16string_view label);

} // namespace crawl::http
