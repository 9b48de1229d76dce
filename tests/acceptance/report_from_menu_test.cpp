// A stock report chosen in the main window's own menu, through the destination dialog, to the
// screen (both print modes), to a text file and to a PDF: the same rows and totals everywhere, and
// the PDF reads back (poppler's pdftotext) as the text file's lines.
#include "core/menu/menu_entries.h"
#include "core/settings/settings.h"
#include "core/startup/main_program.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/main_window/main_window.h"
#include "platform/kit/printer/page_preview.h"
#include "platform/kit/printer/page_printer.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"
#include "registers/register_entries.h"
#include "reports/layer/destination_dialog.h"
#include "reports/menu/main_menu_entries.h"
#include "reports/preview/txt_preview.h"
#include "tests/support/data_folder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

using namespace kit::testing;

namespace {

// The action's text as the main window shows it once its '&' mnemonic marks are removed; SetUp
// finds the report's QAction by this exact text.
const QString kItem = u"Por Preço de Custo I(Ord.Descrição)"_s;
// Title of the information box that ends each file destination; the file and PDF scripts expect it
// right after the file name is given.
const QString kInfo = u"Informação"_s;

// The report's lines with their blanks collapsed, form feeds and empty lines left out.
QStringList words(const QString &text)
{
    // Splits on runs of CR, LF and form feed, then simplified() collapses inner blanks: "  1
    // Parafuso   sextavado\r\n\f" gives the single entry "1 Parafuso sextavado", and the empty
    // piece after the separators is dropped.
    QStringList out;
    for (QString line : text.split(QRegularExpression(u"[\r\n\f]+"_s))) {
        line = line.simplified();
        if (!line.isEmpty())
            out << line;
    }
    return out;
}

// Each test gets a fresh empty data folder, reset settings and menu entries, the real start-up
// with its main window, four products, and the report's menu action in item_.
class ReportFromMenu : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The program creates its tables itself at start-up.
        folder_ = std::make_unique<testdata::DataFolder>(testdata::DataFolder::Tables::None);
        ASSERT_TRUE(folder_->isValid());
        core::resetSettings();
        core::clearMenuEntries();
        registers::registerRegisterEntries();
        reports::installReportMenu();
        core::prepareProgram();
        {
            // The Script exists only around startUp(), so it is gone before a test builds its own
            // Script for the report.
            Script noBoxes;
            window_ = core::startUp();
        }
        ASSERT_NE(window_, nullptr);
        addProduct("1", "Parafuso sextavado 1/4", "UN", 70, 0.30);
        addProduct("20", "Óleo de linhaça", "LT", 12, 19.50);
        addProduct("300", "Água raz 900ml", "LT", 0, 9.50); // no stock: not listed
        addProduct("4000", "Cabo flexível 2,5mm", "MT", 224.5, 1.10);
        // Menu texts carry '&' mnemonic marks, so they are stripped before comparing; if several
        // actions match, the last one found is kept.
        for (QAction *a : window_->findChildren<QAction *>())
            if (a->text().remove(u'&') == kItem)
                item_ = a;
        ASSERT_NE(item_, nullptr) << "the report's item is in the main menu";
    }
    void TearDown() override
    {
        // The window goes before the tables are closed. Both hooks are cleared because the tests'
        // lambdas capture their locals by reference, and those locals no longer exist after the
        // test.
        window_.reset();
        core::engine().closeAll();
        core::clearMenuEntries();
        kit::PagePrinter::setPreviewSeam(nullptr);
        reports::TTxtPreview::setShownHook(nullptr);
        folder_.reset();
        core::resetSettings();
    }

    // Every product goes into group 000001; only description, unit, quantity and cost vary.
    static void addProduct(const char *code, const char *desc, const char *unit, double quant, double cost)
    {
        testdata::product(code)
            .text("PRO_Desc", desc)
            .text("PRO_Unid", unit)
            .text("PRO_CodGRU", "000001")
            .number("PRO_Quant", quant)
            .number("PRO_PCusto", cost)
            .add();
    }

    // Chooses the menu item and answers the destination dialog with one button.
    void run(int button, Script &script)
    {
        // The handler must be registered before trigger(), because the destination dialog opens
        // and is answered inside that call.
        script.onDialog(u"fTI"_s, [button](kit::Dialog &d) {
            EXPECT_EQ(d.windowTitle(), u"Escolha ?"_s);
            click(d, button);
        });
        item_->trigger();
        EXPECT_TRUE(script.done());
        // The report must leave no work area current once it returns.
        EXPECT_EQ(core::engine().current(), nullptr) << "the report closes its tables";
    }

    QString path(const QString &name) const { return folder_->path(name); }

    // The rows and totals of this data set, in description order (accents folded in text mode).
    static QStringList body()
    {
        // Each row's last column is quantity times cost: 224.5 × 1.10 = 246.95, 70 × 0.30 = 21.00,
        // 12 × 19.50 = 234.00. The cost total is 246.95 + 21.00 + 234.00 = 501.95, and the
        // quantity total is 224.5 + 70 + 12 + 0 = 306.5.
        return {u"4000 Cabo flexivel 2,5mm MT 224,500 246,95"_s, u"1 Parafuso sextavado 1/4 UN 70,000 21,00"_s,
                u"20 Oleo de linhaca LT 12,000 234,00"_s,
                u"Total do Estoque pelo Preco de Custo.............................: 501,95"_s,
                u"Total do Estoque em Quantidade...................................: 306,500"_s};
    }

    std::unique_ptr<kit::MainWindow> window_;
    QAction *item_ = nullptr;

  private:
    std::unique_ptr<testdata::DataFolder> folder_;
};

