#include "core/errors/error_message.h"

#include <gtest/gtest.h>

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
    ErrorValue block;
    block.kind = ErrorValue::Kind::Block;
    ErrorValue hash;
    hash.kind = ErrorValue::Kind::Hash;
    const Case cases[] = {
        {ErrorValue::ofText(QStringLiteral("abc")), "C", "\"abc\""},
        {ErrorValue::ofNumber(12.5), "N", "12.5"},
        {ErrorValue::ofNumber(-3), "N", "-3"},
        {ErrorValue::ofDate(QDate(2011, 5, 23)), "D", "23/05/2011"},
        {ErrorValue::ofLogical(true), "L", ".T."},
        {ErrorValue::ofLogical(false), "L", ".F."},
        {ErrorValue::ofList(3), "A", "Len:    3"},
        {ErrorValue::ofObject(QStringLiteral("TXTPREV")), "O", "Class: TXTPREV"},
        {block, "B", "{|| ... }"},
        {hash, "H", "{=>}"},
        {ErrorValue(), "U", ""},
        {ErrorValue::ofSecret(QStringLiteral("segredo")), "C", "*******"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ERRORTYPE(c.v), c.type);
        EXPECT_EQ(CGETINFO(c.v), c.text);
    }
}
