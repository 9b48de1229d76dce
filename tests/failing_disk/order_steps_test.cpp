// The purchase-order screen from the menu, with the action log on: a new order with an item, an
// order received (its items posted into stock) and a received order cancelled (its postings
// reversed). The screen's copy TPD is the workstation's scratch table.
#include "failing_disk.h"

#include "core/settings/settings.h"
#include "registers/orders/order_ids.h"

#include <QDate>

using namespace Qt::StringLiterals;
using namespace failing_disk;
using namespace kit::testing;
using namespace registers::order_ids;

namespace {

void addItem(const char *order, const char *sequence, const char *product, double quantity, double value)
{
    testdata::Row("IPC")
        .text("IPC_CodPDC", order)
        .text("IPC_Sequen", sequence)
        .text("IPC_CodPro", testdata::productCode(QString::fromLatin1(product)))
        .number("IPC_Quant", quantity)
        .number("IPC_Valor", value)
        .add();
}

// Products, a supplier, an open order 000001 and an order 000002 received today, two items each;
// the logged user may use the screen's actions.
void addData()
{
    {
        testdata::Rows per("PER");
        for (const char *code : {"3.1", "3.2", "3.3", "3.4", "3.5", "3.6", "3.7"})
            per.add(testdata::Row("PER").text("PER_CodUSU", "0001").text("PER_CodMod", code).text("PER_Ativo", "S"));
    }
    {
        testdata::Rows pro("PRO");
        for (int i = 1; i <= 3; ++i)
            pro.add(testdata::product(QString::number(i))
                        .text("PRO_Desc", u"Arruela %1 mm"_s.arg(i))
                        .text("PRO_Unid", u"UN"_s)
                        .number("PRO_Quant", 30)
                        .number("PRO_PCusto", 2)
                        .number("PRO_Margem", 100)
                        .number("PRO_PVenda", 4));
    }
    testdata::supplier(u"000012"_s, u"Fornecedora Ltda"_s).add();
    const QByteArray today = QDate::currentDate().toString(u"dd/MM/yyyy"_s).toLatin1();
    for (const char *state : {"A", "R"})
        testdata::Row("PDC")
            .text("PDC_Codigo", *state == 'A' ? "000001" : "000002")
            .date("PDC_Data", today.constData())
            .date("PDC_PzoEnt", today.constData())
            .date("PDC_DEnt", *state == 'A' ? "" : today.constData())
            .text("PDC_CodFor", "000012")
            .text("PDC_Situ", state)
            .text("PDC_Doc", *state == 'A' ? "" : "NF 10")
            .number("PDC_Total", 22)
            .add();
    addItem("000001", "001", "1", 5, 2);
    addItem("000001", "002", "2", 4, 3);
    addItem("000002", "001", "2", 5, 2);
    addItem("000002", "002", "3", 4, 3);
}

// The order screen from the menu; inScreen runs on it, then "Fechar".
void orderScreen(UserMessages &m, std::function<void(kit::Dialog &)> inScreen)
{
    m.onDialog(u"fManut_PDC"_s, [inScreen](kit::Dialog &screen) {
        inScreen(screen);
        click(screen, kFechar);
    });
    fromMenu("Pedido de Compra", "Pedido de Compra");
}

// The order found by its number, alone on the screen's grid.
void findOrder(kit::Dialog &screen, const QString &number)
{
    type(screen, kBuscaCodigo, number);
    leave(screen);
    click(screen, kBuscaRapida);
}

// "Novo": the header with its supplier, "Gravar", then an item, "Incluir"; the user leaves the
// dialog as soon as an error is told. The header and the item are two actions, each whole or not
// at all: a failure of the item's writes leaves the order saved without it, and one of the
// screen's copy, once the dialog has closed, leaves both.
Step newOrderWithItem()
{
    return {"pedido novo com um item", [](UserMessages &m) {
                m.onDialog(u"fDados_PDC"_s, [&m](kit::Dialog &d) {
                    type(d, kCodFor, u"12"_s);
                    leave(d);
                    click(d, kBotaoPrincipal);
                    if (!m.failed()) {
                        m.kept();
                        type(d, kCodPro, u"3"_s);
                        leave(d);
                        type(d, kQuant, u"6"_s);
                        leave(d);
                        type(d, kVUnit, u"2,5"_s);
                        leave(d);
                        click(d, kIncluirItem);
                        if (!m.failed())
                            m.kept();
                    }
                    click(d, kFecharDados);
                });
                orderScreen(m, [](kit::Dialog &screen) { click(screen, kNovo); });
            }};
}

// "Receber" on order 000001: the document, then the dialog's "Receber". The receipt (its postings,
// the order's state and its log line) is whole or not at all; a failure of the screen's copy,
// made again once the dialog has closed, leaves the receipt done.
Step orderReceipt()
{
    return {"recebimento de pedido", [](UserMessages &m) {
                m.onDialog(u"fDados_PDC"_s, [&m](kit::Dialog &d) {
                    type(d, kDoc, u"NF 123"_s);
                    leave(d);
                    click(d, kBotaoPrincipal);
                    m.kept();
                    if (d.isVisible())
                        click(d, kFecharDados);
                });
                orderScreen(m, [&m](kit::Dialog &screen) {
                    findOrder(screen, u"1"_s);
                    if (!m.failed())
                        click(screen, kReceber);
                });
            }};
}

// A received order cancelled: the reason, "Gravar", and the question answered Yes. The
// cancellation (its reversals, the order's state and its log line) is whole or not at all; a
// failure of the screen's copy, made again once the dialog has closed, leaves it done. The screen
// writes its copy before the question: a failure there comes without it.
Step orderCancellation()
{
    return {"cancelamento de pedido recebido",
            [](UserMessages &m) {
                m.onDialog(u"fMotivo_PED"_s, [&m](kit::Dialog &d) {
                    type(d, kMotivo, u"Chegou errado"_s);
                    leave(d);
                    click(d, kGravarMotivo);
                    m.kept();
                });
                orderScreen(m, [&m](kit::Dialog &screen) {
                    findOrder(screen, u"2"_s);
                    if (!m.failed())
                        click(screen, kCancelar);
                });
            },
            1};
}

class OrderSteps : public FailingDisk {
  protected:
    void SetUp() override
    {
        FailingDisk::SetUp();
        core::amb().AMB_LOGSN = core::amb().AMB_LOGINSN = u"S"_s;
        core::amb().AMB_CODUSU = u"0001"_s;
        addData();
    }
};

} // namespace

TEST_F(OrderSteps, NewOrderWithAnItem) { sweep(newOrderWithItem()); }

TEST_F(OrderSteps, OrderReceipt) { sweep(orderReceipt()); }

TEST_F(OrderSteps, ReceivedOrderCancelled) { sweep(orderCancellation()); }
