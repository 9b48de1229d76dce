// The label screen driven as a user drives it: products found by code or by their exact barcode,
// the four checks before a product is queued, the queue's order and numbers, removing a row,
// margins that do not fit, and printing that keeps the queue when the printer dialog is
// cancelled or the job fails and empties it once the job went out.
#include "label_fixture.h"

#include "reports/labels/label_print.h"
#include "reports/labels/label_screen.h"
#include "reports/labels/label_screen_ids.h"
#include "reports/labels/label_texts.h"
#include "reports/menu/main_menu_entries.h"
#include "reports/parameters/code_pickers.h"

#include "core/menu/main_menu.h"
#include "core/menu/menu_entries.h"
#include "core/startup/screen_fonts.h"

#include "platform/dbf/row_lock.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"
#include "platform/kit/progress_box.h"
#include "platform/kit/printer/page_preview.h"

#include "tests/support/instant_wait_box.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>

using namespace reports::labels;
using namespace reports::labels::ids;
using namespace labels_test;
using namespace Qt::Literals::StringLiterals;
namespace kt = kit::testing;
using kit::BoxKind;

namespace {

// This is the title of the information and alert boxes that the script expects from the screen.
const QString kInfo = u"Informação"_s;

// The queue grid is found by its control's object name and dereferenced at once, so the dialog
// must contain it.
kit::BrowseGrid &grid(kit::Dialog &d) { return *d.findChild<kit::BrowseGrid *>(kit::idName(kGrade)); }

TEST(LabelBarcodes, OnlyThirteenDigitsWithTheirCheckDigitAreQueued)
{
    const struct {
        const char *code;
        BarcodeFault fault;
    } cases[] = {
        {"7891000100103", BarcodeFault::None},
        {" 7891000100103 ", BarcodeFault::None},
        {"789100010010", BarcodeFault::NotThirteen},
        {"78910001001030", BarcodeFault::NotThirteen},
        {"", BarcodeFault::NotThirteen},
        {"7891000100104", BarcodeFault::NotEan13},
        {"789100010010A", BarcodeFault::NotEan13},
        {"A891000100103", BarcodeFault::NotEan13},
        {"0000000000000", BarcodeFault::None},
    };
    // Surrounding spaces are ignored, so " 7891000100103 " passes. Any other length, the empty
    // string included, is NotThirteen, while 13 characters with a wrong check digit or a non-digit
    // anywhere are NotEan13.
    for (const auto &c : cases)
        EXPECT_EQ(barcodeFault(QString::fromLatin1(c.code)), c.fault) << c.code;
}

TEST_F(LabelScreen, ProductsAreFoundByCodeOrExactBarcodeAndCheckedBeforeQueueing)
{
    kt::Script script;
    script.onDialog(u"fImpCodBar"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Impressão de Códigos de Barras"_s);
        EXPECT_EQ(kt::value(d, kModelo), u"Pimaco A4355-3 Colunas-27 etiquetas p/página"_s);
        EXPECT_EQ(kt::value(d, kMargemEsquerda).trimmed(), u"0,720"_s);
        EXPECT_TRUE(d.control(kMargemEsquerda)
                        ->toolTip()
                        .contains(u"O valor padrão da margem esquerda para esse modelo de etiqueta é: 0,720 cm"_s));
        EXPECT_EQ(grid(d).rowCount(), 0);

        // Incluir with no product chosen is refused before any field is read.
        script.box(BoxKind::Alert, u"Nenhum produto foi escolhido, escolho o produto e tente novamente."_s, kInfo);
        kt::click(d, kIncluir);

        // by code, right-aligned
        kt::type(d, kCodPro, u"1"_s);
        kt::leave(d);
        EXPECT_EQ(kt::value(d, kCodPro), u"         1"_s);
        EXPECT_EQ(kt::value(d, kDescricao).trimmed(), u"Parafuso sextavado"_s);
        EXPECT_EQ(kt::value(d, kCodBar).trimmed(), u"7891000100103"_s);
        EXPECT_EQ(kt::value(d, kPreco).trimmed(), u"12,50"_s);
        kt::type(d, kQuantidade, u"2"_s);
        kt::leave(d);
        // After a row is queued, the code is cleared and the quantity goes back to 1, ready for
        // the next product.
        kt::click(d, kIncluir);
        EXPECT_EQ(kt::value(d, kCodPro).trimmed(), QString());
        EXPECT_EQ(kt::value(d, kQuantidade).trimmed(), u"1"_s);
        EXPECT_EQ(grid(d).rowCount(), 1);

        // a barcode is matched whole: its first twelve digits find nothing
        script.info(u"Produto não cadastrado, tente outro."_s, u"Informação !"_s);
        // Twelve digits of product 2's barcode find nothing: the box comes and the barcode field
        // is emptied. The full thirteen digits then fill in the code and description.
        kt::type(d, kCodBar, u"590123412345"_s);
        kt::leave(d);
        EXPECT_EQ(kt::value(d, kCodBar).trimmed(), QString());
        kt::type(d, kCodBar, u"5901234123457"_s);
        kt::leave(d);
        EXPECT_EQ(kt::value(d, kCodPro), u"         2"_s);
        EXPECT_EQ(kt::value(d, kDescricao).trimmed(), u"Porca borboleta"_s);
        kt::click(d, kIncluir);
        EXPECT_EQ(grid(d).rowCount(), 2);
        // The grid lists the newest row first, while storedQueue reads rows oldest first.
        EXPECT_EQ(grid(d).cellText(0, 0), u"         2"_s) << "newest row first";

        script.info(u"Produto inativo."_s, kInfo);
        // Product 6 is inactive: the box comes on leaving the code, the focus stays there and no
        // description is filled in.
        kt::type(d, kCodPro, u"6"_s);
        kt::leave(d);
        EXPECT_EQ(kt::focusedId(d), kCodPro);
        EXPECT_EQ(kt::value(d, kDescricao).trimmed(), QString());

        const struct {
            const char16_t *code, *message;
        } refused[] = {
            {u"3", u"O código de barras desse produto não é um código de barras EAN13 válido. Um código de barras no "
                   u"padrão EAN13 deve ter 13 caracteres"},
            {u"4", u"O código de barras desse produto não é um código de barras EAN13 válido, a impressão de etiquetas "
                   u"de códigos de barras é somente para códigos de barras no padrão EAN13."},
            {u"5", u"O código de barras desse produto não é um código de barras EAN13 válido, a impressão de etiquetas "
                   u"de códigos de barras é somente para códigos de barras no padrão EAN13."},
        };
        // Products 3, 4 and 5 are found, but their barcodes are checked only at Incluir, so each
        // alert is expected just before the click. The 12-digit code gets the length message; the
        // wrong check digit and the letter get the EAN-13 message.
        for (const auto &r : refused) {
            kt::type(d, kCodPro, QString::fromUtf16(r.code));
            kt::leave(d);
            script.box(BoxKind::Alert, QString::fromUtf16(r.message), kInfo);
            kt::click(d, kIncluir);
        }

        // a quantity of 0 cannot be left
        kt::type(d, kCodPro, u"1"_s);
        kt::leave(d);
        // A quantity of 0 keeps the focus on the field; after 3 is typed, Incluir queues a third
        // row.
        kt::type(d, kQuantidade, u"0"_s);
        kt::leave(d);
        EXPECT_EQ(kt::focusedId(d), kQuantidade);
        kt::type(d, kQuantidade, u"3"_s);
        kt::click(d, kIncluir);
        EXPECT_EQ(grid(d).rowCount(), 3);
        kt::click(d, kFechar);
    });
    // The screen runs modally; the script's handler drives it and has to close it.
    TELA_IMPCODBAR();
    EXPECT_TRUE(script.done());
    // The queue file is closed once the screen has closed.
    EXPECT_FALSE(core::engine().isOpen("ETI"));

