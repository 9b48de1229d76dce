// The product register through its real screens.
#include "register_fixture.h"

#include "registers/products/product_ids.h"
#include "registers/products/product_screen.h"

#include "core/records/text_codes.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace kit::testing;
using namespace registers::product_ids;

namespace {

const QString kInfo = u"Informação"_s;
const QString kInfoBang = u"Informação !"_s;

QString code10(const QString &c) { return c.rightJustified(10, QLatin1Char(' ')); }

class ProductRegister : public registertest::RegisterTables {
  protected:
    void SetUp() override
    {
        registertest::RegisterTables::SetUp();
        addRow("GRP", {{"GRP_Codigo", "000003"}, {"GRP_Desc", "Ferragens"}});
    }
    static void addProduct(const QString &code, const QString &desc, const registertest::Values &more = {})
    {
        testdata::Row row = testdata::product(code).text("PRO_Desc", desc).text("PRO_CodGRU", QStringLiteral("000003"));
        for (const auto &[field, value] : more)
            row.text(field, value);
        row.add();
    }
    static void runScreen()
    {
        core::OPEN_FILES({"PRO", "GRP", "FOR", "MMC", "IPC"});
        registers::MANUT_PRO();
        EXPECT_EQ(core::engine().current(), nullptr) << "the screen closes every table";
    }
    // The screen: an optional search for a code, then one button, then "Fechar".
    static void onScreen(Script &script, int buttonId, const QString &searchCode = QString())
    {
        script.onDialog("fManut_PRO", [buttonId, searchCode](kit::Dialog &screen) {
            if (!searchCode.isEmpty()) {
                click(screen, kSearchOptions[0]);
                type(screen, kSearchText, searchCode);
                click(screen, kSearchButton);
            }
            click(screen, buttonId);
            click(screen, kFecharScreen);
        });
    }
    static double number(const QString &code, const char *field)
    {
        core::OPEN_FILES({"PRO"});
        dbf::WorkArea &pro = core::areaOf("PRO");
        pro.setOrder(1);
        const double n = pro.seek(core::toKey(code10(code))) ? pro.getNumber(field) : -1;
        core::engine().close("PRO");
        return n;
    }
    static void setNumber(const QString &code, const char *field, double value)
    {
        core::OPEN_FILES({"PRO"});
        dbf::WorkArea &pro = core::areaOf("PRO");
        pro.setOrder(1);
        ASSERT_TRUE(pro.seek(core::toKey(code10(code))));
        ASSERT_TRUE(pro.lock());
        pro.setNumber(field, value);
        pro.commit();
        pro.unlock();
        core::engine().close("PRO");
    }
    static QString text(const QString &code, const char *field)
    {
        core::OPEN_FILES({"PRO"});
        dbf::WorkArea &pro = core::areaOf("PRO");
        pro.setOrder(1);
        const QString t = pro.seek(core::toKey(code10(code))) ? core::fieldStr(pro, field) : QStringLiteral("?");
        core::engine().close("PRO");
        return t;
    }
};

} // namespace

TEST_F(ProductRegister, InclusionStoresTheCodeRightAlignedWithEveryEditedField)
{
    addProduct("50", "Prego");
    Script script;
    onScreen(script, kNovo);
    script.onDialog("fDados_PRO", [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Inclusão de Produtos"_s);
        EXPECT_EQ(value(d, kUltimoCodigo), code10("50"));
        EXPECT_FALSE(d.control(kQuant)->isVisible());
        EXPECT_EQ(focusedId(d), kCodigo);
        type(d, kCodigo, "123");
        leave(d);
        EXPECT_EQ(value(d, kCodigo), code10("123"));
        type(d, kDesc, "Parafuso sextavado");
        type(d, kUnid, "UN");
        type(d, kGrupo, "3");
        leave(d);
        EXPECT_EQ(value(d, kGrupo), "000003");
        EXPECT_EQ(value(d, kGrupoDesc).trimmed(), "Ferragens");
        type(d, kCusto, "10");
        type(d, kMargem, "50");
        leave(d);
        EXPECT_EQ(d.edit(kVenda).number(), 15);
        type(d, kRefer, "REF-1");
        click(d, kConfirm);
        // Kept open for the next product: cleared, with the new greatest code shown.
        EXPECT_EQ(value(d, kCodigo), code10(""));
        EXPECT_EQ(value(d, kUltimoCodigo), code10("123"));
        EXPECT_EQ(focusedId(d), kCodigo);
        click(d, kFechar);
    });
    runScreen();
    EXPECT_EQ(text("123", "PRO_Desc").trimmed(), "Parafuso sextavado");
    EXPECT_EQ(text("123", "PRO_Unid"), "UN ");
    EXPECT_EQ(text("123", "PRO_CodGRU"), "000003");
    EXPECT_EQ(text("123", "PRO_Refer").trimmed(), "REF-1");
    EXPECT_EQ(text("123", "PRO_AI"), "A");
    EXPECT_EQ(number("123", "PRO_PCusto"), 10);
    EXPECT_EQ(number("123", "PRO_Margem"), 50);
    EXPECT_EQ(number("123", "PRO_PVenda"), 15);
    EXPECT_EQ(number("123", "PRO_Quant"), 0);
}

