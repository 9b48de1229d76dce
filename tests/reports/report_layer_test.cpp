/*
 * Runs the report output layer end to end through runTestReport with a given row count and
 * destination: "X" writes a text file, "P" a PDF, "T" a screen preview and "I" a printer port or
 * the page printer. A RecordingSeam supplies the file names and yes/no answers that the layer asks
 * for, and records each message box with its kind, title and text. Text output is compared byte
 * for byte with data/two_pages.txt, and PDFs are read back with pdfinfo and pdftotext. Separate
 * tests pin reportFileName and the operation label and mask helpers.
 */
#include "report_test_support.h"

#include "platform/kit/printer/page_preview.h"
#include "platform/kit/printer/page_printer.h"
#include "platform/kit/printer/printer_choice.h"
#include "platform/kit/resources.h"
#include "reports/layer/formats.h"
#include "reports/layer/report_file.h"
#include "reports/layer/report_layer.h"
#include "reports/preview/txt_preview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace reports;
using namespace reports_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// A fresh fixture is built for each test, so each one gets its own scratch folder, an empty seam
// and default test settings.
class ReportLayer : public ::testing::Test {
  protected:
    void SetUp() override { ensureApp(); }
    ScratchFolder folder;
    RecordingSeam seam;
    core::Settings settings = testSettings();
};

// The expected bytes of a 52-row report; every test that compares against it runs exactly 52 rows.
QString expectedFile() { return QStringLiteral(TAVRELO_TEST_SOURCE_DIR "/data/two_pages.txt"); }

} // namespace

// The chosen name "Saida.TXT" is read back as "saida.txt", because the layer lower-cases it. The
// output starts with CR LF and ends each page with a form feed, so two form feeds mean two pages.
TEST_F(ReportLayer, TwoPageTextFileHasTheExactBytes)
{
    seam.fileNames.push_back(folder.path(u"Saida.TXT"_s));
    ASSERT_TRUE(runTestReport(settings, u"X"_s, 52));
    const QByteArray bytes = readFile(folder.path(u"saida.txt"_s));
    EXPECT_EQ(bytes, readFile(expectedFile()));
    EXPECT_TRUE(bytes.startsWith("\r\n"));
    EXPECT_TRUE(bytes.endsWith('\f'));
    EXPECT_EQ(bytes.count('\f'), 2);
    // "â" stays (CONVERTEOEM leaves it) and reaches the file as its CP850 byte; "ã" and "ç" are folded.
    EXPECT_TRUE(bytes.contains("000001 Acao \x83 \x81 \xa7"));
    ASSERT_EQ(seam.boxes.size(), 1);
    EXPECT_EQ(seam.boxes[0].kind, kit::BoxKind::Information);
    EXPECT_EQ(seam.boxes[0].text, u"Arquivo Gerado com Sucesso"_s);
}

// 50 rows fill the first page exactly; the file then ends right after the total with one form
// feed, and no empty second page is written.
TEST_F(ReportLayer, AFullPageEndsWithoutAnEmptyExtraPage)
{
    seam.fileNames.push_back(folder.path(u"cheia"_s));
    ASSERT_TRUE(runTestReport(settings, u"X"_s, 50));
    const QByteArray bytes = readFile(folder.path(u"cheia.txt"_s));
    EXPECT_EQ(bytes.count('\f'), 1);
    EXPECT_TRUE(bytes.endsWith("Total: 50\f"));
}

// The folders sem/pasta do not exist and are not created, so the run returns false with a single
// Stop box instead of the success message.
TEST_F(ReportLayer, ATextFileThatCannotBeWrittenIsReportedAsAFailure)
{
    seam.fileNames.push_back(folder.path(u"sem/pasta/relatorio.txt"_s));
    EXPECT_FALSE(runTestReport(settings, u"X"_s, 3));
    ASSERT_EQ(seam.boxes.size(), 1);
    EXPECT_EQ(seam.boxes[0].kind, kit::BoxKind::Stop);
    EXPECT_NE(seam.boxes[0].text, u"Arquivo Gerado com Sucesso"_s);
}

