/*
 * Decodes code-page 1251 bytes into UTF-16 one unit per byte, so the result is exactly as long as
 * the input. Bytes below 0x80 keep their value, 0x80 to 0xBF are looked up in a 64-entry table,
 * and 0xC0 to 0xFF are computed by offset.
 */
#include "crawl/platform/CodePage1251.h"

#include <array>
#include <cstdint>

namespace crawl {
namespace {

constexpr char16_t Unassigned = u'\uFFFD';

// The characters of the bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F in order.
constexpr std::array<char16_t, 64> UpperBytes = {
    u'\u0402',  u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021', // 80
    u'\u20AC',  u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F', // 88
    u'\u0452',  u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014', // 90
    Unassigned, u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F', // 98
    u'\u00A0',  u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7', // A0
    u'\u0401',  u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407', // A8
    u'\u00B0',  u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7', // B0
    u'\u0451',  u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457', // B8
};

constexpr char16_t FirstCyrillicLetter = u'\u0410'; // А, byte 0xC0
constexpr char16_t LastCyrillicLetter = u'\u044F';  // я, byte 0xFF

} // namespace

std::u16string FromCodePage1251(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        // The cast goes through uint8_t because char may be signed, and then byte 0xC0 would read
        // as -64 and wrongly take the first branch.
        const auto code = static_cast<std::uint8_t>(byte);
        if (code < 0x80) {
            text.push_back(code);
        } else if (code < 0xC0) {
            text.push_back(UpperBytes[code - 0x80]);
        } else {
            // For example, byte 0xC5 gives 0x0410 + 5, which is U+0415.
            text.push_back(static_cast<char16_t>(FirstCyrillicLetter + (code - 0xC0)));
        }
    }
    return text;
}

} // namespace crawl
