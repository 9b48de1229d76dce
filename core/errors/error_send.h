// ENVIARLOGDEERRO: asks whether to send Error.log to the support server and sends it, saying
// honestly whether the transfer worked. The boxes are injected (the GUI kit's, or a test's).
#pragma once

#include "core/implementation/implementation_settings.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace core {

struct ErrorSendBoxes {
    std::function<bool(const QString &title, const QString &text)> askYesDefaultYes;
    std::function<void(const QString &title, const QString &text)> information;
};

extern const QString kErrorSendQuestionTitle;
extern const QString kErrorSendQuestion;
extern const QString kErrorSentText;
extern const QString kErrorNotSentText; // followed by the reason

// Returns true when the report was sent.
bool ENVIARLOGDEERRO(const QString &logPath, const ErrorSendBoxes &boxes, const ImplementationSettings &settings,
                     const QDateTime &now = QDateTime::currentDateTime());

} // namespace core