TEST_F(ProductRegister, ATakenCodeIsRefusedWhateverItsBlanks)
{
    addProduct("123", "Prego");
    Script script;
    onScreen(script, kNovo);
    script.onDialog("fDados_PRO", [&](kit::Dialog &d) {
        type(d, kCodigo, " 123 ");
        leave(d);
        EXPECT_EQ(value(d, kCodigo), code10(""));
        EXPECT_EQ(focusedId(d), kCodigo);
        EXPECT_EQ(core::areaOf("PRO").order(), 2) << "the grid's order stays as its option says";
        click(d, kFechar);
    });
    script.info(u"Código já Cadastrado, tente outro"_s, kInfoBang);
    runScreen();
}

TEST_F(ProductRegister, CodeDescriptionAndGroupAreRequiredAndTheGroupMustExist)
{
    Script script;
    onScreen(script, kNovo);
    script.onDialog("fDados_PRO", [&](kit::Dialog &d) {
        click(d, kConfirm);
        EXPECT_EQ(focusedId(d), kCodigo);
        type(d, kCodigo, "7");
        click(d, kConfirm);
        EXPECT_EQ(focusedId(d), kDesc);
        type(d, kDesc, "Arruela");
        type(d, kGrupo, "9");
        leave(d);
        EXPECT_EQ(value(d, kGrupo), "      ");
        EXPECT_EQ(focusedId(d), kGrupo);
        click(d, kConfirm);
        EXPECT_EQ(focusedId(d), kGrupo);
        click(d, kFechar);
    });
    script.info(u"O Código Precisa ser Preenchido"_s, kInfo)
        .info(u"A Descrição Precisa ser Preenchida"_s, kInfo)
        .info(u"Grupo de Produto não Cadastrado, tente outro"_s, kInfoBang)
        .info(u"O Código do Grupo Precisa ser Preenchido"_s, kInfo);
    runScreen();
    EXPECT_TRUE(column("PRO", "PRO_Codigo").isEmpty());
}

TEST_F(ProductRegister, CostMarginAndPriceFollowTheLastFieldLeft)
{
    addProduct("123", "Prego");
    Script script;
    onScreen(script, kAlterar, "123");
    script.onDialog("fDados_PRO", [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Alteração de Produtos"_s);
        EXPECT_FALSE(d.control(kUltimoCodigo)->isVisible());
        EXPECT_EQ(focusedId(d), kDesc);
        type(d, kCusto, "10");
        type(d, kVenda, "12.5");
        leave(d);
        EXPECT_EQ(d.edit(kMargem).number(), 25);
        type(d, kCusto, "3");
        type(d, kVenda, "10");
        leave(d);
        EXPECT_EQ(value(d, kMargem), u"233,33 %"_s);
        click(d, kConfirm);
    });
    runScreen();
    EXPECT_EQ(number("123", "PRO_Margem"), 233.33);
    EXPECT_EQ(number("123", "PRO_PVenda"), 10);
    EXPECT_EQ(number("123", "PRO_PCusto"), 3);
}

// Cost and price keep four decimals in the table however many the masks show (two here).
TEST_F(ProductRegister, PricesKeepTheDecimalsTheirMasksDoNotShow)
{
    addProduct("123", "Prego");
    setNumber("123", "PRO_PCusto", 2.3333);
    setNumber("123", "PRO_Margem", 71.43);
    setNumber("123", "PRO_PVenda", 3.9999);
    addProduct("124", "Arame");
    {
        Script script;
        onScreen(script, kAlterar, "123");
        script.onDialog("fDados_PRO", [&](kit::Dialog &d) {
            EXPECT_EQ(value(d, kCusto).trimmed(), u"2,33"_s);
            type(d, kDesc, "Prego polido");
            click(d, kConfirm);
        });
        runScreen();
    }
    {
        Script script;
        onScreen(script, kAlterar, "124");
        script.onDialog("fDados_PRO", [&](kit::Dialog &d) {
            type(d, kCusto, "3");
            type(d, kMargem, "33.33");
            click(d, kConfirm);
        });
        runScreen();
    }
    // Altering the description leaves the stored cost and price as they were.
    EXPECT_DOUBLE_EQ(number("123", "PRO_PCusto"), 2.3333);
    EXPECT_DOUBLE_EQ(number("123", "PRO_PVenda"), 3.9999);
    EXPECT_DOUBLE_EQ(number("123", "PRO_Margem"), 71.43);
    // (33.33 / 100 + 1) x 3 = 3.9999, shown as 4,00 and stored unrounded.
    EXPECT_DOUBLE_EQ(number("124", "PRO_PVenda"), 3.9999);
    EXPECT_DOUBLE_EQ(number("124", "PRO_Margem"), 33.33);
}

