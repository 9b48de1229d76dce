// Receipt and cancellation of an order: the stock, cost and margin of its products, the movement
// rows, the order's state, and the all-or-nothing rules when another workstation holds a row.
#include "order_fixture.h"

#include "registers/orders/order_receipt.h"

using namespace Qt::StringLiterals;

using namespace ordertest;
using namespace registers;

namespace {

// Supplier 000007 is on the order, so a receipt records it as the products' last supplier.
class OrderReceipt : public OrderTables {
  protected:
    // The worked example: A 15 at 2.00 (price 5), B -3 at 5.00 (price 3); the order holds
    // 5 of A at 4.00 and then 4 of B at 6.00.
    void SetUp() override
    {
        OrderTables::SetUp();
        addProduct({QStringLiteral("A"), 15, 2, 150, 5});
        addProduct({QStringLiteral("B"), -3, 5, -40, 3});
        addSupplier(QStringLiteral("000007"), QStringLiteral("Fornecedor Sete"));
        Order o;
        o.codigo = QStringLiteral("000001");
        o.codFor = QStringLiteral("000007");
        addOrder(o);
        storeItem(o.codigo, QStringLiteral("001"), QStringLiteral("A"), 5, 4);
        storeItem(o.codigo, QStringLiteral("002"), QStringLiteral("B"), 4, 6);
    }

    // A handler that answers no the first time a product is found held elsewhere.
    static LockedProductHandler giveUp()
    {
        return {[](const QString &) { return false; }};
    }
};

} // namespace

TEST_F(OrderReceipt, ReceivingAndCancellingMoveStockCostAndMargin)
{
    const text::Date delivery = text::Date::fromYmd(2026, 3, 9);
    // The short number 1 reaches order 000001.
    const StockRunOutcome received =
        receiveOrder({QStringLiteral("1"), delivery, QStringLiteral("NF-0001234567-X")}, giveUp());
    ASSERT_EQ(received.result, StockRun::Done) << received.message.toStdString();

    // A: (15 × 2 + 5 × 4) / 20 = 2.5, and its margin is 5 × 100 / 2.5 − 100 = 100. B: (0 × 5 + 4 ×
    // 6) / 4 = 6, its margin 3 × 100 / 6 − 100 = −50, and its stock −3 + 4 = 1.
    EXPECT_DOUBLE_EQ(product(u"A"_s).quant, 20);
    EXPECT_DOUBLE_EQ(product(u"A"_s).cost, 2.5);
    EXPECT_DOUBLE_EQ(product(u"A"_s).margin, 100);
    EXPECT_DOUBLE_EQ(product(u"B"_s).quant, 1);
    EXPECT_DOUBLE_EQ(product(u"B"_s).cost, 6) << "a negative stock counts as 0";
    EXPECT_DOUBLE_EQ(product(u"B"_s).margin, -50);
    EXPECT_EQ(product(u"A"_s).lastSupplier, u"000007"_s);
    EXPECT_EQ(product(u"A"_s).lastPurchase, text::Date()) << "a receipt leaves the last purchase date";
    ASSERT_EQ(received.notices.size(), 1u) << "one box for the negative margin, shown by the caller";
    EXPECT_EQ(received.notices[0].first,
              QStringLiteral("O Produto:         B/Produto B está com margem de lucro menor que 0."));

    std::vector<stocktest::Movement> rows = movements();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].codPro, code10(u"B"_s)) << "newest item first";
    for (const stocktest::Movement &m : rows) {
        EXPECT_EQ(m.oper, u"E"_s);
        EXPECT_EQ(m.date, delivery);
        // The movement rows keep only the first ten characters of the document, while the order
        // keeps it whole.
        EXPECT_EQ(m.doc, u"NF-0001234"_s);
        EXPECT_EQ(m.codFor, u"000007"_s);
    }
    // The second row is A's: 5 at 4 gives a value of 20.
    EXPECT_DOUBLE_EQ(rows[1].value, 20);
    StoredOrder o = order(QStringLiteral("000001"));
    EXPECT_EQ(o.situ, u"R"_s);
    EXPECT_EQ(o.dEnt, delivery);
    EXPECT_EQ(o.doc, u"NF-0001234567-X"_s);

    const StockRunOutcome cancelled = cancelOrder(QStringLiteral("000001"), QStringLiteral("Errado"), giveUp());
    ASSERT_EQ(cancelled.result, StockRun::Done) << cancelled.message.toStdString();
    EXPECT_TRUE(cancelled.reversed);
    // A: (2.5 × 20 − 4 × 5) / 15 = 2.
    EXPECT_DOUBLE_EQ(product(u"A"_s).quant, 15);
    EXPECT_DOUBLE_EQ(product(u"A"_s).cost, 2);
    EXPECT_DOUBLE_EQ(product(u"B"_s).quant, -3);
    EXPECT_DOUBLE_EQ(product(u"B"_s).cost, 6) << "(6 x 1 - 6 x 4) / (1 - 4), the negative stock as stored";
    rows = movements();
    ASSERT_EQ(rows.size(), 4u);
    // The cancellation adds one reversal row per item, dated on the day it runs rather than on the
    // delivery date.
    EXPECT_EQ(rows[2].oper, u"T"_s);
    EXPECT_EQ(rows[3].oper, u"T"_s);
    EXPECT_EQ(rows[3].date, text::Date::today());
    o = order(QStringLiteral("000001"));
    EXPECT_EQ(o.situ, u"C"_s);
    EXPECT_EQ(o.mCan, u"Errado"_s);
}

