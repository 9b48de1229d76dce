#include "core/errors/error_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QDeadlineTimer>
#include <QTimer>

#include <memory>

using namespace core;

TEST(ErrorDialog, ButtonRowFollowsTheAllowedAnswers)
{
    struct Case {
        bool retry, deflt;
        int retryCol, quitCol;
        bool quitDefault;
        int defaultCol;
    };
    const Case cases[] = {
        {false, false, 0, 96, true, 0},
        {true, false, 132, 65, false, 0},
        {false, true, 0, 65, false, 128},
        {true, true, 43, 96, true, 148},
    };
    for (const auto &c : cases) {
        const ErrorButtonLayout l = errorButtonLayout(c.retry, c.deflt);
        EXPECT_EQ(l.retry, c.retry);
        EXPECT_EQ(l.defaultButton, c.deflt);
        if (c.retry) {
            EXPECT_EQ(l.retryColumn, c.retryCol);
        }
        EXPECT_EQ(l.quitColumn, c.quitCol);
        EXPECT_EQ(l.quitIsDefault, c.quitDefault);
        if (c.deflt) {
            EXPECT_EQ(l.defaultColumn, c.defaultCol);
        }
    }
}

// The real dialog, offscreen: its stack list, the send question asked once, and the answer of
// the button clicked.
TEST(ErrorDialog, ShowsStackAsksOnceAndAnswers)
{
    // One application object per process: reuse the one another test of this binary made.
    static int argc = 1;
    static char arg0[] = "test";
    static char *argv[] = {arg0, nullptr};
    std::unique_ptr<QApplication> owned;
    if (!QApplication::instance())
        owned = std::make_unique<QApplication>(argc, argv);

    QtErrorUi ui;
    int asked = 0;
    ui.setSendBoxes({[&](const QString &, const QString &) {
                         ++asked;
                         return false;
                     },
                     nullptr});

    struct Case {
        bool retry, deflt;
        const char *click;
        std::optional<ErrorAnswer> expected;
    };
    const Case cases[] = {
        {true, true, "retry", ErrorAnswer::Retry},
        {true, true, "default", ErrorAnswer::Default},
        {false, false, "quit", std::nullopt},
    };
    for (const auto &c : cases) {
        asked = 0;
        ErrorRecord e;
        e.canRetry = c.retry;
        e.canDefault = c.deflt;
        bool checked = false;
        QTimer::singleShot(100, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            dialog->repaint();
            // The question follows the first paint through a zero timer: let it come before the
            // click ends the dialog.
            for (QDeadlineTimer until(5000); asked == 0 && !until.hasExpired();)
                QApplication::processEvents(QEventLoop::AllEvents, 50);
            auto *list = dialog->findChild<QListWidget *>(QStringLiteral("stackList"));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->count(), 1);
            EXPECT_EQ(list->currentRow(), 0);
            EXPECT_EQ(dialog->findChild<QPushButton *>(QStringLiteral("retry")) != nullptr, c.retry);
            EXPECT_EQ(dialog->findChild<QPushButton *>(QStringLiteral("default")) != nullptr, c.deflt);
            checked = true;
            dialog->findChild<QPushButton *>(QLatin1String(c.click))->click();
        });
        const auto answer = ui.showErrorDialog(e, QStringLiteral("Error X/1"),
                                               {QStringLiteral("   Called from: ZAM => MAIN(1)")}, QString());
        EXPECT_TRUE(checked);
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(asked, 1); // asked once, however often the dialog was painted
    }
}
