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
#include "platform/dbf/row_lock.h"
#include "platform/dbf/workarea.h"
#include "platform/text/decimal.h"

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
    const text::Quotient margin = marginOnCost(cost, Decimal::of(p.salePrice));
    c.margin = storedMargin(margin);
    c.marginBelowZero = margin.sign() < 0;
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

// Posts the items already posted back the other way, newest posting first; it cannot be given up.
void undo(const std::vector<Item> &posted, const Leg &back, const LockedProductHandler &onLocked)
{
    for (auto it = posted.rbegin(); it != posted.rend(); ++it) {
        Seen seen;
        Posting p = postItem(*it, back, seen);
        while (lockedElsewhere(p.result)) {
            if (onLocked.waitForUndo)
                onLocked.waitForUndo(stockProductCode(it->codPro).trimmed());
            p = postItem(*it, back, seen);
        }
    }
}

// Tries the lock of every product of the order once before anything is written, so that a
// product held elsewhere stops the run while nothing needs undoing. false: the user gave up.
bool productsFree(const std::vector<Item> &items, const LockedProductHandler &onLocked)
{
    dbf::WorkArea &pro = core::areaOf("PRO");
    core::OrderKeeper keep(pro, 1);
    for (const Item &item : items) {
        const QString code = stockProductCode(item.codPro);
        while (pro.seek(core::toKey(code))) {
            const bool had = dbf::RowLock(pro).held(); // tried and let go at once
            if (had)
                break;
            if (!onLocked.retry || !onLocked.retry(code.trimmed()))
                return false;
        }
    }
    return true;
}

struct ItemsRun {
    enum { Done, GivenUp, TooLarge } result = Done;
    QString field, product;
};

ItemsRun postItems(const std::vector<Item> &items, const Leg &leg, const Leg &back,
                   const LockedProductHandler &onLocked, StockRunOutcome &outcome)
{
    if (!productsFree(items, onLocked))
        return {ItemsRun::GivenUp, {}, {}};
    std::vector<Item> posted;
    std::vector<std::pair<QString, QString>> notices;
    for (const Item &item : items) {
        for (;;) {
            Seen seen;
            const Posting p = postItem(item, leg, seen);
            if (p.result == PostResult::Posted || p.result == PostResult::ProductMissing) {
                posted.push_back(item);
                if (p.result == PostResult::ProductMissing)
                    notices.emplace_back(kProdutoReindexar, kInformacao);
                else if (seen.marginBelowZero)
                    notices.emplace_back(
                        kMargemInicio + seen.codigo + QLatin1Char('/') + seen.desc.trimmed() + kMargemFim, kInformacao);
                break;
            }
            if (lockedElsewhere(p.result) && onLocked.retry && onLocked.retry(stockProductCode(item.codPro).trimmed()))
                continue;
            undo(posted, back, onLocked);
            if (lockedElsewhere(p.result))
                return {ItemsRun::GivenUp, {}, {}};
            return {ItemsRun::TooLarge, p.field, stockProductCode(item.codPro).trimmed()};
        }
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

} // namespace

StockRunOutcome receiveOrder(const ReceiptRequest &request, const LockedProductHandler &onLocked)
{
    const QString codigo = orderCode(request.codigo);
    OrderLock lock(codigo);
    if (auto refused = notRunnable(lock, OrderAction::Receber, kPedidoNaoEncontradoReceber))
        return *refused;
    const QString supplier = core::fieldStr(lock.row(), "PDC_CodFor");

    Leg in{QLatin1Char('E'), true, request.deliveryDate, request.doc, core::padCode(supplier, 6), supplier};
    Leg back{QLatin1Char('T'), false, text::Date::today(), request.doc, core::padCode(supplier, 6), supplier};
    const std::vector<Item> items = orderItems(codigo);
    if (auto where = firstNotFitting(items, in))
        return notFitting(*where);

    // The postings, their undoing and the order's row are one unit: a crash leaves the receipt
    // whole or not begun.
    dbf::WorkUnit unit(core::engine());
    StockRunOutcome outcome;
    const ItemsRun run = postItems(items, in, back, onLocked, outcome);
    if (run.result != ItemsRun::Done)
        unit.commit(); // what was posted has been posted back: both stay, as they were written
    if (run.result == ItemsRun::GivenUp)
        return stopped(StockRun::GivenUp, kRecebimentoDesfeito, kInformacao);
    if (run.result == ItemsRun::TooLarge)
        return notFitting({run.field, run.product});

    dbf::WorkArea &pdc = lock.row();
    core::setFieldStr(pdc, "PDC_Situ", QStringLiteral("R"));
    core::setFieldDate(pdc, "PDC_DEnt", request.deliveryDate);
    core::setFieldStr(pdc, "PDC_Doc", request.doc);
    pdc.commit();
    unit.commit();
    lock.release();
    core::GERA_LOG(kLogRecebimento + codigo);
    return outcome;
}

StockRunOutcome cancelOrder(const QString &codigo, const QString &reason, const LockedProductHandler &onLocked)
{
    OrderLock lock(codigo);
    if (auto refused = notRunnable(lock, OrderAction::Cancelar, kPedidoNaoEncontradoCancelar))
        return *refused;

    // The reversal postings, their undoing and the order's row are one unit, as in the receipt.
    dbf::WorkUnit unit(core::engine());
    StockRunOutcome outcome;
    if (lock.state() == QLatin1String("R")) {
        dbf::WorkArea &pdc = lock.row();
        const QString supplier = core::fieldStr(pdc, "PDC_CodFor");
        const QString doc = core::fieldStr(pdc, "PDC_Doc");
        const text::Date today = text::Date::today();
        Leg out{QLatin1Char('T'), false, today, doc, supplier, supplier};
        Leg back{QLatin1Char('E'), true, today, doc, supplier, supplier};
        const std::vector<Item> items = orderItems(codigo);
        if (auto where = firstNotFitting(items, out))
            return notFitting(*where);
        const ItemsRun run = postItems(items, out, back, onLocked, outcome);
        if (run.result != ItemsRun::Done)
            unit.commit();
        if (run.result == ItemsRun::GivenUp)
            return stopped(StockRun::GivenUp, kCancelamentoDesfeito, kInformacao);
        if (run.result == ItemsRun::TooLarge)
            return notFitting({run.field, run.product});
        outcome.reversed = true;
    }

    dbf::WorkArea &pdc = lock.row();
    core::setFieldStr(pdc, "PDC_Situ", QStringLiteral("C"));
    core::setFieldStr(pdc, "PDC_MCan", reason);
    pdc.commit();
    unit.commit();
    lock.release();
    core::GERA_LOG(kLogCancelamento + codigo);
    return outcome;
}

} // namespace registers