    // Read back oldest first, the rows are numbered 1 to 3 in queueing order with the typed
    // quantities, and each barcode comes back with one trailing space.
    const auto rows = storedQueue();
    ASSERT_EQ(rows.size(), 3u);
    const int numbers[] = {1, 2, 3};
    const int quantities[] = {2, 1, 3};
    const char16_t *barcodes[] = {u"7891000100103 ", u"5901234123457 ", u"7891000100103 "};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].number, numbers[i]);
        EXPECT_EQ(rows[i].label.quantity, quantities[i]);
        EXPECT_EQ(rows[i].label.barcode, QString::fromUtf16(barcodes[i]));
    }
    EXPECT_EQ(rows[1].label.price, 3.99);
}

// The item "Impressão de Códigos de Barras(EAN13)" anywhere in the tree; null when none.
const core::MenuNode *labelItem(const std::vector<core::MenuNode> &nodes)
{
    // The search is depth first: a node's own caption is checked before its children. The returned
    // pointer points into nodes, so it is valid only while the tree passed in lives.
    for (const core::MenuNode &node : nodes) {
        if (node.caption == u"Impressão de Códigos de Barras(EAN13)"_s)
            return &node;
        if (const core::MenuNode *found = labelItem(node.children))
            return found;
    }
    return nullptr;
}

