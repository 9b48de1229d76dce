#include "movement_reports/by_date/date_reports.h"

using namespace Qt::Literals::StringLiterals;

namespace movement_reports {

namespace {

using C = MovementColumn;

const QString kHeaderI = u"Código     Descrição                  Oper.  Data          Quantidade    V.Total"_s;
const QString kHeaderII = u"Código     Descrição       Oper.  Documento  Data          Quantidade    V.Total"_s;
const QString kHeaderOneI = u"Código     Descrição                         Data          Quantidade    V.Total"_s;
const QString kHeaderOneII = u"Código     Descrição              Documento  Data          Quantidade    V.Total"_s;

std::vector<MovementColumn> columnsI()
{
    return {{C::Code}, {C::Description, 26}, {C::Label}, {C::Date}, {C::Quantity}, {C::Value}};
}
std::vector<MovementColumn> columnsII()
{
    return {{C::Code}, {C::Description, 15}, {C::Label}, {C::Document}, {C::Date}, {C::Quantity}, {C::Value}};
}
std::vector<MovementColumn> oneOperation(int description, bool document)
{
    std::vector<MovementColumn> c{{C::Code}, {C::Description, description}};
    if (document)
        c.push_back({C::Document});
    c.insert(c.end(), {{C::Date}, {C::Quantity}, {C::Value}});
    return c;
}

// The single totals of one operation; the entry-reversal quantity label of layout I ends in
// "Entrada", that of layout II in "Entradas".
std::vector<TotalLine> dateSingleTotals(char operation, bool layoutI)
{
    std::vector<TotalLine> lines = singleTotals(operation);
    if (operation == 'T' && layoutI)
        lines.back().label = u"Quantidade Total de Estornos de Entrada..........................:";
    return lines;
}

MovementReport base()
{
    MovementReport r;
    r.tables = {u"MMC"_s, u"PRO"_s};
    return r;
}

MovementReport allOperations(bool layoutII)
{
    MovementReport r = base();
    r.title = layoutII ? u"Relatório de Movimentação de Estoque Geral Por Datas II"_s
                       : u"Relatório de Movimentação de Estoque Geral por Datas I"_s;
    r.columnHeaders = {layoutII ? kHeaderII : kHeaderI};
    r.columns = layoutII ? columnsII() : columnsI();
    r.totals = allOperationTotals();
    return r;
}

std::optional<MovementReport> singleOperation(bool layoutII, char operation)
{
    if (operationIndex(QString(QLatin1Char(operation))) < 0)
        return std::nullopt;
    MovementReport r = base();
    r.title = (layoutII ? u"Relatório de Movimentação de Estoque por Datas II(Somente "_s
                        : u"Relatório de Movimentação de Estoque por Datas I (Somente "_s) +
              QString::fromUtf16(operationWords(operation)) + u')';
    r.columnHeaders = {layoutII ? kHeaderOneII : kHeaderOneI};
    r.columns = oneOperation(layoutII ? 22 : 33, layoutII);
    r.operations = QString(QLatin1Char(operation));
    r.totals = dateSingleTotals(operation, !layoutII);
    return r;
}

std::optional<MovementReport> withReversal(bool layoutII, char operation, char reversal)
{
    if (!((operation == 'E' && reversal == 'T') || (operation == 'S' && reversal == 'R')))
        return std::nullopt;
    MovementReport r = allOperations(layoutII);
    r.title = u"Relatório de Movimentação de Estoque Geral por Datas "_s +
              (operation == 'S' ? u"(Saídas/Est.Saídas) "_s : u"(Entradas/Est.Entradas) "_s) +
              (layoutII ? u"II"_s : u"I"_s);
    r.operations = QString(QLatin1Char(operation)) + QLatin1Char(reversal);
    r.totals = pairTotals(operation);
    return r;
}

MovementReport layoutIII(bool entries)
{
    MovementReport r = base();
    r.tables.append(entries ? u"FOR"_s : u"TIS"_s);
    r.title = entries ? u"Relatório de Movimentação de Estoque por Datas III(Somente Entradas)"_s
                      : u"Relatório de Movimentação de Estoque por Datas III(Somente Saídas)"_s;
    r.columnHeaders = {kHeaderOneII, entries ? u"Fornecedor"_s : u"Tipo de Saída"_s};
    r.tag = "MMC005";
    r.operationPrefix = entries ? u"E"_s : u"S"_s;
    r.emptyMessage = entries ? u"Nenhuma Entrada nesse período"_s : u"Nenhuma saída do estoque nesse período."_s;
    r.columns = oneOperation(22, true);
    r.valueMask = entries ? &core::Settings::AMB_PICTUREPC10 : &core::Settings::AMB_PICTUREPV10;
    r.partner.kind = entries ? PartnerLine::Supplier : PartnerLine::ExitType;
    r.totals = singleTotals(entries ? 'E' : 'S');
    return r;
}

const char *const kProcedures[] = {"RMOVESTQ_DATAS",  "RMOVESTQ_DATAS2", "RMOVESTQ_DATAS3",    "RMOVESTQ_DATAS4",
                                   "RMOVESTQ_DATAS5", "RMOVESTQ_DATAS6", "RMOVESTQ_DATASENT3", "RMOVESTQ_DATASSAI3"};

} // namespace

std::optional<MovementReport> dateRangeReport(const QString &procedure, const QVariantList &extra)
{
    if (procedure == u"RMOVESTQ_DATAS")
        return allOperations(false);
    if (procedure == u"RMOVESTQ_DATAS2")
        return allOperations(true);
    if (procedure == u"RMOVESTQ_DATAS3" || procedure == u"RMOVESTQ_DATAS4")
        return singleOperation(procedure.endsWith(u'4'), operationArgument(extra.value(0)));
    if (procedure == u"RMOVESTQ_DATAS5" || procedure == u"RMOVESTQ_DATAS6")
        return withReversal(procedure.endsWith(u'6'), operationArgument(extra.value(0)),
                            operationArgument(extra.value(1)));
    if (procedure == u"RMOVESTQ_DATASENT3")
        return layoutIII(true);
    if (procedure == u"RMOVESTQ_DATASSAI3")
        return layoutIII(false);
    return std::nullopt;
}

void registerDateRangeReports()
{
    QStringList procedures;
    for (const char *name : kProcedures)
        procedures.append(QLatin1String(name));
    registerMovementProcedures(procedures, dateRangeReport);
}

} // namespace movement_reports
