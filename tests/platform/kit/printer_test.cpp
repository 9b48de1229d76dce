// The page printer: recording, fonts, metrics, the printer-dialog and preview seams, pages kept
// on disk for the preview and read back, and a document drawn page by page into a PDF file.
#include "platform/kit/printer/device_font.h"
#include "platform/kit/printer/page_preview.h"
#include "platform/kit/printer/page_printer.h"
#include "platform/kit/printer/page_spool.h"
#include "platform/kit/printer/printer_choice.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Builds the QApplication only when none exists yet, so every test can call this first. The
// statics keep argc and argv alive for the application's whole life, as QApplication requires.
// When an application already exists, instance stays null and qApp returns that existing one.
QApplication &app()
{
    static int argc = 1;
    static char name[] = "test_kit";
    static char *argv[] = {name, nullptr};
    static QApplication *instance = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)instance;
    return *qApp;
}

// The text of one page of a PDF file, or nothing when pdftotext is missing.
std::optional<QString> pdfPageText(const QString &pdf, int page)
{
    // An empty path means pdftotext is not on the search path, and the callers then skip their
    // text checks.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess p;
    // Passing the same number to -f and -l limits the output to that one page. -layout keeps the
    // columns, and "-" sends the text to standard output.
    p.start(tool, {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                   QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits at most 20 seconds and does not check the exit status, so a failed run reads back as
    // whatever output was written, often nothing.
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PrinterTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The printer, the dialog, the preview and the print service are all process-wide seams.
        // Each test clears them first and clears them again in TearDown, so one test's choices
        // never leak into the next.
        app();
        kit::setCurrentPrinter({});
        kit::setPrinterDialogSeam({});
        kit::PagePrinter::setPreviewSeam({});
        // A print system that answers and has no printer: its dialog offers a PDF file.
        kit::setPrintServiceSeam([] { return kit::PrintService{kit::PrintService::NoPrinter, {}}; });
        // A failed assertion here stops the test before any drawing, since the fallback folder
        // would otherwise name an invalid path.
        ASSERT_TRUE(dir.isValid());
        // Sends any PDF written without a chosen file into this test's temporary folder.
        kit::PagePrinter::setFallbackPdfFolder(dir.path());
    }
    void TearDown() override
    {
        kit::setCurrentPrinter({});
        kit::setPrinterDialogSeam({});
        kit::PagePrinter::setPreviewSeam({});
        kit::PagePrinter::setFallbackPdfFolder({});
        kit::setPrintServiceSeam({});
    }

    // Two pages with a header line and a body line each.
    static void drawTwoPages(kit::PagePrinter &printer)
    {
        const QFont body = printer.font(QStringLiteral("COURIER NEW"), 0, 10);
        const QFont bold = printer.font(QStringLiteral("ARIAL"), 0, 10, 700);
        // Gives six lines per inch; at 600 pixels per inch a line is 100 pixels.
        const double lineHeight = printer.pixelsPerInchY() / 6.0;
        for (int page = 1; page <= 2; ++page) {
            printer.beginPage();
            // Text is placed by its top-left corner, so the body text at 2 * lineHeight starts
            // just under the rule drawn at the same height.
            printer.text(100, lineHeight, QStringLiteral("Relatorio de Estoque"), bold);
            printer.line(100, 2 * lineHeight, 1000, 2 * lineHeight);
            printer.text(100, 2 * lineHeight, QStringLiteral("Pagina %1 linha").arg(page), body);
            printer.endPage();
        }
    }

    // Each test gets its own folder, which is removed when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(PrinterTest, TwoPageDocumentPlaysToPdfWithEachTextOnItsPage)
{
    const QString pdf = dir.filePath(QStringLiteral("two.pdf"));
    // An empty first member and a file as the second makes the document print straight into that
    // PDF.
    kit::setCurrentPrinter({{}, pdf});
    kit::PagePrinter printer;
    printer.beginDocument(QStringLiteral("Teste"), false);
    drawTwoPages(printer);
    ASSERT_EQ(printer.pageCount(), 2);
    // With preview off (false above), pages are played out as they end and are not kept, so the
    // recorded page comes back with no operations.
    EXPECT_TRUE(printer.page(1).ops.isEmpty()) << "a printed page is not kept";
    const kit::PrintOutcome out = printer.endDocument();
    ASSERT_TRUE(out.sent) << out.problem.toStdString();
    EXPECT_EQ(out.pdfPath, pdf);
    const auto page1 = pdfPageText(pdf, 1);
    // The skip comes after the outcome checks, so those still run on machines without pdftotext.
    if (!page1)
        GTEST_SKIP() << "pdftotext is not installed";
    // Once page 1 returned a value the tool exists, so these calls also return values. A page past
    // the end yields empty text.
    const QString page2 = *pdfPageText(pdf, 2);
    const QString page3 = *pdfPageText(pdf, 3);
    EXPECT_TRUE(page1->contains(QStringLiteral("Relatorio de Estoque"))) << page1->toStdString();
    EXPECT_TRUE(page1->contains(QStringLiteral("Pagina 1 linha")));
    // Proves the break at endPage: page 2's body text must not bleed onto page 1.
    EXPECT_FALSE(page1->contains(QStringLiteral("Pagina 2")));
    EXPECT_TRUE(page2.contains(QStringLiteral("Pagina 2 linha"))) << page2.toStdString();
    EXPECT_TRUE(page3.trimmed().isEmpty()) << "no third page";
}

TEST_F(PrinterTest, PageFiguresAreThoseOfAPrintablePage)
{
    kit::PagePrinter printer;
    printer.beginDocument(QStringLiteral("Figuras"), false);
    EXPECT_GE(printer.pixelsPerInchX(), 72);
    EXPECT_GE(printer.pixelsPerInchY(), 72);
    const QSizeF mm = printer.pageSizeMm();
    // These ranges cover both A4 (210 x 297 mm) and Letter (215.9 x 279.4 mm), whichever the
    // default page size is.
    EXPECT_GT(mm.width(), 150);
    EXPECT_LE(mm.width(), 216);
    EXPECT_GT(mm.height(), 200);
    EXPECT_LE(mm.height(), 300);
    // Pixels come from millimetres times pixels per inch over 25.4. For example, 210 mm at 600
    // pixels per inch gives about 4960.6, and the result must be within 1 of that.
    EXPECT_NEAR(printer.pageSizePixels().width(), mm.width() * printer.pixelsPerInchX() / 25.4, 1);
    EXPECT_NEAR(printer.pageSizePixels().height(), mm.height() * printer.pixelsPerInchY() / 25.4, 1);
}

TEST_F(PrinterTest, SystemFacesResolveToMetricCompatibleFonts)
{
    // Each face name is given in two cases to show that matching ignores case.
    struct Case {
        const char *face;
        const char *family;
    } cases[] = {{"ARIAL", "Liberation Sans"},
                 {"arial", "Liberation Sans"},
                 {"COURIER NEW", "Liberation Mono"},
                 {"Courier New", "Liberation Mono"}};
    for (const Case &c : cases) {
        // The arguments are face, average width (0 for none), size in points, weight and pixels
        // per inch.
        const QFont font = kit::deviceFont(QString::fromLatin1(c.face), 0, 10, 700, 600);
        EXPECT_EQ(QFontInfo(font).family(), QLatin1String(c.family)) << c.face;
        // 10 points is 10/72 inch; 10 * 600 / 72 = 83.3, which ends up as 83 pixels.
        EXPECT_EQ(font.pixelSize(), 83) << "10 points at 600 pixels per inch";
        EXPECT_EQ(font.weight(), QFont::Bold);
    }
    kit::PagePrinter printer;
    const QFont mono = printer.font(QStringLiteral("COURIER NEW"), 0, 10);
    // Equal widths for W and i show that the Courier face resolved to a fixed-pitch font.
    EXPECT_DOUBLE_EQ(printer.textWidth(QStringLiteral("WWWW"), mono), printer.textWidth(QStringLiteral("iiii"), mono));
    // Widths must add up: 80 dashes measure within one pixel of 80 times a single dash.
    EXPECT_NEAR(printer.textWidth(QString(80, u'-'), mono), 80 * printer.textWidth(QStringLiteral("-"), mono), 1);
    QFont inPoints(QStringLiteral("Liberation Mono"));
    inPoints.setPointSize(10);
    // A font set in points is measured at the printer's resolution, so it matches the pixel-sized
    // font.
    EXPECT_NEAR(printer.textWidth(QStringLiteral("WWWW"), inPoints), printer.textWidth(QStringLiteral("WWWW"), mono), 1)
        << "a font in points is measured in device pixels";
    // A given average width stretches the face.
    const QFont narrow = kit::deviceFont(QStringLiteral("ARIAL"), 20, 10, 400, 600);
    const QFont wide = kit::deviceFont(QStringLiteral("ARIAL"), 60, 10, 400, 600);
    EXPECT_LT(QFontMetricsF(narrow).horizontalAdvance(QStringLiteral("1234567890")),
              QFontMetricsF(wide).horizontalAdvance(QStringLiteral("1234567890")));
}

TEST_F(PrinterTest, TextGoesByItsTopLeftCornerAndBitmapsFillTheirRectangle)
{
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    // A 4 x 2 image is stretched into an 80 x 40 rectangle to show that bitmaps fill their target.
    QImage red(4, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(png));

    kit::PagePrinter printer;
    // Preview mode keeps the recorded page, so page(0) can be played below.
    printer.beginDocument(QStringLiteral("Posicoes"), true);
    printer.beginPage();
    const QFont big = printer.font(QStringLiteral("ARIAL"), 0, 10);
    printer.text(50, 100, QStringLiteral("H"), big, Qt::black);
    EXPECT_TRUE(printer.bitmap(png, QRectF(200, 20, 80, 40)));
    // A file that cannot be loaded is reported as false.
    EXPECT_FALSE(printer.bitmap(dir.filePath(QStringLiteral("missing.bmp")), QRectF(0, 0, 9, 9)));
    printer.fillRect(QRectF(300, 200, 10, 30), Qt::blue);
    printer.endPage();

    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The painter is destroyed at the end of the block, which finishes painting before the
        // pixels are read.
        printer.page(0).play(painter, printer.metrics(), printer.pixelsPerInchX(), printer.pixelsPerInchY());
    }
    // The scans stay left of x = 190 and above y = 200, so only the letter H is found; the bitmap
    // starts at x = 200 and the blue fill at x = 300. A grey value below 100 counts as ink. The
    // first loop finds the top row, the second the leftmost column.
    int top = -1, left = -1;
    for (int y = 0; y < 200 && top < 0; ++y)
        for (int x = 0; x < 190; ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                top = y;
                break;
            }
    for (int x = 0; x < 190 && left < 0; ++x)
        for (int y = 0; y < 200; ++y)
            if (qGray(image.pixel(x, y)) < 100) {
                left = x;
                break;
            }
    EXPECT_GE(top, 100) << "the ink starts below the given top";
    // The ink may start a little below y = 100 (the font's internal leading), but less than half
    // the pixel size below it.
    EXPECT_LT(top, 100 + big.pixelSize() / 2);
    EXPECT_GE(left, 50);
    EXPECT_LT(left, 50 + big.pixelSize() / 4);
    // (240, 40) lies inside the bitmap's rectangle 200..280 by 20..60. (290, 40) lies just right
    // of it and must stay white.
    EXPECT_EQ(image.pixelColor(240, 40), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(290, 40), QColor(Qt::white));
    // (305, 215) lies inside the fill 300..310 by 200..230.
    EXPECT_EQ(image.pixelColor(305, 215), QColor(Qt::blue));
}

TEST_F(PrinterTest, PrinterDialogChoiceBecomesThePrinterOfTheNextDocument)
{
    const QString chosen = dir.filePath(QStringLiteral("escolhido.pdf"));
    // A dialog seam that returns no choice stands for the user cancelling.
    kit::setPrinterDialogSeam([] { return std::nullopt; });
    EXPECT_FALSE(kit::choosePrinter());
    EXPECT_TRUE(kit::currentPrinter().pdfFile.isEmpty()) << "a cancelled dialog changes nothing";

    // The lambda captures chosen by reference; choosePrinter runs it right away, while chosen
    // still exists.
    kit::setPrinterDialogSeam([&] { return kit::PrinterChoice{{}, chosen}; });
    ASSERT_TRUE(kit::choosePrinter());
    kit::PagePrinter printer;
    printer.beginDocument(QStringLiteral("Etiquetas"), false);
    drawTwoPages(printer);
    const kit::PrintOutcome out = printer.endDocument();
    EXPECT_TRUE(out.sent);
    EXPECT_EQ(out.pdfPath, chosen);
    EXPECT_TRUE(QFile::exists(chosen));
}

TEST_F(PrinterTest, ChosenResolutionLaysTheDocumentOutAndAFailedWriteIsNotSent)
{
    for (const int dpi : {300, 450}) {
        const QString chosen = dir.filePath(QStringLiteral("res%1.pdf").arg(dpi));
        // The third member of the choice is the resolution, which then sets the document's pixels
        // per inch.
        kit::setPrinterDialogSeam([&] { return kit::PrinterChoice{{}, chosen, dpi}; });
        ASSERT_TRUE(kit::choosePrinter());
        kit::PagePrinter printer;
        printer.beginDocument(QStringLiteral("Etiquetas"), false);
        EXPECT_EQ(printer.pixelsPerInchX(), dpi);
        EXPECT_EQ(printer.pixelsPerInchY(), dpi);
        drawTwoPages(printer);
        EXPECT_TRUE(printer.endDocument().sent);
        EXPECT_TRUE(QFile::exists(chosen));
    }

    // The folders in this path do not exist, so writing the PDF fails and the outcome is not
    // marked as sent.
    kit::setCurrentPrinter({{}, dir.filePath(QStringLiteral("falta/pasta/x.pdf"))});
    kit::PagePrinter printer;
    printer.beginDocument(QStringLiteral("Etiquetas"), false);
    drawTwoPages(printer);
    EXPECT_FALSE(printer.endDocument().sent);
}

// The preview opens on the top of page 1, drawn alone: a page is drawn when it is shown, and
// every page is shown from its top.
TEST_F(PrinterTest, PreviewOpensAtTheTopOfPageOneAndDrawsOnlyThePageShown)
{
    int shownPages = -1;
    // The seam runs in place of showing the preview window and receives the preview itself, so its
    // state can be checked.
    kit::PagePrinter::setPreviewSeam([&](kit::PagePreview &preview) {
        shownPages = preview.pageCount();
        // Opened to be read: the whole screen, the page as wide as the window.
        EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
        QScrollArea *area = preview.scrollArea();
        EXPECT_EQ(area->verticalScrollBar()->value(), 0);
        // A scroll range above zero means the page is taller than the viewport, so a value of 0
        // really is the page's top.
        EXPECT_GT(area->verticalScrollBar()->maximum(), 0) << "a page wider than tall would not test the top";
        EXPECT_GE(preview.pageWidget()->mapTo(area->viewport(), QPoint(0, 0)).y(), 0);
        EXPECT_GT(preview.pageWidget()->width(), area->viewport()->width() * 9 / 10);
        // Only page 1 has been painted so far; page 2 is painted when it is shown.
        EXPECT_EQ(preview.pagesDrawn(), 1);
        EXPECT_EQ(preview.pageLabel(), QStringLiteral("Página 1 / 2"));
        EXPECT_FALSE(preview.action(QStringLiteral("previous"))->isEnabled());

        // Scrolls to halfway before going on, so the reset to 0 after nextPage is observable.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
        preview.nextPage();
        EXPECT_EQ(area->verticalScrollBar()->value(), 0) << "the next page from its top";
        // grab forces the page widget to paint, which is what raises the drawn count to 2.
        preview.pageWidget()->grab();
        EXPECT_EQ(preview.pagesDrawn(), 2);
        EXPECT_EQ(preview.pageLabel(), QStringLiteral("Página 2 / 2"));
        EXPECT_FALSE(preview.action(QStringLiteral("next"))->isEnabled());
    });
    kit::PagePrinter printer;
    printer.beginDocument(QStringLiteral("Previa"), true);
    drawTwoPages(printer);
    const kit::PrintOutcome out = printer.endDocument();
    EXPECT_TRUE(out.sent);
    // Preview counts as sent without writing any file, since SetUp left no printer file chosen.
    EXPECT_TRUE(out.pdfPath.isEmpty());
    EXPECT_EQ(shownPages, 2);
}

// Printing from the preview draws the chosen pages from the spool, in the order asked for.
TEST_F(PrinterTest, ThePreviewPrintsTheChosenPagesOneByOne)
{
    const QString pdf = dir.filePath(QStringLiteral("da_previa.pdf"));
    kit::setCurrentPrinter({{}, pdf});
    bool printed = false;
    // Page numbers here start at 1 and are given in reverse, so the PDF must begin with page 2.
    kit::PagePrinter::setPreviewSeam([&](kit::PagePreview &preview) { printed = preview.printPages({2, 1}); });
    kit::PagePrinter printer;
    printer.beginDocument(QStringLiteral("Previa"), true);
    drawTwoPages(printer);
    ASSERT_TRUE(printer.endDocument().sent);
    EXPECT_TRUE(printed);
    const auto first = pdfPageText(pdf, 1);
    if (!first)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(first->contains(QStringLiteral("Pagina 2 linha"))) << first->toStdString();
    EXPECT_TRUE(pdfPageText(pdf, 2)->contains(QStringLiteral("Pagina 1 linha")));
}

// Pages kept for the preview read back as they were drawn: every kind of operation, fonts,
// colours, images, texts beyond Latin-1; pages far apart in a long document.
TEST_F(PrinterTest, SpooledPagesReadBackAsDrawn)
{
    kit::PagePrinter printer;
    const QFont body = printer.font(QStringLiteral("COURIER NEW"), 0, 10);
    const QFont bold = printer.font(QStringLiteral("ARIAL"), 0, 10, 700);
    QImage logo(3, 2, QImage::Format_ARGB32);
    logo.fill(QColor(10, 200, 30, 128));
    // The spool takes the printer's metrics so that fonts read back resolve like the originals.
    const kit::PageMetrics metrics = printer.metrics();
    kit::PageSpool spool(metrics);
    auto pageOf = [&](int n) {
        kit::RecordedPage page;
        // The fractional coordinates and the characters outside Latin-1 (€, —, Ω) check that
        // positions and text read back exactly.
        page.ops.append(kit::TextOp{QPointF(10.5, n * 3.25), QStringLiteral("Página %1 ação").arg(n), body, Qt::black});
        page.ops.append(kit::TextOp{QPointF(1, 2), QStringLiteral("€ 12,50 — Ω"), bold, QColor(200, 0, 0)});
        page.ops.append(kit::LineOp{QLineF(0, n, 1000, n + 0.5), Qt::blue, 2.5});
        page.ops.append(kit::FillOp{QRectF(5, 6, 7, 8.5), QColor(1, 2, 3)});
        page.ops.append(kit::ImageOp{QRectF(20, 30, 40, 50), logo});
        // An empty text must also survive the round trip.
        page.ops.append(kit::TextOp{QPointF(0, 0), QString(), body, Qt::black});
        return page;
    };
    for (int n = 1; n <= 300; ++n)
        spool.addPage(pageOf(n));
    // finish returns a problem text, which is empty when the spool was written.
    ASSERT_TRUE(spool.finish().isEmpty());
    ASSERT_EQ(spool.pageCount(), 300);
    // Pages are read out of order, last first, to show that any page can be reached directly.
    // spool.page takes a zero-based index.
    for (int n : {300, 1, 150}) {
        const kit::RecordedPage back = spool.page(n - 1);
        const kit::RecordedPage drawn = pageOf(n);
        ASSERT_EQ(back.ops.size(), drawn.ops.size()) << n;
        for (qsizetype i = 0; i < drawn.ops.size(); ++i) {
            if (const auto *t = std::get_if<kit::TextOp>(&drawn.ops[i])) {
                const auto &b = std::get<kit::TextOp>(back.ops[i]);
                EXPECT_EQ(b.topLeft, t->topLeft);
                EXPECT_EQ(b.text, t->text);
                EXPECT_EQ(b.font, t->font);
                EXPECT_EQ(b.color, t->color);
            } else if (const auto *l = std::get_if<kit::LineOp>(&drawn.ops[i])) {
                const auto &b = std::get<kit::LineOp>(back.ops[i]);
                EXPECT_EQ(b.line, l->line);
                EXPECT_EQ(b.color, l->color);
                EXPECT_EQ(b.width, l->width);
            } else if (const auto *f = std::get_if<kit::FillOp>(&drawn.ops[i])) {
                const auto &b = std::get<kit::FillOp>(back.ops[i]);
                EXPECT_EQ(b.rect, f->rect);
                EXPECT_EQ(b.color, f->color);
            } else {
                const auto &b = std::get<kit::ImageOp>(back.ops[i]);
                EXPECT_EQ(b.rect, std::get<kit::ImageOp>(drawn.ops[i]).rect);
                // The comparison includes the half-transparent alpha, so the image must keep its
                // format.
                EXPECT_EQ(b.image, logo);
            }
        }
    }
    // Index 300 is one past the last page and gives an empty page.
    EXPECT_TRUE(spool.page(300).ops.isEmpty()) << "no page beyond the last";
}

TEST_F(PrinterTest, DrawingWithNoOpenPageOpensOne)
{
    kit::PagePrinter printer;
    printer.beginDocument(QStringLiteral("Solto"), false);
    // Drawing before beginPage opens page 1 implicitly; the explicit beginPage then starts page 2.
    printer.line(0, 0, 10, 10);
    printer.beginPage();
    printer.endPage();
    EXPECT_EQ(printer.pageCount(), 2) << "an empty page is still a page";
}

} // namespace
