#include "platform/text/upper.h"

#include <gtest/gtest.h>

namespace {

TEST(UpperAscii, FoldsOnlyTheAsciiLetters)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::string up = text::upperAscii(all);
    ASSERT_EQ(up.size(), all.size());
    for (int b = 0; b < 256; ++b) {
        const int expected = b >= 'a' && b <= 'z' ? b - 32 : b;
        EXPECT_EQ(static_cast<unsigned char>(up[size_t(b)]), expected) << b;
    }
}

TEST(UpperAscii, EqualsIgnoringCase)
{
    struct Case {
        const char *a, *b;
        bool same;
    };
    const Case cases[] = {
        {"cod_pro", "COD_PRO", true}, {"", "", true},          {"Tag1", "tAG1", true},
        {"COD", "CODE", false},       {"cod_", "cod@", false}, {"\xe7", "\xc7", false}, // ç is not a name letter
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::equalsIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
}

} // namespace
