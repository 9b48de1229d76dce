// The page printer: recording, fonts, metrics, the printer-dialog and preview seams, and a
// recorded document played to PDF and read back.
#include "platform/kit/printer/device_font.h"
#include "platform/kit/printer/page_printer.h"
#include "platform/kit/printer/printer_choice.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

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
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(tool, {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                   QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PrinterTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        app();
        kit::setCurrentPrinter({});
        kit::setPrinterDialogSeam({});
        kit::PagePrinter::setPreviewSeam({});
        ASSERT_TRUE(dir.isValid());
        kit::PagePrinter::setFallbackPdfFolder(dir.path());
    }
    void TearDown() override
    {
        kit::setCurrentPrinter({});
        kit::setPrinterDialogSeam({});
        kit::PagePrinter::setPreviewSeam({});
        kit::PagePrinter::setFallbackPdfFolder({});
    }

    // Two pages with a header line and a body line each.
    static void drawTwoPages(kit::PagePrinter &printer)
    {
        const QFont body = printer.font(QStringLiteral("COURIER NEW"), 0, 10);
        const QFont bold = printer.font(QStringLiteral("ARIAL"), 0, 10, 700);
        const double lineHeight = printer.pixelsPerInchY() / 6.0;
        for (int page = 1; page <= 2; ++page) {
            printer.beginPage();
            printer.text(100, lineHeight, QStringLiteral("Relatorio de Estoque"), bold);
            printer.line(100, 2 * lineHeight, 1000, 2 * lineHeight);
            printer.text(100, 2 * lineHeight, QStringLiteral("Pagina %1 linha").arg(page), body);
            printer.endPage();
        }
    }

    QTemporaryDir dir;
};

TEST_F(PrinterTest, TwoPageDocumentPlaysToPdfWithEachTextOnItsPage)
{
    kit::PagePrinter printer;
    printer.beginDocument(QStringLiteral("Teste"), false);
    drawTwoPages(printer);
    ASSERT_EQ(printer.pageCount(), 2);
    EXPECT_EQ(printer.document().pageTexts(1),
              QStringList({QStringLiteral("Relatorio de Estoque"), QStringLiteral("Pagina 2 linha")}));

    const QString pdf = dir.filePath(QStringLiteral("two.pdf"));
    ASSERT_TRUE(printer.document().writePdf(pdf));
    const auto page1 = pdfPageText(pdf, 1);
    if (!page1)
        GTEST_SKIP() << "pdftotext is not installed";
    const QString page2 = *pdfPageText(pdf, 2);
    const QString page3 = *pdfPageText(pdf, 3);
    EXPECT_TRUE(page1->contains(QStringLiteral("Relatorio de Estoque"))) << page1->toStdString();
    EXPECT_TRUE(page1->contains(QStringLiteral("Pagina 1 linha")));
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
    EXPECT_GT(mm.width(), 150);
    EXPECT_LE(mm.width(), 216);
    EXPECT_GT(mm.height(), 200);
    EXPECT_LE(mm.height(), 300);
    EXPECT_NEAR(printer.pageSizePixels().width(), mm.width() * printer.pixelsPerInchX() / 25.4, 1);
    EXPECT_NEAR(printer.pageSizePixels().height(), mm.height() * printer.pixelsPerInchY() / 25.4, 1);
}

