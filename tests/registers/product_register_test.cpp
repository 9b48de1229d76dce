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

using namespace Qt::StringLiterals;

using namespace kit::testing;
using namespace registers::product_ids;

namespace {

// Titles the info boxes carry: most messages come with kInfo, while the refusal of a taken code or
// of a missing group comes with kInfoBang.
const QString kInfo = u"Informação"_s;
const QString kInfoBang = u"Informação !"_s;

// Pads a code on the left with blanks to ten characters, the form the product code has in the
// table and its index: "123" becomes seven blanks then "123", and an empty code becomes ten
// blanks.
QString code10(const QString &c) { return c.rightJustified(10, QLatin1Char(' ')); }

// The product tests' fixture: the shared fresh data set, plus helpers that drive the product
// screen and read or write single fields of one product straight from the table between screen
// runs.
class ProductRegister : public registertest::RegisterTables {
  protected:
    void SetUp() override
    {
        registertest::RegisterTables::SetUp();
        // Every test starts with product group 000003 "Ferragens", so each product added by
        // addProduct names a group that exists, and typing "3" in the group field finds it.
        addRow("GRP", {{"GRP_Codigo", u"000003"_s}, {"GRP_Desc", u"Ferragens"_s}});
    }
    // Writes one product row with group 000003; the pairs in more are written after the
    // description and group, so they add fields such as PRO_AI or PRO_OBS, and a pair naming
    // PRO_Desc or PRO_CodGRU would replace those.
    static void addProduct(const QString &code, const QString &desc, const registertest::Values &more = {})
    {
        testdata::Row row = testdata::product(code).text("PRO_Desc", desc).text("PRO_CodGRU", QStringLiteral("000003"));
        for (const auto &[field, value] : more)
            row.text(field, value);
        row.add();
    }
    // Opens the five tables the screen reads, runs the product screen until it closes, and checks
    // that no table is left current; the Script answers one queued screen handler per run, so the
    // number of runs must match the onScreen calls.
    static void runScreen()
    {
        core::OPEN_FILES({"PRO", "GRP", "FOR", "MMC", "IPC"});
        registers::MANUT_PRO();
        EXPECT_EQ(core::engine().current(), nullptr) << "the screen closes every table";
    }
    // The screen: an optional search for a code, then one button, then "Fechar".
    static void onScreen(Script &script, int buttonId, const QString &searchCode = QString())
    {
        // The lambda copies buttonId and searchCode because it runs later, when the screen opens,
        // after onScreen has returned and its parameters are gone.
        script.onDialog(u"fManut_PRO"_s, [buttonId, searchCode](kit::Dialog &screen) {
            // With no searchCode the button acts on the row the grid has selected when the screen
            // opens, which for Alterar and Consultar in these tests is the only product.
            if (!searchCode.isEmpty()) {
                // The first search option switches the search to codes (the label then reads
                // "Código:"), so the typed code is padded and sought whole.
                click(screen, kSearchOptions[0]);
                type(screen, kSearchText, searchCode);
                click(screen, kSearchButton);
            }
            // The edit dialog the button opens is answered by the next fDados_PRO handler before
            // the screen's "Fechar" is clicked.
            click(screen, buttonId);
            click(screen, kFecharScreen);
        });
    }
    // Reads one numeric field of the product with that code, opening PRO on its own and closing it
    // again, since runScreen leaves no table open; -1 means the code was not found, which keeps a
    // missing row apart from a stored 0 such as PRO_Quant.
    static double number(const QString &code, const char *field)
    {
        core::OPEN_FILES({"PRO"});
        dbf::WorkArea &pro = core::areaOf("PRO");
        // Order 1 is sought with the padded code, so a search for "123" cannot match "1230".
        pro.setOrder(1);
        const double n = pro.seek(core::toKey(code10(code))) ? pro.getNumber(field) : -1;
        core::engine().close("PRO");
        return n;
    }
    // Writes a number straight into the stored row, bypassing the screen, to plant values the
    // screen's masks could not type, such as 2.3333.
    static void setNumber(const QString &code, const char *field, double value)
    {
        core::OPEN_FILES({"PRO"});
        dbf::WorkArea &pro = core::areaOf("PRO");
        pro.setOrder(1);
        ASSERT_TRUE(pro.seek(core::toKey(code10(code))));
        // The row must be locked before it is changed; commit writes it and unlock frees it for
        // the screen run that follows.
        ASSERT_TRUE(pro.lock());
        pro.setNumber(field, value);
        pro.commit();
        pro.unlock();
        core::engine().close("PRO");
    }
    // Reads one field as text with its padding kept; "?" stands for a missing code so it cannot be
    // confused with a blank field.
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
    addProduct(u"50"_s, u"Prego"_s);
    Script script;
    onScreen(script, kNovo);
    script.onDialog(u"fDados_PRO"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Inclusão de Produtos"_s);
        // The last-code field shows the greatest code already stored, 50, padded as in the table.
        EXPECT_EQ(value(d, kUltimoCodigo), code10(u"50"_s));
        // Quantity cannot be entered on inclusion; the row is saved with PRO_Quant 0.
        EXPECT_FALSE(d.control(kQuant)->isVisible());
        EXPECT_EQ(focusedId(d), kCodigo);
        type(d, kCodigo, u"123"_s);
        // Leaving the code field pads it: "123" becomes seven blanks then "123".
        leave(d);
        EXPECT_EQ(value(d, kCodigo), code10(u"123"_s));
        type(d, kDesc, u"Parafuso sextavado"_s);
        type(d, kUnid, u"UN"_s);
        type(d, kGrupo, u"3"_s);
        // Leaving the group field pads "3" with zeros to "000003" and fills the group's
        // description from GRP.
        leave(d);
        EXPECT_EQ(value(d, kGrupo), u"000003"_s);
        EXPECT_EQ(value(d, kGrupoDesc).trimmed(), u"Ferragens"_s);
        type(d, kCusto, u"10"_s);
        type(d, kMargem, u"50"_s);
        // With cost and margin entered, the price is cost × (1 + margin / 100): 10 × 1.5 = 15.
        leave(d);
        EXPECT_EQ(d.edit(kVenda).number(), 15);
        type(d, kRefer, u"REF-1"_s);
        click(d, kConfirm);
        // Kept open for the next product: cleared, with the new greatest code shown.
        EXPECT_EQ(value(d, kCodigo), code10(u""_s));
        EXPECT_EQ(value(d, kUltimoCodigo), code10(u"123"_s));
        EXPECT_EQ(focusedId(d), kCodigo);
        click(d, kFechar);
    });
    runScreen();
    EXPECT_EQ(text(u"123"_s, "PRO_Desc").trimmed(), u"Parafuso sextavado"_s);
    // The unit comes back with its trailing blank after "UN".
    EXPECT_EQ(text(u"123"_s, "PRO_Unid"), u"UN "_s);
    EXPECT_EQ(text(u"123"_s, "PRO_CodGRU"), u"000003"_s);
    EXPECT_EQ(text(u"123"_s, "PRO_Refer").trimmed(), u"REF-1"_s);
    // A new product is stored active ("A") though the status was never touched.
    EXPECT_EQ(text(u"123"_s, "PRO_AI"), u"A"_s);
    EXPECT_EQ(number(u"123"_s, "PRO_PCusto"), 10);
    EXPECT_EQ(number(u"123"_s, "PRO_Margem"), 50);
    EXPECT_EQ(number(u"123"_s, "PRO_PVenda"), 15);
    EXPECT_EQ(number(u"123"_s, "PRO_Quant"), 0);
}

