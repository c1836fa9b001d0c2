// The system's own conversion, with its best-fit characters for those the code page lacks.
#include "crawl/platform/CodePage1251.h"

#include <windows.h>

namespace crawl {
namespace {

constexpr UINT WindowsCyrillic = 1251;

} // namespace

std::string ToCodePage1251(std::u16string_view text)
{
    if (text.empty()) {
        return {};
    }
    // No flags: best fit where the system has one, else the code page's default byte "?".
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const auto length = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(WindowsCyrillic, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(WindowsCyrillic, 0, wide, length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

} // namespace crawl