TEST_F(LabelScreen, TheMenuItemOpensTheScreen)
{
    // Registers the report menu entries so that the main menu tree contains the label item.
    reports::installReportMenu();
    const std::vector<core::MenuNode> tree = core::mainMenuTree();
    const core::MenuNode *item = labelItem(tree);
    ASSERT_NE(item, nullptr);
    kt::Script script;
    script.onDialog(u"fImpCodBar"_s, [&](kit::Dialog &d) {
        // The queue file is open while the screen is up, and the product file is closed after the
        // screen closes.
        EXPECT_TRUE(core::engine().isOpen("ETI"));
        kt::click(d, kFechar);
    });
    core::runMenuItem(*item);
    EXPECT_TRUE(script.done());
    EXPECT_FALSE(core::engine().isOpen("PRO"));
}

TEST_F(LabelScreen, TheSearchButtonPutsThePickedCodeInTheCodeField)
{
    QString tag;
    // Stands in for the product search: it records the tag the screen passes and writes product
    // 2's right-justified code into the field.
    reports::registerCodePicker(u"BUSCA_PRO"_s, [&tag](const QString &callerTag, kit::Edit &field) {
        tag = callerTag;
        field.setValue(u"         2"_s);
    });
    kt::Script script;
    script.onDialog(u"fImpCodBar"_s, [&](kit::Dialog &d) {
        // The search button leaves the focus on the code field, and leaving that field loads
        // product 2 as if its code had been typed.
        kt::click(d, kBuscar);
        EXPECT_EQ(kt::focusedId(d), kCodPro);
        kt::leave(d);
        EXPECT_EQ(kt::value(d, kDescricao).trimmed(), u"Porca borboleta"_s);
        EXPECT_EQ(kt::value(d, kCodBar).trimmed(), u"5901234123457"_s);
        kt::click(d, kFechar);
    });
    TELA_IMPCODBAR();
    // The picker is cleared because the stub captures tag by reference and must not outlive this
    // test.
    reports::registerCodePicker(u"BUSCA_PRO"_s, {});
    EXPECT_TRUE(script.done());
    EXPECT_EQ(tag, u"ImpCodBar"_s);
}

TEST_F(LabelScreen, RemovingARowAndMarginsThatDoNotFitTheirField)
{
    queue("1", "Parafuso sextavado", "7891000100103", 2, 12.5);
    queue("2", "Porca borboleta", "5901234123457", 1, 3.99);
    kt::Script script;
    script.onDialog(u"fImpCodBar"_s, [&](kit::Dialog &d) {
        // Values above 99.999 and below 0 bring the same alert and keep the focus on the field.
        for (const char16_t *bad : {u"100", u"-1"}) {
            script.box(BoxKind::Alert, u"A margem deve ser um valor de 0 a 99,999 cm."_s, kInfo);
            kt::type(d, kMargemEsquerda, QString::fromUtf16(bad));
            kt::leave(d);
            EXPECT_EQ(kt::focusedId(d), kMargemEsquerda) << QString::fromUtf16(bad).toStdString();
        }
        // The field accepts 1,5 here, yet the check after the screen closes shows it is not
        // stored, because nothing was printed.
        kt::type(d, kMargemEsquerda, u"1,5"_s);
        kt::leave(d);
        // a start row beyond model 1's nine rows is refused
        kt::type(d, kLinhaInicio, u"10"_s);
        kt::leave(d);
        EXPECT_EQ(kt::focusedId(d), kLinhaInicio);
        kt::type(d, kLinhaInicio, u"9"_s);
        kt::leave(d);

        // the cursor is on the newest row
        kt::click(d, kExcluir);
        // The first Excluir removes the newest row (product 2) and leaves product 1.
        ASSERT_EQ(grid(d).rowCount(), 1);
        EXPECT_EQ(grid(d).cellText(0, 0), u"         1"_s);
        kt::click(d, kExcluir);
        EXPECT_EQ(grid(d).rowCount(), 0);
        // With the grid empty, Excluir and Preview each answer with their own information box.
        script.info(u"É necessário selecionar as etiquetas que deseja excluir no grid."_s, kInfo);
        kt::click(d, kExcluir);
        script.info(
            u"Nenhuma etiqueta foi incluída na listagem para impressão, inclua as etiquetas que deseja imprimir antes de imprimir ou visualizar a impressão."_s,
            kInfo);
        kt::click(d, kPreview);
        kt::click(d, kFechar);
    });
    TELA_IMPCODBAR();
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(storedQueue().empty());
    EXPECT_EQ(storedMargin(1, "CBA_ME"), 0.72) << "an empty queue prints nothing and stores nothing";
}