TEST_F(ProductRegister, ATakenCodeIsRefusedWhateverItsBlanks)
{
    addProduct(u"123"_s, u"Prego"_s);
    Script script;
    onScreen(script, kNovo);
    script.onDialog(u"fDados_PRO"_s, [&](kit::Dialog &d) {
        // The blanks around the typed code are dropped before the check, so " 123 " is the stored
        // code 123 and is refused.
        type(d, kCodigo, u" 123 "_s);
        leave(d);
        // On refusal the code field is emptied and keeps the focus.
        EXPECT_EQ(value(d, kCodigo), code10(u""_s));
        EXPECT_EQ(focusedId(d), kCodigo);
        EXPECT_EQ(core::areaOf("PRO").order(), 2) << "the grid's order stays as its option says";
        click(d, kFechar);
    });
    // This refusal comes with the title that ends in " !".
    script.info(u"Código já Cadastrado, tente outro"_s, kInfoBang);
    runScreen();
}

TEST_F(ProductRegister, CodeDescriptionAndGroupAreRequiredAndTheGroupMustExist)
{
    Script script;
    onScreen(script, kNovo);
    script.onDialog(u"fDados_PRO"_s, [&](kit::Dialog &d) {
        // Confirming an empty dialog stops at the first missing field, the code, and puts the
        // focus there.
        click(d, kConfirm);
        EXPECT_EQ(focusedId(d), kCodigo);
        type(d, kCodigo, u"7"_s);
        // With a code present, the description is the next field required.
        click(d, kConfirm);
        EXPECT_EQ(focusedId(d), kDesc);
        type(d, kDesc, u"Arruela"_s);
        type(d, kGrupo, u"9"_s);
        // A group code that GRP lacks is refused on leaving: the field returns to six blanks and
        // keeps the focus.
        leave(d);
        EXPECT_EQ(value(d, kGrupo), u"      "_s);
        EXPECT_EQ(focusedId(d), kGrupo);
        // The blank group is then refused again at confirm, with its own message.
        click(d, kConfirm);
        EXPECT_EQ(focusedId(d), kGrupo);
        click(d, kFechar);
    });
    // The boxes are expected in the order the dialog raises them.
    script.info(u"O Código Precisa ser Preenchido"_s, kInfo)
        .info(u"A Descrição Precisa ser Preenchida"_s, kInfo)
        .info(u"Grupo de Produto não Cadastrado, tente outro"_s, kInfoBang)
        .info(u"O Código do Grupo Precisa ser Preenchido"_s, kInfo);
    runScreen();
    // None of the refused confirms stored a row.
    EXPECT_TRUE(column("PRO", "PRO_Codigo").isEmpty());
}

