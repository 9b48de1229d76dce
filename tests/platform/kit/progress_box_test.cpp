// The progress box of long work done in the caller's loop: nothing for short work; for long work a
// modal box that says how far the work is, lets the application repaint and run its timers, and
// refuses input to other windows and its own closing.
#include "platform/kit/progress_box.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ProgressBoxTest : public ::testing::Test {
  protected:
    void TearDown() override
    {
        kit::ProgressBox::setTiming(500, 100);
        kit::ProgressBox::setObserver({});
    }
};

QStringList labelTexts(const QWidget *box)
{
    QStringList texts;
    for (const QLabel *label : box->findChildren<QLabel *>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts;
}

} // namespace

TEST_F(ProgressBoxTest, ShortWorkShowsNothing)
{
    kit::ProgressBox::setTiming(60000, 100);
    kit::ProgressBox box(u"Gerando Previsão..."_s, u"Página %1"_s);
    for (int n = 1; n <= 10000; ++n)
        box.step(n);
    EXPECT_FALSE(box.isShown());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ProgressBoxTest, LongWorkSaysHowFarItIsKeepsTheApplicationAliveAndRefusesOtherInput)
{
    QWidget window;
    auto *button = new QPushButton(u"Fechar"_s, &window);
    (new QVBoxLayout(&window))->addWidget(button);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    kit::ProgressBox::setTiming(0, 0);
    int timerRuns = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] { ++timerRuns; });
    clock.start(0);
    QStringList seen;
    kit::ProgressBox::setObserver([&](kit::ProgressBox &box) { seen << box.countLine(); });

    kit::ProgressBox box(u"Gerando Previsão..."_s, u"Registros lidos: %1"_s);
    box.step(1);
    ASSERT_TRUE(box.isShown());
    QWidget *shown = box.window();
    EXPECT_EQ(QApplication::activeModalWidget(), shown);
    EXPECT_EQ(shown->windowTitle(), u"Gerando Previsão..."_s);
    EXPECT_EQ(labelTexts(shown), QStringList({u"Gerando Previsão..."_s, u"Registros lidos: 1"_s}));
    const QList<QPushButton *> buttons = shown->findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), u"Aguarde..."_s);

    // Neither the other window nor Escape, the box's button or its close box stop the work.
    const auto clickButton = [&] {
        // Through the window system, as a user's click comes, where Qt applies modality.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->mapTo(&window, button->rect().center()));
    };
    clickButton();
    QTest::keyClick(shown, Qt::Key_Escape);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    shown->close();
    box.setCountText(u"Página %1"_s);
    for (int n = 2; n <= 1234; ++n)
        box.step(n);
    EXPECT_TRUE(box.isShown());
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(timerRuns, 0) << "timers run while the work goes on";
    EXPECT_EQ(box.countLine(), u"Página 1.234"_s);
    EXPECT_EQ(seen.first(), u"Registros lidos: 1"_s);
    EXPECT_EQ(seen.last(), u"Página 1.234"_s);

    // A message box puts the wait box aside; the next step brings it back.
    {
        const kit::ProgressBox::Aside aside;
        EXPECT_FALSE(box.isShown());
        box.step(1235);
        EXPECT_FALSE(box.isShown());
    }
    box.step(1236);
    EXPECT_TRUE(box.isShown());

    box.finish();
    EXPECT_FALSE(box.isShown());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    clickButton();
    EXPECT_EQ(clicks, 1) << "the other window takes input again";
}
