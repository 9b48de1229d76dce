#include "registers/orders/order_receipt.h"

#include "registers/orders/order_lock.h"
#include "registers/orders/order_store.h"
#include "registers/orders/order_texts.h"
#include "registers/products/product_prices.h"
#include "registers/stock/average_cost.h"
#include "registers/stock/line_value.h"
#include "registers/stock/stock_posting.h"

#include "core/access/action_log.h"
#include "core/records/codes.h"
#include "core/records/order_keeper.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/error.h"
#include "platform/dbf/row_lock.h"
#include "platform/dbf/workarea.h"
#include "platform/text/decimal.h"

#include <functional>
#include <map>
#include <optional>

namespace registers {

namespace {

using namespace order_texts;
using text::Decimal;

struct Item {
    QString codPro;
    double quantity = 0;
    double value = 0; // unit value
};

// One way of moving the order's items: into stock (receipt) or back out (reversal).
struct Leg {
    QChar oper;
    bool intoStock = true;
    text::Date date;
    QString doc;
    QString movementSupplier;
    QString productSupplier;
};

std::vector<Item> orderItems(const QString &codigo)
{
    dbf::WorkArea &ipc = core::areaOf("IPC");
    core::OrderKeeper keep(ipc);
    setItemRange(ipc, codigo);
    std::vector<Item> items;
    for (; !ipc.eof(); ipc.skip(1))
        items.push_back({core::fieldStr(ipc, "IPC_CodPro"), ipc.getNumber("IPC_Quant"), ipc.getNumber("IPC_Valor")});
    ipc.goTop();
    return items;
}

struct ProductValues {
    double stock = 0, cost = 0, salePrice = 0;
};

// The cost is not rounded to the cost decimals: PRO_PCusto gets it rounded to its own, and the
// margin is taken on it unrounded.
ProductChange changeFor(const Leg &leg, const ProductValues &p, const Item &item)
{
    const Decimal stock = Decimal::of(p.stock), quantity = Decimal::of(item.quantity);
    const CostInputs in{stock, Decimal::of(p.cost), quantity, lineValue(item.quantity, item.value)};
    ProductChange c;
    c.quantity = (leg.intoStock ? stock + quantity : stock - quantity).toDouble();
    const text::Quotient cost = leg.intoStock ? receiptAverageCost(in) : receiptReversalAverageCost(in);
    c.cost = storedCost(cost);
    setMargin(c, marginOnCost(cost, Decimal::of(p.salePrice)));
    c.lastSupplier = leg.productSupplier;
    return c;
}

// The first value that would not fit its field, applying the items one after the other to the
// products as they stand now (an order may hold one product more than once).
std::optional<std::pair<QString, QString>> firstNotFitting(const std::vector<Item> &items, const Leg &leg)
{
    dbf::WorkArea &pro = core::areaOf("PRO");
    dbf::WorkArea &mmc = core::areaOf("MMC");
    core::OrderKeeper keep(pro, 1);
    std::map<QString, std::optional<ProductValues>> products;
    for (const Item &item : items) {
        const QString code = stockProductCode(item.codPro);
        for (const auto &[field, value] : {std::pair{"MMC_Quant", item.quantity},
                                           std::pair{"MMC_Valor", storedLineValue(item.quantity, item.value)}})
            if (!fitsField(mmc, field, value))
                return std::pair{QString::fromLatin1(field), code.trimmed()};
        auto known = products.find(code);
        if (known == products.end()) {
            std::optional<ProductValues> values;
            if (pro.seek(core::toKey(code)))
                values =
                    ProductValues{pro.getNumber("PRO_Quant"), pro.getNumber("PRO_PCusto"), pro.getNumber("PRO_PVenda")};
            known = products.emplace(code, values).first;
        }
        if (!known->second)
            continue;
        const ProductChange c = changeFor(leg, *known->second, item);
        for (const auto &[field, value] :
             {std::pair{"PRO_Quant", c.quantity}, std::pair{"PRO_PCusto", *c.cost}, std::pair{"PRO_Margem", *c.margin}})
            if (!fitsField(pro, field, value))
                return std::pair{QString::fromLatin1(field), code.trimmed()};
        // What the posting before this item's stores (changeFor gives both at their fields' decimals).
        known->second->stock = c.quantity;
        known->second->cost = *c.cost;
    }
    return std::nullopt;
}

// What the posting read from the product, for the box about its margin.
struct Seen {
    QString codigo, desc;
    bool marginBelowZero = false;
};

Posting postItem(const Item &item, const Leg &leg, Seen &seen)
{
    MovementRow row;
    row.codPro = item.codPro;
    row.doc = leg.doc.left(10);
    row.oper = leg.oper;
    row.quantity = item.quantity;
    row.date = leg.date;
    row.value = storedLineValue(item.quantity, item.value);
    row.codFor = leg.movementSupplier;
    ProductPlan plan = [&](const dbf::WorkArea &pro) -> std::optional<ProductChange> {
        const ProductChange c = changeFor(
            leg, {pro.getNumber("PRO_Quant"), pro.getNumber("PRO_PCusto"), pro.getNumber("PRO_PVenda")}, item);
        seen = Seen{core::fieldStr(pro, "PRO_Codigo"), core::fieldStr(pro, "PRO_Desc"), c.marginBelowZero};
        return c;
    };
    PostOptions options;
    options.movementWithoutProduct = true;
    return postMovement(row, plan, QString(), options);
}

bool lockedElsewhere(PostResult r) { return r == PostResult::ProductLocked || r == PostResult::MovementNotWritten; }

// The first product of the order that another workstation holds, each lock tried once and let go
// at once, or an empty code: a product held elsewhere mostly stops a run before anything is written.
QString productHeldElsewhere(const std::vector<Item> &items)
{
    dbf::WorkArea &pro = core::areaOf("PRO");
    core::OrderKeeper keep(pro, 1);
    for (const Item &item : items) {
        const QString code = stockProductCode(item.codPro);
        if (pro.seek(core::toKey(code)) && !dbf::RowLock(pro).held())
            return code.trimmed();
    }
    return {};
}

// How the items' postings of one run ended.
struct ItemsRun {
    enum { Done, Held, TooLarge, NotWritten } result = Done;
    QString product; // Held, TooLarge: the product's code
    QString field;   // TooLarge
    QString reason;  // NotWritten: why, with the file's name
};

// Posts every item inside the caller's unit, which gives everything up unless this is Done.
ItemsRun postItems(const std::vector<Item> &items, const Leg &leg, StockRunOutcome &outcome)
{
    if (const QString held = productHeldElsewhere(items); !held.isEmpty())
        return {ItemsRun::Held, held, {}, {}};
    std::vector<std::pair<QString, QString>> notices;
    for (const Item &item : items) {
        Seen seen;
        const Posting p = postItem(item, leg, seen);
        const QString code = stockProductCode(item.codPro).trimmed();
        if (lockedElsewhere(p.result))
            return {ItemsRun::Held, code, {}, {}};
        if (p.result == PostResult::ValueTooLarge)
            return {ItemsRun::TooLarge, code, p.field, {}};
        if (p.result != PostResult::Posted && p.result != PostResult::ProductMissing)
            return {ItemsRun::NotWritten, code, {}, p.reason};
        if (p.result == PostResult::ProductMissing)
            notices.emplace_back(kProdutoReindexar, kInformacao);
        else if (seen.marginBelowZero)
            notices.emplace_back(kMargemInicio + seen.codigo + QLatin1Char('/') + seen.desc.trimmed() + kMargemFim,
                                 kInformacao);
    }
    outcome.notices = std::move(notices);
    return {};
}

StockRunOutcome stopped(StockRun result, const QString &message, const QString &title)
{
    StockRunOutcome o;
    o.result = result;
    o.message = message;
    o.title = title;
    return o;
}

// The order row locked and its state allowed for the action, or why not.
std::optional<StockRunOutcome> notRunnable(const OrderLock &lock, OrderAction action, const QString &missing)
{
    switch (lock.status()) {
    case OrderLock::Status::Missing: return stopped(StockRun::Missing, missing, kInformacao);
    case OrderLock::Status::Locked: return stopped(StockRun::Locked, kPedidoBloqueado, kInformacao);
    case OrderLock::Status::Held: break;
    }
    if (const std::optional<Refusal> refusal = lock.refusal(action))
        return stopped(StockRun::Refused, refusal->message, refusal->title);
    return std::nullopt;
}

StockRunOutcome notFitting(const std::pair<QString, QString> &where)
{
    return stopped(StockRun::ValueTooLarge, kValorNaoCabe.arg(where.first, where.second), kInformacao);
}

StockRunOutcome notWritten(const QString &reason, const QString &nothingDone)
{
    return stopped(StockRun::NotWritten, reason + QStringLiteral(". ") + nothingDone, kInformacao);
}

// One run of a receipt or a cancellation: how it ended, or the product another workstation held
// when it stopped (all it wrote put back, every lock let go).
struct Attempt {
    StockRunOutcome outcome;
    QString heldProduct;
};

// A run stopped inside its unit: the unit is given up (what it wrote is put back) and the run
// says why, in the words of its action.
Attempt givenUp(dbf::WorkUnit &unit, const ItemsRun &run, const QString &nothingDone)
{
    static_cast<void>(unit.abandon());
    switch (run.result) {
    case ItemsRun::Held: return {{}, run.product};
    case ItemsRun::TooLarge: return {notFitting({run.field, run.product}), {}};
    case ItemsRun::NotWritten: return {notWritten(run.reason, nothingDone), {}};
    case ItemsRun::Done: break;
    }
    return {};
}

// Runs again from the start while the user wants to wait for a product held elsewhere; nothing
// stays locked while the question is asked.
StockRunOutcome runWhileWanted(const LockedProductHandler &onLocked, const QString &nothingDone,
                               const std::function<Attempt()> &run)
{
    for (;;) {
        Attempt a = run();
        if (a.heldProduct.isEmpty())
            return a.outcome;
        if (!onLocked.retry || !onLocked.retry(a.heldProduct))
            return stopped(StockRun::GivenUp, nothingDone, kInformacao);
    }
}

Attempt receiveOnce(const ReceiptRequest &request)
{
    const QString codigo = orderCode(request.codigo);
    OrderLock lock(codigo);
    if (auto refused = notRunnable(lock, OrderAction::Receber, kPedidoNaoEncontradoReceber))
        return {*refused, {}};
    const QString supplier = core::fieldStr(lock.row(), "PDC_CodFor");

    const Leg in{QLatin1Char('E'), true, request.deliveryDate, request.doc, core::padCode(supplier, 6), supplier};
    const std::vector<Item> items = orderItems(codigo);
    if (auto where = firstNotFitting(items, in))
        return {notFitting(*where), {}};

    // The postings, the order's row and the log line are one unit: a crash, a refusal or a failed
    // write anywhere in it leaves the receipt whole or not begun.
    dbf::WorkUnit unit(core::engine());
    StockRunOutcome outcome;
    try {
        const ItemsRun run = postItems(items, in, outcome);
        if (run.result != ItemsRun::Done)
            return givenUp(unit, run, kRecebimentoDesfeito);
        dbf::WorkArea &pdc = lock.row();
        core::setFieldStr(pdc, "PDC_Situ", QStringLiteral("R"));
        core::setFieldDate(pdc, "PDC_DEnt", request.deliveryDate);
        core::setFieldStr(pdc, "PDC_Doc", request.doc);
        pdc.commit();
        core::GERA_LOG(kLogRecebimento + codigo);
        unit.commit();
    } catch (const dbf::Error &e) {
        return {notWritten(givenUpOver(unit, e), kRecebimentoDesfeito), {}};
    }
    lock.release();
    return {outcome, {}};
}

Attempt cancelOnce(const QString &codigo, const QString &reason)
{
    OrderLock lock(codigo);
    if (auto refused = notRunnable(lock, OrderAction::Cancelar, kPedidoNaoEncontradoCancelar))
        return {*refused, {}};

    // A received order's items are taken back out: every value is checked before anything is
    // written.
    const bool received = lock.state() == QLatin1String("R");
    std::vector<Item> items;
    std::optional<Leg> out;
    if (received) {
        dbf::WorkArea &pdc = lock.row();
        const QString supplier = core::fieldStr(pdc, "PDC_CodFor");
        out = Leg{QLatin1Char('T'), false, text::Date::today(), core::fieldStr(pdc, "PDC_Doc"), supplier, supplier};
        items = orderItems(codigo);
        if (auto where = firstNotFitting(items, *out))
            return {notFitting(*where), {}};
    }

    // The reversal postings, the order's row and the log line are one unit, as in the receipt.
    dbf::WorkUnit unit(core::engine());
    StockRunOutcome outcome;
    try {
        if (received) {
            const ItemsRun run = postItems(items, *out, outcome);
            if (run.result != ItemsRun::Done)
                return givenUp(unit, run, kCancelamentoDesfeito);
            outcome.reversed = true;
        }
        dbf::WorkArea &pdc = lock.row();
        core::setFieldStr(pdc, "PDC_Situ", QStringLiteral("C"));
        core::setFieldStr(pdc, "PDC_MCan", reason);
        pdc.commit();
        core::GERA_LOG(kLogCancelamento + codigo);
        unit.commit();
    } catch (const dbf::Error &e) {
        return {notWritten(givenUpOver(unit, e), kCancelamentoDesfeito), {}};
    }
    lock.release();
    return {outcome, {}};
}

} // namespace

StockRunOutcome receiveOrder(const ReceiptRequest &request, const LockedProductHandler &onLocked)
{
    return runWhileWanted(onLocked, kRecebimentoDesfeito, [&] { return receiveOnce(request); });
}

StockRunOutcome cancelOrder(const QString &codigo, const QString &reason, const LockedProductHandler &onLocked)
{
    return runWhileWanted(onLocked, kCancelamentoDesfeito, [&] { return cancelOnce(codigo, reason); });
}

} // namespace registers
