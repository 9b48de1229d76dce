/*
 * Drives the order-code and copies dialogs, and a one-group stock report, from the report menu. It
 * checks the boxes shown for refused input and the arguments that reach the report.
 */
#include "parameter_fixture.h"

#include "core/menu/menu_entries.h"
#include "reports/menu/main_menu_entries.h"
#include "reports/parameters/parameter_dialogs.h"

#include <gtest/gtest.h>

using namespace parameters_test;
using namespace Qt::Literals::StringLiterals;
using reports::ParamDialog;

namespace {

// The report menu is installed before each test so that findItem can reach the order keys.
class OrderDialogs : public ParameterDialogs {
  public:
    void SetUp() override
    {
        ParameterDialogs::SetUp();
        reports::installReportMenu();
    }
};

// Control ids of the order-code dialog: the order code, the copies, Confirm and Close.
enum { kOrder = 4906, kCopies = 4907, kConfirmar = 4908, kFechar = 4909 };

} // namespace

// The trace: leaving the field empty, and then entering 7, each give a "not found" box and clear
// the field. Confirm with a blank code gives the "must be filled" box. Entering 5 pads to
// "000005". Copies of 0 keep the focus on copies. Confirm with 2 copies runs the report once.
TEST_F(OrderDialogs, TheOrderCodeIsPaddedAndCheckedAndTheCopiesGoAlong)
{
    const reports::ReportKeyRow &row = fakeReportOf(ParamDialog::TelaCpdc);
    dialogHook = [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Impressão do Pedido de Compra"_s);
        EXPECT_EQ(d.edit(kCopies).number(), 1.0);
        focus(d, kOrder);
        focus(d, kCopies); // empty: 000000, which no order has
        EXPECT_EQ(d.edit(kOrder).value(), u"      "_s);
        enter(d, kOrder, u"7"_s);
        focus(d, kCopies); // an order that does not exist
        EXPECT_EQ(d.edit(kOrder).value(), u"      "_s);
        press(d, kConfirmar); // blank code
        enter(d, kOrder, u"5"_s);
        focus(d, kCopies);
        EXPECT_EQ(d.edit(kOrder).value(), u"000005"_s);
        d.edit(kCopies).setNumber(0);
        focus(d, kOrder); // copies of 0 cannot be left
        EXPECT_EQ(focusedId(d), kCopies);
        d.edit(kCopies).setNumber(2);
        press(d, kConfirmar);
        // The dialog stays open after a successful Confirm, so it takes Close to end the menu run.
        EXPECT_TRUE(d.isVisible());
        press(d, kFechar);
    };
    const std::vector<core::MenuNode> menus = reports::reportMenuNodes();
    core::runMenuItem(*findItem(menus, row.keyText()));

    const QString notFound = u"Pedido de Compra de Fornecedor não Encontrado, tente outro Código"_s;
    ASSERT_EQ(seam.boxes.size(), 3);
    EXPECT_EQ(seam.boxes[0].text, notFound);
    EXPECT_EQ(seam.boxes[0].title, u"Informação"_s);
    EXPECT_EQ(seam.boxes[1].text, notFound);
    EXPECT_EQ(seam.boxes[2].text, u"O Código do Pedido de Compra precisa ser Preenchido"_s);
    ASSERT_EQ(ran.size(), 1u);
    // The report receives the padded code, the caller name "Rel" and the copy count as a double.
    EXPECT_EQ(ran[0], reports::reportArguments(row, {u"000005"_s, u"Rel"_s, 2.0}));
    EXPECT_FALSE(anyTableOpen());
}

// Called directly with a code and the caller "PDC", the copies dialog shows once and passes its
// count to the report after a single Confirm.
TEST_F(OrderDialogs, TheCopiesDialogRunsOnceAndCloses)
{
    const reports::ReportKeyRow &row = fakeReportOf(ParamDialog::TelaCpdc);
    int shown = 0;
    dialogHook = [&](kit::Dialog &d) {
        ++shown;
        EXPECT_EQ(d.templateName(), u"fTela_Copias"_s);
        EXPECT_EQ(d.windowTitle(), u"Impressão de um Pedido de Compra"_s);
        EXPECT_EQ(d.button(4645).caption(), u"       Confirmar"_s);
        enter(d, 4644, u"3"_s);
        press(d, 4645);
    };
    reports::TELA_COPIAS(row.keyText(), u"000005"_s, u"PDC"_s);
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0], reports::reportArguments(row, {u"000005"_s, u"PDC"_s, 3.0}));
}

TEST_F(OrderDialogs, TheOneGroupStockReportRunsFromTheMenuToATextFile)
{
    addProduct({"16", "Tinta acrílica branca", "GL", "000002", "B2", 4, 30, 55, 1, 10});
    const std::vector<core::MenuNode> menus = reports::reportMenuNodes();
    const core::MenuNode *item = findItem(menus, u"Itens Estoque um GRP Custo I"_s);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->call.entry, u"TELA_PEGAGRP"_s);
    // The destination dialog is answered with the text-file button. Each run takes the next name
    // from fileNames.
    tiButton = reports::idArquivoTexto;
    const QString first = folder.path(u"ferragens.txt"_s), second = folder.path(u"tintas.txt"_s);
    seam.fileNames = {first, second};
    dialogHook = [&](kit::Dialog &d) {
        EXPECT_EQ(d.label(4181).text(), u"Escolha um Grupo de Produtos"_s);
        // Both group codes are confirmed in one dialog, giving one run and one file each. GRP
        // stays open between the runs.
        for (const char16_t *code : {u"12", u"2"}) {
            enter(d, 4184, QString::fromUtf16(code));
            press(d, 4187);
            EXPECT_TRUE(core::engine().isOpen("GRP")); // the dialog's table outlives the report
        }
        press(d, 4188);
    };
    core::runMenuItem(*item);

    const QString ferragens = QString::fromLatin1(reports_test::readFile(first));
    const QString tintas = QString::fromLatin1(reports_test::readFile(second));
    EXPECT_TRUE(ferragens.contains(u"Ferragens"_s)) << ferragens.toStdString();
    EXPECT_TRUE(ferragens.contains(u"Parafuso sextavado"_s));
    // Each file holds only the product of its own group.
    EXPECT_FALSE(ferragens.contains(u"Tinta"_s));
    EXPECT_TRUE(tintas.contains(u"Tintas"_s)) << tintas.toStdString();
    EXPECT_TRUE(tintas.contains(u"Tinta acr"_s));
    EXPECT_FALSE(tintas.contains(u"Parafuso"_s));
    ASSERT_EQ(seam.boxes.size(), 2); // one "file written" notice per report
    EXPECT_EQ(seam.boxes[1].text, u"Arquivo Gerado com Sucesso"_s);
    // GRP and every other table are closed once the dialog ends.
    EXPECT_FALSE(anyTableOpen());
}
