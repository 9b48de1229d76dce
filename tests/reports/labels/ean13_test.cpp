// EAN-13 symbols: module strings of known codes, the rectangles and digits one symbol leaves on a
// recorded page, and codes that are short, long, wrongly checked or not all digits.
#include "reports/labels/ean13.h"

#include "../report_test_support.h"
#include "platform/kit/printer/page_printer.h"
#include "platform/kit/printer/printer_choice.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>

#include <cmath>
#include <set>

using namespace reports::labels;
using namespace Qt::Literals::StringLiterals;

namespace {

// Left guard + left half, centre guard, right half + right guard.
QString modules(const char *left, const char *centre, const char *right)
{
    return QString::fromLatin1(left) + QString::fromLatin1(centre) + QString::fromLatin1(right);
}

const QString m5901234123457 =
    modules("101000101101001110110011001001101111010011101", "01010", "110011011011001000010101110010011101000100101");
const QString m4006381333931 =
    modules("101000110101001110101111011110100010010110011", "01010", "100001010000101000010111010010000101100110101");
const QString m7891000100103 =
    modules("101011011100101110011001010011100011010100111", "01010", "110011011100101110010110011011100101000010101");
const QString m0000000000000 =
    modules("101000110100011010001101000110100011010001101", "01010", "111001011100101110010111001011100101110010101");
const QString m1230000000000 =
    modules("101001001101111010100111000110101001110100111", "01010", "111001011100101110010111001011100101110010101");
const QString m5901234123402 =
    modules("101000101101001110110011001001101111010011101", "01010", "110011011011001000010101110011100101101100101");

struct ModuleCase {
    const char *code;
    const QString *expected;
};

TEST(Ean13Modules, KnownCodesAndCodesThatAreNotThirteenDigits)
{
    const ModuleCase cases[] = {
        {"5901234123457", &m5901234123457},
        {"4006381333931", &m4006381333931},
        {"7891000100103", &m7891000100103},
        {"400638133393", &m4006381333931},       // twelve digits: its check digit is added
        {"5901234123450", &m5901234123457},      // wrong check digit: the right one is drawn
        {"  5901234123457   ", &m5901234123457}, // blanks around
        {"59012341234579999", &m5901234123457},  // too long: cut to twelve
        {"123", &m1230000000000},                // short: zeros on the right
        {"", &m0000000000000},
        {"000000000000", &m0000000000000},
        {"59012341234X", &m5901234123402}, // a non-digit counts as 0
    };
    for (const ModuleCase &c : cases) {
        SCOPED_TRACE(c.code);
        const QString got = EAN13_MODULES(QString::fromLatin1(c.code));
        EXPECT_EQ(got.size(), 95);
        EXPECT_EQ(got, *c.expected);
    }
}

TEST(Ean13Modules, CheckDigitAndFirstDigitParity)
{
    EXPECT_EQ(EAN13_CHECK(u"400638133393"_s), u"1"_s);
    EXPECT_EQ(EAN13_CHECK(u"000000000000"_s), u"0"_s);
    EXPECT_EQ(EAN13_CHECK(u"590123412345"_s), u"7"_s);
    // first digit 4: A, B, A, A, B, B - digit 0 in set A is 0001101, in set B 0100111
    const QString m = EAN13_MODULES(u"400638133393"_s);
    EXPECT_EQ(m.mid(3, 7), u"0001101"_s);  // 0 in A
    EXPECT_EQ(m.mid(10, 7), u"0100111"_s); // 0 in B
    EXPECT_EQ(m.mid(17, 7), u"0101111"_s); // 6 in A
}

TEST(Ean13Modules, GuardStringLinesUpWithTheSymbol)
{
    const QString guards = EAN13BL_MODULES();
    ASSERT_EQ(guards.size(), 95);
    EXPECT_EQ(guards.count(u'1'), 6);
    const QString symbol = EAN13_MODULES(u"7891000100103"_s);
    for (int i = 0; i < guards.size(); ++i) {
        if (guards.at(i) == u'1') {
            EXPECT_EQ(symbol.at(i), u'1') << i;
        }
    }
    EXPECT_EQ(EAN13BL_MODULES(4), u"101"_s + QString(14, u'0') + u"01010"_s + QString(14, u'0') + u"101"_s);
    EXPECT_EQ(EAN13BL_MODULES(5), EAN13BL_MODULES(4));
}

TEST(Ean13Sizes, AModuleIsTheWholeNumberOfDotsNearestItsWidthAndNeverNone)
{
    const struct {
        int dpi;
        double cm;
        int dots;
    } cases[] = {
        {600, 0.035, 8}, // 8.27 dots: 760 for the symbol
        {600, 0.025, 6}, {600, 0.020, 5}, {300, 0.035, 4}, {300, 0.020, 2},
        {360, 0.020, 3}, {203, 0.035, 3}, {203, 0.020, 2}, // 1.60 dots: 2, not the 1 that left symbols unreadable
        {203, 0.005, 1},                                   // 0.40 dots: never below one
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cm << " cm at " << c.dpi << " dpi");
        const kit::PageMetrics metrics = kit::PageMetrics::fromLayout(kit::defaultPageLayout(), c.dpi, c.dpi);
        EXPECT_EQ(moduleDotsAcross(metrics, c.cm), c.dots);
        EXPECT_EQ(moduleDotsDown(metrics, c.cm), c.dots);
    }
    const kit::PageMetrics at600 = kit::PageMetrics::fromLayout(kit::defaultPageLayout(), 600, 600);
    EXPECT_EQ(dotsDown(at600, 1.7), 402);
    // each axis by its own resolution
    const kit::PageMetrics wide = kit::PageMetrics::fromLayout(kit::defaultPageLayout(), 600, 300);
    EXPECT_EQ(moduleDotsAcross(wide, 0.035), 8);
    EXPECT_EQ(moduleDotsDown(wide, 0.035), 4);
}