TEST_F(LabelScreen, ACancelledOrFailedPrintKeepsTheQueueAndASentOneEmptiesIt)
{
    queue("1", "Parafuso sextavado", "7891000100103", 2, 12.5);
    queue("2", "Porca borboleta", "5901234123457", 1, 3.99);
    const QString pdf = folder.path(u"etiquetas.pdf"_s);
    kt::Script script;
    script.onDialog(u"fImpCodBar"_s, [&](kit::Dialog &d) {
        kt::type(d, kMargemEsquerda, u"1,5"_s);
        kt::leave(d);
        kt::type(d, kQuantidade, u"7"_s);
        kt::leave(d);

        // A cancelled printer dialog changes nothing: the rows and the typed quantity stay.
        answerPrinterDialog(std::nullopt);
        kt::click(d, kImprimir);
        EXPECT_EQ(grid(d).rowCount(), 2);
        EXPECT_EQ(kt::value(d, kQuantidade).trimmed(), u"7"_s) << "a cancelled print leaves the fields";

        // The folder "falta" is never created, so the file cannot be opened. The alert carries
        // that reason, and the queue stays.
        const QString unwritable = folder.path(u"falta/etiquetas.pdf"_s);
        answerPrinterDialog(kit::PrinterChoice{{}, unwritable, 300});
        script.box(
            BoxKind::Alert,
            u"A impressão não pôde ser enviada à impressora. As etiquetas continuam na listagem.\nNão foi possível abrir "_s +
                unwritable + u"."_s,
            kInfo);
        kt::click(d, kImprimir);
        EXPECT_EQ(grid(d).rowCount(), 2);

        // A print that goes out empties the grid and resets the quantity to 1.
        answerPrinterDialog(kit::PrinterChoice{{}, pdf, 300});
        script.info(writtenToFile(pdf));
        kt::click(d, kImprimir);
        EXPECT_EQ(grid(d).rowCount(), 0);
        EXPECT_EQ(kt::value(d, kQuantidade).trimmed(), u"1"_s);

        // numbers start again at 1
        kt::type(d, kCodPro, u"2"_s);
        kt::leave(d);
        kt::click(d, kIncluir);
        kt::click(d, kFechar);
    });
    TELA_IMPCODBAR();
    EXPECT_TRUE(script.done());
    // The PDF was written, model 1 now stores the 1,5 cm margin, and only the row queued
    // afterwards is left, numbered 1.
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(storedMargin(1, "CBA_ME"), 1.5);
    const auto rows = storedQueue();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].number, 1);
}

// The queue is looked at before the print system is asked: with no label to print (nothing queued,
// or rows of no label) the queue's own message comes, whatever the print system does.
TEST_F(LabelScreen, AnEmptyQueueIsToldAsSuchWhenThePrintServiceDoesNotAnswer)
{
    // Every print-service query fails, yet the empty-queue message still comes first.
    kit::setPrintServiceSeam([] { return kit::PrintService{kit::PrintService::Failed, u"Motivo: nenhum"_s}; });
    for (const bool rowOfNoLabel : {false, true}) {
        SCOPED_TRACE(rowOfNoLabel ? "a row of no label" : "nothing queued");
        // On the second pass only, one row with a quantity of 0 is queued; it still counts as no
        // label to print.
        if (rowOfNoLabel)
            queue("1", "Parafuso sextavado", "7891000100103", 0, 12.5);
        kt::Script script;
        script.onDialog(u"fImpCodBar"_s, [&](kit::Dialog &d) {
            // Imprimir and Preview both give the same message.
            for (const int button : {kImprimir, kPreview}) {
                script.info(QString::fromUtf16(texts::kFilaVazia), kInfo);
                kt::click(d, button);
            }
            kt::click(d, kFechar);
        });
        TELA_IMPCODBAR();
        EXPECT_TRUE(script.done());
    }
}

