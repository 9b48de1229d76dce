// The wait box of a print that waits for the print system ("Aguardando o serviço de impressão..."),
// for labels and for a text report alike: a close asked through the window system, as the window
// manager's close button or Alt+F4 asks it, and Escape leave it standing, and the print goes on to
// the print system's answer, told in its box; nothing is dropped without a word.
#include "print_job_fixture.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

using namespace print_test;
using namespace Qt::Literals::StringLiterals;

namespace {

class PrintWaitBox : public PrintJobs {};

} // namespace

TEST_P(PrintWaitBox, NeitherTheWindowManagerNorEscapeClosesIt)
{
    if (kind() == Kind::Labels)
        queueLabels();
    const int queued = kind() == Kind::Labels ? labelsQueued() : 0;
    bool stopped = false;
    kit::setJobStepSeam([&](kit::JobStep step, int) {
        if (step == kit::JobStep::End && !stopped) {
            stopped = true;
            cups.pause();
        }
    });
    int closed = 0, stood = 0;
    QTimer poke;
    QObject::connect(&poke, &QTimer::timeout, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || box->windowTitle() != u"Aguardando o serviço de impressão..."_s)
            return;
        ++closed;
        box->windowHandle()->close();
        QTest::keyClick(box, Qt::Key_Escape);
        if (QApplication::activeModalWidget() == box && box->isVisible())
            ++stood;
    });
    poke.start(100);
    TimedSeam seam;
    const bool printed = print(seam);
    poke.stop();
    cups.resume();

    EXPECT_FALSE(printed);
    EXPECT_GT(closed, 0) << "no wait box was shown";
    EXPECT_EQ(stood, closed) << "the wait box was closed";
    ASSERT_EQ(seam.boxes.size(), 1) << "the print's answer is told";
    EXPECT_TRUE(seam.boxes[0].text.startsWith(heading() + u'\n' +
                                              kit::printServiceSilent(kit::noAnswerWithin(kWaits.answerMs))))
        << seam.boxes[0].text.toStdString();
    if (kind() == Kind::Labels) {
        EXPECT_EQ(labelsQueued(), queued);
    }
    EXPECT_TRUE(kit::waitForPrintCalls(15000));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrintWaitBox,
                         ::testing::Combine(::testing::Values(testsupport::kUserLocales[0]),
                                            ::testing::Values(Kind::Labels, Kind::TextReport)),
                         kindName);