class Ean13Drawing : public ::testing::Test {
  protected:
    void SetUp() override
    {
        printer.beginDocument(u"Etiquetas"_s, true);
        printer.beginPage();
    }

    QList<kit::FillOp> fills() const
    {
        QList<kit::FillOp> out;
        for (const kit::DrawOp &op : printer.page(0).ops)
            if (const auto *fill = std::get_if<kit::FillOp>(&op))
                out.append(*fill);
        return out;
    }
    QList<kit::TextOp> texts() const
    {
        QList<kit::TextOp> out;
        for (const kit::DrawOp &op : printer.page(0).ops)
            if (const auto *text = std::get_if<kit::TextOp>(&op))
                out.append(*text);
        return out;
    }
    // The module string a run of fills of one height spells from x = col, one fill per module.
    QString spelled(const QList<kit::FillOp> &run, double col, int m) const
    {
        QString s(95, u'0');
        for (const kit::FillOp &f : run) {
            const double index = (f.rect.left() - col) / m;
            EXPECT_EQ(index, std::floor(index));
            EXPECT_EQ(f.rect.width(), m);
            if (index >= 0 && index < 95)
                s[int(index)] = u'1';
        }
        return s;
    }

    struct AppFirst {
        AppFirst() { reports_test::ensureApp(); }
    } appFirst; // the printer needs the application
    kit::PagePrinter printer;
};

TEST_F(Ean13Drawing, OneSymbolWithDigitsOnARecordedPage)
{
    const double row = 100, col = 300;
    EAN13(row, col, u"5901234123457"_s, printer, 0, true, 0.035, 1.7, true);

    const kit::PageMetrics &metrics = printer.metrics();
    const int m = moduleDotsAcross(metrics, 0.035);
    const int full = dotsDown(metrics, 1.7);
    const int data = dotsDown(metrics, 1.7 * 0.9);
    ASSERT_GT(m, 0);

    const QList<kit::FillOp> all = fills();
    const int bars = int(m5901234123457.count(u'1'));
    ASSERT_EQ(all.size(), bars + 6); // one fill per bar module, then the guard pass
    const QList<kit::FillOp> dataRun = all.mid(0, bars);
    const QList<kit::FillOp> guardRun = all.mid(bars);
    for (const kit::FillOp &f : all) {
        EXPECT_EQ(f.rect.top(), row);
        EXPECT_EQ(f.color, QColor(Qt::black));
    }
    for (const kit::FillOp &f : dataRun)
        EXPECT_EQ(f.rect.height(), data);
    for (const kit::FillOp &f : guardRun)
        EXPECT_EQ(f.rect.height(), full);
    EXPECT_EQ(spelled(dataRun, col, m), m5901234123457);
    EXPECT_EQ(spelled(guardRun, col, m), EAN13BL_MODULES());

    const QList<kit::TextOp> digits = texts();
    ASSERT_EQ(digits.size(), 3);
    const double y = row + full * 0.9;
    EXPECT_EQ(digits[0].text, u"5"_s);
    EXPECT_EQ(digits[0].topLeft, QPointF(col - 8 * m, y));
    EXPECT_EQ(digits[1].text, u"901234"_s);
    EXPECT_EQ(digits[1].topLeft, QPointF(col + 3 * m, y));
    EXPECT_EQ(digits[2].text, u"123457"_s);
    EXPECT_EQ(digits[2].topLeft, QPointF(col + 50 * m, y));
    // cell height: h x 0.04 points, h being the 201 pixels of 1.7 cm at 300 dpi
    EXPECT_EQ(digits[0].font.pixelSize(), std::lround(201 * 0.04 * metrics.dpiY / 72.0));
    EXPECT_EQ(digits[0].color, QColor(Qt::black));
}

// What one symbol measures on paper, in inches, on a device of this resolution.
struct PhysicalSymbol {
    double module, dataBar, guardBar, digitsTop, digitHeight, digitWidth;
};

