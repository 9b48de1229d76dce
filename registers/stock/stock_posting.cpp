#include "registers/stock/stock_posting.h"
#include "core/records/order_keeper.h"

#include "registers/framework/new_code_lock.h"
#include "registers/products/product_prices.h"

#include "core/access/action_log.h"
#include "core/errors/engine_error_text.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/error.h"
#include "platform/dbf/row_lock.h"
#include "platform/dbf/workarea.h"
#include "platform/text/number.h"

#include <charconv>
#include <cmath>

namespace registers {

namespace {

using core::OrderKeeper;

struct NumberCheck {
    const dbf::WorkArea *area;
    const char *field;
    double value;
};

const char *firstNotFitting(std::initializer_list<NumberCheck> checks)
{
    for (const NumberCheck &c : checks)
        if (!fitsField(*c.area, c.field, c.value))
            return c.field;
    return nullptr;
}

bool appendMovement(dbf::WorkArea &mmc, const MovementRow &row, double &number)
{
    NewCodeLock numberLock(mmc);
    if (!numberLock.held())
        return false;
    number = nextMovementNumber(mmc);
    dbf::RowLock appended = dbf::RowLock::appended(mmc);
    if (!appended.held())
        return false;
    mmc.setNumber("MMC_Codint", number);
    core::setFieldStr(mmc, "MMC_CodPro", stockProductCode(row.codPro));
    core::setFieldStr(mmc, "MMC_Oper", QString(row.oper));
    mmc.setNumber("MMC_Quant", row.quantity);
    core::setFieldDate(mmc, "MMC_Data", row.date);
    core::setFieldStr(mmc, "MMC_Doc", row.doc.left(10));
    mmc.setNumber("MMC_Valor", row.value);
    core::setFieldStr(mmc, "MMC_CodTIS", row.codTis);
    core::setFieldStr(mmc, "MMC_CodFor", row.codFor);
    mmc.commit();
    return true;
}

Posting failed(PostResult result, const QString &reason = QString()) { return Posting{result, 0, QString(), reason}; }

void writeProduct(dbf::WorkArea &pro, const ProductChange &c)
{
    pro.setNumber("PRO_Quant", c.quantity);
    if (c.cost)
        pro.setNumber("PRO_PCusto", *c.cost);
    if (c.margin)
        pro.setNumber("PRO_Margem", *c.margin);
    if (c.salePrice)
        pro.setNumber("PRO_PVenda", *c.salePrice);
    if (c.lastPurchase)
        core::setFieldDate(pro, "PRO_UComp", *c.lastPurchase);
    if (c.lastSupplier)
        core::setFieldStr(pro, "PRO_CodFor", *c.lastSupplier);
    pro.commit();
}

} // namespace

QString stockProductCode(const QString &typed)
{
    return typed.trimmed().rightJustified(kStockCodeWidth, QLatin1Char(' '), true);
}

double nextMovementNumber(dbf::WorkArea &mmc)
{
    OrderKeeper order(mmc, 8);
    mmc.goBottom();
    return mmc.eof() ? 1 : mmc.getNumber("MMC_Codint") + 1;
}

bool fitsField(const dbf::WorkArea &area, const char *field, double value)
{
    const int index = area.fieldIndex(field);
    if (index < 0 || !std::isfinite(value))
        return false;
    const dbf::FieldSpec &decl = area.field(index);
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, text::roundDecimal(value, decl.decimals),
                                       std::chars_format::fixed, decl.decimals);
    return written.ec == std::errc() && written.ptr - text <= decl.width;
}

void setMargin(ProductChange &change, const text::Quotient &margin)
{
    change.margin = storedMargin(margin);
    change.marginBelowZero = margin.sign() < 0;
}

Posting postMovement(const MovementRow &row, const ProductPlan &plan, const QString &logText,
                     const PostOptions &options)
{
    dbf::WorkArea &pro = core::areaOf("PRO");
    dbf::WorkArea &mmc = core::areaOf("MMC");
    Posting posting;

    OrderKeeper proOrder(pro, 1);
    const bool found = pro.seek(core::toKey(stockProductCode(row.codPro)));
    dbf::RowLock productLock = found ? dbf::RowLock(pro) : dbf::RowLock();
    if (found && !productLock.held())
        return failed(PostResult::ProductLocked);
    // The lock re-read the row: another workstation may have deleted the product meanwhile.
    const bool present = found && !pro.deleted();
    if (!present && !options.movementWithoutProduct)
        return failed(PostResult::ProductMissing);

    std::optional<ProductChange> change;
    if (present) {
        change = plan(pro);
        if (!change)
            return failed(PostResult::Refused);
    }
    const char *tooLarge = firstNotFitting({{&mmc, "MMC_Quant", row.quantity}, {&mmc, "MMC_Valor", row.value}});
    if (!tooLarge && change)
        tooLarge = firstNotFitting({{&pro, "PRO_Quant", change->quantity},
                                    {&pro, "PRO_PCusto", change->cost.value_or(0)},
                                    {&pro, "PRO_Margem", change->margin.value_or(0)},
                                    {&pro, "PRO_PVenda", change->salePrice.value_or(0)}});
    if (tooLarge)
        return {PostResult::ValueTooLarge, 0, QString::fromLatin1(tooLarge), QString()};

    // The movement, the product change and the log line are one unit: a crash between them leaves
    // none, and a write that fails or is refused between them (a full disk, an index held
    // elsewhere) puts back what was written, so that a posting told as failed is not in stock and
    // the user may post it again.
    dbf::WorkUnit unit(core::engine());
    try {
        if (!appendMovement(mmc, row, posting.number))
            return failed(PostResult::MovementNotWritten);
        if (change)
            writeProduct(pro, *change);
        productLock.unlock();
        if (!logText.isEmpty() && present)
            core::GERA_LOG(logText);
        unit.commit();
    } catch (const dbf::Error &e) {
        return failed(PostResult::NotWritten, givenUpOver(unit, e));
    }
    if (!present)
        posting.result = PostResult::ProductMissing;
    return posting;
}

QString givenUpOver(dbf::WorkUnit &unit, const dbf::Error &error)
{
    static_cast<void>(unit.abandon());
    return core::engineErrorCause(error);
}

} // namespace registers