// With no file name queued, the layer writes texto/relatorio.txt in the folder and shows two
// boxes: first one that names the file (its title spelled "Infomação"), then the success message.
TEST_F(ReportLayer, NoNameChosenUsesTheDefaultFileAndSaysSo)
{
    ASSERT_TRUE(runTestReport(settings, u"X"_s, 1));
    EXPECT_TRUE(QFile::exists(folder.path(u"texto/relatorio.txt"_s)));
    ASSERT_EQ(seam.boxes.size(), 2);
    EXPECT_EQ(seam.boxes[0].title, u"Infomação"_s);
    EXPECT_TRUE(seam.boxes[0].text.endsWith(u"relatorio.txt"_s));
}

// meu.txt already exists and the replace question is answered no: the chosen file keeps "mine" and
// the report goes to the default file, which is replaced, so three boxes appear.
TEST_F(ReportLayer, DecliningToReplaceWritesTheDefaultFile)
{
    QDir().mkpath(folder.path(u"texto"_s));
    QFile existing(folder.path(u"texto/relatorio.txt"_s));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    QFile mine(folder.path(u"meu.txt"_s));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();

    seam.fileNames.push_back(folder.path(u"meu.txt"_s));
    seam.answers = {false};
    ASSERT_TRUE(runTestReport(settings, u"X"_s, 1));
    EXPECT_EQ(readFile(folder.path(u"meu.txt"_s)), "mine");
    EXPECT_TRUE(readFile(folder.path(u"texto/relatorio.txt"_s)).startsWith("\r\n"));
    ASSERT_EQ(seam.boxes.size(), 3); // replace?, default name used, success
    EXPECT_EQ(seam.boxes[0].kind, kit::BoxKind::NoYes);
    EXPECT_EQ(seam.boxes[0].text, u"Já existe um arquivo com esse nome deseja substituir ?"_s);
}

