#include "registers/orders/order_copy.h"

#include "core/records/lookups.h"
#include "core/records/order_keeper.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"

#include <functional>

namespace registers {

namespace {

// Which PDC tag a filter runs on: the date of the sort option, alone or after the supplier.
struct DateTags {
    int withoutSupplier, withSupplier;
};

DateTags tagsFor(int sortOption)
{
    switch (sortOption) {
    case 2: return {3, 6};  // promised delivery date
    case 3: return {4, 7};  // delivery date
    default: return {2, 5}; // order date
    }
}

void appendCopy(dbf::WorkArea &tpd, const dbf::WorkArea &pdc)
{
    static const char *const kShared[] = {"PDC_Codigo", "PDC_CodFor", "PDC_Situ", "PDC_Obs", "PDC_Doc"};
    static const char *const kDates[] = {"PDC_Data", "PDC_PzoEnt", "PDC_DEnt"};
    if (!tpd.append())
        return;
    for (const char *field : kShared)
        tpd.setString(field, pdc.getString(field));
    for (const char *field : kDates)
        tpd.setDate(field, pdc.getDate(field));
    tpd.setNumber("PDC_Total", pdc.getNumber("PDC_Total"));
    core::setFieldStr(tpd, "PDC_Razao", core::RETORNA_RAZAOFOR(core::fieldStr(pdc, "PDC_CodFor")));
    tpd.commit();
}

// Empties TPD, then copies the PDC rows of the range that pass.
void copyRange(int pdcOrder, const std::string &top, const std::string &bottom,
               const std::function<bool(const QString &state)> &passes)
{
    dbf::WorkArea &pdc = core::areaOf("PDC");
    dbf::WorkArea &tpd = core::areaOf("TPD");
    core::OrderKeeper keep(pdc, pdcOrder);
    tpd.zap();
    pdc.setScope(top, bottom);
    for (pdc.goTop(); !pdc.eof(); pdc.skip(1))
        if (passes(core::fieldStr(pdc, "PDC_Situ")))
            appendCopy(tpd, pdc);
    pdc.clearScope();
}

} // namespace

void copyOrdersOfToday()
{
    const std::string today = text::Date::today().key();
    copyRange(2, today, today, [](const QString &) { return true; });
    dbf::WorkArea &tpd = core::areaOf("TPD");
    tpd.setOrder(2);
    tpd.goTop();
}

void copyFilteredOrders(const OrderFilter &f)
{
    const DateTags tags = tagsFor(f.sortOption);
    const bool bySupplier = !f.codFor.trimmed().isEmpty();
    const std::string supplier = bySupplier ? core::toKey(f.codFor) : std::string();
    copyRange(bySupplier ? tags.withSupplier : tags.withoutSupplier, supplier + f.start.key(), supplier + f.end.key(),
              [&f](const QString &state) {
                  return (state == QLatin1String("A") && f.open) || (state == QLatin1String("C") && f.cancelled) ||
                         (state == QLatin1String("R") && f.received);
              });
    dbf::WorkArea &tpd = core::areaOf("TPD");
    tpd.setOrder(1);
    tpd.goTop();
}

bool copyOneOrder(const QString &codigo)
{
    dbf::WorkArea &pdc = core::areaOf("PDC");
    {
        core::OrderKeeper keep(pdc, 1);
        if (!pdc.seek(core::toKey(codigo)) || core::fieldStr(pdc, "PDC_Codigo") != codigo)
            return false;
    }
    const std::string key = core::toKey(codigo);
    copyRange(1, key, key, [](const QString &) { return true; });
    dbf::WorkArea &tpd = core::areaOf("TPD");
    tpd.setOrder(1);
    tpd.goTop();
    return true;
}

void setCopyOrder(int sortOption)
{
    static const int kTpdOrder[] = {2, 3, 4, 5, 1};
    core::areaOf("TPD").setOrder(sortOption >= 1 && sortOption <= 5 ? kTpdOrder[sortOption - 1] : 2);
}

} // namespace registers
