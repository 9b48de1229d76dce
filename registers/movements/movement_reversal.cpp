#include "registers/movements/movement_reversal.h"

#include "registers/movements/movement_texts.h"
#include "registers/products/product_prices.h"
#include "registers/stock/average_cost.h"

#include "core/access/action_log.h"
#include "core/records/order_keeper.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/error.h"
#include "platform/dbf/row_lock.h"
#include "platform/dbf/workarea.h"

namespace registers {

namespace {

using text::Decimal;

// How deleting each kind of movement moves the stock and whether it recomputes the cost.
struct ReversalRule {
    char oper;
    int stockSign;                                     // +1 the goods come back, -1 they leave again
    text::Quotient (*averageCost)(const CostInputs &); // nullptr: cost and margin untouched
};

constexpr ReversalRule kRules[] = {
    {'E', -1, &deletedEntryAverageCost},
    {'T', +1, &deletedEntryReversalAverageCost},
    {'S', +1, nullptr},
    {'R', -1, nullptr},
};

Reversal failed(RevertResult result, const QString &field = QString(), const QString &reason = QString())
{
    Reversal r;
    r.result = result;
    r.field = field;
    r.reason = reason;
    return r;
}

} // namespace

std::optional<ProductChange> reversalChange(const ReversalInputs &in)
{
    for (const ReversalRule &rule : kRules) {
        if (in.oper != QLatin1Char(rule.oper))
            continue;
        const Decimal stock = Decimal::of(in.stock), quantity = Decimal::of(in.quantity);
        ProductChange change;
        change.quantity = (rule.stockSign > 0 ? stock + quantity : stock - quantity).toDouble();
        if (rule.averageCost) {
            // Not rounded to the cost decimals: PRO_PCusto and PRO_Margem get them rounded to their own.
            const text::Quotient cost =
                rule.averageCost(CostInputs{stock, Decimal::of(in.cost), quantity, Decimal::of(in.lineValue)});
            change.cost = storedCost(cost);
            setMargin(change, marginOnCost(cost, Decimal::of(in.salePrice)));
        }
        return change;
    }
    return std::nullopt;
}

Reversal revertMovement()
{
    dbf::WorkArea &mmc = core::areaOf("MMC");
    dbf::WorkArea &pro = core::areaOf("PRO");
    if (mmc.eof())
        return failed(RevertResult::NoMovement);
    const QString codPro = core::fieldStr(mmc, "MMC_CodPro");

    core::OrderKeeper proOrder(pro, 1);
    if (!pro.seek(core::toKey(codPro)))
        return failed(RevertResult::ProductMissing);
    dbf::RowLock productLock(pro);
    if (!productLock.held())
        return failed(RevertResult::ProductLocked);
    if (pro.deleted())
        return failed(RevertResult::ProductMissing);

    dbf::RowLock movementLock(mmc);
    if (!movementLock.held())
        return failed(RevertResult::MovementLocked);
    if (mmc.deleted())
        return failed(RevertResult::MovementGone);

    const std::optional<ProductChange> change =
        reversalChange({core::fieldStr(mmc, "MMC_Oper").at(0), mmc.getNumber("MMC_Quant"), mmc.getNumber("MMC_Valor"),
                        pro.getNumber("PRO_Quant"), pro.getNumber("PRO_PCusto"), pro.getNumber("PRO_PVenda")});
    if (!change)
        return failed(RevertResult::UnknownOperation);
    for (const auto &[field, value] :
         {std::pair{"PRO_Quant", change->quantity}, std::pair{"PRO_PCusto", change->cost.value_or(0)},
          std::pair{"PRO_Margem", change->margin.value_or(0)}})
        if (!fitsField(pro, field, value))
            return failed(RevertResult::ValueTooLarge, QString::fromLatin1(field));

    // The product, its log line and the deletion mark are one unit: a crash between them leaves
    // none of them, and a write that fails or is refused between them puts back what was written.
    dbf::WorkUnit unit(core::engine());
    try {
        pro.setNumber("PRO_Quant", change->quantity);
        if (change->cost) {
            pro.setNumber("PRO_PCusto", *change->cost);
            pro.setNumber("PRO_Margem", *change->margin);
        }
        pro.commit();
        core::GERA_LOG(movement_texts::kLogRevertida + codPro);
        mmc.deleteRecord();
        mmc.commit();
        unit.commit();
    } catch (const dbf::Error &e) {
        return failed(RevertResult::NotWritten, QString(), givenUpOver(unit, e));
    }

    Reversal done;
    done.codigo = core::fieldStr(pro, "PRO_Codigo");
    done.desc = core::fieldStr(pro, "PRO_Desc");
    done.marginBelowZero = change->marginBelowZero;
    return done;
}

} // namespace registers
