// Running work under the error handler.
//   errorFromException  the record for an exception that escaped an operation.
//   guarded             runs op; when it throws, the handler decides: Retry runs it again,
//                       Default returns false (the operation's own failure result).
//   GuardedApplication  a QApplication whose event delivery hands escaping exceptions to the
//                       handler instead of letting them tear the program down.
#pragma once

#include "core/errors/error_handler.h"

#include <QApplication>

#include <exception>

namespace core {

ErrorRecord errorFromException(const std::exception &e, const QString &operation = QString(), bool canRetry = false,
                               bool canDefault = true);

template <class Op> bool guarded(Op &&op, const QString &operation, bool canRetry = true, bool canDefault = true)
{
    for (;;) {
        try {
            op();
            return true;
        } catch (const std::exception &e) {
            if (reportError(errorFromException(e, operation, canRetry, canDefault)) != ErrorAnswer::Retry)
                return false;
        }
    }
}

class GuardedApplication : public QApplication {
  public:
    GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace core