TEST_F(OrderReceipt, ReceiptDoesNotRoundTheCostItsCancellationRoundsItOnceAndNoSupplierWritesZeros)
{
    addProduct({QStringLiteral("C"), 10, 2, 0, 3});
    Order o;
    o.codigo = QStringLiteral("000002");
    addOrder(o);
    storeItem(o.codigo, QStringLiteral("001"), QStringLiteral("C"), 5, 3);
    ASSERT_EQ(receiveOrder({o.codigo, text::Date(), QString()}, giveUp()).result, StockRun::Done);
    // (10 × 2 + 5 × 3) / 15 = 2.333…, stored as 2.3333.
    EXPECT_DOUBLE_EQ(product(u"C"_s).cost, 2.3333);
    // An order with no supplier leaves the last supplier blank and writes 000000 on the movement.
    EXPECT_EQ(product(u"C"_s).lastSupplier.trimmed(), u""_s);
    EXPECT_EQ(movements().back().codFor, u"000000"_s);
    EXPECT_TRUE(movements().back().date.isEmpty()) << "an empty delivery date is stored as such";

    // (2.3333 x 15 - 3 x 5) / 10 = 1.99995 exactly; the margin on it, 3 x 100 / 1.99995 - 100 = 50.00375...
    ASSERT_EQ(cancelOrder(o.codigo, QString(), giveUp()).result, StockRun::Done);
    EXPECT_DOUBLE_EQ(product(u"C"_s).cost, 2.0);
    EXPECT_DOUBLE_EQ(product(u"C"_s).margin, 50.0);
    EXPECT_DOUBLE_EQ(product(u"C"_s).quant, 10);
}

TEST_F(OrderReceipt, CancellingAnOpenOrderWritesOnlyItsState)
{
    ASSERT_EQ(cancelOrder(QStringLiteral("000001"), QStringLiteral("Desistimos"), giveUp()).result, StockRun::Done);
    // An order never received has no stock to revert, so no movement rows are written.
    EXPECT_TRUE(movements().empty());
    EXPECT_DOUBLE_EQ(product(u"A"_s).quant, 15);
    EXPECT_EQ(order(QStringLiteral("000001")).situ, u"C"_s);
}

TEST_F(OrderReceipt, StockEqualToTheItemLeavesCostZeroAndMarginMinus100)
{
    ASSERT_EQ(receiveOrder({QStringLiteral("000001"), text::Date::today(), QString()}, giveUp()).result,
              StockRun::Done);
    // Another exit leaves A with exactly the 5 the order brought.
    dbf::WorkArea &pro = core::areaOf("PRO");
    pro.setOrder(1);
    ASSERT_TRUE(pro.seek(core::toKey(code10(u"A"_s))));
    ASSERT_TRUE(pro.lock());
    pro.setNumber("PRO_Quant", 5);
    pro.commit();
    pro.unlock();
    const StockRunOutcome o = cancelOrder(QStringLiteral("000001"), QString(), giveUp());
    ASSERT_EQ(o.result, StockRun::Done);
    // 5 − 5 leaves no stock, so the cost comes out as 0 and the margin as −100.
    EXPECT_DOUBLE_EQ(product(u"A"_s).quant, 0);
    EXPECT_DOUBLE_EQ(product(u"A"_s).cost, 0);
    EXPECT_DOUBLE_EQ(product(u"A"_s).margin, -100);
    EXPECT_EQ(o.notices.size(), 2u) << "A at -100 and B at a negative margin";
}

