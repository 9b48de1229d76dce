// The four order lists, byte for byte on one small set of orders, and what they do with a period
// that has no order or no order in the chosen state.
#include "order_report_fixture.h"

using namespace order_report_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// May 2011 holds orders in every state; 000004 was promised in May but received in June, 000008 was
// ordered in April and received in May; 000007's supplier is not registered.
void addOrders()
{
    // Suppliers and products come first, so that the orders below can refer to supplier codes and,
    // except 000007's 000009, find their names.
    OrderReports::addRegisters();
    // A default QDate is invalid, and the fixture's order() leaves an invalid date's field out of
    // the row.
    const QDate none;
    auto may = &OrderReports::may;
    OrderReports::add(
        "PDC",
        {
            OrderReports::order(u"000001", may(3), u"000001", may(10), u"R", may(12), u"NF 1234", 1234.5),
            OrderReports::order(u"000002", may(5), u"000002", may(20), u"A", none, u"", 99.9),
            OrderReports::order(u"000003", may(6), u"000001", may(15), u"C", none, u"Pedido 77", 10),
            OrderReports::order(u"000004", QDate(2011, 4, 20), u"000001", may(25), u"R", QDate(2011, 6, 2), u"NF 99",
                                500),
            OrderReports::order(u"000005", may(25), u"000002", QDate(2011, 6, 1), u"A", none, u"", 1000000),
            OrderReports::order(u"000006", may(28), u"000001", may(30), u"A", none, u"Documento longo de 20c", 0),
            OrderReports::order(u"000007", may(10), u"000009", may(11), u"A", none, u"", 12.34),
            OrderReports::order(u"000008", QDate(2011, 4, 28), u"000001", QDate(2011, 4, 30), u"R", may(2), u"", 77.7),
        });
}

// key is the report key that is run; expected names the file in orders/data whose bytes the run
// must reproduce.
struct Case {
    const char16_t *key;
    const char *expected;
};

// Gives the first and last day of May 2011, and then the supplier code when one is passed. The
// per-supplier reports take that code as their third parameter.
QVariantList period(std::optional<QString> supplier = std::nullopt)
{
    QVariantList params{OrderReports::may(1), OrderReports::may(31)};
    if (supplier)
        params.append(*supplier);
    return params;
}

} // namespace

TEST_F(OrderReports, EachOrderListPrintsExactlyItsExpectedText)
{
    addOrders();
    const Case all[] = {
        {u"Pedidos Finalizados I", "rpdc_datas_r.txt"},
        {u"Pedidos Cancelados Data I", "rpdc_datas_c.txt"},
        {u"Pedidos em Aberto Data I", "rpdc_datas_a.txt"},
        {u"Pedidos em Aberto PzoEntrega I", "rpdc_pzos.txt"},
    };
    // Each general list runs over the whole of May and must match its file byte for byte.
    for (const Case &c : all)
        expectFile(run(QString::fromUtf16(c.key), period()), u"orders/data"_s, c.expected, QString::fromUtf16(c.key));

    const Case perSupplier[] = {
        {u"Pedidos Fornecedor Finalizados I", "rpdc_datasfor_r.txt"},
        {u"Pedidos Fornecedor Cancelados Data I", "rpdc_datasfor_c.txt"},
        {u"Pedidos Fornecedor em Aberto Data I", "rpdc_datasfor_a.txt"},
        {u"Pedidos Fornecedor em Aberto PzoEntrega I", "rpdc_pzosfor.txt"},
    };
    // Before each per-supplier run, FOR is opened as the supplier dialog holds it. Afterwards FOR
    // must still be open, because the report does not close a table it did not open, and PDC must
    // be closed. closeAll lets the next case start with no table open.
    for (const Case &c : perSupplier) {
        // The supplier dialog holds FOR open while its reports run.
        core::OPEN_FILES({u"FOR"_s});
        expectFile(run(QString::fromUtf16(c.key), period(u"000001"_s)), u"orders/data"_s, c.expected,
                   QString::fromUtf16(c.key));
        EXPECT_TRUE(core::engine().isOpen("FOR")) << c.expected;
        EXPECT_FALSE(core::engine().isOpen("PDC")) << c.expected;
        core::engine().closeAll();
    }
    // Eight runs produce eight boxes, one per written file, and the last of them is the success
    // notice.
    EXPECT_TRUE(seam.boxes.size() == 8u && seam.boxes.back().text == u"Arquivo Gerado com Sucesso"_s);
}