PhysicalSymbol drawnAt(int dpi)
{
    // a PDF file laid out at this resolution; nothing is written, the document is never ended
    kit::setCurrentPrinter({{}, u"etiquetas.pdf"_s, dpi});
    kit::PagePrinter printer;
    printer.beginDocument(u"Etiquetas"_s, true);
    kit::setCurrentPrinter({});
    EXPECT_EQ(printer.pixelsPerInchY(), dpi);
    EAN13(0, 0, u"7891000100103"_s, printer, 0, true, 0.035, 1.7, true);
    PhysicalSymbol s{};
    const auto &ops = printer.page(0).ops;
    const auto &firstBar = std::get<kit::FillOp>(ops.first());
    s.module = firstBar.rect.width() / dpi;
    s.dataBar = firstBar.rect.height() / dpi;
    for (const kit::DrawOp &op : ops) {
        if (const auto *f = std::get_if<kit::FillOp>(&op))
            s.guardBar = std::max(s.guardBar, f->rect.height() / dpi);
        if (const auto *t = std::get_if<kit::TextOp>(&op)) {
            s.digitsTop = t->topLeft.y() / dpi;
            s.digitHeight = double(t->font.pixelSize()) / dpi;
            s.digitWidth = QFontMetricsF(t->font).averageCharWidth() / dpi;
        }
    }
    return s;
}

TEST_F(Ean13Drawing, BarsAndDigitsKeepTheirPhysicalSizeOnEveryResolution)
{
    constexpr double inch = 2.54;
    for (const int dpi : {203, 300, 360, 600, 1200}) {
        SCOPED_TRACE(dpi);
        const double halfDot = 0.5 / dpi;
        const PhysicalSymbol s = drawnAt(dpi);
        EXPECT_NEAR(s.module, 0.035 / inch, halfDot);
        EXPECT_NEAR(s.dataBar, 1.7 * 0.9 / inch, halfDot);
        EXPECT_NEAR(s.guardBar, 1.7 / inch, halfDot);
        EXPECT_NEAR(s.digitsTop, s.guardBar * 0.9, 1e-9);
        // 8.04 points: the digits end about 0.31 cm below the data bars, clear of model 1's price
        EXPECT_NEAR(s.digitHeight, 8.04 / 72, 2 * halfDot); // whole pixels of the font
        EXPECT_NEAR(s.digitWidth, 0.035 * 5.6 / inch, 0.05 * 0.035 * 5.6 / inch);
    }
}

TEST_F(Ean13Drawing, WithoutDigitsNothingIsWrittenAndTheColourIsADeviceColour)
{
    EAN13(0, 0, u"7891000100103"_s, printer, 0x0000FF);
    EXPECT_TRUE(texts().isEmpty());
    const QList<kit::FillOp> all = fills();
    ASSERT_FALSE(all.isEmpty());
    for (const kit::FillOp &f : all)
        EXPECT_EQ(f.color, QColor(255, 0, 0));
    // default module 0.025 cm: the last guard bar ends 95 modules from the left
    const int m = moduleDotsAcross(printer.metrics(), 0.025);
    EXPECT_EQ(all.last().rect.right(), 95 * m);
}

struct DigitsCase {
    const char *code;
    const char *first, *left, *right;
};

TEST_F(Ean13Drawing, CodesThatAreNotThirteenGoodDigitsAreWrittenAsTheBarsSayThem)
{
    const DigitsCase cases[] = {
        {"5901234123450", "5", "901234", "123457"}, // wrong check digit
        {"123", "1", "230000", "000000"},
        {"000000000000", "0", "000000", "000000"},
        {"59012341234X", "5", "901234", "123402"},
        {" 4006381333931 ", "4", "006381", "333931"},
        {"40063813339310", "4", "006381", "333931"},
    };
    for (const DigitsCase &c : cases) {
        SCOPED_TRACE(c.code);
        printer.beginDocument(u"Etiquetas"_s, true);
        BARLEN13(QString::fromLatin1(c.code), printer, 10, 100);
        const QList<kit::TextOp> digits = texts();
        ASSERT_EQ(digits.size(), 3);
        EXPECT_EQ(digits[0].text, QString::fromLatin1(c.first));
        EXPECT_EQ(digits[1].text, QString::fromLatin1(c.left));
        EXPECT_EQ(digits[2].text, QString::fromLatin1(c.right));
    }
}

TEST_F(Ean13Drawing, TurnedSymbolStacksTheBarsDownwards)
{
    EAN13(50, 20, u"5901234123457"_s, printer, 0, false, 0.025, 1.0, true);
    const kit::PageMetrics &metrics = printer.metrics();
    const int m = moduleDotsDown(metrics, 0.025);
    EXPECT_TRUE(texts().isEmpty());
    std::set<int> rows;
    for (const kit::FillOp &f : fills()) {
        EXPECT_EQ(f.rect.left(), 20);
        EXPECT_EQ(f.rect.height(), m);
        rows.insert(int((f.rect.top() - 50) / m));
    }
    EXPECT_EQ(rows.size(), size_t(m5901234123457.count(u'1')));
}

} // namespace