TEST_F(OrderReceipt, AValueThatDoesNotFitWritesNothing)
{
    // A quantity this large cannot fit in A's PRO_Quant once added to its stock.
    storeItem(QStringLiteral("000001"), QStringLiteral("000"), QStringLiteral("A"), 9999999999.0, 0);
    const StockRunOutcome o = receiveOrder({QStringLiteral("000001"), text::Date::today(), QString()}, giveUp());
    EXPECT_EQ(o.result, StockRun::ValueTooLarge);
    EXPECT_TRUE(o.message.contains(QStringLiteral("PRO_Quant"))) << o.message.toStdString();
    EXPECT_TRUE(movements().empty()) << "checked before the first item was posted";
    // B's stock and the order's state are untouched as well.
    EXPECT_DOUBLE_EQ(product(u"B"_s).quant, -3);
    EXPECT_EQ(order(QStringLiteral("000001")).situ, u"A"_s);
}

TEST_F(OrderReceipt, AProductHeldElsewhereLeavesStockMovementsAndOrderAsTheyWere)
{
    // A worker process takes the lock on A and prints "bloqueado" once it holds it.
    std::unique_ptr<QProcess> holder = startWorker({folder(), QStringLiteral("lock"), QStringLiteral("A")});
    ASSERT_TRUE(holder->waitForReadyRead(30000));
    ASSERT_EQ(holder->readLine().trimmed(), "bloqueado");

    QStringList asked;
    const StockRunOutcome o =
        receiveOrder({QStringLiteral("000001"), text::Date::today(), QString()}, {[&](const QString &codPro) {
                         asked << codPro;
                         return asked.size() < 2; // once more, then give up
                     }});
    // Releases the worker and waits for it to end before the results are checked.
    holder->closeWriteChannel();
    ASSERT_TRUE(holder->waitForFinished(30000));

    EXPECT_EQ(o.result, StockRun::GivenUp);
    // The handler was asked twice about A: the first answer retries, and the second gives up.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("A"), QStringLiteral("A")}));
    EXPECT_TRUE(movements().empty());
    EXPECT_DOUBLE_EQ(product(u"A"_s).quant, 15);
    EXPECT_DOUBLE_EQ(product(u"B"_s).quant, -3);
    // B keeps its stock and its cost of 5, and the order stays open.
    EXPECT_DOUBLE_EQ(product(u"B"_s).cost, 5);
    EXPECT_EQ(order(QStringLiteral("000001")).situ, u"A"_s);
    // Given up once, the same order is received whole afterwards.
    ASSERT_EQ(receiveOrder({QStringLiteral("000001"), text::Date::today(), QString()}, giveUp()).result,
              StockRun::Done);
    EXPECT_EQ(movements().size(), 2u);
}

// Two workers each try to receive order 000001 from their own process.
TEST_F(OrderReceipt, TwoWorkstationsReceivingOneOrderPostItOnce)
{
    core::engine().closeAll();
    std::unique_ptr<QProcess> first = startWorker({folder(), QStringLiteral("receive"), QStringLiteral("000001")});
    std::unique_ptr<QProcess> second = startWorker({folder(), QStringLiteral("receive"), QStringLiteral("000001")});
    QStringList said;
    for (QProcess *p : {first.get(), second.get()}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        said << QString::fromLatin1(p->readAllStandardOutput()).trimmed();
    }
    said.sort();
    // After sorting, one worker reports recebido and the other recusado.
    EXPECT_EQ(said, (QStringList{QStringLiteral("recebido"), QStringLiteral("recusado")}));
    openTables();
    // Only the one receipt was posted: two entry rows, and A at 15 + 5 = 20.
    EXPECT_EQ(movements().size(), 2u) << "exactly one set of entry rows";
    EXPECT_DOUBLE_EQ(product(u"A"_s).quant, 20);
    EXPECT_EQ(order(QStringLiteral("000001")).situ, u"R"_s);
}