TEST_F(LabelScreen, APreviewConsumesTheQueueAndAStartBeyondTheSheetConsumesNothing)
{
    queue("1", "Parafuso sextavado", "7891000100103", 2, 12.5);
    kt::Script script;
    script.onDialog(u"fImpCodBar"_s, [&](kit::Dialog &d) {
        kt::type(d, kLinhaInicio, u"9"_s);
        kt::leave(d);
        // model 7 has 15 rows, model 2 (chosen afterwards) 13: row 14 lies beyond it
        kt::choose(d, kModelo, u"Pimaco 6089 4 Colunas-60 etiquetas p/página"_s);
        kt::type(d, kLinhaInicio, u"14"_s);
        kt::leave(d);
        // Switching to model 2 keeps row 14 and loads that model's stored top margin of 1,070 cm.
        kt::choose(d, kModelo, u"Pimaco A4351-P 5 Colunas-65 etiquetas p/página"_s);
        EXPECT_EQ(kt::value(d, kMargemSuperior).trimmed(), u"1,070"_s);
        // Row 14 lies past model 2's 13 rows, so the preview draws an empty sheet and the row
        // stays queued.
        kt::click(d, kPreview);
        EXPECT_EQ(grid(d).rowCount(), 1);
        kt::type(d, kLinhaInicio, u"13"_s);
        kt::leave(d);
        // From row 13 the two labels fit in that row's five columns, so the preview consumes them.
        kt::click(d, kPreview);
        EXPECT_EQ(grid(d).rowCount(), 0);
        kt::click(d, kFechar);
    });
    TELA_IMPCODBAR();
    EXPECT_TRUE(script.done());
    // The preview emptied the stored queue as well as the grid.
    EXPECT_TRUE(storedQueue().empty());
}

TEST_F(LabelScreen, NumbersThatWouldOutgrowTheirFieldAreRenumbered)
{
    core::OPEN_FILES({QStringLiteral("ETI")});
    dbf::WorkArea &eti = core::areaOf("ETI");
    // These rows are written straight into the queue file, bypassing queueLabel, with 9999 as the
    // highest number.
    for (const int number : {9990, 9999}) {
        ASSERT_TRUE(eti.append());
        eti.setNumber("ETI_CODINT", number);
        eti.setNumber("ETI_QUANT", 1);
        eti.commit();
    }
    // The next number after 9999 would need a fifth digit, so every row is renumbered from 1 in
    // stored order and the new row takes 3.
    queueLabel({u"         1"_s, u"Parafuso"_s, u"7891000100103"_s, 1, 1});
    core::engine().closeAll();
    const auto rows = storedQueue();
    ASSERT_EQ(rows.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows[i].number, i + 1);
    EXPECT_EQ(rows[2].label.description.trimmed(), u"Parafuso"_s);
}

TEST_F(LabelScreen, AStartColumnLeftFromAWiderModelKeepsTheQueue)
{
    queue("1", "Parafuso sextavado", "7891000100103", 4, 12.5);
    const QString pdf = folder.path(u"etiquetas.pdf"_s);
    kt::Script script;
    script.onDialog(u"fImpCodBar"_s, [&](kit::Dialog &d) {
        // Column 4 is valid on model 7's four columns and is kept after switching to model 1,
        // which has three.
        kt::choose(d, kModelo, u"Pimaco 6089 4 Colunas-60 etiquetas p/página"_s);
        kt::type(d, kColunaInicio, u"4"_s);
        kt::leave(d);
        kt::choose(d, kModelo, u"Pimaco A4355-3 Colunas-27 etiquetas p/página"_s);
        EXPECT_EQ(kt::value(d, kColunaInicio).trimmed(), u"4"_s) << "a model change does not check the start again";

        // one empty sheet, as for a start row past the sheet, and every label stays queued
        kt::click(d, kPreview);
        EXPECT_EQ(grid(d).rowCount(), 1);
        answerPrinterDialog(kit::PrinterChoice{{}, pdf, 300});
        script.info(writtenToFile(pdf));
        // Printing also writes a PDF of one empty sheet and leaves the row with its quantity of 4,
        // shown in grid column 3.
        kt::click(d, kImprimir);
        ASSERT_EQ(grid(d).rowCount(), 1);
        EXPECT_EQ(grid(d).cellText(0, 3).trimmed(), u"4"_s);
        kt::click(d, kFechar);
    });
    TELA_IMPCODBAR();
    EXPECT_TRUE(script.done());
    const auto rows = storedQueue();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].label.quantity, 4);
    EXPECT_TRUE(QFile::exists(pdf));
}

