// Without the Windows conversion the project's own substitutes: the base letter of an accented
// Latin letter (in the shared cases), "?" for every other character the code page lacks.
#include "crawl/platform/CodePage1251.h"

#include <gtest/gtest.h>

namespace crawl {
namespace {

TEST(CodePage1251Substitute, EveryOtherMissingCharacterIsOneQuestionMark)
{
    EXPECT_EQ(ToCodePage1251(u"a\U0001F600b"), "a?b") << "a surrogate pair is one character";
    EXPECT_EQ(ToCodePage1251(u"８９ł→"), "????");
}

} // namespace
} // namespace crawl