TEST_F(ProductRegister, CostMarginAndPriceFollowTheLastFieldLeft)
{
    addProduct(u"123"_s, u"Prego"_s);
    Script script;
    // The code search selects product 123 before Alterar opens it.
    onScreen(script, kAlterar, u"123"_s);
    script.onDialog(u"fDados_PRO"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Alteração de Produtos"_s);
        EXPECT_FALSE(d.control(kUltimoCodigo)->isVisible());
        // Alteration opens on the description and hides the last-code field.
        EXPECT_EQ(focusedId(d), kDesc);
        type(d, kCusto, u"10"_s);
        type(d, kVenda, u"12.5"_s);
        leave(d);
        // The price was left last, so the margin is recomputed: (12.5 / 10 − 1) × 100 = 25.
        EXPECT_EQ(d.edit(kMargem).number(), 25);
        type(d, kCusto, u"3"_s);
        type(d, kVenda, u"10"_s);
        leave(d);
        // (10 / 3 − 1) × 100 = 233.333…, shown with a decimal comma and two decimals.
        EXPECT_EQ(value(d, kMargem), u"233,33 %"_s);
        click(d, kConfirm);
    });
    runScreen();
    // The margin is stored with two decimals, 233.33, while cost and price are stored as typed.
    EXPECT_EQ(number(u"123"_s, "PRO_Margem"), 233.33);
    EXPECT_EQ(number(u"123"_s, "PRO_PVenda"), 10);
    EXPECT_EQ(number(u"123"_s, "PRO_PCusto"), 3);
}

// Cost and price keep four decimals in the table however many the masks show (two here).
TEST_F(ProductRegister, PricesKeepTheDecimalsTheirMasksDoNotShow)
{
    addProduct(u"123"_s, u"Prego"_s);
    // Values with four decimals are planted straight in the row, beyond what the cost and price
    // masks show.
    setNumber(u"123"_s, "PRO_PCusto", 2.3333);
    setNumber(u"123"_s, "PRO_Margem", 71.43);
    setNumber(u"123"_s, "PRO_PVenda", 3.9999);
    // Product 124 is added afterwards with nothing planted, for the second run.
    addProduct(u"124"_s, u"Arame"_s);
    {
        Script script;
        onScreen(script, kAlterar, u"123"_s);
        script.onDialog(u"fDados_PRO"_s, [&](kit::Dialog &d) {
            // The cost mask shows two decimals: 2.3333 appears as "2,33".
            EXPECT_EQ(value(d, kCusto).trimmed(), u"2,33"_s);
            // Only the description changes in the first run.
            type(d, kDesc, u"Prego polido"_s);
            click(d, kConfirm);
        });
        runScreen();
    }
    {
        Script script;
        onScreen(script, kAlterar, u"124"_s);
        script.onDialog(u"fDados_PRO"_s, [&](kit::Dialog &d) {
            // Cost and margin are typed; the price is derived from them.
            type(d, kCusto, u"3"_s);
            type(d, kMargem, u"33.33"_s);
            click(d, kConfirm);
        });
        runScreen();
    }
    // Altering the description leaves the stored cost and price as they were.
    EXPECT_DOUBLE_EQ(number(u"123"_s, "PRO_PCusto"), 2.3333);
    EXPECT_DOUBLE_EQ(number(u"123"_s, "PRO_PVenda"), 3.9999);
    EXPECT_DOUBLE_EQ(number(u"123"_s, "PRO_Margem"), 71.43);
    // (33.33 / 100 + 1) x 3 = 3.9999, shown as 4,00 and stored unrounded.
    EXPECT_DOUBLE_EQ(number(u"124"_s, "PRO_PVenda"), 3.9999);
    // The margin keeps the two decimals typed.
    EXPECT_DOUBLE_EQ(number(u"124"_s, "PRO_Margem"), 33.33);
}

