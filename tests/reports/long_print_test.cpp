// A long document goes to the test's own CUPS scheduler without holding the window: a text report
// of 2,000 pages made page by page as a report makes them, straight to its print queue, with no
// wait box of its own to let the window repaint. A timer of 20 ms on the window's thread never
// waits more than half a second, however long the whole takes, and the printer gets every page.
#include "print_job_fixture.h"

#include "reports/output/dos_printer.h"

using namespace print_test;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kPages = 2000;
constexpr qint64 kStallMs = 500;

class LongPrint : public PrintJobs {};

} // namespace

TEST_P(LongPrint, ATwoThousandPageTextReportNeverHoldsTheWindow)
{
    GapMeter gaps(GapMeter::Count::Everything, 20);
    const std::unique_ptr<reports::TDosPrn> printer = reports::TDosPrn::toPort(kQueue, u"Relação longa"_s);
    for (int page = 1; page <= kPages; ++page) {
        printer->StartPage();
        for (int row = 0; row < 58; ++row)
            printer->Say(
                row, 0,
                u"Página %1 linha %2 ......................................................"_s.arg(page).arg(row));
        printer->EndPage();
    }
    EXPECT_TRUE(printer->End()) << printer->errorText().toStdString();
    const qint64 longest = gaps.longestMs();
    EXPECT_EQ(gaps.stallsOver(kStallMs), 0) << "the longest (ms): " << longest;
    const QByteArray got = cups.waitForOutput(kQueue, 60000);
    EXPECT_EQ(got.count('\f'), kPages) << cups.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Locales, LongPrint,
                         ::testing::Combine(::testing::ValuesIn(testsupport::kUserLocales),
                                            ::testing::Values(Kind::TextReport)),
                         kindName);
