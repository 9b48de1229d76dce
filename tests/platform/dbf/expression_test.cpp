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
    x.key(kRecord.data(), k, 7);
    EXPECT_EQ(int(k.size()), x.keyLength()) << text;
    return k;
}

bool holds(const Engine &e, const std::string &text)
{
    Expression x(text, kFields, &e, "T.DBF");
    return x.test(kRecord.data(), 7);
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
        {"STR(MMC_QUANT)", "  -12.50"}, // a field's own width and decimals
        {"STR(MMC_QUANT,3)", "-13"},    // rounded half away from zero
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
    for (const Case &c : cases)
        EXPECT_EQ(holds(e, c.expr), c.result) << c.expr;
}

// The functions index expressions of other xBase programs use, with the results and the widths
// their runtimes give (record number 7). A tag's key length is what the expression gives on a
// blank row, as a runtime sizes a tag it creates on an empty table (its widest where that is
// empty), and every key is padded to it with blanks, or cut.
TEST(Expression, FunctionsAsTheRuntimesGiveThem)
{
    Engine e;
    struct Case {
        const char *expr;
        std::string key;
        int keyLength;
    } cases[] = {
        {"SUBSTR(PRO_DESC,2,3)", "\xE7\xE3o", 3},
        {"SUBSTR(PRO_CODIGO,4)", "42", 2},
        {"SUBSTR(PRO_CODIGO,-2,1)", "4", 1},
        {"SUBSTR(PRO_CODIGO,4,10)", "42", 2},
        {"substr(PRO_CODIGO,0,2)", "00", 2},
        {"LEFT(PRO_DESC,4)", "a\xE7\xE3o", 4},
        {"LEFT(PRO_CODIGO,9)", "00042", 5},
        {"RIGHT(PRO_CODIGO,3)", "042", 3},
        {"LTRIM('  ab'+PRO_AI)", "abA", 3},
        {"TRIM(PRO_DESC)", "a\xE7\xE3o x  ", 8}, // blank row: empty, so its widest
        {"RTRIM(PRO_DESC)+PRO_AI", "a", 1},      // blank row: the blank PRO_AI
        {"ALLTRIM(' '+PRO_DESC)+'|'", "a", 1},   // and the '|' alone
        {"ALLTRIM(' '+PRO_DESC)", "a\xE7\xE3o x   ", 9},
        {"LOWER('ABC\xC7' + PRO_AI)",
         "abc\xE7"
         "a",
         5},
        {"PADL(PRO_AI,3)", "  A", 3},
        {"PADR(PRO_AI,3,'*')", "A**", 3},
        {"PADL(PRO_CODIGO,3)", "000", 3}, // cut, keeping the start
        {"PADL(MMC_QUANT,9,'0')", "000-12.50", 9},
        {"PADR(MMC_DATA,12)", "15/03/2024  ", 12},
        {"STR(MMC_QUANT,2)", "**", 2},
        {"STRZERO(MMC_QUANT,7,1)", "-0012.5", 7},
        {"STRZERO(MMC_QUANT)", "-0012.50", 8},
        {"STRZERO(VAL(PRO_CODIGO),6)", "000042", 6},
        {"STR(VAL(PRO_CODIGO))", "   42", 5}, // VAL() of a text is as wide as the text
        {"STR(YEAR(MMC_DATA))+STR(MONTH(MMC_DATA))+STR(DAY(MMC_DATA))", " 2024  3 15", 11},
        {"STR(YEAR(MMC_VAZIA),4)", "   0", 4},
        {"DTOC(MMC_DATA)", "15/03/2024", 10},
        {"DTOC(MMC_VAZIA)", "  /  /    ", 10},
        {"IIF(MMC_QUANT < 0, 'neg', 'positivo')", "neg     ", 8},
        {"IIF(EMPTY(MMC_VAZIA), PRO_CODIGO, PRO_AI)", "00042", 5},
        {"STR(RECNO(),5)", "    7", 5},
        {"PRO_DESC - PRO_AI", "a\xE7\xE3o xA  ", 9}, // the first text's trailing blanks go last
        {"PRO_CODIGO + PRO_DESC - PRO_AI + PRO_CODIGO", "00042a\xE7\xE3o xA  00042", 19},
        {"VAL(PRO_CODIGO)", numericKey(42), 8},
        {"VAL('  -3.5x')", numericKey(-3.5), 8},
        {"YEAR(MMC_DATA)", numericKey(2024), 8},
        {"MMC_QUANT - 2.5 - -1", numericKey(-14), 8},
        {"RECNO()", numericKey(7), 8},
        {"IIF(PRO_AI = 'A', MMC_DATA, MMC_VAZIA)", dateKey(julianDay("20240315")), 8},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(keyOf(e, c.expr), c.key) << c.expr;
        Expression x(c.expr, kFields, &e, "T.DBF");
        EXPECT_EQ(x.keyLength(), c.keyLength) << c.expr;
        if (x.type() == Expression::Type::Character && x.fixedWidth()) {
            EXPECT_EQ(x.keyLength(), x.width()) << c.expr << ": a blank row gives the expression's width";
        }
    }
}

