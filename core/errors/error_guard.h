// Running work under the error handler.
//   errorFromException  the record for an exception that escaped an operation.
//   guarded             runs op; when it throws, the handler decides: Retry runs it again,
//                       Default returns false (the operation's own failure result).
//   guardedOnDisk       guarded, for work that goes from file to file on one disk: diskFailed
//                       tells whether the failure was the disk's own (no room left, or a read or
//                       write the device failed: dbf::Error DiskFull or ReadWrite), which every
//                       later file would meet again, so that the work stops there, told once.
//   GuardedApplication  a QApplication whose event delivery hands escaping exceptions to the
//                       handler instead of letting them tear the program down.
#pragma once

#include "core/errors/error_handler.h"
#include "platform/dbf/error.h"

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

bool isDiskFailure(const dbf::Error &e);

template <class Op> bool guardedOnDisk(Op &&op, const QString &operation, bool &diskFailed)
{
    return guarded(
        [&] {
            diskFailed = false;
            try {
                op();
            } catch (const dbf::Error &e) {
                diskFailed = isDiskFailure(e);
                throw;
            }
        },
        operation);
}

class GuardedApplication : public QApplication {
  public:
    GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace core