TEST_F(ProductRegister, ACodeSearchFindsTheWholeCode)
{
    // One code begins with the other, so a search for "123" has to land on 123 and not on 1230.
    addProduct(u"1230"_s, u"Arame"_s);
    addProduct(u"123"_s, u"Zinco"_s);
    Script script;
    script.onDialog(u"fManut_PRO"_s, [&](kit::Dialog &screen) {
        click(screen, kSearchOptions[0]);
        EXPECT_EQ(value(screen, kSearchLabel), u"Código:"_s);
        type(screen, kSearchText, u"123"_s);
        click(screen, kSearchButton);
        // The search field itself is rewritten to the padded code.
        EXPECT_EQ(value(screen, kSearchText), code10(u"123"_s));
        kit::BrowseGrid &grid = *screen.control(kGrid)->findChild<kit::BrowseGrid *>();
        // Column 1 of the grid holds the description; "Zinco" shows that the row of 123 is
        // selected.
        EXPECT_EQ(grid.cellText(grid.cursorLine(), 1).trimmed(), u"Zinco"_s);
        EXPECT_EQ(core::areaOf("PRO").order(), 2) << "the grid keeps its order";
        click(screen, kFecharScreen);
    });
    runScreen();
}

TEST_F(ProductRegister, AProductInUseIsNotDeleted)
{
    addProduct(u"1"_s, u"Movimentado"_s);
    addProduct(u"2"_s, u"Pedido"_s);
    addProduct(u"3"_s, u"Livre"_s);
    // A stock movement names product 1.
    addRow("MMC", {{"MMC_CodPro", code10(u"1"_s)}});
    // A purchase-order item names product 2.
    addRow("IPC", {{"IPC_CodPro", code10(u"2"_s)}, {"IPC_CodPDC", u"000001"_s}});
    Script script;
    // Each code gets its own screen run: search for it, click Excluir, then confirm.
    for (const char *code : {"1", "2", "3"}) {
        onScreen(script, kExcluir, QString::fromLatin1(code));
        script.onDialog(u"fDados_PRO"_s, [code](kit::Dialog &d) {
            // The exclusion dialog starts on Confirm and hides the group search button.
            EXPECT_EQ(focusedId(d), kConfirm);
            EXPECT_FALSE(d.control(kGrupoBusca)->isVisible());
            click(d, kConfirm);
            // For 1 and 2 the refusal leaves the dialog open, so it is closed by hand; confirming
            // 3 deletes the product and closes the dialog.
            if (QString::fromLatin1(code) != u"3"_s)
                click(d, kFechar);
        });
    }
    // One refusal per referencing table, in the order of the runs: movements for 1, purchase
    // orders for 2.
    script
        .info(u"Este produto não pode ser excluido porque está vinculado a uma ou mais movimentações "
              "de estoque."_s,
              kInfo)
        .info(u"Este produto não pode ser excluido porque está vinculado a um ou mais pedidos de "
              "compra."_s,
              kInfo);
    // Three runs, one for each queued screen handler.
    for (int i = 0; i < 3; ++i)
        runScreen();
    // Only product 3 is gone.
    EXPECT_EQ(column("PRO", "PRO_Codigo"), (QStringList{code10(u"1"_s), code10(u"2"_s)}));
}

