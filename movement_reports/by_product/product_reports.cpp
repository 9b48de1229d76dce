#include "movement_reports/by_product/product_reports.h"

using namespace Qt::Literals::StringLiterals;

namespace movement_reports {

namespace {

using C = MovementColumn;
using S = core::Settings;

const QString kHeaderI = u"Operação    Documento       Data                 Quantidade          Valor Total"_s;

std::vector<MovementColumn> columnsI()
{
    return {{C::Label},
            {C::Document, 0, 6},
            {C::Date, 0, 6},
            {C::Quantity, 0, 6, &S::AMB_PICTUREQ15},
            {C::Value, 0, 7, nullptr, 14}};
}

// Layout II: code + "/" + name (20); layout III: code, a blank, name (13) and a unit value.
std::vector<MovementColumn> partnerColumns(bool layoutIII, bool entries)
{
    if (!layoutIII)
        return {{C::Partner, 20},
                {C::Document},
                {C::Date},
                {C::Quantity, 0, 1, &S::AMB_PICTUREQ15},
                {C::Value, 0, 1, entries ? &S::AMB_PICTUREPC14 : &S::AMB_PICTUREPV14}};
    return {{C::PartnerCode},
            {C::PartnerName, 13},
            {C::Document},
            {C::Date},
            {C::Quantity, 0, 1, &S::AMB_PICTUREQ13},
            {C::UnitValue, 0, 1, entries ? &S::AMB_PICTUREPC10 : &S::AMB_PICTUREPV10},
            {C::Value, 0, 1, entries ? &S::AMB_PICTUREPC12 : &S::AMB_PICTUREPV12}};
}

std::vector<TotalLine> allOperationsOfProduct()
{
    return {
        {TotalLine::Pair, false, u"V.Total de Saídas....:", 'S', u" V.Total de Est.de Saídas....:", 'R'},
        {TotalLine::Pair, false, u"V.Total de Entradas..:", 'E', u" V.Total de Est.de Entradas..:", 'T'},
        {TotalLine::Pair, true, u"Quant.Total de Saídas:", 'S', u" Quant.Total de Est.de Saídas:", 'R'},
        {TotalLine::Pair, true, u"Quant.Total de Entr..:", 'E', u" Quant.Total de Est.de Entr..:", 'T'},
    };
}

MovementReport base(const QString &product)
{
    MovementReport r;
    // The product dialog holds PRO open: it is opened here only when nobody holds it.
    r.tables = {u"MMC"_s, u"PRO"_s};
    r.close = ClosePolicy::OpenedOnly;
    r.tag = "MMC003";
    r.operationPrefix = product;
    r.product = product;
    r.quantitiesAlways = true;
    return r;
}

MovementReport allOperations(const QString &product)
{
    MovementReport r = base(product);
    r.title = u"Relatório de Movimentação de Estoque por Produto I"_s;
    r.columnHeaders = {kHeaderI};
    r.columns = columnsI();
    r.totals = allOperationsOfProduct();
    r.totalsPageTest = 55;
    return r;
}

std::optional<MovementReport> oneOperation(const QString &product, char operation)
{
    if (operationIndex(QString(QLatin1Char(operation))) < 0)
        return std::nullopt;
    MovementReport r = base(product);
    r.title = u"Relatório de Movimentação de Estoque por Produto ("_s + QString::fromUtf16(operationWords(operation)) +
              u") I"_s;
    r.columnHeaders = {u"Documento               Data                     Quantidade          Valor Total"_s};
    r.columns = {
        {C::Document}, {C::Date, 0, 14}, {C::Quantity, 0, 10, &S::AMB_PICTUREQ15}, {C::Value, 0, 7, nullptr, 14}};
    r.operations = QString(QLatin1Char(operation));
    r.totals = singleTotals(operation);
    return r;
}

std::optional<MovementReport> withReversal(const QString &product, char operation, char reversal)
{
    if (!((operation == 'E' && reversal == 'T') || (operation == 'S' && reversal == 'R')))
        return std::nullopt;
    MovementReport r = base(product);
    r.title = operation == 'S' ? u"Relatório de Movimentação de Estoque por Produto (Saídas/Est.Saídas) I"_s
                               : u"Relatório de Movimentação de Estoque por Produto (Entradas/Est.Entradas) I"_s;
    r.columnHeaders = {kHeaderI};
    r.columns = columnsI();
    r.operations = QString(QLatin1Char(operation)) + QLatin1Char(reversal);
    r.totals = pairTotals(operation);
    return r;
}

// Layouts II and III: the entries with their supplier or the exits with their exit type.
struct PartnerMember {
    const char *procedure;
    bool entries, layoutIII;
    const char16_t *title, *header, *emptyMessage;
};

const PartnerMember kPartnerMembers[] = {
    {"RMOVESTQ_PROENT2", true, false, u"Relatório de Movimentação de Estoque por Produto (Entradas) II",
     u"Fornecedor                  Documento  Data            Quantidade    Valor Total",
     u"Nenhuma Entrada para esse produto nesse período"},
    {"RMOVESTQ_PROENT3", true, true, u"Relatório de Movimentação de Estoque por Produto (Entradas) III",
     u"Fornecedor           Documento  Data          Quantidade V.Unitário      V.Total",
     u"Nenhuma entrada para esse produto nesse período."},
    {"RMOVESTQ_PROSAI2", false, false, u"Relatório de Movimentação de Estoque por Produto (Somente Saídas) II",
     u"Tipo de Saídas              Documento  Data            Quantidade    Valor Total",
     u"Nenhuma saída com esse produto nesse período."},
    {"RMOVESTQ_PROSAI3", false, true, u"Relatório de Movimentação de Estoque por Produto (Somente Saídas) III",
     u"Tipo de Saídas       Documento  Data          Quantidade V.Unitário      V.Total",
     u"Nenhuma saída no estoque com esse produto nesse período."},
};

MovementReport withPartner(const QString &product, const PartnerMember &m)
{
    MovementReport r = base(product);
    r.tables.append(m.entries ? u"FOR"_s : u"TIS"_s);
    r.title = QString::fromUtf16(m.title);
    r.columnHeaders = {QString::fromUtf16(m.header)};
    r.tag = "MMC009";
    r.operationPrefix = product + (m.entries ? u"E"_s : u"S"_s);
    r.emptyMessage = QString::fromUtf16(m.emptyMessage);
    r.columns = partnerColumns(m.layoutIII, m.entries);
    r.partner = {m.entries ? PartnerLine::Supplier : PartnerLine::ExitType, false};
    r.totals = singleTotals(m.entries ? 'E' : 'S');
    return r;
}

const char *const kProcedures[] = {"RMOVESTQ_PRO",     "RMOVESTQ_PRO2",    "RMOVESTQ_PRO3",   "RMOVESTQ_PROENT2",
                                   "RMOVESTQ_PROENT3", "RMOVESTQ_PROSAI2", "RMOVESTQ_PROSAI3"};

} // namespace

std::optional<MovementReport> productReport(const QString &procedure, const QVariantList &extra)
{
    const QString product = extra.value(0).toString();
    if (procedure == u"RMOVESTQ_PRO")
        return allOperations(product);
    if (procedure == u"RMOVESTQ_PRO2")
        return oneOperation(product, operationArgument(extra.value(1)));
    if (procedure == u"RMOVESTQ_PRO3")
        return withReversal(product, operationArgument(extra.value(1)), operationArgument(extra.value(2)));
    for (const PartnerMember &m : kPartnerMembers)
        if (procedure == QLatin1String(m.procedure))
            return withPartner(product, m);
    return std::nullopt;
}

void registerProductReports()
{
    QStringList procedures;
    for (const char *name : kProcedures)
        procedures.append(QLatin1String(name));
    registerMovementProcedures(procedures, productReport);
}

} // namespace movement_reports