TEST(Expression, ConditionsWithTheRuntimesFunctions)
{
    Engine e;
    struct Case {
        const char *expr;
        bool result;
    } cases[] = {
        {"DELETED()", false},
        {"!DELETED()", true},
        {"DELETED() = .F.", true},
        {"'\xE7\xE3o' $ PRO_DESC", true},
        {"'x' $ PRO_AI", false},
        {"'' $ PRO_DESC", false}, // an empty text is contained in nothing
        {"UPPER(PRO_AI) $ 'XA'", true},
        {"EMPTY(MMC_VAZIA)", true},
        {"EMPTY(PRO_DESC)", false},
        {"EMPTY(MMC_QUANT + 12.5)", true},
        {"EMPTY('  ')", true},
        {"YEAR(MMC_DATA) = 2024 .AND. MONTH(MMC_DATA) = 3 .AND. DAY(MMC_DATA) = 15", true},
        {"RECNO() = 7", true},
        {"IIF(DELETED(), .F., PRO_AI = 'A')", true},
        {"PRO_DESC == 'a\xE7\xE3o x'", false}, // exact: the trailing blanks count
        {"PRO_DESC = 'a\xE7\xE3o x'", true},
        {"PRO_CODIGO == '00042'", true},
        {"PRO_AI < 'AB'", true},  // the left text ends first
        {"'AB' > PRO_AI", false}, // equal over the right text's length
        {"'AB' >= PRO_AI", true},
        {"VAL('  12.50') = 12.5", true},
        {"LEFT(PRO_DESC, 0) = ''", true},
        {"SUBSTR(PRO_DESC, 20) == ''", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(holds(e, c.expr), c.result) << c.expr;
}

TEST(Expression, ErrorsNameTheTable)
{
    Engine e;
    for (const char *bad :
         {"", "NOPE", "PRO_CODIGO +", "DTOS(PRO_CODIGO)", "CONVERTEOEM(PRO_DESC)", "\"open", "PRO_CODIGO + MMC_QUANT",
          "UPPER(PRO_DESC", "PRO_AI = 1", "PRO_CODIGO PRO_DESC", "SUBSTR(PRO_DESC, MMC_QUANT, 2)", "PADL(PRO_AI)",
          "DELETED(PRO_AI)", "IIF(PRO_AI = 'A', 1, 'x')", "FOO(PRO_AI)", "PRO_AI - MMC_QUANT", "1 $ PRO_AI"}) {
        try {
            Expression x(bad, kFields, &e, "T.DBF");
            ADD_FAILURE() << bad << " parsed";
        } catch (const Error &err) {
            EXPECT_NE(std::string(err.what()).find("T.DBF"), std::string::npos) << err.what();
        }
    }
}
