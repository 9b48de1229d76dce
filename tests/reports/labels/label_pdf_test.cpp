// End to end: labels printed from the screen into PDF files laid out at printer resolutions,
// rendered with pdftoppm and read back with zbarimg. Every label decodes to its product's
// barcode in the sheet position it belongs to, the positions around them stay empty, and the
// digits under the bars have one height at both resolutions, clear of the price line. Every
// model, rendered dot for dot as the usual label printers (203 dpi thermal, 300, 360, 600) would
// print it, scans, with symbols within half a dot per module of their nominal width.
#include "label_fixture.h"

#include "reports/labels/label_layout.h"
#include "reports/labels/label_screen.h"
#include "reports/labels/label_screen_ids.h"

#include "platform/kit/dialog/dialog.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace reports::labels::ids;
using namespace labels_test;
using namespace Qt::Literals::StringLiterals;
namespace kt = kit::testing;

namespace {

constexpr int kRenderDpi = 300;

QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess p;
    p.start(tool, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct Word {
    QString text;
    QRectF box; // points
};

QList<Word> pdfWords(const QString &pdf)
{
    const QString html = runTool(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    static const QRegularExpression word(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    QList<Word> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        out.append(Word{m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return out;
}

// Model 1 (0.72 / 0.9 cm margins, 6.6 x 3.1 cm labels) on A4 whose printable area starts 5 mm in.
QRect labelCell(int row, int column)
{
    const double mmToPx = kRenderDpi / 25.4;
    const double x = 5 + 7.2 + 66 * (column - 1), y = 5 + 9 + 31 * (row - 1);
    return QRect(int(x * mmToPx), int(y * mmToPx), int(66 * mmToPx), int(31 * mmToPx));
}

QStringList decoded(const QImage &page, const QRect &cell, const QString &scratch)
{
    page.copy(cell).save(scratch);
    return runTool(u"zbarimg"_s, {u"-q"_s, u"--raw"_s, scratch}).split(u'\n', Qt::SkipEmptyParts);
}

class LabelPdf : public LabelScreen {
  protected:
    // Prints the queue on model 1 from row 3, column 2 into a PDF laid out at dpi.
    QString printAt(int dpi)
    {
        queue("1", "Parafuso sextavado", "7891000100103", 2, 12.5);
        queue("2", "Porca borboleta", "5901234123457", 1, 3.99);
        const QString pdf = folder.path(u"etiquetas%1.pdf"_s.arg(dpi));
        answerPrinterDialog(kit::PrinterChoice{{}, pdf, dpi});
        kt::Script script;
        script.info(writtenToFile(pdf));
        script.onDialog(u"fImpCodBar"_s, [&](kit::Dialog &d) {
            kt::type(d, kLinhaInicio, u"3"_s);
            kt::type(d, kColunaInicio, u"2"_s);
            kt::click(d, kImprimir);
            kt::click(d, kFechar);
        });
        reports::labels::TELA_IMPCODBAR();
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(storedQueue().empty());
        return pdf;
    }
};

TEST_F(LabelPdf, EverySymbolDecodesInItsPlaceAndTheDigitsKeepTheirHeightAtAnyResolution)
{
    if (QStandardPaths::findExecutable(u"zbarimg"_s).isEmpty() ||
        QStandardPaths::findExecutable(u"pdftoppm"_s).isEmpty())
        GTEST_SKIP() << "zbarimg or pdftoppm is not installed (scripts/install-deps.sh)";

    const struct {
        int row, column;
        const char *barcode; // nullptr: an empty position
    } cells[] = {{3, 1, nullptr},         {3, 2, "7891000100103"}, {3, 3, "7891000100103"},
                 {4, 1, "5901234123457"}, {4, 2, nullptr},         {1, 1, nullptr}};
    std::vector<double> digitHeights;
    for (const int dpi : {300, 600}) {
        SCOPED_TRACE(dpi);
        const QString pdf = printAt(dpi);
        const QString prefix = folder.path(u"pagina%1"_s.arg(dpi));
        runTool(u"pdftoppm"_s, {u"-r"_s, QString::number(kRenderDpi), u"-png"_s, u"-singlefile"_s, pdf, prefix});
        const QImage page(prefix + u".png"_s);
        ASSERT_FALSE(page.isNull());
        for (const auto &c : cells) {
            const QStringList found = decoded(page, labelCell(c.row, c.column), folder.path(u"celula.png"_s));
            const QStringList expected = c.barcode ? QStringList{QString::fromLatin1(c.barcode)} : QStringList{};
            EXPECT_EQ(found, expected) << "row " << c.row << " column " << c.column;
        }

        double tallest = 0;
        const QList<Word> words = pdfWords(pdf);
        for (const Word &digits : words) {
            static const QRegularExpression allDigits(u"^\\d+$"_s);
            if (!allDigits.match(digits.text).hasMatch())
                continue;
            tallest = std::max(tallest, digits.box.height());
            for (const Word &price : words) {
                if (price.text == u"R$"_s && price.box.top() > digits.box.top() &&
                    price.box.left() < digits.box.right() && price.box.right() > digits.box.left()) {
                    EXPECT_LE(digits.box.bottom(), price.box.top()) << digits.text.toStdString();
                }
            }
        }
        ASSERT_GT(tallest, 0) << "the digits are text in the PDF";
        digitHeights.push_back(tallest);
    }
    EXPECT_NEAR(digitHeights[0], digitHeights[1], 0.2);
}

// A queue that fills the first row of the model's sheet and one label of the second, the two
// products taking turns, printed from 1/1 into a PDF laid out at dpi; the page rendered at dpi
// without smoothing, each device dot one pixel, as a printer of that resolution puts it on paper.
class LabelModelsAtResolutions : public LabelPdf {
  protected:
    static constexpr const char *barcodes[] = {"7891000100103", "5901234123457"};

    // Only the top of the page down to heightCm is rendered.
    QImage printedAt(int model, int labels, int dpi, double heightCm)
    {
        for (int i = 0; i < labels; ++i)
            queue(i % 2 ? "2" : "1", i % 2 ? "Porca borboleta" : "Parafuso sextavado", barcodes[i % 2], 1, 12.5);
        const QString pdf = folder.path(u"modelo%1-%2.pdf"_s.arg(model).arg(dpi));
        answerPrinterDialog(kit::PrinterChoice{{}, pdf, dpi});
        kt::Script script;
        script.info(writtenToFile(pdf));
        script.onDialog(u"fImpCodBar"_s, [&](kit::Dialog &d) {
            kt::choose(d, kModelo, d.widget<QComboBox>(kModelo)->itemText(model - 1));
            kt::click(d, kImprimir);
            kt::click(d, kFechar);
        });
        reports::labels::TELA_IMPCODBAR();
        EXPECT_TRUE(script.done());
        const QString prefix = folder.path(u"modelo%1-%2"_s.arg(model).arg(dpi));
        runTool(u"pdftoppm"_s,
                {u"-r"_s, QString::number(dpi), u"-aa"_s, u"no"_s, u"-aaVector"_s, u"no"_s, u"-gray"_s, u"-H"_s,
                 QString::number(int(heightCm * dpi / 2.54)), u"-png"_s, u"-singlefile"_s, pdf, prefix});
        return QImage(prefix + u".png"_s);
    }
};

TEST_F(LabelModelsAtResolutions, EveryModelScansAtEveryPrinterResolutionWithinHalfADotPerModule)
{
    if (QStandardPaths::findExecutable(u"zbarimg"_s).isEmpty() ||
        QStandardPaths::findExecutable(u"pdftoppm"_s).isEmpty())
        GTEST_SKIP() << "zbarimg or pdftoppm is not installed (scripts/install-deps.sh)";

    for (const int dpi : {203, 300, 360, 600}) {
        const double dotsPerCm = dpi / 2.54;
        for (int model = 1; model <= 8; ++model) {
            SCOPED_TRACE(testing::Message() << "model " << model << " at " << dpi << " dpi");
            const reports::labels::LabelGeometry &g = *reports::labels::labelGeometry(model);
            const double left = storedMargin(model, "CBA_ME"), top = storedMargin(model, "CBA_MS");
            core::OPEN_FILES({u"CBA"_s});
            dbf::WorkArea &cba = core::areaOf("CBA");
            cba.setOrder(1);
            ASSERT_TRUE(cba.seek(double(model)));
            const int columns = int(cba.getNumber("CBA_Col"));
            core::engine().closeAll();

            const QImage page = printedAt(model, columns + 1, dpi, 1 + top + 2 * g.pitchDownCm)
                                    .convertToFormat(QImage::Format_Grayscale8);
            ASSERT_FALSE(page.isNull());
            for (int i = 0; i <= columns; ++i) {
                const int row = 1 + i / columns, column = 1 + i % columns;
                // the printable area starts 5 mm into the A4 paper
                const double x = 0.5 + left + g.pitchAcrossCm * (column - 1);
                const double y = 0.5 + top + g.pitchDownCm * (row - 1);
                const QRect cell(int(x * dotsPerCm), int(y * dotsPerCm), int(g.pitchAcrossCm * dotsPerCm),
                                 int(g.pitchDownCm * dotsPerCm));
                EXPECT_EQ(decoded(page, cell, folder.path(u"celula.png"_s)),
                          QStringList{QString::fromLatin1(barcodes[i % 2])})
                    << "row " << row << " column " << column;

                // across the bars, a fifth of the way down: the symbol's first and last bar
                const int scan = int((y + g.symbol.down + g.barHeightCm * 0.2) * dotsPerCm);
                const uchar *line = page.constScanLine(scan);
                int first = -1, last = -1;
                for (int px = cell.left(); px <= cell.right() && px < page.width(); ++px) {
                    if (line[px] < 128) {
                        if (first < 0)
                            first = px;
                        last = px;
                    }
                }
                ASSERT_GE(first, 0);
                const double nominal = 95 * g.moduleCm * dotsPerCm;
                // one dot more for where the edges fall on the rendered pixels
                EXPECT_NEAR(last - first + 1, nominal, 95 * 0.5 + 1) << "row " << row << " column " << column;
            }
        }
    }
}

} // namespace
