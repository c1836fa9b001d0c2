/*
 * Checks ToCodePage1251 and FromCodePage1251 against fixed cases. ASCII and the zero character
 * pass through unchanged, Cyrillic and typographic punctuation take their code page bytes, and
 * accented Latin letters fall back to their base letter. Other characters, lone surrogates and
 * U+FFFD become "?". The upper half is compared with the published table in both directions, every
 * assigned byte must round-trip, and 0x98 decodes to U+FFFD.
 */
#include "crawl/platform/CodePage1251.h"

#include "crawl/text/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace crawl {
namespace {

struct EncodeCase {
    const char* name;
    std::u16string text;
    std::string bytes;
};

class ToCodePage1251Test : public testing::TestWithParam<EncodeCase> {};

// Turns each case's name into the test name's suffix; gtest needs these names to be unique and
// made only of letters, digits and underscores.
std::string CaseName(const testing::TestParamInfo<EncodeCase>& caseInfo)
{
    return caseInfo.param.name;
}

TEST_P(ToCodePage1251Test, GivesTheBytes)
{
    EXPECT_EQ(ToCodePage1251(GetParam().text), GetParam().bytes);
}

// The "LoneSurrogates" case shows that each unpaired surrogate unit becomes its own "?" while the
// "a" between them survives.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToCodePage1251Test,
    testing::Values(
        EncodeCase{"Empty", u"", ""}, EncodeCase{"AsciiAsIs", u"Ab1;\"'\r\n", "Ab1;\"'\r\n"},
        EncodeCase{"ZeroCharacterKept", std::u16string(1, u'\0'), std::string(1, '\0')},
        EncodeCase{"CyrillicEnds", u"АЯаяС", "\xC0\xDF\xE0\xFF\xD1"},
        EncodeCase{"YoAndNumberSign", u"ЁёЂ№", "\xA8\xB8\x80\xB9"},
        EncodeCase{"Punctuation", u"‚„…–—€«»\u00A0", "\x82\x84\x85\x96\x97\x88\xAB\xBB\xA0"},
        EncodeCase{"UkrainianAndBelarusian", u"ЄІЇҐєіїґЎў",
                   "\xAA\xB2\xAF\xA5\xBA\xB3\xBF\xB4\xA1\xA2"},
        EncodeCase{"AccentedLatinToBaseLetter", u"ÀÉîõÜçÑÿ", "AEioUcNy"},
        EncodeCase{"LatinWithoutStandIn", u"Æß×", "???"},
        EncodeCase{"ChineseCharacter", u"x中y", "x?y"},
        EncodeCase{"ReplacementCharacter", u"\uFFFD", "?"},
        EncodeCase{"LoneSurrogates", std::u16string{u'\xD83D', u'a', u'\xDE00'}, "?a?"}),
    CaseName);

// The upper half of the code page as written in its published table, 0x98 left out.
constexpr char UpperHalfUtf8[] =
    "ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—™љ›њќћџ\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї°±Ііґµ¶·ё№є»јЅѕї"
    "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя";

// Builds the bytes 0x80 to 0xFF in order, without 0x98, so 127 bytes that line up one for one with
// the characters of UpperHalfUtf8.
std::string UpperHalfBytes()
{
    std::string bytes;
    for (int code = 0x80; code <= 0xFF; ++code) {
        if (code != 0x98) {
            // Values above 0x7F may turn into negative char values, but the stored bits are still
            // the intended byte.
            bytes.push_back(static_cast<char>(code));
        }
    }
    return bytes;
}

TEST(CodePage1251, UpperHalfMatchesThePublishedTable)
{
    EXPECT_EQ(FromCodePage1251(UpperHalfBytes()), Utf8ToUtf16(UpperHalfUtf8));
    EXPECT_EQ(ToCodePage1251(Utf8ToUtf16(UpperHalfUtf8)), UpperHalfBytes());
}

TEST(CodePage1251, EveryAssignedByteRoundTrips)
{
    std::string bytes;
    // Starts at 1 so that the zero byte can be appended last, where it checks that decoding does
    // not stop at a zero.
    for (int code = 1; code <= 0xFF; ++code) {
        if (code != 0x98) {
            bytes.push_back(static_cast<char>(code));
        }
    }
    bytes.push_back('\0');
    // 255 codes from 1 to 0xFF, minus 0x98, give 254 bytes; the zero makes 255.
    ASSERT_EQ(bytes.size(), 255U);
    const std::u16string text = FromCodePage1251(bytes);
    // Equal length shows that each byte decodes to exactly one UTF-16 unit.
    ASSERT_EQ(text.size(), bytes.size());
    EXPECT_EQ(ToCodePage1251(text), bytes);
}

TEST(CodePage1251, UnassignedByteDecodesAsReplacementCharacter)
{
    EXPECT_EQ(FromCodePage1251("a\x98z"), u"a\uFFFDz");
    // U+FFFD has no byte in the code page, so 0x98 cannot round-trip; it comes back as "?".
    EXPECT_EQ(ToCodePage1251(FromCodePage1251("\x98")), "?");
}

} // namespace
} // namespace crawl
