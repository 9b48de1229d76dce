/*
 * Checks the error report: the text buildErrorReport makes from a fixed error and environment,
 * written by writeErrorLog, must equal a stored expected file byte for byte; errorStackLines must
 * drop nameless levels and cap its output; and writeErrorLog must report a path it cannot write.
 */
#include "core/errors/error_report.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace core;

namespace {

// An open error with two arguments and a three-level stack: the inner level holds a secret local,
// and the middle one has no routine name, so the report should leave it out.
ErrorRecord fixedError()
{
    ErrorRecord e;
    e.genCode = EG_OPEN;
    e.osCode = 2;
    e.subsystem = QStringLiteral("DBFCDX");
    e.subCode = 1001;
    e.description = QStringLiteral("Open error");
    e.fileName = QStringLiteral("PRO00.DBF");
    e.args = QList<ErrorValue>{ErrorValue::ofText(QStringLiteral("PRO")), ErrorValue::ofNumber(2)};
    ErrorCallLevel inner{QStringLiteral("ARQUIVOS"),
                         QStringLiteral("OPEN_FILES"),
                         120,
                         {ErrorValue::ofList(2)},
                         {ErrorValue::ofSecret(QStringLiteral("1234"))}};
    ErrorCallLevel anonymous{QStringLiteral("X"), QString(), 0, {}, {}};
    ErrorCallLevel outer{QStringLiteral("ZAM"), QStringLiteral("MAIN"), 40, {}, {ErrorValue::ofLogical(true)}};
    e.stack = {inner, anonymous, outer};
    return e;
}

// Every field is fixed, the clock and machine data included, so the built report is the same on
// every run.
ErrorEnvironment fixedEnvironment()
{
    ErrorEnvironment env;
    env.version = QStringLiteral("2.0.0-23052011");
    env.programPath = QStringLiteral("/opt/tavrelo/tavrelo");
    env.programSize = 1234567;
    env.secondsSinceStart = 3725;
    env.now = QDateTime(QDate(2011, 5, 23), QTime(14, 5, 9));
    env.cpuName = QStringLiteral("Test CPU");
    env.cpuMhz = 2400;
    env.totalMemoryBytes = 2 * 1048576LL + 5;
    env.compilerVersion = QStringLiteral("cc 1");
    env.osMajor = 6;
    env.osMinor = 1;
    env.osBuild = 0;
    env.osServicePack = QStringLiteral("Debian");
    env.windowTitles = {QStringLiteral("Tavrelo")};
    env.drivers = {QStringLiteral("DBFCDX")};
    // One selected table with two orders, only the first flagged.
    OpenTableInfo t;
    t.slot = 1;
    t.alias = QStringLiteral("PRO");
    t.rddName = QStringLiteral("DBFCDX");
    t.selected = true;
    t.recNo = 5;
    t.recCount = 10;
    t.eof = true;
    t.orders = {{QStringLiteral("PRO_Cod"), QStringLiteral("PRO001"), true},
                {QStringLiteral("UPPER(PRO_Desc)"), QStringLiteral("PRO002"), false}};
    env.tables = {t};
    env.classes = {QStringLiteral("TXTPREV")};
    env.staticCount = 3;
    env.memoryActual = 1000;
    env.memoryHighest = 2000;
    return env;
}

} // namespace

// The whole report for a fixed error, byte for byte as Error.log holds it.
TEST(ErrorReport, FixedErrorGivesTheExpectedBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Error.log"));
    ASSERT_TRUE(writeErrorLog(path, buildErrorReport(fixedError(), fixedEnvironment())));
    QFile got(path), want(QStringLiteral(TAVRELO_TEST_SOURCE_DIR "/errors/expected_error_log.txt"));
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    ASSERT_TRUE(want.open(QIODevice::ReadOnly));
    const QByteArray bytes = got.readAll();
    EXPECT_EQ(bytes, want.readAll());
    // The file ends with CRLF and then a 0x1A byte.
    EXPECT_TRUE(bytes.endsWith("\r\n\x1a"));
    EXPECT_TRUE(bytes.startsWith("Vers\xe3o do Sistema:2.0.0-23052011\r\n\r\n")); // CP1252
    EXPECT_FALSE(bytes.contains("1234")); // the typed password never reaches the file
}

// Eighty levels where only odd ones have a routine name: level 0 is nameless, so the first line is
// level 1, and at most 72 lines come out.
TEST(ErrorReport, StackSkipsNamelessLevelsAndStopsAt72)
{
    ErrorRecord e;
    for (int i = 0; i < 80; ++i)
        e.stack.append({QStringLiteral("M"), i % 2 ? QStringLiteral("R%1").arg(i) : QString(), i, {}, {}});
    const QStringList lines = errorStackLines(e);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("   Called from: M => R1(1)"));
    EXPECT_LE(lines.size(), 72);
}

TEST(ErrorReport, UnwritableFileIsReportedAsNotWritten)
{
    // The folder does not exist, so the write fails and returns false.
    EXPECT_FALSE(writeErrorLog(QStringLiteral("/nonexistent-folder/Error.log"), QStringLiteral("x")));
}