TEST_F(ProductRegister, ConsultationShowsAndChangesNothingAndTheBarcodeButtonFillsTheField)
{
    // The product is stored inactive.
    addProduct(u"5"_s, u"Lixa"_s, {{"PRO_AI", u"I"_s}});
    Script script;
    onScreen(script, kConsultar);
    script.onDialog(u"fDados_PRO"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Consulta de Produtos"_s);
        // Consultation hides Confirm, starts on Fechar and shows the stored "I" as "Inativo".
        EXPECT_FALSE(d.control(kConfirm)->isVisible());
        EXPECT_EQ(focusedId(d), kFechar);
        EXPECT_EQ(value(d, kAtivo), u"Inativo"_s);
        click(d, kFechar);
    });
    onScreen(script, kAlterar);
    script.onDialog(u"fDados_PRO"_s, [&](kit::Dialog &d) {
        // The generated barcode has 13 characters, begins with '2' and ends with the character
        // core::DIGITOCODBAR gives for the code.
        click(d, kGeraCodBar);
        const QString code = value(d, kCodBar).trimmed();
        EXPECT_EQ(code.size(), 13);
        EXPECT_TRUE(code.startsWith(u'2'));
        EXPECT_EQ(code.right(1), core::DIGITOCODBAR(code));
        // Setting the combo to "Ativo" stores "A", which is checked after the runs.
        d.combo(kAtivo).setValue(u"Ativo"_s);
        click(d, kConfirm);
    });
    // Two runs: one for the consultation and one for the alteration queued above.
    runScreen();
    runScreen();
    EXPECT_EQ(text(u"5"_s, "PRO_AI"), u"A"_s);
    EXPECT_EQ(text(u"5"_s, "PRO_CodBar").trimmed().size(), 13);
}

TEST_F(ProductRegister, F5InTheGroupFieldOpensTheGroupPicker)
{
    // A second group whose description sorts before "Ferragens".
    addRow("GRP", {{"GRP_Codigo", u"000008"_s}, {"GRP_Desc", u"Abrasivos"_s}});
    Script script;
    onScreen(script, kNovo);
    script
        .onDialog(u"fDados_PRO"_s,
                  [&](kit::Dialog &d) {
                      focus(d, kGrupo);
                      // F5 in the group field opens the group picker, answered by the fBusca_GRP
                      // handler below; the chosen code is written back into the field, which keeps
                      // the focus.
                      press(d, kGrupo, Qt::Key_F5);
                      EXPECT_EQ(value(d, kGrupo), u"000008"_s);
                      EXPECT_EQ(focusedId(d), kGrupo);
                      leave(d);
                      // The group's description is filled only when the field is left.
                      EXPECT_EQ(value(d, kGrupoDesc).trimmed(), u"Abrasivos"_s);
                      click(d, kFechar);
                  })
        .onDialog(u"fBusca_GRP"_s, [&](kit::Dialog &picker) {
            EXPECT_EQ(picker.windowTitle(), u"Busca de Grupo de Produtos"_s);
            click(picker, 4053); // "Selecionar": the first group in description order
        });
    runScreen();
}

TEST_F(ProductRegister, NotesLongerThan180AreWarnedAboutAndStoredCut)
{
    addProduct(u"5"_s, u"Lixa"_s, {{"PRO_OBS", u"Grana 120"_s}});
    Script script;
    onScreen(script, kAlterar);
    script.onDialog(u"fDados_PRO"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(value(d, kObs), u"Grana 120"_s);
        focus(d, kObs);
        // Ctrl+End puts the cursor after the stored text, so the typed characters are appended.
        pressFocused(Qt::Key_End, Qt::ControlModifier);
        // 9 + 172 = 181 characters, one over the limit.
        keys(QString(172, QLatin1Char('x')));
        click(d, kConfirm);
    });
    // The warning comes at confirm, with its own title and with the limit padded inside the text.
    script.info(u"Nesse campo são aceitos apenas        180 Caracteres"_s, QStringLiteral("Limite de Caracteres !!"));
    runScreen();
    // The note is stored cut to 180: the 9 stored characters and 171 of the typed ones.
    EXPECT_EQ(text(u"5"_s, "PRO_OBS"), QStringLiteral("Grana 120") + QString(171, QLatin1Char('x')));
}
