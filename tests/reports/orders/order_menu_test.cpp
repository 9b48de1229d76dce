// Every order-report key from the real report menu: its parameter dialog, the destination dialog
// and the procedure, down to the text file it writes.
#include "order_report_fixture.h"

#include "../parameters/parameter_fixture.h"

#include "core/menu/menu_entries.h"
#include "reports/menu/main_menu_entries.h"

using namespace order_report_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// entry is the procedure name that the menu node must call. title is text that the written file
// must contain.
struct Case {
    const char16_t *key;
    const char16_t *entry;
    const char *title; // as the text file holds it
};

} // namespace

TEST_F(OrderReports, EveryOrderKeyReachesItsReportFromTheMenu)
{
    using namespace parameters_test;
    reports::installReportMenu();
    addRegisters();
    // Three May orders of supplier 000001, one in each state, so that every state-filtered list
    // has a row and a total.
    add("PDC", {order(u"000001", may(3), u"000001", may(10), u"R", may(12), u"NF 1", 10),
                order(u"000002", may(4), u"000001", may(11), u"C", {}, u"", 20),
                order(u"000003", may(5), u"000001", may(12), u"A", {}, u"", 30)});
    add("IPC", {item(u"000001", 1, u"101", 2, 5)});

    const Case cases[] = {
        {u"Pedidos Finalizados I", u"TELA_DATAS", "por Data do Recebimento (Recebidos) I"},
        {u"Pedidos Cancelados Data I", u"TELA_DATAS", "por Data (Cancelados) I"},
        {u"Pedidos em Aberto Data I", u"TELA_DATAS", "por Data (Em Aberto) I"},
        {u"Pedidos em Aberto PzoEntrega I", u"TELA_DATAS", "por Prazo da Entrega (Em Aberto) I"},
        {u"Pedidos Fornecedor Finalizados I", u"TELA_DATASFOR", "por Data de Entrega (Recebidos) I"},
        {u"Pedidos Fornecedor Cancelados Data I", u"TELA_DATASFOR", "por Data (Cancelados) I"},
        {u"Pedidos Fornecedor em Aberto Data I", u"TELA_DATASFOR", "por Data (Em Aberto) I"},
        {u"Pedidos Fornecedor em Aberto PzoEntrega I", u"TELA_DATASFOR", "por Prazo da Entrega (Em Aberto) I"},
        {u"Pedido de Compra de Fornecedor", u"TELA_CPDC", "Pedido de Compra de Fornecedor"},
    };
    // The nodes come from the installed report menu. The test looks up each key there rather than
    // calling the report directly.
    const std::vector<core::MenuNode> menus = reports::reportMenuNodes();
    int files = 0;
    for (const Case &c : cases) {
        const QString key = QString::fromUtf16(c.key);
        const core::MenuNode *item = findItem(menus, key);
        ASSERT_NE(item, nullptr) << c.title;
        EXPECT_EQ(item->call.entry, QString::fromUtf16(c.entry)) << c.title;

        // Each case writes its own numbered file, so one run's output cannot satisfy another
        // case's checks.
        const QString file = folder.path(u"menu%1.txt"_s.arg(++files));
        seam.fileNames = {file};
        // Answers each dialog by its template name. fTI picks the text-file destination. The order
        // dialog gets code 1, then Confirm and Close. The supplier dialog gets 1 in one field and
        // the May dates, then two presses. Any other dialog is taken as the plain date dialog.
        seam.onDialog = [&](kit::Dialog &d) {
            const QString name = d.templateName();
            if (name == u"fTI") {
                d.button(reports::idArquivoTexto).press();
            } else if (name == u"fTela_CPDC") {
                enter(d, 4906, u"1"_s);
                press(d, 4908);
                press(d, 4909);
            } else if (name == u"fDatas_FOR") {
                enter(d, 4867, u"1"_s);
                enterDate(d, 4871, 1, 5, 2011);
                enterDate(d, 4873, 31, 5, 2011);
                press(d, 4874);
                press(d, 4875);
            } else {
                enterDate(d, 4195, 1, 5, 2011);
                enterDate(d, 4197, 31, 5, 2011);
                press(d, 4198);
                press(d, 4199);
            }
        };
        // Runs the whole chain from the menu node: the parameter dialog, the destination dialog
        // and the procedure.
        core::runMenuItem(*item);
        const QByteArray text = reports_test::readFile(file);
        EXPECT_TRUE(text.contains(c.title)) << c.title << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains("Valor Total")) << c.title;
        // Whichever of the four tables a report opened must be closed once its menu run ends.
        for (const char *alias : {"PDC", "IPC", "PRO", "FOR"})
            EXPECT_FALSE(core::engine().isOpen(alias)) << c.title << " " << alias;
    }
}
