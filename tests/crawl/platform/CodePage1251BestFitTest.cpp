// On Windows the characters code page 1251 lacks take the system conversion's best fit, in the
// result file's rows and in the log file and urls.txt alike. The bytes are those
// WideCharToMultiByte gives under Wine.
#include "crawl/platform/CodePage1251.h"
#include "crawl/text/TextFile.h"

#include <gtest/gtest.h>

#include <string>

namespace crawl {
namespace {

struct BestFitCase {
    const char* name;
    std::u16string text;
    std::string bytes;
};

class BestFitTest : public testing::TestWithParam<BestFitCase> {};

TEST_P(BestFitTest, ResultRowAndLogFileGiveTheSystemsBytes)
{
    EXPECT_EQ(ToCodePage1251(GetParam().text), GetParam().bytes) << "a row of the result file";
    EXPECT_EQ(EncodeText(GetParam().text, TextEncoding::Windows1251), GetParam().bytes)
        << "the log file and urls.txt";
}

INSTANTIATE_TEST_SUITE_P(
    Characters, BestFitTest,
    testing::Values(BestFitCase{"FullWidthDigitsOfAPhone", u"８９１６", "8916"},
                    BestFitCase{"FullWidthLetters", u"Ａａ", "Aa"},
                    BestFitCase{"LatinLettersOfCentralEurope", u"łŚőŞŽ", "lSoSZ"},
                    BestFitCase{"Arrow", u"→", ">"}, BestFitCase{"BoxDrawingLine", u"─", "-"},
                    BestFitCase{"AccentedLatin", u"ÀÉîõÜçÑÿ", "AEioUcNy"},
                    BestFitCase{"NoBestFit", u"Æß×½−　", "??????"},
                    BestFitCase{"SurrogatePairIsTwoUnits", u"a\U0001F600b", "a??b"},
                    BestFitCase{"CyrillicUnchanged", u"Телефон: ８ (９１６)",
                                "\xD2\xE5\xEB\xE5\xF4\xEE\xED: 8 (916)"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace crawl
