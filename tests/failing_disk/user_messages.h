// Everything the program tells the user while a step runs: the kit's boxes (answered Yes, as a user
// goes on) and the error handler's dialog (answered "Default", as a user goes on after it), in the
// order they came; the dialogs the step opens are driven by the hooks given for their templates.
// Error.log goes to a folder of the test's own, outside the data.
#pragma once

#include "core/errors/error_handler.h"
#include "platform/dbf/file_io.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/seam.h"
#include "platform/kit/testing/driver.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace failing_disk {

class UserMessages : public kit::Seam, public core::ErrorUi {
  public:
    UserMessages() : previousSetup_(core::ErrorHandler::instance().currentSetup()), previousSeam_(kit::seam())
    {
        core::ErrorHandlerSetup setup;
        setup.logPath = log_.filePath(QStringLiteral("Error.log"));
        setup.messageLoopRunning = [] { return true; };
        setup.endProgram = [](int code) { ADD_FAILURE() << "the program would end with code " << code; };
        setup.ui = this;
        core::ErrorHandler::instance().setup(setup);
        kit::installSeam(this);
    }
    ~UserMessages() override
    {
        kit::installSeam(previousSeam_);
        core::ErrorHandler::instance().setup(previousSetup_);
    }
    UserMessages(const UserMessages &) = delete;
    UserMessages &operator=(const UserMessages &) = delete;

    // What to do inside the template dialog each time it opens (it must end the dialog).
    void onDialog(const QString &templateName, std::function<void(kit::Dialog &)> hook)
    {
        hooks_[templateName] = std::move(hook);
    }
    // The names the next file dialogs return.
    std::deque<QString> fileNames;

    // Whether an error dialog came: a user who saw one leaves the screen (a hook checks it after
    // each action).
    bool failed() const { return errorDialogs > 0; }
    // Every box and error dialog shown, in order ("box: ..." / "erro: ..."), and how many writes
    // the step had asked for when each came (dbf::testing::writesCounted()).
    QStringList shown;
    std::vector<uint64_t> shownAfter;
    QStringList details; // the technical text of each error dialog, for a failing test's output
    int errorDialogs = 0;
    QString errorLog() const { return log_.filePath(QStringLiteral("Error.log")); }

    // Called by a step between two of its actions, once the ones before have written what they
    // write: a failure after this point must leave the data as they are now (the all-or-nothing
    // rule of a step made of several writing actions, such as an order saved, then its item).
    // The sweep takes the data then, as long as no write has failed yet.
    void kept()
    {
        if (onKept)
            onKept();
    }
    std::function<void()> onKept;

    std::optional<bool> answerBox(kit::BoxKind, const QString &text, const QString &) override
    {
        shown << QStringLiteral("box: ") + text;
        shownAfter.push_back(dbf::testing::writesCounted());
        return true;
    }
    std::optional<QString> answerFileDialog(kit::FileDialogKind, const QString &, const QString &,
                                            const QString &) override
    {
        if (fileNames.empty())
            return QString();
        const QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }
    void dialogShown(kit::Dialog &dialog) override
    {
        const auto hook = hooks_.find(dialog.templateName());
        if (hook == hooks_.end()) {
            ADD_FAILURE() << "unexpected dialog " << dialog.templateName().toStdString();
            dialog.end(0);
            return;
        }
        if (!QTest::qWaitForWindowActive(&dialog, 2000))
            ADD_FAILURE() << "dialog " << dialog.templateName().toStdString() << " never became active";
        kit::testing::settle();
        try {
            hook->second(dialog);
        } catch (const std::exception &e) {
            // (a control the test could not reach: no user could have either)
            ADD_FAILURE() << "in dialog " << dialog.templateName().toStdString() << ": " << e.what();
        }
        if (dialog.isVisible() && !dialog.isClosing())
            dialog.end(0);
    }
    std::optional<core::ErrorAnswer> showErrorDialog(const core::ErrorRecord &error, const QString &message,
                                                     const QStringList &, const QString &) override
    {
        ++errorDialogs;
        shown << QStringLiteral("erro: ") + message;
        shownAfter.push_back(dbf::testing::writesCounted());
        if (error.args && !error.args->isEmpty())
            details << error.args->constFirst().text;
        return core::ErrorAnswer::Default;
    }

  private:
    QTemporaryDir log_;
    core::ErrorHandlerSetup previousSetup_;
    kit::Seam *previousSeam_;
    std::map<QString, std::function<void(kit::Dialog &)>> hooks_;
};

} // namespace failing_disk
