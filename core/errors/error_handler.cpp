#include "core/errors/error_handler.h"

#include "core/errors/error_dialog.h"
#include "core/errors/error_environment.h"
#include "core/errors/error_guard.h"
#include "core/errors/error_message.h"
#include "core/tables/engine_instance.h"
#include "platform/dbf/cleanup.h"
#include "platform/kit/boxes.h"
#include "platform/kit/handler_failure.h"

#include <QApplication>
#include <QDir>

#include <cstdlib>
#include <utility>

namespace core {

void ErrorUi::showRefusal(const QString &text) { kit::msgAlert(text, QStringLiteral("Atenção")); }

ErrorHandler &ErrorHandler::instance()
{
    static ErrorHandler handler;
    return handler;
}

ErrorHandler::ErrorHandler()
{
    dbf::setKeptFailureSink(
        [this](const std::exception &failure) { keep(errorFromException(failure, QStringLiteral("encerramento"))); });
}

ErrorEnvironment ErrorHandler::environment() const
{
    try {
        return setup_.environment ? setup_.environment() : ErrorEnvironment{};
    } catch (const std::exception &) {
        return {}; // (the tables' state could not be read: the report goes without it)
    }
}

void ErrorHandler::keep(const ErrorRecord &failure)
{
    kept_.append(failure);
    writeErrorLog(setup_.logPath, buildErrorReport(failure, environment())); // a failed write is ignored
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

    // The failures kept while this one unwound the work go into its Error.log.
    ErrorRecord logged = e;
    for (const ErrorRecord &k : std::exchange(kept_, {})) {
        if (!logged.args)
            logged.args = QList<ErrorValue>{};
        QString text = QStringLiteral("Falha ao encerrar: ") + ERRORMESSAGE(k);
        if (k.args && !k.args->isEmpty())
            text += QStringLiteral(" (") + k.args->constFirst().text + QLatin1Char(')');
        logged.args->append(ErrorValue::ofText(text));
    }
    writeErrorLog(setup_.logPath, buildErrorReport(logged, environment())); // a failed write is ignored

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
    // A failure in a handler of a screen is told here, where the kit catches it, before it could
    // unwind through Qt's own code.
    kit::setHandlerFailure([](const std::exception &e) { reportError(errorFromException(e)); });
}

} // namespace core
