#include "core/errors/error_handler.h"

#include "core/errors/error_dialog.h"
#include "core/errors/error_environment.h"
#include "core/errors/error_message.h"
#include "core/tables/engine_instance.h"
#include "platform/kit/boxes.h"

#include <QApplication>
#include <QDir>

#include <cstdlib>

namespace core {

void ErrorUi::showRefusal(const QString &text) { kit::msgAlert(text, QStringLiteral("Atenção")); }

ErrorHandler &ErrorHandler::instance()
{
    static ErrorHandler handler;
    return handler;
}

void ErrorHandler::setup(ErrorHandlerSetup setup) { setup_ = std::move(setup); }

ErrorAnswer ErrorHandler::handle(const ErrorRecord &e)
{
    if (e.genCode == EG_ZERODIV)
        return ErrorAnswer::Zero;
    if (e.genCode == EG_OPEN && (e.osCode == OS_SHARING_VIOLATION || e.osCode == OS_ACCESS_DENIED) && e.canDefault) {
        networkError_ = true;
        return ErrorAnswer::Default;
    }
    if (e.genCode == EG_APPENDLOCK && e.canDefault) {
        networkError_ = true;
        return ErrorAnswer::Default;
    }
    if (e.toldInBox) {
        if (setup_.ui)
            setup_.ui->showRefusal(e.description.value_or(QString()));
        return ErrorAnswer::Default;
    }
    auto end = [this](int code) {
        if (setup_.endProgram)
            setup_.endProgram(code);
        else
            std::_Exit(code);
    };
    if (active_) {
        end(1);
        return ErrorAnswer::Default; // only reached when a test's endProgram returns
    }
    active_ = true;

    const ErrorEnvironment env = setup_.environment ? setup_.environment() : ErrorEnvironment{};
    writeErrorLog(setup_.logPath, buildErrorReport(e, env)); // a failed write is ignored

    std::optional<ErrorAnswer> answer;
    if (setup_.ui)
        answer = setup_.ui->showErrorDialog(e, ERRORMESSAGE(e), errorStackLines(e), setup_.logPath);
    active_ = false;

    const bool loop = setup_.messageLoopRunning && setup_.messageLoopRunning();
    if (!answer || (*answer == ErrorAnswer::Retry && !loop)) {
        end(1);
        return ErrorAnswer::Default;
    }
    return *answer;
}

ErrorAnswer reportError(const ErrorRecord &error) { return ErrorHandler::instance().handle(error); }

void ERRORSYS()
{
    static QtErrorUi ui;
    ErrorHandlerSetup s;
    s.logPath = QDir::current().filePath(QStringLiteral("Error.log"));
    s.environment = [] { return collectErrorEnvironment(); };
    s.messageLoopRunning = [] { return messageLoopRunning(); };
    s.endProgram = [](int code) {
        // The tables are not closed and no reminder is shown: the program ends here. Only the
        // journal kept empty for the next unit goes; a unit cut short keeps its own, for the next
        // process to roll back.
        engine().removeIdleJournal();
        std::fflush(nullptr);
        std::_Exit(code);
    };
    s.ui = &ui;
    ErrorHandler::instance().setup(std::move(s));
}

} // namespace core