TEST_F(PrinterTest, SystemFacesResolveToMetricCompatibleFonts)
{
    struct Case {
        const char *face;
        const char *family;
    } cases[] = {{"ARIAL", "Liberation Sans"},
                 {"arial", "Liberation Sans"},
                 {"COURIER NEW", "Liberation Mono"},
                 {"Courier New", "Liberation Mono"}};
    for (const Case &c : cases) {
        const QFont font = kit::deviceFont(QString::fromLatin1(c.face), 0, 10, 700, 600);
        EXPECT_EQ(QFontInfo(font).family(), QLatin1String(c.family)) << c.face;
        EXPECT_EQ(font.pixelSize(), 83) << "10 points at 600 pixels per inch";
        EXPECT_EQ(font.weight(), QFont::Bold);
    }
    kit::PagePrinter printer;
    const QFont mono = printer.font(QStringLiteral("COURIER NEW"), 0, 10);
    EXPECT_DOUBLE_EQ(printer.textWidth(QStringLiteral("WWWW"), mono), printer.textWidth(QStringLiteral("iiii"), mono));
    EXPECT_NEAR(printer.textWidth(QString(80, u'-'), mono), 80 * printer.textWidth(QStringLiteral("-"), mono), 1);
    QFont inPoints(QStringLiteral("Liberation Mono"));
    inPoints.setPointSize(10);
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
    QImage red(4, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(png));

    kit::PagePrinter printer;
    printer.beginDocument(QStringLiteral("Posicoes"), false);
    printer.beginPage();
    const QFont big = printer.font(QStringLiteral("ARIAL"), 0, 10);
    printer.text(50, 100, QStringLiteral("H"), big, Qt::black);
    EXPECT_TRUE(printer.bitmap(png, QRectF(200, 20, 80, 40)));
    EXPECT_FALSE(printer.bitmap(dir.filePath(QStringLiteral("missing.bmp")), QRectF(0, 0, 9, 9)));
    printer.fillRect(QRectF(300, 200, 10, 30), Qt::blue);
    printer.endPage();

    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        printer.document().playPage(painter, 0, printer.pixelsPerInchX(), printer.pixelsPerInchY());
    }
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
    EXPECT_LT(top, 100 + big.pixelSize() / 2);
    EXPECT_GE(left, 50);
    EXPECT_LT(left, 50 + big.pixelSize() / 4);
    EXPECT_EQ(image.pixelColor(240, 40), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(290, 40), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(305, 215), QColor(Qt::blue));
}

TEST_F(PrinterTest, PrinterDialogChoiceBecomesThePrinterOfTheNextDocument)
{
    const QString chosen = dir.filePath(QStringLiteral("escolhido.pdf"));
    kit::setPrinterDialogSeam([] { return std::nullopt; });
    EXPECT_FALSE(kit::choosePrinter());
    EXPECT_TRUE(kit::currentPrinter().pdfFile.isEmpty()) << "a cancelled dialog changes nothing";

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

    kit::setCurrentPrinter({{}, dir.filePath(QStringLiteral("falta/pasta/x.pdf"))});
    kit::PagePrinter printer;
    printer.beginDocument(QStringLiteral("Etiquetas"), false);
    drawTwoPages(printer);
    EXPECT_FALSE(printer.endDocument().sent);
}

TEST_F(PrinterTest, WithNoPrinterInstalledPrintingWritesAPdfFile)
{
    if (kit::printerInstalled())
        GTEST_SKIP() << "this machine has a printer";
    for (const char *expected : {"Lista de Precos_.pdf", "Lista de Precos_ (2).pdf"}) {
        kit::PagePrinter printer;
        printer.beginDocument(QStringLiteral("Lista de Precos/"), false);
        drawTwoPages(printer);
        const kit::PrintOutcome out = printer.endDocument();
        EXPECT_TRUE(out.sent);
        EXPECT_EQ(out.pdfPath, dir.filePath(QString::fromLatin1(expected)));
        EXPECT_TRUE(QFile::exists(out.pdfPath));
    }
}

TEST_F(PrinterTest, PreviewShowsTheRecordedPages)
{
    int shownPages = -1;
    kit::PagePrinter::setPreviewSeam([&](QPrintPreviewDialog &dialog) {
        auto *view = dialog.findChild<QPrintPreviewWidget *>();
        ASSERT_NE(view, nullptr);
        view->updatePreview();
        shownPages = view->pageCount();
        // Opened to be read: the whole screen, the page as wide as the window.
        EXPECT_TRUE(dialog.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(view->zoomMode(), QPrintPreviewWidget::FitToWidth);
    });
    kit::PagePrinter printer;
    printer.beginDocument(QStringLiteral("Previa"), true);
    drawTwoPages(printer);
    const kit::PrintOutcome out = printer.endDocument();
    EXPECT_TRUE(out.sent);
    EXPECT_TRUE(out.pdfPath.isEmpty());
    EXPECT_EQ(shownPages, 2);
}

TEST_F(PrinterTest, DrawingWithNoOpenPageOpensOne)
{
    kit::PagePrinter printer;
    printer.beginDocument(QStringLiteral("Solto"), false);
    printer.line(0, 0, 10, 10);
    printer.beginPage();
    printer.endPage();
    EXPECT_EQ(printer.pageCount(), 2) << "an empty page is still a page";
}

} // namespace
