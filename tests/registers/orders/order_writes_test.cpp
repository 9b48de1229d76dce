// The state rules of the order actions, the writes of the order dialog under the order's lock
// (items, total, sequences, header, notes) and the filters of the order copy TPD.
#include "order_fixture.h"

#include "registers/orders/order_copy.h"
#include "registers/orders/order_receipt.h"
#include "registers/orders/order_rules.h"

using namespace Qt::StringLiterals;

using namespace ordertest;
using namespace registers;

namespace {

// Three orders on one product with zero stock and cost: 000001 open (A), 000002 received (R) and
// 000003 cancelled (C). The accessors below return them by state.
class OrderWrites : public OrderTables {
  protected:
    void SetUp() override
    {
        OrderTables::SetUp();
        addProduct({QStringLiteral("1"), 0, 0, 0, 0});
        for (const char *situ : {"A", "R", "C"}) {
            Order o;
            // Appending the count to "00000" gives 000001 to 000003.
            o.codigo = QStringLiteral("00000") + QString::number(codes_.size() + 1);
            o.situ = QString::fromLatin1(situ);
            addOrder(o);
            codes_ << o.codigo;
        }
    }
    QString open() const { return codes_[0]; }
    QString received() const { return codes_[1]; }
    QString cancelled() const { return codes_[2]; }

  private:
    QStringList codes_;
};

} // namespace

