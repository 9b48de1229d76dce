#include "core/errors/error_report.h"

#include "core/errors/error_message.h"
#include "platform/dbf/whole_file.h"
#include "platform/text/codepage.h"

#include <QFile>

namespace core {
namespace {

const QString CRLF = QStringLiteral("\r\n");

QString right(qint64 n, int width) { return QString::number(n).rightJustified(width, QLatin1Char(' ')); }

// "9,999,999 bytes": seven digit positions with thousands commas, right-aligned.
QString sizeMask(qint64 bytes)
{
    QString digits = QString::number(bytes);
    if (digits.size() > 7)
        return QString(9, QLatin1Char('*')) + QStringLiteral(" bytes");
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += digits[i];
    }
    return grouped.rightJustified(9, QLatin1Char(' ')) + QStringLiteral(" bytes");
}

QString tf(bool b) { return b ? QStringLiteral(".T.") : QStringLiteral(".F."); }

} // namespace

QStringList errorStackLines(const ErrorRecord &e)
{
    QStringList lines;
    for (const auto &level : e.stack) {
        if (lines.size() == 72)
            break;
        if (level.routine.isEmpty())
            continue;
        lines << QStringLiteral("   Called from: %1 => %2(%3)").arg(level.module, level.routine).arg(level.line);
    }
    return lines;
}

