// The error dialog, built in code: the error description, the call-stack list, the answer
// buttons placed by how many answers the error allows, "See Error.log file", and once, after the
// first paint, the question whether to send the report.
#pragma once

#include "core/errors/error_handler.h"
#include "core/errors/error_send.h"

namespace core {

// Button row in dialog units (k = 1 + can retry + can default).
struct ErrorButtonLayout {
    bool retry = false;
    int retryColumn = 0;
    int quitColumn = 0;
    bool quitIsDefault = false;
    bool defaultButton = false;
    int defaultColumn = 0;
};
ErrorButtonLayout errorButtonLayout(bool canRetry, bool canDefault);

class QtErrorUi : public ErrorUi {
  public:
    QtErrorUi();
    // Replaces the send question's boxes (the GUI kit's boxes once it is up, or a test's).
    void setSendBoxes(ErrorSendBoxes boxes) { boxes_ = std::move(boxes); }

    std::optional<ErrorAnswer> showErrorDialog(const ErrorRecord &error, const QString &message,
                                               const QStringList &stackLines, const QString &logPath) override;

  private:
    ErrorSendBoxes boxes_;
};

} // namespace core
