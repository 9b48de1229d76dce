/*
 * Checks the text forms an error report is built from: ERRORMESSAGE joining severity, subsystem,
 * code, description and file or operation, and ERRORTYPE with CGETINFO giving each kind of value a
 * one-letter type and a printed form.
 */
#include "core/errors/error_message.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace core;

TEST(ErrorMessage, JoinsItsPartsAsTheReportShowsThem)
{
    struct Case {
        int severity;
        int os;
        std::optional<QString> sub;
        std::optional<int> code;
        std::optional<QString> desc;
        QString file, op, expected;
    };
    // Severity 2 reads Error and 1 Warning; a file name wins over the operation after the colon;
    // with no description the OS code is put in front, while the last row, with a description,
    // shows none; a missing subsystem and code print as question marks.
    const Case cases[] = {
        {2, 0, QStringLiteral("DBFCDX"), 1001, QStringLiteral("Open error"), QStringLiteral("PRO00.DBF"),
         QStringLiteral("x"), QStringLiteral("Error DBFCDX/1001  Open error: PRO00.DBF")},
        {1, 0, QStringLiteral("BASE"), 1081, QStringLiteral("Argument error"), QString(), QStringLiteral("+"),
         QStringLiteral("Warning BASE/1081  Argument error: +")},
        {1, 32, QStringLiteral("DBFCDX"), 1001, std::nullopt, QString(), QString(),
         QStringLiteral("(DOS Error 32) DBFCDX/1001")},
        {2, 5, std::nullopt, std::nullopt, QStringLiteral("x"), QString(), QString(),
         QStringLiteral("Error ?\?\?/?\?\?  x")},
    };
    for (const auto &c : cases) {
        ErrorRecord e;
        e.severity = c.severity;
        e.osCode = c.os;
        e.subsystem = c.sub;
        e.subCode = c.code;
        e.description = c.desc;
        e.fileName = c.file;
        e.operation = c.op;
        EXPECT_EQ(ERRORMESSAGE(e), c.expected);
    }
}

TEST(ErrorMessage, ValuesInTheirGeneralTextForm)
{
    struct Case {
        ErrorValue v;
        QString type, text;
    };
    // Block and hash values have no builder, so only their kind is set.
    ErrorValue block;
    block.kind = ErrorValue::Kind::Block;
    ErrorValue hash;
    hash.kind = ErrorValue::Kind::Hash;
    // Dates print day/month/year, lists as their length, objects by class name, an empty value as
    // U with no text, and a secret as C with its text masked.
    const Case cases[] = {
        {ErrorValue::ofText(QStringLiteral("abc")), u"C"_s, u"\"abc\""_s},
        {ErrorValue::ofNumber(12.5), u"N"_s, u"12.5"_s},
        {ErrorValue::ofNumber(-3), u"N"_s, u"-3"_s},
        {ErrorValue::ofDate(QDate(2011, 5, 23)), u"D"_s, u"23/05/2011"_s},
        {ErrorValue::ofLogical(true), u"L"_s, u".T."_s},
        {ErrorValue::ofLogical(false), u"L"_s, u".F."_s},
        {ErrorValue::ofList(3), u"A"_s, u"Len:    3"_s},
        {ErrorValue::ofObject(QStringLiteral("TXTPREV")), u"O"_s, u"Class: TXTPREV"_s},
        {block, u"B"_s, u"{|| ... }"_s},
        {hash, u"H"_s, u"{=>}"_s},
        {ErrorValue(), u"U"_s, u""_s},
        {ErrorValue::ofSecret(QStringLiteral("segredo")), u"C"_s, u"*******"_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ERRORTYPE(c.v), c.type);
        EXPECT_EQ(CGETINFO(c.v), c.text);
    }
}
