/*
 * Checks the kit services one at a time: how font faces resolve and which screen fonts a dialog's
 * fields carry, the lock that keeps a second instance out, the wait box that runs a task while it
 * is shown, focus moved later, one-shot timers tied to a context object, and bitmaps looked up by
 * name. Each test needs a running Qt application with the program's fonts installed, and they
 * share no state. Waits poll a pending count or a run counter, with a two-second cap, rather than
 * sleeping for a fixed time.
 */
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/focus.h"
#include "platform/kit/fonts.h"
#include "platform/kit/instance.h"
#include "platform/kit/resources.h"
#include "platform/kit/wait_box.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Face names match in any case, so "ARIAL" and "COURIER NEW" resolve too. A negative size asks for
// pixels: -13 gives a font whose pixelSize is 13.
TEST(Fonts, SystemFacesResolveToLiberation)
{
    EXPECT_EQ(kit::resolveFace(u"ARIAL"_s), u"Liberation Sans"_s);
    EXPECT_EQ(kit::resolveFace(u"Courier New"_s), u"Liberation Mono"_s);
    const QFont gets = kit::makeFont(u"COURIER NEW"_s, -13);
    EXPECT_EQ(QFontInfo(gets).family(), u"Liberation Mono"_s);
    EXPECT_EQ(gets.pixelSize(), 13);
    const QFont title = kit::makeFont(u"ARIAL"_s, -16, true);
    EXPECT_EQ(QFontInfo(title).family(), u"Liberation Sans"_s);
    EXPECT_TRUE(title.bold());
}

// The test application installs the screen fonts as the program does.
TEST(Fonts, EveryDialogAndItsEditFieldsHaveTheScreenFontsBeforeTheyAreShown)
{
    kit::Dialog dialog(QStringLiteral("tKitForm"));
    // QFontInfo reports the face actually resolved, not the one asked for, so a missing Liberation
    // font fails here. The object name tells which widget failed.
    const auto expectFont = [](QWidget *w, const char *family, int pixels, bool bold) {
        const QFontInfo shown(w->font());
        EXPECT_EQ(shown.family(), QLatin1String(family)) << qPrintable(w->objectName());
        EXPECT_EQ(shown.pixelSize(), pixels) << qPrintable(w->objectName());
        EXPECT_EQ(shown.bold(), bold) << qPrintable(w->objectName());
    };
    // The dialog is never shown, so the fonts checked here must already be set when it is built.
    const QList<QLineEdit *> edits = dialog.findChildren<QLineEdit *>();
    ASSERT_FALSE(edits.isEmpty());
    for (QLineEdit *edit : edits)
        expectFont(edit, "Liberation Mono", 13, false);
    const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
    ASSERT_FALSE(labels.isEmpty());
    for (QLabel *label : labels)
        expectFont(label, "Liberation Sans", 12, true);

    // An edit field given a font of its own keeps it.
    edits.first()->setFont(kit::dialogFont());
    expectFont(edits.first(), "Liberation Sans", 12, true);
}

TEST(Instance, SecondHolderOfTheLockIsRefused)
{
    // The process id in the name keeps test runs that happen at the same time off each other's
    // lock file.
    const QString name = u"kit_instance_test_%1"_s.arg(QCoreApplication::applicationPid());
    EXPECT_FALSE(kit::anotherInstanceRuns(name));
    EXPECT_FALSE(kit::anotherInstanceRuns(name)); // this instance already holds it
    QLockFile other(kit::instanceLockPath(name));
    // A zero timeout makes tryLock answer at once instead of waiting for the lock to free up.
    EXPECT_FALSE(other.tryLock(0)); // what a second process sees
    EXPECT_TRUE(kit::instanceLockPath(name).endsWith(name + u".lock"_s));
}

TEST(WaitBox, RunsItsTaskOnceAfterItIsShownAndFollowsTheText)
{
    int runs = 0;
    bool visibleDuringTask = false;
    QString seenText;
    // The task runs inside run, which returns only when the task is done. setText followed by
    // text() must read back the new line.
    kit::WaitBox::run(u"Criando Arquivos... Aguarde !"_s, u"Criando Arquivos"_s, [&](kit::WaitBox &box) {
        ++runs;
        visibleDuringTask = box.isVisible();
        box.setText(u"Criando PRO00.DBF"_s);
        seenText = box.text();
    });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(visibleDuringTask);
    EXPECT_EQ(seenText, u"Criando PRO00.DBF"_s);
}

TEST(DeferredFocus, MovesFocusAfterTenMillisecondsWithCaretAtStart)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit(u"primeiro"_s, &window);
    auto *second = new QLineEdit(u"segundo"_s, &window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    second->setCursorPosition(5);
    // The move is queued, so focus stays on the first field until the event loop runs. The pending
    // count lets the loop below stop as soon as the request is served.
    kit::setFocusLater(second);
    EXPECT_TRUE(first->hasFocus()); // not before the current event has finished
    EXPECT_EQ(kit::pendingDeferredFocus(), 1);
    for (int waited = 0; kit::pendingDeferredFocus() > 0 && waited < 2000; waited += 5)
        QTest::qWait(5);
    EXPECT_EQ(kit::pendingDeferredFocus(), 0);
    EXPECT_TRUE(second->hasFocus());
    // The caret was at 5 before the move and ends at 0.
    EXPECT_EQ(second->cursorPosition(), 0);

    // A request whose window is gone does not stay pending.
    auto *gone = new QWidget;
    // Deleting the parent also deletes the line edit, so the queued request points at a widget
    // that no longer exists, and the count must still drop to zero.
    kit::setFocusLater(new QLineEdit(gone));
    delete gone;
    for (int waited = 0; kit::pendingDeferredFocus() > 0 && waited < 2000; waited += 5)
        QTest::qWait(5);
    EXPECT_EQ(kit::pendingDeferredFocus(), 0);
}

TEST(OneShotTimer, RunsOnceUnlessItsContextIsGone)
{
    int runs = 0;
    QObject context;
    kit::runLater(1, &context, [&] { ++runs; });
    {
        QObject gone;
        // gone is destroyed at the end of this block, before its 1 ms timer can fire, so the +100
        // must never run. runs == 1 proves that only the live context's callback ran.
        kit::runLater(1, &gone, [&] { runs += 100; });
    }
    for (int waited = 0; runs == 0 && waited < 2000; waited += 5)
        QTest::qWait(5);
    // One more wait gives a stray late callback the chance to show up in runs.
    QTest::qWait(5);
    EXPECT_EQ(runs, 1);
}

TEST(Resources, BitmapsByNameWithMagentaTransparent)
{
    // The lowercase name finds the same resource that "BMPTESTE" loads below.
    EXPECT_FALSE(kit::bitmapPath(u"bmpteste"_s).isEmpty()); // any case
    const QImage image = kit::bitmap(u"BMPTESTE"_s).toImage();
    ASSERT_EQ(image.size(), QSize(4, 4));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);   // magenta
    EXPECT_EQ(qAlpha(image.pixel(3, 0)), 255); // blue
    EXPECT_EQ(QColor(image.pixel(3, 3)), QColor(0, 0, 200));
    // An unknown name gives a null pixmap, not an error.
    EXPECT_TRUE(kit::bitmap(u"BMPNENHUM"_s).isNull());
    EXPECT_FALSE(kit::icon(u"bmpteste"_s).isNull());
}
