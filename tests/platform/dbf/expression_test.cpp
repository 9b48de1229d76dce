// Key and FOR expressions over one record.
#include "platform/dbf/cdx/cdx_file.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/error.h"
#include "platform/dbf/expr/expression.h"

#include <gtest/gtest.h>

using namespace dbf;

namespace {

const std::vector<FieldLayout> kFields = {
    {{"PRO_CODIGO", FieldType::Character, 5}, 1},  {{"PRO_DESC", FieldType::Character, 8}, 6},
    {{"PRO_AI", FieldType::Character, 1}, 14},     {{"MMC_DATA", FieldType::Date, 8}, 15},
    {{"MMC_QUANT", FieldType::Numeric, 8, 2}, 23}, {{"MMC_VAZIA", FieldType::Date, 8}, 31}};
// "a\xE7\xE3o" = "ação" in CP1252
const std::string kRecord = std::string(" ") + "00042" + "a\xE7\xE3o x  " + "A" + "20240315" + "  -12.50" + "        ";

std::string keyOf(const Engine &e, const std::string &text)
{
    Expression x(text, kFields, &e, "T.DBF");
    std::string k;
    x.key(kRecord.data(), k);
    EXPECT_EQ(int(k.size()), x.keyLength()) << text;
    return k;
}

} // namespace

TEST(Expression, Keys)
{
    Engine e;
    e.registerFunction("CONVERTEOEM", [](std::string_view in, std::string &out) {
        out.assign(in);
        for (char &c : out) {
            if (c == '\xE7')
                c = 'c';
            if (c == '\xE3')
                c = 'a';
        }
    });
    struct Case {
        const char *expr;
        std::string key;
    } cases[] = {
        {"PRO_CODIGO", "00042"},
        {"pro_codigo + Pro_Desc", "00042a\xE7\xE3o x  "},
        {"PRO_CODIGO+DTOS(MMC_DATA)", "0004220240315"},
        {"PRO_CODIGO+DTOS(MMC_VAZIA)", "00042        "},
        {"UPPER(PRO_DESC)", "A\xC7\xC3O X  "},
        {"UPPER(CONVERTEOEM(PRO_DESC))", "ACAO X  "},
        {"convertEOEM(upper(PRO_DESC))", "A\xC7\xC3O X  "}, // the table folds lower-case letters only
        {"STR(MMC_QUANT,10,3)", "   -12.500"},
        {"STR(MMC_QUANT)", "       -13"}, // rounded half away from zero
        {"MMC_QUANT", numericKey(-12.5)},
        {"MMC_DATA", dateKey(julianDay("20240315"))},
        {"MMC_VAZIA", dateKey(0)},
        {"(PRO_AI) + \"x\"", "Ax"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(keyOf(e, c.expr), c.key) << c.expr;
    EXPECT_EQ(julianDay("20000101"), 2451545);
    EXPECT_EQ(julianDay("        "), 0);
}

TEST(Expression, Conditions)
{
    Engine e;
    struct Case {
        const char *expr;
        bool result;
    } cases[] = {
        {"PRO_AI = \"A\"", true},
        {"PRO_AI = 'I'", false},
        {"PRO_AI = \"\"", true},           // begins with the empty text
        {"PRO_CODIGO = \"0004\"", true},   // begins with
        {"PRO_CODIGO == \"0004\"", false}, // exact
        {"PRO_AI = \"AB\"", false},
        {"PRO_AI <> \"A\"", false},
        {".NOT. PRO_AI = \"I\" .AND. MMC_QUANT < 0", true},
        {"PRO_AI = \"I\" .OR. MMC_DATA > MMC_VAZIA", true},
        {"MMC_QUANT + 12.5 = 0", true},
    };
    for (const Case &c : cases) {
        Expression x(c.expr, kFields, &e, "T.DBF");
        EXPECT_EQ(x.test(kRecord.data()), c.result) << c.expr;
    }
}

TEST(Expression, ErrorsNameTheTable)
{
    Engine e;
    for (const char *bad : {"", "NOPE", "PRO_CODIGO +", "DTOS(PRO_CODIGO)", "CONVERTEOEM(PRO_DESC)", "\"open",
                            "PRO_CODIGO + MMC_QUANT", "UPPER(PRO_DESC", "PRO_AI = 1", "PRO_CODIGO PRO_DESC"}) {
        try {
            Expression x(bad, kFields, &e, "T.DBF");
            ADD_FAILURE() << bad << " parsed";
        } catch (const Error &err) {
            EXPECT_NE(std::string(err.what()).find("T.DBF"), std::string::npos) << err.what();
        }
    }
}
