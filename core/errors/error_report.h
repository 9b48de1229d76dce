// The text of Error.log: every section heading and line layout of the system's error report,
// filled from an error record and a snapshot of the running environment. Pure: the same record
// and snapshot always give the same text, so the report's bytes can be tested.
#pragma once

#include "core/errors/error_record.h"

#include <QDateTime>
#include <QStringList>

namespace core {

struct OpenOrderInfo {
    QString keyExpr;
    QString tagName;
    bool current = false;
};

struct OpenTableInfo {
    int slot = 0;
    QString alias;
    QString rddName;
    bool selected = false;
    quint32 recNo = 0;
    quint32 recCount = 0;
    bool bof = false;
    bool eof = false;
    QList<OpenOrderInfo> orders;
};

struct ErrorEnvironment {
    QString version; // program version text
    QString programPath;
    qint64 programSize = 0;
    qint64 secondsSinceStart = 0;
    QDateTime now;
    QString cpuName;
    int cpuMhz = 0;
    qint64 totalMemoryBytes = 0;
    int freeSystemPercent = 90; // free memory
    int freeGdiPercent = 90;    // free file handles of the process
    int freeUserPercent = 90;   // free process slots of the user
    QString compilerVersion;
    int osMajor = 0, osMinor = 0, osBuild = 0;
    QString osServicePack;    // the system's own name and release
    QStringList windowTitles; // the program's own top-level windows
    QStringList drivers;      // table drivers
    QList<OpenTableInfo> tables;
    QStringList classes;
    int staticCount = 0;
    qint64 memoryActual = 0;
    qint64 memoryHighest = 0;
};

// The report, lines separated and ended by CR LF (the end-of-file byte is the writer's).
QString buildErrorReport(const ErrorRecord &error, const ErrorEnvironment &env);

// The stack lines of the report, without line ends: also the dialog's call-stack list.
QStringList errorStackLines(const ErrorRecord &error);

// Writes the report as Error.log bytes (CP1252, the final byte 26). A failed write is ignored
// by the handler; the result only says whether the file holds this report.
bool writeErrorLog(const QString &path, const QString &report);

} // namespace core