// A4 with 5 mm margins: 20 x 28.7 cm to print on.
TEST_F(LabelScreen, AMarginThatLeavesNoLabelOnThePageIsRefusedWithTheLargestThatFits)
{
    // The current printer sets the page that margin limits are measured against: A4 with 20 x 28.7
    // cm to print on.
    kit::setCurrentPrinter({{}, folder.path(u"pagina.pdf"_s), 300});
    queue("1", "Parafuso sextavado", "7891000100103", 2, 12.5);
    const QString pdf = folder.path(u"etiquetas.pdf"_s);
    answerPrinterDialog(kit::PrinterChoice{{}, pdf, 300});
    const QString noLabel = u"Com essa margem nenhuma etiqueta desse modelo cabe na página da impressora. "_s;
    kt::Script script;
    script.onDialog(u"fImpCodBar"_s, [&](kit::Dialog &d) {
        const struct {
            int field;
            const char16_t *typed, *largest;
        } refused[] = {
            {kMargemEsquerda, u"30", u"A maior margem esquerda que cabe é de 13,400 cm."}, // 20 - 6.6
            {kMargemEsquerda, u"13,401", u"A maior margem esquerda que cabe é de 13,400 cm."},
            {kMargemSuperior, u"99,999", u"A maior margem superior que cabe é de 25,600 cm."}, // 28.7 - 3.1
        };
        // 13,401 is refused while 13,4 later passes, so the largest margin named in the box is
        // itself allowed.
        for (const auto &r : refused) {
            SCOPED_TRACE(QString::fromUtf16(r.typed).toStdString());
            script.box(BoxKind::Alert, noLabel + QString::fromUtf16(r.largest), kInfo);
            kt::type(d, r.field, QString::fromUtf16(r.typed));
            kt::leave(d);
            EXPECT_EQ(kt::focusedId(d), r.field);
            // the button waits for the field, which refuses again: nothing stored or printed
            script.box(BoxKind::Alert, noLabel + QString::fromUtf16(r.largest), kInfo);
            kt::click(d, kImprimir);
            EXPECT_EQ(grid(d).rowCount(), 1);
            // Model 1's default margin is typed back before the next case.
            kt::type(d, r.field, r.field == kMargemEsquerda ? u"0,72"_s : u"0,9"_s);
            kt::leave(d);
        }
        // the limit follows the model: model 7's labels are 4.75 cm apart
        kt::choose(d, kModelo, u"Pimaco 6089 4 Colunas-60 etiquetas p/página"_s);
        // 20 - 4.75 = 15.25 cm fits model 7 exactly, so the field lets the focus go.
        kt::type(d, kMargemEsquerda, u"15,25"_s);
        kt::leave(d);
        EXPECT_NE(kt::focusedId(d), kMargemEsquerda);
        // Back on model 1, the largest left margin that fits, 13,4, is accepted, printed and
        // therefore stored.
        kt::choose(d, kModelo, u"Pimaco A4355-3 Colunas-27 etiquetas p/página"_s);
        kt::type(d, kMargemEsquerda, u"13,4"_s);
        kt::leave(d);
        script.info(writtenToFile(pdf));
        kt::click(d, kImprimir);
        EXPECT_EQ(grid(d).rowCount(), 0);
        kt::click(d, kFechar);
    });
    TELA_IMPCODBAR();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(storedMargin(1, "CBA_ME"), 13.4);
    EXPECT_EQ(storedMargin(1, "CBA_MS"), 0.9);
}