QString buildErrorReport(const ErrorRecord &e, const ErrorEnvironment &env)
{
    QString r;
    auto line = [&r](const QString &s = QString()) { r += s + CRLF; };

    line(QStringLiteral("Versão do Sistema:") + env.version);
    line();
    line(QStringLiteral("Application"));
    line(QStringLiteral("==========="));
    line(QStringLiteral("   Path and name: ") + env.programPath + QStringLiteral(" (32 bits)"));
    line(QStringLiteral("   Size: ") + sizeMask(env.programSize));
    const qint64 s = env.secondsSinceStart;
    line(QStringLiteral("   Time from start: %1 hours %2 mins %3 secs ").arg(s / 3600).arg(s / 60 % 60).arg(s % 60));
    line(QStringLiteral("   Error occurred at: ") + env.now.date().toString(QStringLiteral("dd/MM/yyyy")) +
         QStringLiteral(", ") + env.now.time().toString(QStringLiteral("HH:mm:ss")));
    line(QStringLiteral("   Error description: ") + ERRORMESSAGE(e));
    if (e.args) {
        line(QStringLiteral("   Args:"));
        int k = 0;
        for (const auto &a : *e.args)
            line(QStringLiteral("     [") + right(++k, 4) + QStringLiteral("] = ") + ERRORTYPE(a) +
                 QStringLiteral("   ") + CGETINFO(a));
    }

    line();
    line(QStringLiteral("Stack Calls"));
    line(QStringLiteral("==========="));
    for (const auto &s2 : errorStackLines(e))
        line(s2);

    line();
    line(QStringLiteral("System"));
    line(QStringLiteral("======"));
    line(QStringLiteral("   CPU type: ") + env.cpuName + QLatin1Char(' ') + QString::number(env.cpuMhz) +
         QStringLiteral(" Mhz"));
    line(QStringLiteral("   Hardware memory: ") + QString::number(env.totalMemoryBytes / 1048576 + 1) +
         QStringLiteral(" megs"));
    line();
    line(QStringLiteral("   Free System resources: ") + QString::number(env.freeSystemPercent) + QStringLiteral(" %"));
    line(QStringLiteral("        GDI    resources: ") + QString::number(env.freeGdiPercent) + QStringLiteral(" %"));
    line(QStringLiteral("        User   resources: ") + QString::number(env.freeUserPercent) + QStringLiteral(" %"));
    line();
    line(QStringLiteral("   Compiler version: ") + env.compilerVersion);
    line(QStringLiteral("   Windows version: %1.%2, Build %3 ").arg(env.osMajor).arg(env.osMinor).arg(env.osBuild) +
         env.osServicePack);
    line();
    line(QStringLiteral("   Windows total applications running: ") + QString::number(env.windowTitles.size()));
    int k = 0;
    for (const auto &t : env.windowTitles)
        line(QStringLiteral("    ") + right(++k, 3) + QLatin1Char(' ') + t);

    line();
    line(QStringLiteral("Variables in use"));
    line(QStringLiteral("================"));
    line(QStringLiteral("   Procedure     Type   Value"));
    line(QStringLiteral("   =========================="));
    int levels = 0;
    for (const auto &level : e.stack) {
        if (levels == 72)
            break;
        if (level.routine.isEmpty())
            continue;
        ++levels;
        line(QStringLiteral("   ") + level.routine);
        int p = 0;
        for (const auto &v : level.params)
            line(QStringLiteral("     Param ") + right(++p, 3) + QStringLiteral(":    ") + ERRORTYPE(v) +
                 QStringLiteral("    ") + CGETINFO(v));
        int l = 0;
        for (const auto &v : level.locals)
            line(QStringLiteral("     Local ") + right(++l, 3) + QStringLiteral(":    ") + ERRORTYPE(v) +
                 QStringLiteral("    ") + CGETINFO(v));
    }

    line();
    line(QStringLiteral("Linked RDDs"));
    line(QStringLiteral("==========="));
    for (const auto &d : env.drivers)
        line(QStringLiteral("   ") + d);

    line();
    line(QStringLiteral("DataBases in use"));
    line(QStringLiteral("================"));
    for (const auto &t : env.tables) {
        line();
        line(right(t.slot, 3) + QStringLiteral(": ") + (t.selected ? QStringLiteral("=> ") : QStringLiteral("   ")) +
             t.alias.leftJustified(15, QLatin1Char(' ')) + QString(20, QLatin1Char(' ')) + QStringLiteral("RddName: ") +
             t.rddName);
        line(QStringLiteral("     =============================="));
        line(QStringLiteral("     RecNo    RecCount    BOF   EOF"));
        line(QStringLiteral("    ") + right(t.recNo, 7) + QString(6, QLatin1Char(' ')) + right(t.recCount, 7) +
             QString(6, QLatin1Char(' ')) + tf(t.bof) + QStringLiteral("   ") + tf(t.eof));
        line();
        line(QStringLiteral("     Indexes in use ") + QString(23, QLatin1Char(' ')) + QStringLiteral("TagName"));
        int shown = 0;
        for (const auto &o : t.orders) {
            if (shown++ == 15)
                break;
            line(QString(8, QLatin1Char(' ')) + (o.current ? QStringLiteral("=> ") : QStringLiteral("   ")) +
                 o.keyExpr.leftJustified(35, QLatin1Char(' ')) + o.tagName);
        }
        line();
        line(QStringLiteral("     Relations in use"));
    }

    line();
    line(QStringLiteral("Classes in use:"));
    line(QStringLiteral("==============="));
    k = 0;
    for (const auto &c : env.classes)
        line(QStringLiteral("   ") + right(++k, 3) + QLatin1Char(' ') + c);

    line();
    line(QStringLiteral("Memory Analysis"));
    line(QStringLiteral("==============="));
    line(QString(6, QLatin1Char(' ')) + QString::number(env.staticCount) + QStringLiteral(" Static variables"));
    line();
    line(QStringLiteral("   Dynamic memory consume:"));
    line(QStringLiteral("      Actual  Value: ") + right(env.memoryActual, 10) + QStringLiteral(" bytes"));
    line(QStringLiteral("      Highest Value: ") + right(env.memoryHighest, 10) + QStringLiteral(" bytes"));
    return r;
}

bool writeErrorLog(const QString &path, const QString &report)
{
    std::string bytes = text::toCp1252(report.toStdU16String());
    bytes.push_back('\x1a');
    try {
        dbf::writeWholeFile(QFile::encodeName(path).toStdString(), bytes);
        return true;
    } catch (const dbf::Error &) {
        return false; // the earlier Error.log stays as it was
    }
}

} // namespace core
