#include "movement_reports/skeleton/grouped_family.h"

using namespace Qt::Literals::StringLiterals;

namespace movement_reports {

namespace {

ScratchReport build(const GroupedFamily &family, const FamilyMember &m, const std::optional<QString> &item)
{
    const QString operations = QString::fromLatin1(m.operations);
    const bool pair = operations.size() == 2;
    ScratchReport r;
    r.tables = QStringList{u"MMC"_s, u"PRO"_s, u"TRE"_s} + family.registers;
    // A one-item dialog holds its register open: only what the run opened is closed.
    r.close = m.oneItem ? ClosePolicy::OpenedOnly : ClosePolicy::AllTables;
    r.title = QString::fromUtf16(m.title);
    const FamilyLayout &layout = family.layouts.at(size_t(m.layout));
    r.columnHeaders = layout.columnHeaders;
    Filling filling;
    filling.grouping = family.grouping;
    filling.item = item;
    if (pair) {
        filling.keep = operations;
        r.operation = operationFromField("TRE_Oper");
    } else {
        r.tag = "MMC005";
        r.scopePrefix = operations;
        r.operation = fixedOperation(m.operations[0]);
    }
    filling.label = filling.operation = pair || m.summary;
    // One supplier: its code and name are the report's, not the rows'.
    filling.itemColumns = !(m.oneItem && family.grouping == Grouping::Supplier);
    if (m.summary) {
        const bool byGroup = family.grouping == Grouping::ProductGroup || family.grouping == Grouping::SupplierGroup;
        filling.accumulateTag = byGroup ? "TRE013" : filling.itemColumns ? "TRE012" : "TRE006";
    }
    if (m.summary)
        r.sums = std::make_shared<ScratchSums>();
    r.fill = movementFilling(filling, r.sums);
    r.emptyMessage = QString::fromUtf16(m.emptyMessage);
    if (m.emptyAfterFill)
        r.emptyAfterFill = QString::fromUtf16(m.emptyAfterFill);
    r.printTag = m.summary ? "TRE007" : "TRE002";
    r.lines = rowLines(layout.rows);
    const bool byGroup = family.grouping == Grouping::SupplierGroup;
    if (m.oneItem) {
        r.heading = byGroup ? groupHeading(family.grouping) : itemHeading(family.grouping, *item);
    } else {
        r.groupField = groupField(family.grouping);
        r.heading = groupHeading(family.grouping);
        r.groupSubtotals = family.subtotals(m);
    }
    r.totals = family.totals(m);
    r.finalRule = true;
    if (m.rulesBeforeTotals >= 0)
        r.rulesBeforeTotals = m.rulesBeforeTotals;
    return r;
}

} // namespace

std::optional<ScratchReport> familyReport(const GroupedFamily &family, const QString &procedure,
                                          const QVariantList &extra)
{
    for (const FamilyMember &m : family.members) {
        if (procedure != QLatin1String(m.procedure))
            continue;
        const std::optional<QString> item =
            m.oneItem ? std::optional<QString>(extra.value(0).toString()) : std::nullopt;
        if (extra.value(m.oneItem ? 1 : 0).toString() == QLatin1String(m.variant))
            return build(family, m, item);
    }
    return std::nullopt;
}

void registerFamily(const GroupedFamily &family)
{
    QStringList procedures;
    for (const FamilyMember &m : family.members)
        procedures.append(QLatin1String(m.procedure));
    procedures.removeDuplicates();
    registerScratchProcedures(procedures, [&family](const QString &procedure, const QVariantList &extra) {
        return familyReport(family, procedure, extra);
    });
}

std::vector<FamilyLayout> itemFamilyLayouts(bool atCost)
{
    using C = RowColumn;
    using S = core::Settings;
    const RowColumn q13{C::Quantity, 0, 1, &S::AMB_PICTUREQ13}, q15{C::Quantity, 0, 1, &S::AMB_PICTUREQ15};
    const RowColumn v10{C::Value, 0, 1, atCost ? &S::AMB_PICTUREPC10 : &S::AMB_PICTUREPV10};
    const RowColumn v12Joined{C::Value, 0, 0, atCost ? &S::AMB_PICTUREPC12 : &S::AMB_PICTUREPV12};
    const RowColumn v14{C::Value, 0, 1, atCost ? &S::AMB_PICTUREPC14 : &S::AMB_PICTUREPV14};
    const RowColumn v14Joined{C::Value, 0, 0, atCost ? &S::AMB_PICTUREPC14 : &S::AMB_PICTUREPV14};
    return {
        {{u" Código    Descrição                         Data          Quantidade    V.Total"_s},
         {{{C::Code}, {C::Description, 33}, {C::Date}, q13, v10}}},
        {{u" Código    Descrição         Documento  Data            Quantidade   Valor Total"_s},
         {{{C::Code}, {C::Description, 17}, {C::Document}, {C::Date}, q15, v14Joined}}},
        {{u" Código    Descrição                                   Quantidade    Valor Total"_s},
         {{{C::Code}, {C::Description, 40}, q13, v14}}},
        {{u" Código    Descrição                  Oper.  Data          Quantidade    V.Total"_s},
         {{{C::Code}, {C::Description, 26}, {C::Label}, {C::Date}, q13, v10}}},
        {{u" Código    Descrição      Oper.  Documento  Data          Quantidade Valor Total"_s},
         {{{C::Code}, {C::Description, 14}, {C::Label}, {C::Document}, {C::Date}, q13, v12Joined}}},
        {{u" Código    Descrição                         Oper.     Quantidade    Valor Total"_s},
         {{{C::Code}, {C::Description, 33}, {C::Label}, q13, v14}}},
    };
}

std::vector<TotalLine> singleLines(char operation, const char16_t *value, const char16_t *quantity)
{
    return {{TotalLine::Single, false, value, operation}, {TotalLine::Single, true, quantity, operation}};
}

} // namespace movement_reports
