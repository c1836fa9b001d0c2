// Without the Windows conversion: the project's own substitutes for the characters that code
// page 1251 lacks.
#include "crawl/platform/CodePage1251.h"

#include <array>
#include <cstdint>

namespace crawl {
namespace {

// Base letters of U+00C0 to U+00FF; 0 where no letter is an obvious stand-in (Æ, ×, ß, ...).
constexpr std::array<char, 64> LatinBaseLetters = {
    'A', 'A', 'A', 'A', 'A', 'A', 0,   'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I', // C0
    'D', 'N', 'O', 'O', 'O', 'O', 'O', 0,   'O', 'U', 'U', 'U', 'U', 'Y', 0,   0,   // D0
    'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i', // E0
    'd', 'n', 'o', 'o', 'o', 'o', 'o', 0,   'o', 'u', 'u', 'u', 'u', 'y', 0,   'y', // F0
};

// The characters of the bytes 0x80 to 0xFF, as the decoding gives them.
const std::array<char16_t, 128>& UpperHalf()
{
    static const std::array<char16_t, 128> characters = [] {
        std::array<char16_t, 128> decoded{};
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            decoded[i] = FromCodePage1251(std::string(1, static_cast<char>(0x80 + i)))[0];
        }
        return decoded;
    }();
    return characters;
}

// Byte of a character the code page has, or 0 when it lacks it.
char ByteOf(char16_t character)
{
    const std::array<char16_t, 128>& upperHalf = UpperHalf();
    for (std::size_t i = 0; i < upperHalf.size(); ++i) {
        if (upperHalf[i] == character && character != u'\uFFFD') {
            return static_cast<char>(0x80 + i);
        }
    }
    if (character >= 0xC0 && character <= 0xFF) {
        return LatinBaseLetters[character - 0xC0];
    }
    return 0;
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::string ToCodePage1251(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t character = text[i];
        if (character < 0x80) {
            bytes.push_back(static_cast<char>(character));
            continue;
        }
        const char byte = ByteOf(character);
        bytes.push_back(byte != 0 ? byte : '?');
        if (IsHighSurrogate(character) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            ++i;
        }
    }
    return bytes;
}

} // namespace crawl