// Besides the PDF, pdftemp.txt is left in the folder holding exactly the text-file bytes. In the
// PDF the accents "â ü º" stay readable.
TEST_F(ReportLayer, PdfOfATwoPageReportHasTwoPagesAndReadableAccents)
{
    seam.fileNames.push_back(folder.path(u"Relatorio.PDF"_s));
    ASSERT_TRUE(runTestReport(settings, u"P"_s, 52));
    const QString pdf = folder.path(u"relatorio.pdf"_s);
    ASSERT_TRUE(QFile::exists(pdf));
    // pdftemp.txt holds the report text, as a text export would.
    EXPECT_EQ(readFile(folder.path(u"pdftemp.txt"_s)), readFile(expectedFile()));
    ASSERT_EQ(seam.boxes.size(), 1);
    EXPECT_EQ(seam.boxes[0].text, u"Arquivo PDF Gerado com Sucesso"_s);

    QProcess info;
    info.start(u"pdfinfo"_s, {pdf});
    ASSERT_TRUE(info.waitForFinished());
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(infoText.contains(QRegularExpression(u"Pages:\\s+2\\n"_s))) << infoText.toStdString();
    EXPECT_TRUE(infoText.contains(QRegularExpression(u"Author:\\s+MOLU"_s)));
    EXPECT_TRUE(infoText.contains(QRegularExpression(u"Subject:\\s+MOLU"_s)));
    EXPECT_TRUE(infoText.contains(QRegularExpression(u"Keywords:\\s+MOLU"_s)));
    // Title, producer and creator stay empty.
    EXPECT_FALSE(infoText.contains(QRegularExpression(u"(Title|Producer|Creator):[ \\t]*\\S"_s)))
        << infoText.toStdString();

    QProcess text;
    text.start(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(text.waitForFinished());
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(content.contains(u"000001 Acao â ü º"_s)) << content.left(600).toStdString();
    EXPECT_TRUE(content.contains(u"Relacao de Itens â ü º"_s));
}

// The firm's line is row 1 of the first page, read back from the text; a later page's rows follow
// its form feed directly, so the same line sits one line (11 points) higher there.
TEST_F(ReportLayer, PdfPagesAfterTheFirstStartOneLineHigher)
{
    seam.fileNames.push_back(folder.path(u"linhas.pdf"_s));
    ASSERT_TRUE(runTestReport(settings, u"P"_s, 52));
    QProcess text;
    // With -bbox, pdftotext prints HTML with each word's box; the regex takes the yMin of the
    // first word on each page.
    text.start(u"pdftotext"_s, {u"-bbox"_s, folder.path(u"linhas.pdf"_s), u"-"_s});
    ASSERT_TRUE(text.waitForFinished());
    const QString html = QString::fromUtf8(text.readAllStandardOutput());
    // The top of the first word of each page ("Comercio" of the firm's line).
    static const QRegularExpression firstWord(u"<page[^>]*>\\s*<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\""_s);
    QList<double> tops;
    for (auto it = firstWord.globalMatch(html); it.hasNext();)
        tops << it.next().captured(1).toDouble();
    ASSERT_EQ(tops.size(), 2) << html.left(600).toStdString();
    // Exactly two pages, and the first word sits 11 points lower on page 1 than on page 2.
    EXPECT_NEAR(tops[0] - tops[1], 11.0, 0.01);
}

// An unwritable PDF path fails the same way as the text file: false and one Stop box.
TEST_F(ReportLayer, APdfThatCannotBeWrittenIsReportedAsAFailure)
{
    seam.fileNames.push_back(folder.path(u"nada/aqui.pdf"_s));
    EXPECT_FALSE(runTestReport(settings, u"P"_s, 2));
    ASSERT_EQ(seam.boxes.size(), 1);
    EXPECT_EQ(seam.boxes[0].kind, kit::BoxKind::Stop);
}

TEST_F(ReportLayer, ScreenPreviewPagesThroughAndErasesTheReportFile)
{
    QStringList seen;
    bool relTxtWhileOpen = false;
    // The hook runs while the preview is open: the screen file must exist then, page 1 of 2 has
    // only "next" enabled, and stepping past the last page keeps page 2.
    TTxtPreview::setShownHook([&](TTxtPreview &preview) {
        relTxtWhileOpen = QFile::exists(reportScreenFile());
        seen << preview.pageLabel();
        EXPECT_FALSE(preview.action(u"previous"_s)->isEnabled());
        EXPECT_TRUE(preview.action(u"next"_s)->isEnabled());
        preview.NextPage();
        seen << preview.pageLabel();
        EXPECT_TRUE(preview.pageText().contains(u"000052 Acao â ü º"_s));
        preview.NextPage(); // at the last page: a beep, nothing else
        EXPECT_EQ(preview.currentPage(), 2);
        preview.Zoom();
        EXPECT_TRUE(preview.zoomed());
        // TopPage returns to page 1 and also turns zoom off.
        preview.TopPage();
        EXPECT_FALSE(preview.zoomed());
        seen << preview.pageLabel();
        EXPECT_TRUE(preview.pageText().split(u'\n').value(1).startsWith(u"Comercio Sao Joao Ltda"_s));
        preview.close();
    });
    ASSERT_TRUE(runTestReport(settings, u"T"_s, 52));
    TTxtPreview::setShownHook(nullptr);
    EXPECT_EQ(seen, QStringList({u"Página 1 / 2"_s, u"Página 2 / 2"_s, u"Página 1 / 2"_s}));
    EXPECT_TRUE(relTxtWhileOpen);
    // Once the preview closes the screen file is erased, and no message box is shown for screen
    // output.
    EXPECT_FALSE(QFile::exists(reportScreenFile()));
    EXPECT_TRUE(seam.boxes.isEmpty());
}

TEST_F(ReportLayer, BothPreviewsPrintByThePrinterBitmap)
{
    // The reference bitmap is the printer icon from kit resources, compared at 22 pixels.
    const QImage printer = kit::icon(u"bmpImprimir"_s).pixmap(22).toImage();
    ASSERT_FALSE(printer.isNull());
    QImage text, graphic;
    TTxtPreview::setShownHook([&](TTxtPreview &preview) {
        text = preview.action(u"print"_s)->icon().pixmap(22).toImage();
        preview.close();
    });
    kit::PagePrinter::setPreviewSeam(
        [&](kit::PagePreview &preview) { graphic = preview.action(u"print"_s)->icon().pixmap(22).toImage(); });
    // The first run uses the text preview; with AMB_TG set to "G", the second uses the page
    // printer's preview, so both hooks fire once.
    ASSERT_TRUE(runTestReport(settings, u"T"_s, 2));
    settings.AMB_TG = u"G"_s;
    ASSERT_TRUE(runTestReport(settings, u"T"_s, 2));
    TTxtPreview::setShownHook(nullptr);
    kit::PagePrinter::setPreviewSeam({});
    EXPECT_EQ(text, printer);
    EXPECT_EQ(graphic, printer);
}

TEST_F(ReportLayer, PrintingToAPortThatIsRefusedIsReported)
{
    // This port name is refused: the run returns false with one Stop box.
    settings.AMB_PORTA = u"fila; rm -rf /"_s;
    EXPECT_FALSE(runTestReport(settings, u"I"_s, 2));
    ASSERT_EQ(seam.boxes.size(), 1);
    EXPECT_EQ(seam.boxes[0].kind, kit::BoxKind::Stop);
}

TEST_F(ReportLayer, PrintingToADeviceSendsTheReportBytes)
{
    // A plain file in the scratch folder serves as the port, so the bytes sent can be compared
    // with the text-file bytes; no box is shown on success.
    settings.AMB_PORTA = folder.path(u"lp0"_s);
    ASSERT_TRUE(runTestReport(settings, u"I"_s, 52));
    EXPECT_EQ(readFile(folder.path(u"lp0"_s)), readFile(expectedFile()));
    EXPECT_TRUE(seam.boxes.isEmpty());
}

TEST(ReportFileName, TheFileNameIsLowerCasedWithItsExtensionOnce)
{
    struct Case {
        const char16_t *chosen;
        const char16_t *ext;
        const char16_t *result;
    };
    // Only the file name is lower-cased, while directories such as "Ana" and "x.txt" keep their
    // case and text. A trailing repeated extension collapses to one ("a.txt.txt" becomes "a.txt"),
    // one in the middle is dropped and then appended ("mes.Txt.bak" becomes "mes.bak.txt"), a name
    // that is only the extension becomes "relatorio", and a relative name stays relative.
    const Case cases[] = {
        {u"/home/ana/VENDAS.TXT", u".txt", u"/home/ana/vendas.txt"},
        {u"/home/Ana/Mes.PDF.pdf", u".pdf", u"/home/Ana/mes.pdf"},
        {u"/home/ana/a.txt.txt", u".txt", u"/home/ana/a.txt"},
        {u"/home/ana/x.txt/mes.txt", u".txt", u"/home/ana/x.txt/mes.txt"},
        {u"/home/ana/mes.Txt.bak", u".txt", u"/home/ana/mes.bak.txt"},
        {u"/home/ana/Relatorio", u".txt", u"/home/ana/relatorio.txt"},
        {u"/tmp/.pdf", u".pdf", u"/tmp/relatorio.pdf"},
        {u"rel.pdf", u".pdf", u"rel.pdf"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(reportFileName(QString::fromUtf16(c.chosen), QString::fromUtf16(c.ext)),
                  QString::fromUtf16(c.result));
}

TEST(ReportFormats, OperationLabelsAndMasks)
{
    // Only the exact uppercase letters E, S, T and R map to labels, each six characters wide
    // ("Saída " keeps its blank); lowercase letters and longer codes give six blanks.
    EXPECT_EQ(RETORNA_MMCOPER(u"E"_s), u"Entra."_s);
    EXPECT_EQ(RETORNA_MMCOPER(u"S"_s), u"Saída "_s);
    EXPECT_EQ(RETORNA_MMCOPER(u"T"_s), u"E.Ent."_s);
    EXPECT_EQ(RETORNA_MMCOPER(u"R"_s), u"E.Saí."_s);
    EXPECT_EQ(RETORNA_MMCOPER(u"e"_s), u"      "_s);
    EXPECT_EQ(RETORNA_MMCOPER(u"ES"_s), u"      "_s);

    core::Settings s;
    s.AMB_PICTUREPC09 = u"pc9"_s;
    s.AMB_PICTUREPC14 = u"pc14"_s;
    s.AMB_PICTUREPV13 = u"pv13"_s;
    s.AMB_PICTUREPV14 = u"pv14"_s;
    // E and T choose the AMB_PICTUREPC masks and S and X the AMB_PICTUREPV ones; width 9 picks the
    // 09 mask and 13 the 13 mask, while 20 and 8 both fall back to the 14 mask.
    EXPECT_EQ(RETORNAPICTURE(9, u"E"_s, s), u"pc9"_s);
    EXPECT_EQ(RETORNAPICTURE(20, u"T"_s, s), u"pc14"_s);
    EXPECT_EQ(RETORNAPICTURE(13, u"S"_s, s), u"pv13"_s);
    EXPECT_EQ(RETORNAPICTURE(8, u"X"_s, s), u"pv14"_s);
}

TEST_F(ReportLayer, GraphicModeDrawsThePagesOnThePagePrinter)
{
    settings.AMB_TG = u"G"_s;
    settings.AMB_IMPRIMIRI = u"N"_s;
    settings.AMB_MARGEME = 1.2;
    const QString pdf = folder.path(u"grafico.pdf"_s);
    // The current printer writes to a PDF file, so the drawn pages can be read back as text.
    kit::setCurrentPrinter({QString(), pdf});
    // Drawn rules take no line, so 53 rows fit on the first page.
    const bool ok = runTestReport(settings, u"I"_s, 60);
    // The printer is reset before the result is asserted, so a failed run does not leave it set
    // for later tests.
    kit::setCurrentPrinter({});
    ASSERT_TRUE(ok);
    ASSERT_EQ(seam.boxes.size(), 1);
    EXPECT_TRUE(seam.boxes[0].text.endsWith(u"grafico.pdf"_s));

    QProcess text;
    text.start(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
    ASSERT_TRUE(text.waitForFinished());
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    // Graphic pages keep their accents and number pages with four digits.
    EXPECT_TRUE(content.contains(u"Comércio São João Ltda"_s)) << content.left(400).toStdString();
    EXPECT_TRUE(content.contains(u"Página:0002"_s));
    EXPECT_TRUE(content.contains(u"000060 Ação"_s));
    EXPECT_EQ(content.count(u'\f'), 2);
}

// A text file requested in graphic mode still has the exact text bytes, and settings.AMB_TG keeps
// "G" afterwards.
TEST_F(ReportLayer, AGraphicModeTextFileIsPrintedInTextModeWithoutTouchingTheSetting)
{
    settings.AMB_TG = u"G"_s;
    seam.fileNames.push_back(folder.path(u"g.txt"_s));
    ASSERT_TRUE(runTestReport(settings, u"X"_s, 52));
    EXPECT_EQ(readFile(folder.path(u"g.txt"_s)), readFile(expectedFile()));
    EXPECT_EQ(settings.AMB_TG, u"G"_s);
}
