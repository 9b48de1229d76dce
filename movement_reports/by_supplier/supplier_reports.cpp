/*
 * Describes the supplier report family as data: eighteen procedure and variant members, the
 * subtotal and total lines each member prints, and one grouped family that binds them to supplier
 * grouping over the FOR table with the layouts from itemFamilyLayouts(true). Each member names its
 * procedure, variant, operation letters, layout index, title and empty-period messages. The two
 * choosers receive a member and pick their lines from its operation string.
 * registerSupplierReports hands the single static family to registerFamily.
 */
#include "movement_reports/by_supplier/supplier_reports.h"

#include "movement_reports/skeleton/grouped_family.h"

using namespace Qt::Literals::StringLiterals;

namespace movement_reports {

namespace {

// Empty-period messages shared by many members: entries only, reversals only, and both together.
const char16_t *const kEntries = u"Nenhuma entrada no estoque nesse período.";
const char16_t *const kReversals = u"Nenhum estorno de entrada no estoque nesse período.";
const char16_t *const kBoth = u"Nenhuma entrada ou estorno de entrada no estoque nesse período.";

// Each entry holds the procedure name, the variant argument, a flag set exactly on the UM
// procedures, a flag set exactly on the RMOVESTQRES procedures, the operation letters, an index
// into the family layouts and a title. One or two empty-period messages follow. A name appears
// once for each variant it accepts, so RMOVESTQ_FORENTRADAS with "III" selects the reversal-only
// row at layout 0.
std::vector<FamilyMember> members()
{
    return {
        {"RMOVESTQ_FORENTRADAS", "I", false, false, "E", 0,
         u"Movimentação de Estoque por Fornecedores(Somente Entradas) I", kEntries},
        {"RMOVESTQ_FORENTRADAS", "II", false, false, "E", 1,
         u"Movimentação de Estoque por Fornecedores(Somente Entradas) II", kEntries},
        {"RMOVESTQ_FORENTRADAS", "III", false, false, "T", 0,
         u"Movimentação de Estoque por Fornecedores(Somente Estorno de Entradas) I", kReversals},
        {"RMOVESTQ_FORENTRADAS", "IV", false, false, "T", 1,
         u"Movimentação de Estoque por Fornecedores(Somente Estorno de Entradas) II", kReversals},
        {"RMOVESTQ_UMFORENTRADAS", "I", true, false, "E", 0,
         u"Movimentação de Estoque de um Fornecedor(Somente Entradas) I", kEntries},
        {"RMOVESTQ_UMFORENTRADAS", "II", true, false, "E", 1,
         u"Movimentação de Estoque de um Fornecedor(Somente Entradas) II", kEntries},
        {"RMOVESTQ_UMFORENTRADAS", "III", true, false, "T", 0,
         u"Movimentação de Estoque de um Fornecedor(Somente Estorno de Entradas) I", kReversals},
        {"RMOVESTQ_UMFORENTRADAS", "IV", true, false, "T", 1,
         u"Movimentação de Estoque de um Fornecedor(Somente Estorno de Entradas) II", kReversals},
        {"RMOVESTQRES_FORENTRADAS", "I", false, true, "E", 2,
         u"Movimentação de Estoque Resumido por Fornecedores(Somente Entradas) I", kEntries},
        {"RMOVESTQRES_FORENTRADAS", "II", false, true, "T", 2,
         u"Movimentação de Estoque Resumido por Fornecedores(Somente Est.Entradas) I", kReversals},
        {"RMOVESTQRES_UMFORENTRADAS", "I", true, true, "E", 2,
         u"Mov.de Estoque Resumido de um Fornecedor(Somente Entradas) I", kEntries},
        {"RMOVESTQRES_UMFORENTRADAS", "II", true, true, "T", 2,
         u"Mov.de Estoque Resumido de um Fornecedor(Somente Estorno de Entradas) I", kReversals},
        {"RMOVESTQ_FORENTRADASESTORNOS", "I", false, false, "ET", 3,
         u"Movimentação de Estoque por Fornecedores(Entradas/Estorno de Entradas) I", kBoth, kBoth},
        {"RMOVESTQ_FORENTRADASESTORNOS", "II", false, false, "ET", 4,
         u"Movimentação de Estoque por Fornecedores(Entradas/Estorno de Entradas) II", kBoth, kBoth},
        {"RMOVESTQ_UMFORENTRADASESTORNOS", "I", true, false, "ET", 3,
         u"Movimentação de Estoque de um Fornecedor(Entradas/Estorno de Entradas) I", kBoth,
         u"Nenhuma entrada ou estorno de entrada no estoque nesse período com esse fornecedor."},
        {"RMOVESTQ_UMFORENTRADASESTORNOS", "II", true, false, "ET", 4,
         u"Movimentação de Estoque de um Fornecedor(Entradas/Estorno de Entradas) II", kBoth,
         u"Nenhuma entrada ou estorno de entrada no estoque nesse período com esse fornecedor."},
        // Two rules stand between the last closing block (or row) and the totals.
        {"RMOVESTQRES_FORENTRADASESTORNOS", "I", false, true, "ET", 5,
         u"Movimentação de Estoque Resumido por Fornecedores(Entradas/Est.Entradas) I", kBoth, kBoth, 1},
        {"RMOVESTQRES_UMFORENTRADASESTORNOS", "I", true, true, "ET", 5,
         u"Mov.de Estoque Resumido de um Fornecedor(Entradas/Est.Entradas) I", kBoth, nullptr, 2},
    };
}

// Subtotals printed after each supplier block.
std::vector<TotalLine> subtotals(const FamilyMember &m)
{
    // The "ET" members are tested first by their second letter. Read from the first letter alone,
    // "ET" would fall through to the entries-only lines below.
    if (m.operations[1] == 'T')
        return {
            {TotalLine::Pair, false, u"V.Entradas do Fornec.:", 'E', u" V.Est.Entradas do Fornec....:", 'T'},
            {TotalLine::Net, false, u"V. de Entradas do Fornec. - V. de Estorno de Entradas do Fornec..:", 'E', nullptr,
             'T'},
            {TotalLine::Pair, true, u"Q.Entradas do Fornec.:", 'E', u" Q.Est.Entradas do Fornec....:", 'T'},
            {TotalLine::Net, true, u"Quant.Entradas do Fornec - Quant.de Est. de Entradas do Fornec...:", 'E', nullptr,
             'T'},
        };
    // "T" members print reversal value and quantity lines. Every other member, "E" among the shown
    // ones, gets the entries lines.
    if (m.operations[0] == 'T')
        return singleLines('T', u"Valor Total de Estorno de Entradas deste Fornecedor..............:",
                           u"Quantidade Total de Estorno de Entradas deste Fornecedor.........:");
    return singleLines('E', u"Valor Total de Entradas deste Fornecedor.........................:",
                       u"Quantidade Total de Entradas deste Fornecedor....................:");
}

// Grand totals use the same three-way choice as the subtotals: pair totals for "ET", custom
// reversal lines for "T", and the shared single totals for entries.
std::vector<TotalLine> totals(const FamilyMember &m)
{
    if (m.operations[1] == 'T')
        return pairTotals('E');
    if (m.operations[0] == 'T')
        return singleLines('T', u"Valor Total de Estorno de Entradas...............................:",
                           u"Quantidade Total de Estorno de Entradas..........................:");
    return singleTotals('E');
}

const GroupedFamily &family()
{
    // Built once on the first call and kept for the program's life, so the reference passed to
    // registerFamily stays valid.
    static const GroupedFamily f{Grouping::Supplier, {u"FOR"_s}, itemFamilyLayouts(true), members(), subtotals, totals};
    return f;
}

} // namespace

// Registration reads the member table, so every procedure listed above becomes callable by name.
void registerSupplierReports() { registerFamily(family()); }

} // namespace movement_reports