TEST_F(LabelScreen, AStoredMarginThatLeavesNoLabelIsNeitherPrintedNorStoredAgain)
{
    kit::setCurrentPrinter({{}, folder.path(u"pagina.pdf"_s), 300});
    core::OPEN_FILES({u"CBA"_s});
    dbf::WorkArea &cba = core::areaOf("CBA");
    cba.setOrder(1);
    ASSERT_TRUE(cba.seek(1.0));
    {
        // Writes a top margin of 30 cm, past the 25.6 cm that fits, under a row lock that is
        // released before the files close.
        dbf::RowLock row(cba);
        cba.setNumber("CBA_MS", 30); // kept by a version that took it, or from a taller page
        cba.commit();
    }
    core::engine().closeAll();
    queue("1", "Parafuso sextavado", "7891000100103", 2, 12.5);
    const QString pdf = folder.path(u"etiquetas.pdf"_s);
    answerPrinterDialog(kit::PrinterChoice{{}, pdf, 300});
    kt::Script script;
    script.onDialog(u"fImpCodBar"_s, [&](kit::Dialog &d) {
        // The stored value is shown as it is; it is not checked when the screen opens.
        EXPECT_EQ(kt::value(d, kMargemSuperior).trimmed(), u"30,000"_s);
        const QString refusal =
            u"Com essa margem nenhuma etiqueta desse modelo cabe na página da impressora. A maior margem superior que cabe é de 25,600 cm."_s;
        script.box(BoxKind::Alert, refusal, kInfo);
        // Imprimir checks the margin first, refuses it and puts the focus on the top margin
        // without printing.
        kt::click(d, kImprimir);
        EXPECT_EQ(kt::focusedId(d), kMargemSuperior);
        EXPECT_EQ(grid(d).rowCount(), 1);
        // the field it went back to refuses to be left for the preview
        script.box(BoxKind::Alert, refusal, kInfo);
        kt::click(d, kPreview);
        EXPECT_EQ(grid(d).rowCount(), 1);
        kt::click(d, kFechar);
    });
    TELA_IMPCODBAR();
    EXPECT_TRUE(script.done());
    // The 30 cm was not stored over, no PDF was written and the queue kept its row.
    EXPECT_EQ(storedMargin(1, "CBA_MS"), 30);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(storedQueue().size(), 1u);
}

TEST_F(LabelScreen, ThePrintItselfStoresAndPrintsNothingWithAMarginThatLeavesNoLabel)
{
    const QString page = folder.path(u"pagina.pdf"_s);
    kit::setCurrentPrinter({{}, page, 300});
    queue("1", "Parafuso sextavado", "7891000100103", 2, 12.5);
    // The print routine is called directly, so the model and queue files are opened first.
    core::OPEN_FILES({u"CBA"_s, u"ETI"_s});
    {
        kt::Script script;
        script.box(
            BoxKind::Alert,
            u"Com essa margem nenhuma etiqueta desse modelo cabe na página da impressora. A maior margem esquerda que cabe é de 13,400 cm."_s,
            kInfo);
        // The run's margins leave no label on the page, so the routine shows the alert and returns
        // MarginTooLarge.
        EXPECT_EQ(IMPRIMIRCODBAR(u"T"_s, LabelRun{1, 9, 3, 14, 0.9, 1, 1}), PrintResult::MarginTooLarge);
        EXPECT_TRUE(script.done());
    }
    core::engine().closeAll();
    // Model 1's stored left margin is untouched, the queue keeps its row and the printer's page
    // file was never created.
    EXPECT_EQ(storedMargin(1, "CBA_ME"), 0.72);
    EXPECT_EQ(storedQueue().size(), 1u);
    EXPECT_FALSE(QFile::exists(page));
}

