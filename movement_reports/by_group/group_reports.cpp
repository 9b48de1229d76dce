#include "movement_reports/by_group/group_reports.h"

#include "movement_reports/skeleton/grouped_family.h"

using namespace Qt::Literals::StringLiterals;

namespace movement_reports {

namespace {

using C = RowColumn;
using S = core::Settings;

// The operations a member counts.
enum class Set { All, E, S, T, R, ET, SR };

struct Member {
    const char *procedure;
    const char *variant;
    Set set;
    bool layoutII;
    const char16_t *title;
};

// The detailed members, one row per variant.
const Member kDetailed[] = {
    {"RMOVESTQ_GRP", "I", Set::All, false, u"Relatório de Movimentação de Estoque por Grupo de Produtos I"},
    {"RMOVESTQ_GRP", "II", Set::All, true, u"Relatório de Movimentação de Estoque por Grupo de Produtos II"},
    {"RMOVESTQ_GRPENTRADAS", "I", Set::E, false, u"Movimentação de Estoque por Grupo de Produtos(Somente Entradas) I"},
    {"RMOVESTQ_GRPENTRADAS", "II", Set::E, true, u"Movimentação de Estoque por Grupo de Produtos(Somente Entradas) II"},
    {"RMOVESTQ_GRPSAIDAS", "I", Set::S, false, u"Movimentação de Estoque por Grupo de Produtos(Somente Saídas) I"},
    {"RMOVESTQ_GRPSAIDAS", "II", Set::S, true, u"Movimentação de Estoque por Grupo de Produtos(Somente Saídas) II"},
    {"RMOVESTQ_GRPESTORNOS", "I", Set::T, false,
     u"Movimentação de Estoque por Grupo de Produtos(Somente Estorno de Entradas) I"},
    {"RMOVESTQ_GRPESTORNOS", "II", Set::T, true,
     u"Movimentação de Estoque por Grupo de Produtos(Somente Estorno de Entradas) II"},
    {"RMOVESTQ_GRPESTORNOS", "III", Set::R, false,
     u"Movimentação de Estoque por Grupo de Produtos(Somente Estorno de Saídas) I"},
    {"RMOVESTQ_GRPESTORNOS", "IV", Set::R, true,
     u"Movimentação de Estoque por Grupo de Produtos(Somente Estorno de Saídas) II"},
    {"RMOVESTQ_GRPETSR", "I", Set::ET, false,
     u"Movimentação de Estoque por Grupo de Produtos (Entradas/Est.Entradas) I"},
    {"RMOVESTQ_GRPETSR", "II", Set::ET, true,
     u"Movimentação de Estoque por Grupo de Produtos (Entradas/Est.Entradas) II"},
    {"RMOVESTQ_GRPETSR", "III", Set::SR, false, u"Movimentação de Estoque por Grupo de Produtos (Saídas/Est.Saídas) I"},
    {"RMOVESTQ_GRPETSR", "IV", Set::SR, true, u"Movimentação de Estoque por Grupo de Produtos (Saídas/Est.Saídas) II"},
    {"RMOVESTQ_UMGRP", "I", Set::All, false, u"Relatório de Movimentação de Estoque de um Grupo de Produtos I"},
    {"RMOVESTQ_UMGRP", "II", Set::All, true, u"Relatório de Movimentação de Estoque de um Grupo de Produtos II"},
    {"RMOVESTQ_UMGRPENTRADAS", "I", Set::E, false,
     u"Movimentação de Estoque de um Grupo de Produtos(Somente Entradas) I"},
    {"RMOVESTQ_UMGRPENTRADAS", "II", Set::E, true,
     u"Movimentação de Estoque de um Grupo de Produtos(Somente Entradas) II"},
    {"RMOVESTQ_UMGRPSAIDAS", "I", Set::S, false, u"Movimentação de Estoque de um Grupo de Produtos(Somente Saídas) I"},
    {"RMOVESTQ_UMGRPSAIDAS", "II", Set::S, true, u"Movimentação de Estoque de um Grupo de Produtos(Somente Saídas) II"},
    {"RMOVESTQ_UMGRPESTORNOS", "I", Set::T, false,
     u"Movimentação de Estoque de um Grupo de Produtos(Somente Estorno de Entradas) I"},
    {"RMOVESTQ_UMGRPESTORNOS", "II", Set::T, true,
     u"Movimentação de Estoque de um Grupo de Produtos(Somente Estorno de Entradas) II"},
    {"RMOVESTQ_UMGRPESTORNOS", "III", Set::R, false,
     u"Movimentação de Estoque de um Grupo de Produtos(Somente Estorno de Saídas) I"},
    {"RMOVESTQ_UMGRPESTORNOS", "IV", Set::R, true,
     u"Movimentação de Estoque de um Grupo de Produtos(Somente Estorno de Saídas) II"},
    {"RMOVESTQ_UMGRPETSR", "I", Set::ET, false,
     u"Movimentação de Estoque de um Grupo de Produtos (Entradas/Est.Entradas) I"},
    {"RMOVESTQ_UMGRPETSR", "II", Set::ET, true,
     u"Movimentação de Estoque de um Grupo de Produtos (Entradas/Est.Entradsa) II"},
    {"RMOVESTQ_UMGRPETSR", "III", Set::SR, false,
     u"Movimentação de Estoque de um Grupo de Produtos (Saídas/Est.Saídas) I"},
    {"RMOVESTQ_UMGRPETSR", "IV", Set::SR, true,
     u"Movimentação de Estoque de um Grupo de Produtos (Saídas/Est.Saídas) II"},
};

// The summaries: a column header and a line layout each, beside the set.
enum class SummaryLine { Labelled, LabelledNarrow, Entries, Exits, ByOperation, ByOperationNarrow };

struct Summary {
    const char *procedure;
    const char *variant;
    Set set;
    SummaryLine line;
    const char16_t *title;
};

const Summary kSummaries[] = {
    {"RMOVESTQRES_GRP", "I", Set::All, SummaryLine::Labelled,
     u"Relatório de Movimentação de Estoque Resumido por Grupo de Produtos I"},
    {"RMOVESTQRES_GRPENTRADAS", "I", Set::E, SummaryLine::Entries,
     u"Movimentação de Estoque Resumido por Grupos de Produtos(Somente Entradas) I"},
    {"RMOVESTQRES_GRPSAIDAS", "I", Set::S, SummaryLine::Exits,
     u"Movimentação de Estoque Resumido por Grupo de Produtos(Somente Saídas) I"},
    {"RMOVESTQRES_GRPESTORNOS", "I", Set::T, SummaryLine::ByOperation,
     u"Movimentação de Estoque por Grupo de Produtos(Somente Estorno de Entradas) I"},
    {"RMOVESTQRES_GRPESTORNOS", "II", Set::R, SummaryLine::ByOperation,
     u"Movimentação de Estoque por Grupo de Produtos(Somente Estorno de Saídas) I"},
    {"RMOVESTQRES_GRPETSR", "I", Set::ET, SummaryLine::Labelled,
     u"Mov.de Estoque Resumido por Grupo de Produtos (Entradas/Est.Entradas) I"},
    {"RMOVESTQRES_GRPETSR", "II", Set::SR, SummaryLine::Labelled,
     u"Mov.de Estoque Resumido por Grupo de Produtos (Saídas/Est.Saídas) I"},
    {"RMOVESTQRES_UMGRP", "I", Set::All, SummaryLine::Labelled,
     u"Relatório de Movimentação de Estoque Resumido de um Grupo de Produtos I"},
    {"RMOVESTQRES_UMGRPENTRADAS", "I", Set::E, SummaryLine::ByOperation,
     u"Movimentação de Estoque Resumido de um Grupo de Produtos(Somente Entradas) I"},
    {"RMOVESTQRES_UMGRPSAIDAS", "I", Set::S, SummaryLine::ByOperationNarrow,
     u"Movimentação de Estoque Resumido de um Grupo de Produtos(Somente Saídas) I"},
    {"RMOVESTQRES_UMGRPESTORNOS", "I", Set::T, SummaryLine::ByOperationNarrow,
     u"Mov.de Estoque Resumido de um Grupo de Produtos(Somente Estorno de Entradas) I"},
    {"RMOVESTQRES_UMGRPESTORNOS", "II", Set::R, SummaryLine::ByOperationNarrow,
     u"Mov.de Estoque Resumido de um Grupo de Produtos(Somente Estorno de Saídas) I"},
    {"RMOVESTQRES_UMGRPETSR", "I", Set::ET, SummaryLine::LabelledNarrow,
     u"Mov.de Estoque Resumido de um Grupo de Produtos (Entradas/Est.Entradas) I"},
    {"RMOVESTQRES_UMGRPETSR", "II", Set::SR, SummaryLine::LabelledNarrow,
     u"Mov.de Estoque Resumido de um Grupo de Produtos (Saídas/Est.Saídas) I"},
};

bool oneOperation(Set set) { return set == Set::E || set == Set::S || set == Set::T || set == Set::R; }

char operationOf(Set set)
{
    switch (set) {
    case Set::E:
    case Set::ET: return 'E';
    case Set::S:
    case Set::SR: return 'S';
    case Set::T: return 'T';
    case Set::R: return 'R';
    case Set::All: break;
    }
    return '\0';
}

QString emptyMessage(Set set)
{
    switch (set) {
    case Set::E: return u"Nenhuma Entrada no Estoque nesse período"_s;
    case Set::S: return u"Nenhuma Saída no Estoque nesse período"_s;
    case Set::T: return u"Nenhum  Estorno de Entradas no Estoque nesse período"_s;
    case Set::R: return u"Nenhum  Estorno de Saídas no Estoque nesse período"_s;
    default: return u"Nenhuma Movimentação nesse período"_s;
    }
}

// The closing block of a group, between its two rules.
std::vector<TotalLine> groupSubtotals(Set set)
{
    switch (set) {
    case Set::All:
        return {
            {TotalLine::Pair, false, u"V.Saídas do Grupo....:", 'S', u" V.Est.Saídas do Grupo.......:", 'R'},
            {TotalLine::Pair, false, u"V.Entradas do Grupo..:", 'E', u" V.Est.Entradas do Grupo.....:", 'T'},
            {TotalLine::Pair, true, u"Q.Saídas do Grupo....:", 'S', u" Q.Est.Saídas do Grupo.......:", 'R'},
            {TotalLine::Pair, true, u"Q.Entradas do Grupo..:", 'E', u" Q.Est.Entradas do Grupo.....:", 'T'},
        };
    case Set::E:
        return singleLines('E', u"Valor de Entradas neste Grupo....................................:",
                           u"Quantidade de Entradas neste Grupo...............................:");
    case Set::S:
        return singleLines('S', u"Valor Total de Saídas deste Grupo................................:",
                           u"Quantidade Total de Saídas deste Grupo...........................:");
    case Set::T:
        return singleLines('T', u"Valor Total de Estorno de Entradas deste Grupo...................:",
                           u"Quantidade Total de Estorno de Entradas deste Grupo..............:");
    case Set::R:
        return singleLines('R', u"Valor Total de Estorno de Saídas deste Grupo.....................:",
                           u"Quantidade Total de Estorno de Saídas deste Grupo................:");
    case Set::ET:
        return {
            {TotalLine::Pair, false, u"V.Entradas do Grupo..:", 'E', u" V.Est.Entradas do Grupo.....:", 'T'},
            {TotalLine::Net, false, u"Valor de Entradas do Grupo-Valor de Estorno de Entradas do Grupo.:", 'E', nullptr,
             'T'},
            {TotalLine::Pair, true, u"Q.Entradas do Grupo..:", 'E', u" Q.Est.Entradas do Grupo.....:", 'T'},
            {TotalLine::Net, true, u"Quant.Entradas do Grupo-Quant.Estorno de Entradas do Grupo.......:", 'E', nullptr,
             'T'},
        };
    case Set::SR:
        return {
            {TotalLine::Pair, false, u"V.Saídas do Grupo....:", 'S', u" V.Est.Saídas do Grupo.......:", 'R'},
            {TotalLine::Net, false, u"Valor de Saídas do Grupo - Valor de Estorno de Saídas do Grupo...:", 'S', nullptr,
             'R'},
            {TotalLine::Pair, true, u"Q.Saídas do Grupo....:", 'S', u" Q.Est.Saídas do Grupo.......:", 'R'},
            {TotalLine::Net, true, u"Quant. Saídas do Grupo - Quant. Estorno de Saídas do Grupo.......:", 'S', nullptr,
             'R'},
        };
    }
    return {};
}

std::vector<TotalLine> reportTotals(Set set)
{
    switch (set) {
    case Set::All: return allOperationTotals();
    case Set::E: return singleTotals('E');
    case Set::S: return singleTotals('S');
    case Set::T:
        return singleLines('T', u"Valor Total de Estorno de Entradas...............................:",
                           u"Quantidade Total de Estorno de Entradas..........................:");
    case Set::R:
        return singleLines('R', u"Valor Total de Estorno de Saídas.................................:",
                           u"Quantidade Total de Estorno de Saídas............................:");
    case Set::ET: return pairTotals('E');
    case Set::SR: return pairTotals('S');
    }
    return {};
}

// What detailed and summarised members share: tables, scope, selection, headings, totals.
ScratchReport common(Set set, const std::optional<QString> &group, Filling &filling)
{
    ScratchReport r;
    r.tables = {u"MMC"_s, u"PRO"_s, u"TRE"_s, u"GRP"_s};
    if (group)
        r.close = ClosePolicy::OpenedOnly; // the group dialog holds GRP open
    if (oneOperation(set)) {
        r.tag = "MMC005";
        r.scopePrefix = QString(QChar::fromLatin1(operationOf(set)));
        r.operation = fixedOperation(operationOf(set));
    } else {
        r.operation = operationFromLabel();
        if (set != Set::All)
            filling.keep = set == Set::ET ? u"ET"_s : u"SR"_s;
    }
    r.emptyMessage = emptyMessage(set);
    filling.grouping = Grouping::ProductGroup;
    filling.item = group;
    r.heading = groupHeading(Grouping::ProductGroup);
    if (!group) {
        r.groupField = groupField(Grouping::ProductGroup);
        r.groupSubtotals = groupSubtotals(set);
    }
    r.totals = reportTotals(set);
    r.finalRule = oneOperation(set);
    return r;
}

ScratchReport detailed(const Member &m, const std::optional<QString> &group)
{
    Filling filling;
    ScratchReport r = common(m.set, group, filling);
    r.title = QString::fromUtf16(m.title);
    RowLayout layout;
    const RowColumn quantity{C::Quantity, 0, 1, &S::AMB_PICTUREQ15};
    if (oneOperation(m.set)) {
        r.columnHeaders = {m.layoutII
                               ? u"Código     Descrição         Documento  Data            Quantidade   Valor Total"_s
                               : u"Código     Descrição                    Data            Quantidade   Valor Total"_s};
        const char op = operationOf(m.set);
        const RowColumn value{C::Value, 0, 0,
                              op == 'E'   ? &S::AMB_PICTUREPC14
                              : op == 'S' ? &S::AMB_PICTUREPV14
                                          : nullptr};
        layout.operationField = "TRE_Desc5";
        if (m.layoutII)
            layout.first = {{C::Code}, {C::Description, 17}, {C::Document}, {C::Date}, quantity, value};
        else
            layout.first = {{C::Code}, {C::Description, 28}, {C::Date}, quantity, value};
        // Reversals: the mask of their own operation.
        if (!value.mask)
            filling.operationInDesc5 = true;
    } else {
        r.columnHeaders = {m.layoutII
                               ? u"Código     Descrição  Oper.  Documento  Data            Quantidade   Valor Total"_s
                               : u"Código     Descrição             Oper.  Data            Quantidade   Valor Total"_s};
        layout.operationField = "TRE_Desc5";
        const RowColumn value{C::Value, 0, 0};
        if (m.layoutII)
            layout.first = {{C::Code}, {C::Description, 10}, {C::Label}, {C::Document}, {C::Date}, quantity, value};
        else
            layout.first = {{C::Code}, {C::Description, 21}, {C::Label}, {C::Date}, quantity, value};
        filling.label = true;
        filling.operationInDesc5 = true;
    }
    r.fill = movementFilling(filling);
    r.printTag = "TRE002";
    r.lines = rowLines(layout);
    return r;
}

ScratchReport summary(const Summary &m, const std::optional<QString> &group)
{
    Filling filling;
    ScratchReport r = common(m.set, group, filling);
    r.title = QString::fromUtf16(m.title);
    filling.accumulateTag = group ? "TRE006" : "TRE013";
    filling.label = true;
    filling.operation = true;
    const RowColumn quantity{C::Quantity, 0, 1, &S::AMB_PICTUREQ15};
    const QString labelled = u"Código     Descrição                        Operação    Quantidade   Valor Total"_s;
    const QString narrow = u"Código     Descrição                                    Quantidade   Valor Total"_s;
    RowLayout layout;
    switch (m.line) {
    case SummaryLine::Labelled:
    case SummaryLine::LabelledNarrow: {
        const bool wide = m.line == SummaryLine::Labelled;
        r.columnHeaders = {labelled};
        layout.first = {{C::Code},
                        {C::Description, 32},
                        {C::Label},
                        quantity,
                        {C::Value, 0, wide ? 0 : 1, nullptr, wide ? 14 : 13}};
        break;
    }
    case SummaryLine::Entries:
        r.columnHeaders = {u"Código     Descrição                                   Quantidade    Valor Total"_s};
        layout.first = {{C::Code}, {C::Description, 38}, quantity, {C::Value, 0, 1, &S::AMB_PICTUREPC14}};
        break;
    case SummaryLine::Exits:
        r.columnHeaders = {narrow};
        layout.first = {{C::Code}, {C::Description, 39}, quantity, {C::Value, 0, 0, &S::AMB_PICTUREPV14}};
        break;
    case SummaryLine::ByOperation:
    case SummaryLine::ByOperationNarrow: {
        const bool wide = m.line == SummaryLine::ByOperation;
        r.columnHeaders = {narrow};
        layout.first = {
            {C::Code}, {C::Description, 39}, quantity, {C::Value, 0, wide ? 0 : 1, nullptr, wide ? 14 : 13}};
        break;
    }
    }
    r.sums = std::make_shared<ScratchSums>();
    r.fill = movementFilling(filling, r.sums);
    r.printTag = "TRE007";
    r.lines = rowLines(layout);
    return r;
}

} // namespace

std::optional<ScratchReport> groupReport(const QString &procedure, const QVariantList &extra)
{
    const bool oneGroup = procedure.contains(u"UMGRP"_s);
    const std::optional<QString> group = oneGroup ? std::optional<QString>(extra.value(0).toString()) : std::nullopt;
    const QString variant = extra.value(oneGroup ? 1 : 0).toString();
    for (const Member &m : kDetailed)
        if (procedure == QLatin1String(m.procedure) && variant == QLatin1String(m.variant))
            return detailed(m, group);
    for (const Summary &m : kSummaries)
        if (procedure == QLatin1String(m.procedure) && variant == QLatin1String(m.variant))
            return summary(m, group);
    return std::nullopt;
}

void registerGroupReports()
{
    QStringList procedures;
    for (const Member &m : kDetailed)
        procedures.append(QLatin1String(m.procedure));
    for (const Summary &m : kSummaries)
        procedures.append(QLatin1String(m.procedure));
    procedures.removeDuplicates();
    registerScratchProcedures(procedures, groupReport);
}

} // namespace movement_reports
