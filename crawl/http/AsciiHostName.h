#pragma once

#include <string>
#include <string_view>

namespace crawl::http {

// The host name as the name servers and TLS servers know it: every label outside ASCII in its
// punycode form ("реестр.рф" is "xn--e1aa5aceg.xn--p1ai"); an ASCII name unchanged. A name that
// cannot be converted is returned as it is, to fail its lookup.
std::u16string AsciiHostName(std::u16string_view host);

} // namespace crawl::http
