/*
 * Encodes one label by the Punycode rules of RFC 3492. The label's ASCII code points are copied
 * first, followed by "-" when there are any. Then each other code point, in increasing order, is
 * written as a delta in variable-length base-36 digits whose thresholds follow an adapting bias.
 * The result carries no "xn--" prefix.
 */
#include "crawl/http/Punycode.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace crawl::http {
namespace {

// The parameters of RFC 3492 section 5.
constexpr std::uint32_t Base = 36;
constexpr std::uint32_t TMin = 1;
constexpr std::uint32_t TMax = 26;
constexpr std::uint32_t Skew = 38;
constexpr std::uint32_t Damp = 700;
constexpr std::uint32_t InitialBias = 72;
constexpr std::uint32_t InitialN = 128;

// Joins valid UTF-16 surrogate pairs into one code point; an unpaired surrogate is kept as its own
// value.
std::vector<std::uint32_t> CodePoints(std::u16string_view text)
{
    std::vector<std::uint32_t> points;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            points.push_back(0x10000 + ((unit - 0xD800u) << 10) + (text[i + 1] - 0xDC00u));
            ++i;
        } else {
            points.push_back(unit);
        }
    }
    return points;
}

char16_t Digit(std::uint32_t value)
{
    // Values 0 to 25 map to "a" to "z", and 26 to 35 map to "0" to "9".
    return static_cast<char16_t>(value < 26 ? u'a' + value : u'0' + (value - 26));
}

// Section 6.1.
std::uint32_t Adapt(std::uint32_t delta, std::uint32_t points, bool first)
{
    // The first adaptation divides by Damp and later ones halve; the loop then counts how many
    // base steps the delta needs.
    delta = first ? delta / Damp : delta / 2;
    delta += delta / points;
    std::uint32_t k = 0;
    while (delta > ((Base - TMin) * TMax) / 2) {
        delta /= Base - TMin;
        k += Base;
    }
    return k + (Base - TMin + 1) * delta / (delta + Skew);
}

} // namespace

std::u16string Punycode(std::u16string_view label)
{
    const std::vector<std::uint32_t> points = CodePoints(label);
    std::u16string output;
    for (const std::uint32_t point : points) {
        if (point < 0x80) {
            output.push_back(static_cast<char16_t>(point));
        }
    }
    const auto basic = static_cast<std::uint32_t>(output.size());
    // An all-ASCII label such as "abc" thus encodes as "abc-"; an empty label stays empty.
    if (basic > 0) {
        output.push_back(u'-');
    }
    std::uint32_t n = InitialN;
    std::uint32_t delta = 0;
    std::uint32_t bias = InitialBias;
    // Section 6.3; a host label is far too short for the sums to overflow.
    for (std::uint32_t handled = basic; handled < points.size();) {
        std::uint32_t next = UINT32_MAX;
        for (const std::uint32_t point : points) {
            if (point >= n) {
                next = std::min(next, point);
            }
        }
        // Skipping from n to the next code point costs one delta step per handled position for
        // each value skipped.
        delta += (next - n) * (handled + 1);
        n = next;
        for (const std::uint32_t point : points) {
            if (point < n) {
                ++delta;
            }
            if (point != n) {
                continue;
            }
            std::uint32_t q = delta;
            for (std::uint32_t k = Base;; k += Base) {
                // The digit threshold t is clamped to TMin..TMax by the current bias.
                const std::uint32_t t = k <= bias ? TMin : (k >= bias + TMax ? TMax : k - bias);
                if (q < t) {
                    break;
                }
                output.push_back(Digit(t + (q - t) % (Base - t)));
                q = (q - t) / (Base - t);
            }
            output.push_back(Digit(q));
            bias = Adapt(delta, handled + 1, handled == basic);
            delta = 0;
            ++handled;
        }
        ++delta;
        ++n;
    }
    return output;
}

} // namespace crawl::http
