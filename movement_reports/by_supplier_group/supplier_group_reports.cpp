/*
 * Describes the supplier-group report family as data. It defines seven row layouts, eighteen
 * procedure and variant members that each point to one layout by index, and the subtotal and total
 * lines chosen from a member's operation letters. These join in one static grouped family that
 * groups by supplier group over the FOR and GRF tables and is handed to registerFamily. Editing a
 * layout's position changes every member whose index refers to it.
 */
#include "movement_reports/by_supplier_group/supplier_group_reports.h"

#include "movement_reports/skeleton/grouped_family.h"

using namespace Qt::Literals::StringLiterals;

namespace movement_reports {

namespace {

using C = RowColumn;
using S = core::Settings;

// First header line shared by layouts 1 and 5, whose rows take two lines: code, description and
// supplier above, then the movement details below.
const QString kTwoLineHeader = u"Código     Descrição                             Fornecedor"_s;

// The members' layout index is a position in this list: 0 and 1 detailed entries or reversals, 2
// and 3 summaries, 4 and 5 detailed "ET" with an operation label, 6 "ET" summaries. Layouts 2 and
// 3 differ only in the value column's picture. RMOVESTQRES_GRFENTRADAS uses 2, while
// RMOVESTQRES_UMGRFENTRADAS uses 3.
std::vector<FamilyLayout> layouts()
{
    // Column specs reused across layouts. pc14Joined differs from the others in its third number,
    // and the two-line layouts use it for their value column.
    const RowColumn q13{C::Quantity, 0, 1, &S::AMB_PICTUREQ13}, q15{C::Quantity, 0, 1, &S::AMB_PICTUREQ15};
    const RowColumn pc10{C::Value, 0, 1, &S::AMB_PICTUREPC10}, pc14Joined{C::Value, 0, 0, &S::AMB_PICTUREPC14};
    // First line of each two-line row; the widths cut description and supplier to fit the shared
    // header.
    const std::vector<RowColumn> firstOfTwo{{C::Code}, {C::Description, 37}, {C::Supplier, 24}};
    return {
        {{u"Código     Descrição       Fornecedor        Data          Quantidade    V.Total"_s},
         {{{C::Code}, {C::Description, 15}, {C::Supplier, 10}, {C::Date}, q13, pc10}}},
        {{kTwoLineHeader, u"Documento  Data            Quantidade   Valor Total"_s},
         {firstOfTwo, {{C::Document}, {C::Date}, q15, pc14Joined}}},
        {{u"Código     Descrição                                       Quantidade    V.Total"_s},
         {{{C::Code}, {C::Description, 44}, q13, {C::Value, 0, 1, nullptr, 10}}}},
        {{u"Código     Descrição                                       Quantidade    V.Total"_s},
         {{{C::Code}, {C::Description, 44}, q13, pc10}}},
        {{u"Código     Descrição   Oper.  Fornecedor     Data          Quantidade    V.Total"_s},
         {{{C::Code}, {C::Description, 11}, {C::Label}, {C::Supplier, 7}, {C::Date}, q13, pc10}}},
        {{kTwoLineHeader, u"Oper.  Documento  Data            Quantidade   Valor Total"_s},
         {firstOfTwo, {{C::Label}, {C::Document}, {C::Date}, q15, pc14Joined}}},
        {{u"Código     Descrição                             Oper.     Quantidade    V.Total"_s},
         {{{C::Code}, {C::Description, 37}, {C::Label}, q13, {C::Value, 0, 1, nullptr, 10}}}},
    };
}

const char16_t *const kEntries = u"Nenhuma entrada no estoque nesse período.";
const char16_t *const kReversals = u"Nenhum estorno de entrada no estoque nesse período.";
const char16_t *const kBoth = u"Nenhuma entrada ou estorno de entrada no estoque nesse período.";

// Same member scheme as the supplier family: name, variant, a flag on the UM names, a flag on the
// RMOVESTQRES names, operations, layout index, title and messages. RMOVESTQRES_UMGRFENTRADAS "II"
// is the only member with its own empty message. The two "ET" summaries carry a single message.
std::vector<FamilyMember> members()
{
    return {
        {"RMOVESTQ_GRFENTRADAS", "I", false, false, "E", 0,
         u"Movimentação de Estoque por Grupo de Fornecedores(Somente Entradas) I", kEntries},
        {"RMOVESTQ_GRFENTRADAS", "II", false, false, "E", 1,
         u"Movimentação de Estoque por Grupo de Fornecedores(Somente Entradas) II", kEntries},
        {"RMOVESTQ_GRFENTRADAS", "III", false, false, "T", 0,
         u"Movimentação de Estoque por Grupo de Fornecedores(Somente Estorno de Entradas) I", kReversals},
        {"RMOVESTQ_GRFENTRADAS", "IV", false, false, "T", 1,
         u"Movimentação de Estoque por Grupo de Fornecedores(Somente Estorno de Entradas) II", kReversals},
        {"RMOVESTQ_UMGRFENTRADAS", "I", true, false, "E", 0,
         u"Movimentação de Estoque de um Grupo de Fornecedores(Somente Entradas) I", kEntries},
        {"RMOVESTQ_UMGRFENTRADAS", "II", true, false, "E", 1,
         u"Movimentação de Estoque de um Grupo de Fornecedores(Somente Entradas) II", kEntries},
        {"RMOVESTQ_UMGRFENTRADAS", "III", true, false, "T", 0,
         u"Movimentação de Estoque de um Grupo de Fornecedores(Somente Estorno de Entradas) I", kReversals},
        {"RMOVESTQ_UMGRFENTRADAS", "IV", true, false, "T", 1,
         u"Movimentação de Estoque de um Grupo de Fornecedores(Somente Estorno de Entradas) II", kReversals},
        {"RMOVESTQRES_GRFENTRADAS", "I", false, true, "E", 2,
         u"Movimentação de Estoque Resumido por Grupo de Fornecedores(Somente Entradas) I", kEntries},
        {"RMOVESTQRES_GRFENTRADAS", "II", false, true, "T", 2,
         u"Resumo de Movimentação de Estoque por Grupo de Fornec.(Somente Est.Entradas) I", kReversals},
        {"RMOVESTQRES_UMGRFENTRADAS", "I", true, true, "E", 3,
         u"Mov.de Estoque Resumido de um Grupo de Fornecedores(Somente Entradas) I", kEntries},
        {"RMOVESTQRES_UMGRFENTRADAS", "II", true, true, "T", 3,
         u"Mov.de Estoque Resumido de um Grupo de Fornec.(Somente Estorno de Entradas) I",
         u"Nenhum estorno de entrada nesse período."},
        {"RMOVESTQ_GRFENTRADASESTORNOS", "I", false, false, "ET", 4,
         u"Movimentação de Estoque por Grupo de Fornecedores(Entradas/Est.Entradas) I", kBoth, kBoth},
        {"RMOVESTQ_GRFENTRADASESTORNOS", "II", false, false, "ET", 5,
         u"Movimentação de Estoque por Grupo de Fornecedores(Entradas/Est.Entradas) II", kBoth, kBoth},
        {"RMOVESTQ_UMGRFENTRADASESTORNOS", "I", true, false, "ET", 4,
         u"Movimentação de Estoque de um Grupo de Fornecedores(Entradas/Est.Entradas) I", kBoth, kBoth},
        {"RMOVESTQ_UMGRFENTRADASESTORNOS", "II", true, false, "ET", 5,
         u"Movimentação de Estoque de um Grupo de Fornecedores(Entradas/Est.Entradas) II", kBoth, kBoth},
        {"RMOVESTQRES_GRFENTRADASESTORNOS", "I", false, true, "ET", 6,
         u"Mov.Estoque Resumido por Grupos de Fornecedores(Entradas/Estornos) I", kBoth},
        {"RMOVESTQRES_UMGRFENTRADASESTORNOS", "I", true, true, "ET", 6,
         u"Mov.de Estoque Resumido de um Grupo de Fornecedores(Entradas/Est.Entradas) I", kBoth},
    };
}

// Subtotals printed after each group block.
std::vector<TotalLine> subtotals(const FamilyMember &m)
{
    // Folds "ET" into the label 'P' so the switch can tell it from entries-only, which also starts
    // with 'E'. "ET" then reaches the default branch, where the pair and net lines are built.
    switch (m.operations[0] == 'E' && m.operations[1] == 'T' ? 'P' : m.operations[0]) {
    case 'E':
        return singleLines('E', u"Valor total de entradas neste grupo..............................:",
                           u"Quantidade total de entradas neste grupo.........................:");
    // Reversal members print differently worded quantity lines depending on the summary flag:
    // summaries say "neste", detailed reports say "nesse".
    case 'T':
        return singleLines('T', u"Valor total de estorno de entradas neste grupo...................:",
                           m.summary ? u"Quantidade total de estorno de entradas neste grupo..............:"
                                     : u"Quantidade total de estorno de entradas nesse grupo..............:");
    // Reached by the folded "ET" case. It gives value pair and net lines, then quantity pair and
    // net lines, each pairing entries 'E' with reversals 'T'.
    default:
        return {
            {TotalLine::Pair, false, u"V.Entradas do Grupo..:", 'E', u" V.Est.Entradas do Grupo.....:", 'T'},
            {TotalLine::Net, false, u"Valor de Entradas do Grupo-Valor de Estorno de Entradas do Grupo.:", 'E', nullptr,
             'T'},
            {TotalLine::Pair, true, u"Q.Entradas do Grupo..:", 'E', u" Q.Est.Entradas do Grupo.....:", 'T'},
            {TotalLine::Net, true, u"Quant.Entradas do Grupo-Quant.Estorno de Entradas do Grupo.......:", 'E', nullptr,
             'T'},
        };
    }
}

// Grand totals: pair totals for "ET", otherwise one value line and one quantity line for the
// single operation. This family keeps its own wording for both.
std::vector<TotalLine> totals(const FamilyMember &m)
{
    if (m.operations[1] == 'T')
        return pairTotals('E');
    if (m.operations[0] == 'T')
        return singleLines('T', u"Valor total de estorno de entradas...............................:",
                           u"Quantidade total de estorno de entradas..........................:");
    return singleLines('E', u"Valor total de entradas..........................................:",
                       u"Quantidade total de entradas.....................................:");
}

const GroupedFamily &family()
{
    // Static and built once, so the reference given to registerFamily stays valid. The FOR and GRF
    // tables are listed because a movement reaches its group through its supplier.
    static const GroupedFamily f{
        Grouping::SupplierGroup, {u"FOR"_s, u"GRF"_s}, layouts(), members(), subtotals, totals};
    return f;
}

} // namespace

// Registers every procedure named in the member table.
void registerSupplierGroupReports() { registerFamily(family()); }

} // namespace movement_reports