bool containsInOrder(const QStringList &lines, const QStringList &wanted)
{
    // Each wanted line is searched from the index where the previous one was found, so other lines
    // may lie between them but the order must hold.
    qsizetype at = 0;
    for (const QString &w : wanted) {
        at = lines.indexOf(w, at);
        if (at < 0)
            return false;
    }
    return true;
}

} // namespace

TEST_F(ReportFromMenu, ToATextFileAndToAPdfThatReadsTheSame)
{
    {
        Script script;
        script.fileName(path(u"estoque.txt"_s)).info(u"Arquivo Gerado com Sucesso"_s, kInfo);
        run(reports::idArquivoTexto, script);
    }
    // By this point the script has given the file name, so the report wrote the file at that path.
    QFile text(path(u"estoque.txt"_s));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // Read as Latin-1 because the text output has its accents folded, as body() expects.
    const QStringList lines = words(QString::fromLatin1(text.readAll()));
    EXPECT_TRUE(containsInOrder(lines, body())) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"Itens no Estoque por Preco de Custo I(Ord.Descricao)"_s));
    EXPECT_FALSE(lines.join(u'\n').contains(u"raz"_s)) << "a product without stock is left out";

    {
        Script script;
        script.fileName(path(u"estoque.pdf"_s)).info(u"Arquivo PDF Gerado com Sucesso"_s, kInfo);
        run(reports::idPdf, script);
    }
    QFile pdf(path(u"estoque.pdf"_s));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF starts with these five magic bytes; this check runs even where pdftotext is missing.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess reader;
    // -layout keeps each report row on one line, and "-" sends the text to standard output.
    // words() then collapses the layout's padding, so the PDF's lines must equal the text file's
    // lines exactly.
    reader.start(u"pdftotext"_s, {u"-layout"_s, path(u"estoque.pdf"_s), u"-"_s});
    ASSERT_TRUE(reader.waitForFinished(20000));
    EXPECT_EQ(words(QString::fromLatin1(reader.readAllStandardOutput())), lines);
}

TEST_F(ReportFromMenu, ToTheScreenInBothPrintModes)
{
    // Graphic mode (the preset): the kit's print preview with one page.
    int previewPages = -1;
    // The seam is called in place of showing the preview. The -1 start value means the seam was
    // never called.
    kit::PagePrinter::setPreviewSeam([&](kit::PagePreview &preview) {
        EXPECT_EQ(preview.windowTitle(), u"Itens no Estoque por Preço de Custo I(Ord.Descrição)"_s);
        previewPages = preview.pageCount();
    });
    {
        Script script;
        run(reports::idTela, script);
    }
    EXPECT_EQ(previewPages, 1);

    // Text mode: the text preview shows the same rows.
    core::amb().AMB_TG = u"T"_s;
    QString shown;
    // The hook closes the text preview itself, so the report can finish and run() returns.
    reports::TTxtPreview::setShownHook([&](reports::TTxtPreview &p) {
        shown = p.pageText();
        EXPECT_EQ(p.pageLabel(), u"Página 1 / 1"_s);
        p.close();
    });
    {
        Script script;
        run(reports::idTela, script);
    }
    EXPECT_TRUE(containsInOrder(words(shown), body())) << shown.toStdString();
    // The screen destination writes this file in the data folder; it must be gone once the preview
    // is closed.
    EXPECT_FALSE(QFile::exists(path(u"REL.TXT"_s))) << "the screen's report file is erased with the preview";
}
