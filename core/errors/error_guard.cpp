#include "core/errors/error_guard.h"

#include <QFileInfo>

#include <typeinfo>

namespace core {

ErrorRecord errorFromException(const std::exception &e, const QString &operation, bool canRetry, bool canDefault)
{
    ErrorRecord r;
    r.genCode = EG_OTHER;
    r.severity = 2;
    r.subsystem = QStringLiteral("TAVRELO");
    r.subCode = 1;
    r.description = QString::fromUtf8(e.what());
    r.operation = operation;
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
