#include "movement_reports/by_exit_type/exit_type_reports.h"

#include "movement_reports/skeleton/grouped_family.h"

using namespace Qt::Literals::StringLiterals;

namespace movement_reports {

namespace {

const char16_t *const kExits = u"Nenhuma saída no estoque nesse período.";
const char16_t *const kReversals = u"Nenhum estorno de saída no estoque nesse período.";
const char16_t *const kBoth = u"Nenhuma saída ou estorno de saída no estoque nesse período.";

std::vector<FamilyMember> members()
{
    const char16_t *exitsOfType = u"Nenhuma saída no estoque nesse período com esse tipo de saídas.";
    const char16_t *reversalsOfType = u"Nenhum estorno de saída no estoque nesse período com esse tipo de saídas.";
    const char16_t *emptyScope = u"Nenhuma saídas ou estorno de saída no estoque nesse período.";
    return {
        {"RMOVESTQ_TISSAIDAS", "I", false, false, "S", 0,
         u"Movimentação de Estoque por Tipos de Saídas(Somente Saídas) I", kExits},
        {"RMOVESTQ_TISSAIDAS", "II", false, false, "S", 1,
         u"Movimentação de Estoque por Tipos de Saídas(Somente Saídas) II", kExits},
        {"RMOVESTQ_TISSAIDAS", "III", false, false, "R", 0,
         u"Movimentação de Estoque por Tipos de Saídas(Somente Estorno de Saídas) I", kReversals},
        {"RMOVESTQ_TISSAIDAS", "IV", false, false, "R", 1,
         u"Movimentação de Estoque por Tipos de Saídas(Somente Estorno de Saídas) II", kReversals},
        {"RMOVESTQ_UMTISSAIDAS", "I", true, false, "S", 0,
         u"Movimentação de Estoque de um Tipo de Saídas(Somente Saídas) I", kExits, exitsOfType},
        {"RMOVESTQ_UMTISSAIDAS", "II", true, false, "S", 1,
         u"Movimentação de Estoque de um Tipo de Saídas(Somente Saídas) II", kExits, exitsOfType},
        {"RMOVESTQ_UMTISSAIDAS", "III", true, false, "R", 0,
         u"Movimentação de Estoque de um Tipo de Saídas(Somente Estorno de Saídas) I", kReversals, reversalsOfType},
        {"RMOVESTQ_UMTISSAIDAS", "IV", true, false, "R", 1,
         u"Movimentação de Estoque de um Tipo de Saídas(Somente Estorno de Saídas) II", kReversals, reversalsOfType},
        {"RMOVESTQRES_TISSAIDAS", "I", false, true, "S", 2,
         u"Movimentação de Estoque Resumido por Tipos de Saídas(Somente Saídas) I", kExits},
        {"RMOVESTQRES_TISSAIDAS", "II", false, true, "R", 2,
         u"Movimentação de Estoque Resumido por Tipos de Saídas(Somente Est.Saídas) I", kReversals},
        {"RMOVESTQRES_UMTISSAIDAS", "I", true, true, "S", 2,
         u"Movimentação de Estoque Resumido de um Tipo de Saídas(Somente Saídas) I", kExits, kExits},
        {"RMOVESTQRES_UMTISSAIDAS", "II", true, true, "R", 2,
         u"Movimentação de Estoque Resumido de um Tipo de Saídas(Somente Est.Saídas) I", kReversals, kReversals},
        {"RMOVESTQ_TISSAIDASESTORNOS", "I", false, false, "SR", 3,
         u"Movimentação de Estoque por Tipos de Saídas(Saídas/Estorno de Saídas) I", emptyScope, kBoth},
        {"RMOVESTQ_TISSAIDASESTORNOS", "II", false, false, "SR", 4,
         u"Movimentação de Estoque por Tipos de Saídas(Saídas/Estorno de Saídas) II", emptyScope, kBoth},
        {"RMOVESTQ_UMTISSAIDASESTORNOS", "I", true, false, "SR", 3,
         u"Movimentação de Estoque de um Tipo de Saídas(Saídas/Estorno de Saídas) I", emptyScope,
         u"Nenhuma saída ou estorno de saída no estoque nesse período com esse tipo de saída."},
        {"RMOVESTQ_UMTISSAIDASESTORNOS", "II", true, false, "SR", 4,
         u"Movimentação de Estoque de um Tipo de Saídas(Saídas/Estorno de Saídas) II", emptyScope,
         u"Nenhuma saída ou estorno de saída no estoque nesse período com esse tipo de saída."},
        {"RMOVESTQRES_TISSAIDASESTORNOS", "I", false, true, "SR", 5,
         u"Movimentação de Estoque Resumido por Tipos de Saídas(Saídas/Est.Saídas) I", kBoth, kBoth},
        {"RMOVESTQRES_UMTISSAIDASESTORNOS", "I", true, true, "SR", 5,
         u"Movimentação de Estoque Resumido de um Tipo de Saídas(Saídas/Est.Saídas) I", kBoth,
         u"Nenhuma saída ou estorno de saída no estoque nesse período com esse tipo de saídas."},
    };
}

std::vector<TotalLine> subtotals(const FamilyMember &m)
{
    if (m.operations[1] == 'R')
        return {
            {TotalLine::Pair, false, u"V.Saídas do T.Saídas.:", 'S', u" V.Est.Saída do T.Saídas.....:", 'R'},
            {TotalLine::Net, false, u"V. de Saídas do T.Saída - V. de Estorno de Saídas do T.Saídas....:", 'S', nullptr,
             'R'},
            {TotalLine::Pair, true, u"Q.Saídas do T.Saída..:", 'S', u" Q.Est.Saídas do T.Saídas....:", 'R'},
            {TotalLine::Net, true, u"Quant.Saídas do T.Saída - Quant. de Est. de Saídas do T.Saídas...:", 'S', nullptr,
             'R'},
        };
    if (m.operations[0] == 'R')
        return singleLines('R', u"Valor Total de Estorno de Saídas deste Tipo de Saídas............:",
                           u"Quantidade Total de Estorno de Saídas deste Tipo de Saídas.......:");
    return singleLines('S', u"Valor Total de Saídas deste Tipo de Saídas.......................:",
                       u"Quantidade Total de Saídas deste Tipo de Saídas..................:");
}

std::vector<TotalLine> totals(const FamilyMember &m)
{
    if (m.operations[1] == 'R')
        return {
            {TotalLine::Pair, false, u"V.Total de Saídas....:", 'S', u" V.Total de Est.de Saídas....:", 'R'},
            {TotalLine::Net, false, u"Valor Total de Saídas - Valor Total de Estorno de Saídas.........:", 'S', nullptr,
             'R'},
            {TotalLine::Pair, true, u"Q.Total de Saídas....:", 'S', u" Q.Total de Est.de Saídas....:", 'R'},
            {TotalLine::Net, true, u"Quant.Total de Saídas - Quant. Total de Estorno de Saídas........:", 'S', nullptr,
             'R'},
        };
    if (m.operations[0] == 'R')
        return singleLines('R', u"Valor Total de Estorno de Saídas.................................:",
                           u"Quantidade Total de Estorno de Saídas............................:");
    return singleTotals('S');
}

const GroupedFamily &family()
{
    static const GroupedFamily f{Grouping::ExitType, {u"TIS"_s}, itemFamilyLayouts(false),
                                 members(),          subtotals,  totals};
    return f;
}

} // namespace

void registerExitTypeReports() { registerFamily(family()); }

} // namespace movement_reports
