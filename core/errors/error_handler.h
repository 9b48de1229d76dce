// The program's one error handler (ERRORSYS installs it before start-up; it stays for the run).
//   - a division by zero answers Zero, silently;
//   - a refused shared open (sharing violation or refused access) and a failed append lock, when
//     the operation can default, set the network-error flag and answer Default, silently;
//   - a refusal told in a box (ErrorRecord::toldInBox) shows that box and answers Default,
//     without Error.log or the error dialog;
//   - an error raised while one is being handled ends the program at once with exit code 1;
//   - every other error writes Error.log in the working folder, shows the error dialog and answers
//     Retry or Default; Quit (or a closed dialog), and Retry before the message loop runs, end the
//     program with exit code 1.
// A failure kept on the way out of a scope (platform/dbf/cleanup.h: a table that could not be
// closed while another failure was unwinding the work) is never shown: it is written to Error.log
// at once, and again in the Args of the next error the handler reports, whose Error.log replaces
// the file, so that the user is told once and nothing is lost from the log.
// The dialog, the environment snapshot and the way the program ends are injected, so tests can
// drive every path.
#pragma once

#include "core/errors/error_record.h"
#include "core/errors/error_report.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace core {

// What the handler shows. The Qt dialog implements it; tests substitute their own.
class ErrorUi {
  public:
    virtual ~ErrorUi() = default;
    // Shows the dialog and waits; the chosen answer, or nothing for "&Quit" / a closed dialog.
    virtual std::optional<ErrorAnswer> showErrorDialog(const ErrorRecord &error, const QString &message,
                                                       const QStringList &stackLines, const QString &logPath) = 0;
    // A refusal's box (the kit's, answerable through its test seam).
    virtual void showRefusal(const QString &text);
};

struct ErrorHandlerSetup {
    QString logPath;                               // Error.log in the working folder
    std::function<ErrorEnvironment()> environment; // snapshot for the report
    std::function<bool()> messageLoopRunning;      // false during start-up
    std::function<void(int)> endProgram;           // frees the GUI and ends with the code
    ErrorUi *ui = nullptr;                         // not owned
};

class ErrorHandler {
  public:
    static ErrorHandler &instance();

    void setup(ErrorHandlerSetup setup);
    const ErrorHandlerSetup &currentSetup() const { return setup_; }

    ErrorAnswer handle(const ErrorRecord &error); // the installed handler's entry
    void keep(const ErrorRecord &failure);        // the kept-failure sink's entry

    bool networkError() const { return networkError_; }
    void setNetworkError(bool on = true) { networkError_ = on; }

  private:
    ErrorHandler(); // the engine's kept failures come here from then on
    ErrorEnvironment environment() const;

    ErrorHandlerSetup setup_;
    QList<ErrorRecord> kept_;
    bool active_ = false;
    bool networkError_ = false;
};

// Installs the handler with the program's own dialog, environment and exit (working folder =
// the current folder), and makes it the kit's handler of failures in the screens' handlers
// (platform/kit/handler_failure.h). Called once by main() before MAIN.
void ERRORSYS();

// Shorthand for ErrorHandler::instance().handle(error).
ErrorAnswer reportError(const ErrorRecord &error);

} // namespace core
