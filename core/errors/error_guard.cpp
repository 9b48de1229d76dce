#include "core/errors/error_guard.h"

#include "core/errors/engine_error_text.h"
#include "platform/dbf/error.h"

#include <QFileInfo>

#include <typeinfo>

namespace core {

bool isDiskFailure(const dbf::Error &e)
{
    return e.kind() == dbf::ErrorKind::DiskFull || e.kind() == dbf::ErrorKind::ReadWrite;
}

ErrorRecord errorFromException(const std::exception &e, const QString &operation, bool canRetry, bool canDefault)
{
    ErrorRecord r;
    r.genCode = EG_OTHER;
    r.severity = 2;
    r.subsystem = QStringLiteral("TAVRELO");
    r.subCode = 1;
    r.description = QString::fromUtf8(e.what());
    r.operation = operation;
    if (const auto *table = dynamic_cast<const dbf::Error *>(&e)) {
        // The engine's failures name their file, as the report's description line expects. The
        // user reads what happened in Portuguese; the engine's technical text stays in Error.log,
        // as the argument of the failed operation.
        r.subsystem = QStringLiteral("DBFCDX");
        r.subCode = 1010;
        // The file named is the one that failed: an index, a temporary file or the journal named as
        // such ("... gravar o arquivo temporário do índice GRP00.CDX: .../GRP00.CDX.1234.tmp").
        const QString failing = QString::fromLocal8Bit(table->file().c_str());
        r.fileName = failing;
        QString technical = *r.description;
        if (technical.startsWith(failing + QStringLiteral(": ")))
            technical = technical.mid(failing.size() + 2);
        const FailingFile file = failingFile(failing);
        r.description = engineErrorText(table->kind(), failing);
        if (!file.words.isEmpty() && r.description->endsWith(QLatin1String("arquivo")))
            *r.description += u' ' + file.words +
                              (file.words.startsWith(QStringLiteral("temporário")) ? u' ' + file.name : QString());
        r.args = QList<ErrorValue>{ErrorValue::ofText(technical)};
        if (table->kind() == dbf::ErrorKind::ForeignTag) {
            r.description = foreignTagText(*table) + QStringLiteral(". Nada foi gravado.");
            r.toldInBox = true;
        }
    }
    r.canRetry = canRetry;
    r.canDefault = canDefault;
    return r;
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        reportError(errorFromException(e, QString::fromLatin1(receiver ? receiver->metaObject()->className() : "")));
    } catch (...) {
        ErrorRecord r;
        r.subsystem = QStringLiteral("TAVRELO");
        r.subCode = 2;
        r.description = QStringLiteral("erro desconhecido");
        r.canDefault = true;
        reportError(r);
    }
    return false;
}

} // namespace core