TEST_F(ProductRegister, ACodeSearchFindsTheWholeCode)
{
    addProduct("1230", "Arame");
    addProduct("123", "Zinco");
    Script script;
    script.onDialog("fManut_PRO", [&](kit::Dialog &screen) {
        click(screen, kSearchOptions[0]);
        EXPECT_EQ(value(screen, kSearchLabel), u"Código:"_s);
        type(screen, kSearchText, "123");
        click(screen, kSearchButton);
        EXPECT_EQ(value(screen, kSearchText), code10("123"));
        kit::BrowseGrid &grid = *screen.control(kGrid)->findChild<kit::BrowseGrid *>();
        EXPECT_EQ(grid.cellText(grid.cursorLine(), 1).trimmed(), "Zinco");
        EXPECT_EQ(core::areaOf("PRO").order(), 2) << "the grid keeps its order";
        click(screen, kFecharScreen);
    });
    runScreen();
}

TEST_F(ProductRegister, AProductInUseIsNotDeleted)
{
    addProduct("1", "Movimentado");
    addProduct("2", "Pedido");
    addProduct("3", "Livre");
    addRow("MMC", {{"MMC_CodPro", code10("1")}});
    addRow("IPC", {{"IPC_CodPro", code10("2")}, {"IPC_CodPDC", "000001"}});
    Script script;
    for (const char *code : {"1", "2", "3"}) {
        onScreen(script, kExcluir, code);
        script.onDialog("fDados_PRO", [code](kit::Dialog &d) {
            EXPECT_EQ(focusedId(d), kConfirm);
            EXPECT_FALSE(d.control(kGrupoBusca)->isVisible());
            click(d, kConfirm);
            if (QString::fromLatin1(code) != "3")
                click(d, kFechar);
        });
    }
    script
        .info(u"Este produto não pode ser excluido porque está vinculado a uma ou mais movimentações "
              "de estoque."_s,
              kInfo)
        .info(u"Este produto não pode ser excluido porque está vinculado a um ou mais pedidos de "
              "compra."_s,
              kInfo);
    for (int i = 0; i < 3; ++i)
        runScreen();
    EXPECT_EQ(column("PRO", "PRO_Codigo"), (QStringList{code10("1"), code10("2")}));
}

TEST_F(ProductRegister, ConsultationShowsAndChangesNothingAndTheBarcodeButtonFillsTheField)
{
    addProduct("5", "Lixa", {{"PRO_AI", "I"}});
    Script script;
    onScreen(script, kConsultar);
    script.onDialog("fDados_PRO", [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Consulta de Produtos"_s);
        EXPECT_FALSE(d.control(kConfirm)->isVisible());
        EXPECT_EQ(focusedId(d), kFechar);
        EXPECT_EQ(value(d, kAtivo), "Inativo");
        click(d, kFechar);
    });
    onScreen(script, kAlterar);
    script.onDialog("fDados_PRO", [&](kit::Dialog &d) {
        click(d, kGeraCodBar);
        const QString code = value(d, kCodBar).trimmed();
        EXPECT_EQ(code.size(), 13);
        EXPECT_TRUE(code.startsWith('2'));
        EXPECT_EQ(code.right(1), core::DIGITOCODBAR(code));
        d.combo(kAtivo).setValue("Ativo");
        click(d, kConfirm);
    });
    runScreen();
    runScreen();
    EXPECT_EQ(text("5", "PRO_AI"), "A");
    EXPECT_EQ(text("5", "PRO_CodBar").trimmed().size(), 13);
}

TEST_F(ProductRegister, F5InTheGroupFieldOpensTheGroupPicker)
{
    addRow("GRP", {{"GRP_Codigo", "000008"}, {"GRP_Desc", "Abrasivos"}});
    Script script;
    onScreen(script, kNovo);
    script
        .onDialog("fDados_PRO",
                  [&](kit::Dialog &d) {
                      focus(d, kGrupo);
                      press(d, kGrupo, Qt::Key_F5);
                      EXPECT_EQ(value(d, kGrupo), "000008");
                      EXPECT_EQ(focusedId(d), kGrupo);
                      leave(d);
                      EXPECT_EQ(value(d, kGrupoDesc).trimmed(), "Abrasivos");
                      click(d, kFechar);
                  })
        .onDialog("fBusca_GRP", [&](kit::Dialog &picker) {
            EXPECT_EQ(picker.windowTitle(), u"Busca de Grupo de Produtos"_s);
            click(picker, 4053); // "Selecionar": the first group in description order
        });
    runScreen();
}

TEST_F(ProductRegister, NotesLongerThan180AreWarnedAboutAndStoredCut)
{
    addProduct("5", "Lixa", {{"PRO_OBS", "Grana 120"}});
    Script script;
    onScreen(script, kAlterar);
    script.onDialog("fDados_PRO", [&](kit::Dialog &d) {
        EXPECT_EQ(value(d, kObs), "Grana 120");
        focus(d, kObs);
        QTest::keyClick(d.control(kObs), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(d.control(kObs), QString(172, QLatin1Char('x')));
        settle();
        click(d, kConfirm);
    });
    script.info(u"Nesse campo são aceitos apenas        180 Caracteres"_s, QStringLiteral("Limite de Caracteres !!"));
    runScreen();
    EXPECT_EQ(text("5", "PRO_OBS"), QStringLiteral("Grana 120") + QString(171, QLatin1Char('x')));
}