TEST_F(OrderReports, APeriodWithOrdersButNoneInTheStatePrintsHeadingsAndAZeroTotal)
{
    addOrders();
    // 06/05 holds only the cancelled order 000003.
    const QStringList lines = ListReports::lines(run(u"Pedidos em Aberto Data I"_s, {may(6), may(6)}));
    const QString rule(80, u'-');
    // Text files fold the accents.
    const QStringList expected{u"Codigo Data       Pzo.Ent.   Fornecedor                              Valor Total"_s,
                               rule,
                               u"Periodo:06/05/2011 a 06/05/2011"_s,
                               rule,
                               rule,
                               u"Valor Total dos Pedidos..........................................:          0,00\f"_s};
    // The header is searched for because page-top lines come before it. ASSERT_GT also fails when
    // the header is missing (-1) or is the first line.
    const qsizetype header = lines.indexOf(expected[0]);
    ASSERT_GT(header, 0) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.mid(header), expected);
    // Both tables are closed again even when the body is empty.
    EXPECT_FALSE(core::engine().isOpen("PDC") || core::engine().isOpen("FOR"));
}

TEST_F(OrderReports, AnEmptyPeriodSaysSoAndProducesNothing)
{
    addOrders();
    // One general list and one per-supplier list. Only the per-supplier key gets the supplier code
    // appended.
    for (const char16_t *key : {u"Pedidos Finalizados I", u"Pedidos Fornecedor em Aberto PzoEntrega I"}) {
        seam.boxes.clear();
        const QString file = folder.path(u"vazio.txt"_s);
        seam.fileNames = {file};
        QVariantList params{QDate(2012, 1, 1), QDate(2012, 1, 31)};
        if (QStringView(key).contains(u"Fornecedor"))
            params.append(u"000001"_s);
        // The call returns true even though it prints nothing. The only result is the information
        // box, and the requested file is never created.
        EXPECT_TRUE(reports::RELATORIOS(u"X"_s, QString::fromUtf16(key), params));
        ASSERT_EQ(seam.boxes.size(), 1);
        EXPECT_EQ(seam.boxes[0].text, u"Nenhum Pedido de Compra nesse Período"_s);
        EXPECT_EQ(seam.boxes[0].title, u"Informação"_s);
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_FALSE(core::engine().isOpen("PDC") || core::engine().isOpen("FOR"));
    }
}

// Sixty open orders of supplier 000001, each with a total of 1. may(1 + i % 28) keeps every day
// from 1 to 28: i = 27 gives day 28 and i = 28 gives day 1.
TEST_F(OrderReports, AFullPageBreaksBeforeTheNextOrderAndRepeatsThePeriodAndSupplierLines)
{
    OrderReports::addRegisters();
    std::vector<Row> orders;
    for (int i = 1; i <= 60; ++i)
        orders.push_back(
            order(QString::number(i).rightJustified(6, u'0'), may(1 + i % 28), u"000001", may(30), u"A", {}, u"", 1));
    add("PDC", orders);
    core::OPEN_FILES({u"FOR"_s});
    const QString text = QString::fromLatin1(run(u"Pedidos Fornecedor em Aberto Data I"_s, period(u"000001"_s)));
    // SkipEmptyParts stops a trailing form feed from counting as a third, empty page.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2) << text.toStdString();
    for (int p = 0; p < 2; ++p) {
        const QStringList lines = pages[p].split(u"\r\n"_s);
        // The first page has 59 lines, which is row 0 plus the rows after it, and holds 47 orders.
        // The second page holds the remaining 13 orders and the total in 27 lines.
        EXPECT_EQ(lines.size(), p == 0 ? 59 : 27) << p; // row 0 empty; 47 orders fit the first page
        EXPECT_EQ(
            lines.mid(7, 5),
            (QStringList{u"Codigo   Data       Pzo.Ent.    Documento                            Valor Total"_s,
                         QString(80, u'-'), u"Periodo...:01/05/2011 a 31/05/2011"_s,
                         u"Fornecedor:000001/Zeta Comercio de Ferragens e Materiais Eletricos L"_s, QString(80, u'-')}))
            << p;
    }
    // The grand total appears only on the last page: 60 orders of 1 give 60,00.
    EXPECT_TRUE(
        pages[1].contains(u"Valor Total dos Pedidos..........................................:         60,00"_s));
}