TEST(OrderStateRules, EachActionIsRefusedInItsStatesWithItsMessage)
{
    // A null message marks an action the state allows; otherwise the exact text and title the
    // refusal must carry, since titles differ between "Informação" and "Informações".
    struct Case {
        OrderAction action;
        const char *state;
        const char *message; // nullptr: allowed
        const char *title;
    } cases[] = {
        {OrderAction::Continuar, "C", "Pedido de Compra Cancelado, não pode ser continuado !", "Informações"},
        {OrderAction::Continuar, "R", "Pedido de Compra Recebido, não pode ser continuado !", "Informações"},
        {OrderAction::Continuar, "A", nullptr, nullptr},
        {OrderAction::AlterarCabec, "C", "Pedido de Compra Cancelado, não pode Alterar o Cabeçalho !", "Informações"},
        {OrderAction::AlterarCabec, "R", "Pedido de Compra Recebido, não pode Alterar o Cabeçalho !", "Informação"},
        {OrderAction::Cancelar, "C", "Pedido de Compra já Cancelado, não pode ser cancelado novamente !", "Informação"},
        {OrderAction::Cancelar, "R", nullptr, nullptr},
        {OrderAction::Cancelar, "A", nullptr, nullptr},
        {OrderAction::Receber, "C", "Pedido de Compra não pode ser Recebido pois está cancelado", "Informação"},
        {OrderAction::Receber, "R", "Este Pedido de Compra já foi Recebido", "Informação"},
        {OrderAction::Receber, " ", "Este Pedido de Compra não pode ser Recebido", "Informação"},
        {OrderAction::Receber, "A", nullptr, nullptr},
        {OrderAction::Consultar, "C", nullptr, nullptr},
        {OrderAction::Consultar, "X", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        const std::optional<Refusal> r = refusalFor(c.action, QString::fromLatin1(c.state));
        SCOPED_TRACE(actionName(c.action).toStdString() + " " + c.state);
        // A refusal must exist exactly when a message is expected. Note that a blank state is
        // refused for Receber, while Consultar is allowed even for an unknown state such as X.
        ASSERT_EQ(r.has_value(), c.message != nullptr);
        if (r) {
            EXPECT_EQ(r->message, QString::fromUtf8(c.message));
            EXPECT_EQ(r->title, QString::fromUtf8(c.title));
        }
    }
}

TEST_F(OrderWrites, WritesReReadTheStateUnderTheLockAndRefuseWhatItNoLongerAllows)
{
    const OrderItem item{QStringLiteral("1"), 1, 1};
    const LockedProductHandler none{};
    // Each write is given an order number and an action chosen so that the state it re-reads, or a
    // number that does not exist, refuses it; the stored refusal text is compared whole.
    struct Case {
        const char *what;
        std::function<QString()> write; // the refusal's message, empty when written
        const char *message;
    } cases[] = {
        {"item on a received order",
         [&] { return addItem(received(), OrderAction::Continuar, u"000"_s, item).refusal.message; },
         "Pedido de Compra Recebido, não pode ser continuado !"},
        {"notes on a cancelled order being received",
         [&] { return saveNotes(cancelled(), OrderAction::Receber, u"x"_s).refusal.message; },
         "Pedido de Compra não pode ser Recebido pois está cancelado"},
        {"header of a received order",
         [&] {
             return alterHeader({received(), {}, {}, {}, {}}).refusal.message;
         },
         "Pedido de Compra Recebido, não pode Alterar o Cabeçalho !"},
        {"receipt of a received order",
         [&] {
             return receiveOrder({received(), {}, {}}, none).message;
         },
         "Este Pedido de Compra já foi Recebido"},
        {"cancelling twice", [&] { return cancelOrder(cancelled(), u"x"_s, none).message; },
         "Pedido de Compra já Cancelado, não pode ser cancelado novamente !"},
        {"receipt of an unknown order",
         [&] {
             return receiveOrder({u"000099"_s, {}, {}}, none).message;
         },
         "Pedido de Compra não Encontrado, tente novamente"},
        {"cancelling an unknown order", [&] { return cancelOrder(u"000099"_s, u"x"_s, none).message; },
         "Não Consegui Encontrar o Pedido de Compra para Cancelar"},
        {"header of an unknown order",
         [&] {
             return alterHeader({u"000099"_s, {}, {}, {}, {}}).refusal.message;
         },
         "Pedido não encontrado, tente novamente"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.write(), QString::fromUtf8(c.message)) << c.what;
    // None of the refused writes left a trace: no movement, the received order still R, and the
    // cancelled order's notes still empty.
    EXPECT_TRUE(movements().empty());
    EXPECT_EQ(order(received()).situ, u"R"_s);
    EXPECT_EQ(order(cancelled()).obs, u""_s);
}

TEST_F(OrderWrites, ItemsKeepTheTotalAndTheirSequencesFromWhatIsStored)
{
    const QString codigo = open();
    // The first item, 2 at 1.5, takes sequence 001 and adds 3 to the total.
    EXPECT_EQ(addItem(codigo, OrderAction::Novo, u"000"_s, {u"1"_s, 2, 1.5}).sequence, u"001"_s);
    EXPECT_EQ(addItem(codigo, OrderAction::Novo, u"001"_s, {u"1"_s, 1, 10}).sequence, u"002"_s);
    // A dialog opened before those two still continues after the highest stored sequence.
    const OrderWriteResult third = addItem(codigo, OrderAction::Continuar, u"000"_s, {u"1"_s, 3, 2});
    EXPECT_EQ(third.sequence, u"003"_s);
    // 3 + 10 + 3 × 2 = 19, both in the result and in the stored header.
    EXPECT_DOUBLE_EQ(third.total, 19);
    EXPECT_DOUBLE_EQ(order(codigo).total, 19);

    dbf::WorkArea &ipc = core::areaOf("IPC");
    // The order's items are read newest first, so the first record is the one just added.
    setItemRange(ipc, codigo);
    EXPECT_EQ(core::fieldStr(ipc, "IPC_Sequen"), u"003"_s) << "newest first";
    const uint32_t newest = ipc.recNo();
    // Deleting the newest item removes its 6: 19 − 6 = 13.
    const OrderWriteResult deleted = deleteItem(codigo, OrderAction::Continuar, newest);
    EXPECT_EQ(deleted.result, OrderWrite::Written);
    EXPECT_DOUBLE_EQ(order(codigo).total, 13);
    // The same record deleted a second time is reported as gone rather than written twice.
    EXPECT_EQ(deleteItem(codigo, OrderAction::Continuar, newest).result, OrderWrite::ItemGone);
    EXPECT_EQ(addItem(codigo, OrderAction::Continuar, u"002"_s, {u"1"_s, 1, 1}).sequence, u"003"_s)
        << "continuing later takes the highest sequence left";
}

TEST_F(OrderWrites, ATotalThatEndsOnAHalfCentIsStoredRoundedAwayFromZero)
{
    // Summed newest first, 0.3 + 0.3 + 0.3 + 0.005 is 0.9049999... in binary.
    const QString codigo = open();
    // Each call passes the sequence returned by the one before.
    QString last = u"000"_s;
    for (double value : {0.005, 0.3, 0.3, 0.3})
        last = addItem(codigo, OrderAction::Continuar, last, {u"1"_s, 1, value}).sequence;
    // The header keeps the total rounded to cents, away from zero.
    EXPECT_DOUBLE_EQ(order(codigo).total, 0.91);
    // TOTAL_PDC sums the items without rounding to cents.
    EXPECT_DOUBLE_EQ(TOTAL_PDC(codigo), 0.905);
}

TEST_F(OrderWrites, TheThousandthItemIsRefused)
{
    // An item stored directly with sequence 999 leaves no three-digit sequence for a next item,
    // even though the caller passes 998.
    storeItem(open(), u"999"_s, u"1"_s, 1, 1);
    const OrderWriteResult r = addItem(open(), OrderAction::Continuar, u"998"_s, {u"1"_s, 1, 1});
    EXPECT_EQ(r.result, OrderWrite::TooManyItems);
    EXPECT_FALSE(orderWriteMessage(r).first.isEmpty());
    // The refused item was not stored: 999 is still the only sequence.
    EXPECT_EQ(column("IPC", "IPC_Sequen"), QStringList{u"999"_s});
}

TEST_F(OrderWrites, NotesLongerThanTheFieldAreRefusedNotCut)
{
    // Trailing spaces are trimmed first, so 300 characters fit.
    EXPECT_EQ(saveNotes(open(), OrderAction::Continuar, QString(300, u'a') + u"   "_s).result, OrderWrite::Written);
    EXPECT_EQ(order(open()).obs, QString(300, u'a'));
    // 301 characters are refused whole; the message names the length, and the stored notes stay as
    // they were.
    const OrderWriteResult r = saveNotes(open(), OrderAction::Continuar, QString(301, u'b'));
    EXPECT_EQ(r.result, OrderWrite::NotesTooLong);
    EXPECT_TRUE(orderWriteMessage(r).first.contains(u"301"_s));
    EXPECT_EQ(order(open()).obs, QString(300, u'a'));
}

TEST_F(OrderWrites, ANewHeaderTakesTheNextNumberWhenItsOwnWasTaken)
{
    const OrderWriteResult r =
        saveNewHeader({u"000002"_s, text::Date::today(), u"      "_s, text::Date::today(), u""_s});
    // 000002 is the fixture's received order; with 000001 to 000003 taken, the header is saved
    // under 000004 and reported as renumbered.
    EXPECT_TRUE(r.renumbered);
    EXPECT_EQ(r.codigo, u"000004"_s);
    EXPECT_EQ(order(u"000004"_s).situ, u"A"_s);
    EXPECT_DOUBLE_EQ(order(u"000004"_s).total, 0);
}

TEST_F(OrderWrites, TwoWorkstationsAddingItemsLeaveTheTotalOfTheItems)
{
    // Closes the tables here so the two worker processes each open the data folder themselves.
    core::engine().closeAll();
    std::unique_ptr<QProcess> first = startWorker({folder(), u"add"_s, open(), u"15"_s, u"1"_s});
    std::unique_ptr<QProcess> second = startWorker({folder(), u"add"_s, open(), u"15"_s, u"2"_s});
    for (QProcess *p : {first.get(), second.get()}) {
        // Each worker gets up to two minutes, must exit with 0, and must report the 15 items it
        // added.
        ASSERT_TRUE(p->waitForFinished(120000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        EXPECT_EQ(p->readAllStandardOutput().trimmed(), "15");
    }
    openTables();
    QStringList sequences = column("IPC", "IPC_Sequen");
    // Thirty rows with thirty distinct sequences show that no sequence was handed to both
    // workstations.
    EXPECT_EQ(sequences.size(), 30);
    sequences.removeDuplicates();
    EXPECT_EQ(sequences.size(), 30) << "no sequence given twice";
    // The stored total matches the sum TOTAL_PDC recomputes from the items, so neither
    // workstation's update of the total was lost; that sum is 150.
    EXPECT_DOUBLE_EQ(order(open()).total, TOTAL_PDC(open()));
    EXPECT_DOUBLE_EQ(order(open()).total, 5 * (1 + 2 + 3) * (2 + 3));
}

namespace {

// Two suppliers and four orders whose numbers run in a different order than their dates, so that
// sorting by number and sorting by date give different lists.
class OrderCopy : public OrderTables {
  protected:
    void SetUp() override
    {
        OrderTables::SetUp();
        addSupplier(u"000001"_s, u"Primeiro"_s);
        addSupplier(u"000002"_s, u"Segundo"_s);
        // number, order date, supplier, promised date, state, delivery date
        const struct {
            const char *codigo;
            int day;
            const char *codFor;
            int promised;
            const char *situ;
            int delivered;
        } rows[] = {
            {"000003", 10, "000001", 20, "A", 0},
            {"000001", 11, "000002", 21, "R", 22},
            {"000002", 12, "000001", 25, "C", 0},
            {"000004", 30, "000001", 21, "R", 15},
        };
        for (const auto &r : rows) {
            Order o;
            o.codigo = QString::fromUtf8(r.codigo);
            o.data = day(r.day);
            o.codFor = QString::fromUtf8(r.codFor);
            o.pzoEnt = day(r.promised);
            o.situ = QString::fromUtf8(r.situ);
            // A zero delivery day stores an empty date.
            o.dEnt = r.delivered ? day(r.delivered) : text::Date();
            addOrder(o);
        }
    }
    static text::Date day(int d) { return text::Date::fromYmd(2026, 5, d); }
};

} // namespace

TEST_F(OrderCopy, FiltersByTheDateOfTheSortOptionTheSupplierAndTheStates)
{
    // The filter fields are: start and end date; flags for open, received and cancelled orders; a
    // supplier, where a blank one matches any; and the sort option, which also chooses which date
    // is filtered.
    struct Case {
        const char *what;
        OrderFilter filter;
        QStringList expected; // TPD in order 1, by number
    } cases[] = {
        {"order date",
         {day(1), day(31), true, true, true, u"      "_s, 1},
         {u"000001"_s, u"000002"_s, u"000003"_s, u"000004"_s}},
        {"open and cancelled only", {day(1), day(31), true, false, true, u"      "_s, 1}, {u"000002"_s, u"000003"_s}},
        {"delivery date hides what was not received",
         {day(1), day(31), true, true, true, u"      "_s, 3},
         {u"000001"_s, u"000004"_s}},
        {"supplier and promised date",
         {day(21), day(25), true, true, true, u"000001"_s, 2},
         {u"000002"_s, u"000004"_s}},
        {"supplier and order date", {day(1), day(12), true, true, true, u"000001"_s, 4}, {u"000002"_s, u"000003"_s}},
    };
    // For example, supplier 000001 with promised dates 21 to 25: 000001 belongs to supplier
    // 000002, and 000003's promised day 20 is out of range, leaving 000002 (day 25) and 000004
    // (day 21).
    for (const Case &c : cases) {
        copyFilteredOrders(c.filter);
        EXPECT_EQ(copied(), c.expected) << c.what;
    }
    dbf::WorkArea &tpd = core::areaOf("TPD");
    // TPD still holds the last case; its first row by number is 000002, whose supplier 000001 is
    // Primeiro.
    tpd.goTop();
    EXPECT_EQ(core::fieldStr(tpd, "PDC_Razao").trimmed(), u"Primeiro"_s);
    setCopyOrder(2);
    // 000003 is promised on day 20 and 000002 on day 25.
    EXPECT_EQ(copied(), (QStringList{u"000003"_s, u"000002"_s})) << "by promised date";
}

TEST_F(OrderCopy, QuickSearchCopiesOneOrderAndAnUnknownNumberLeavesTheCopy)
{
    copyFilteredOrders({day(1), day(31), true, true, true, u"      "_s, 1});
    // The short number 2 is turned into an order code that finds 000002, and the copy then holds
    // only that order.
    EXPECT_TRUE(copyOneOrder(orderCode(u"2"_s)));
    EXPECT_EQ(copied(), QStringList{u"000002"_s});
    // An unknown number returns false and leaves the previous copy in place.
    EXPECT_FALSE(copyOneOrder(orderCode(u"77"_s)));
    EXPECT_EQ(copied(), QStringList{u"000002"_s});
}