TEST_F(LabelScreen, TheQueueIsListedInTheEditFontAlignedAsTheRegisterGrids)
{
    queue("1", "Parafuso sextavado", "7891000100103", 2, 12.5);
    kt::Script script;
    script.onDialog(u"fImpCodBar"_s, [&](kit::Dialog &d) {
        // There are five columns, and each is drawn in the edit font, not bold, left-aligned and
        // vertically centred.
        const QAbstractItemModel &rows = *grid(d).view()->model();
        ASSERT_EQ(rows.columnCount(), 5);
        for (int c = 0; c < rows.columnCount(); ++c) {
            SCOPED_TRACE(c);
            const QModelIndex cell = rows.index(0, c);
            const QVariant font = cell.data(Qt::FontRole);
            // A cell with no font of its own is drawn in the view's font, so that font is checked
            // instead.
            const QFont shown = font.isValid() ? font.value<QFont>() : grid(d).view()->font();
            EXPECT_EQ(shown.family(), core::OFONTEGETS().family());
            EXPECT_EQ(shown.pixelSize(), core::OFONTEGETS().pixelSize());
            EXPECT_FALSE(shown.bold());
            EXPECT_EQ(cell.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
        }
        // The code keeps its right-justified spaces even though the cell is left-aligned.
        EXPECT_EQ(grid(d).cellText(0, 0), u"         1"_s);
        kt::click(d, kFechar);
    });
    TELA_IMPCODBAR();
    EXPECT_TRUE(script.done());
}

// The wait box's half second is taken away, so 60 labels (three sheets of model 1) stand for a
// long queue.
TEST_F(LabelScreen, ALongQueueIsMadeUnderAWaitBoxThatCountsTheSheets)
{
    const testdata::InstantWaitBox instant;
    // Gives the visible wait box's title, or an empty string when neither wait box is up.
    const auto shownBox = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() &&
                (w->windowTitle() == u"Imprimindo..."_s || w->windowTitle() == u"Gerando Previsão..."_s))
                return w->windowTitle();
        return QString();
    };
    const QString pdf = folder.path(u"etiquetas.pdf"_s);
    // The same 60 labels are queued for each button; at 27 per sheet of model 1, they make three
    // sheets (27 + 27 + 6).
    for (const int button : {kPreview, kImprimir}) {
        SCOPED_TRACE(button);
        queue("1", "Parafuso sextavado", "7891000100103", 40, 12.5);
        queue("2", "Porca borboleta", "5901234123457", 20, 3.99);
        QStringList titles, counts;
        // Records each distinct title and each change of the count line as the box updates.
        kit::ProgressBox::setObserver([&](kit::ProgressBox &box) {
            if (!titles.contains(box.text()))
                titles.append(box.text());
            if (counts.isEmpty() || counts.last() != box.countLine())
                counts.append(box.countLine());
        });
        // It starts as "-" so that a preview that never opens fails the check against an empty
        // title.
        QString boxAtPreview = u"-"_s;
        int previewPages = 0;
        // Notes whether a wait box is still visible when the preview opens, and how many pages the
        // preview holds.
        kit::PagePrinter::setPreviewSeam([&](kit::PagePreview &preview) {
            boxAtPreview = shownBox();
            previewPages = preview.pageCount();
        });
        answerPrinterDialog(kit::PrinterChoice{{}, pdf, 300});
        kt::Script script;
        if (button == kImprimir)
            script.info(writtenToFile(pdf));
        script.onDialog(u"fImpCodBar"_s, [&](kit::Dialog &d) {
            kt::click(d, button);
            // By the time the click returns, the queue is empty and the wait box has closed.
            EXPECT_EQ(grid(d).rowCount(), 0);
            EXPECT_EQ(shownBox(), QString()) << "the box goes with the work";
            kt::click(d, kFechar);
        });
        TELA_IMPCODBAR();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(titles.join(u", "_s), button == kPreview ? u"Gerando Previsão..."_s : u"Imprimindo..."_s);
        // The count line names each sheet as it is made, from one to three.
        EXPECT_EQ(counts.join(u", "_s), u"Página 1, Página 2, Página 3"_s);
        if (button == kPreview) {
            EXPECT_EQ(boxAtPreview, QString()) << "the preview is not opened under the box";
            EXPECT_EQ(previewPages, 3);
        }
    }
}

} // namespace

// Rows with no label to print (a quantity of 0 or below, as a restored backup or another program
// may leave them) take none of the labels printed, and go with them.
TEST_F(LabelScreen, ConsumingLabelsPassesOverRowsWithNoLabelAndRemovesThem)
{
    struct Case {
        std::vector<int> quantities; // oldest first
        int printed;
        std::vector<int> left;
    };
    // With {-3, 2, 0, 3} and 4 printed, -3 and 0 are removed, the 2 is taken whole and 2 of the 3
    // are taken, which leaves 1. In {2, 0, 1} with 1 printed, the 0 row goes even though the count
    // ran out before it, and {0, 0} loses both rows with nothing printed.
    const Case cases[] = {
        {{0, 1}, 1, {}},        {{1, 0}, 1, {}}, {{-3, 2, 0, 3}, 4, {1}},
        {{2, 0, 1}, 1, {1, 1}}, {{0, 0}, 0, {}}, {{3}, 0, {3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.quantities) + " printed " + std::to_string(c.printed));
        core::OPEN_FILES({u"ETI"_s});
        // Empties the queue file so that each case starts alone.
        core::areaOf("ETI").zap();
        core::engine().closeAll();
        for (const int quantity : c.quantities)
            queue("1", "Parafuso sextavado", "7891000100103", quantity, 12.5);
        // consumeLabels works on the open queue, and queue closes every file, so the queue is
        // opened again.
        core::OPEN_FILES({u"ETI"_s});
        consumeLabels(c.printed);
        core::engine().closeAll();
        std::vector<int> left;
        for (const auto &row : storedQueue())
            left.push_back(row.label.quantity);
        EXPECT_EQ(left, c.left);
    }
}
