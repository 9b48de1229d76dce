/*
 * Fills the working folder's tables with benchmark data that is the same on every run: product
 * groups, supplier groups, exit types, suppliers and products first, then the movements that refer
 * to them by code. Each table goes through fillTable, which opens it exclusively, appends the
 * requested number of rows, lets a lambda set each row's fields from its 1-based index, commits
 * once and closes the table. One Mersenne Twister with a fixed seed drives every random pick, so
 * the same arguments give the same files as long as the tables keep this order of filling.
 */
#include "bench/movement_bench_data.h"

#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"

#include <QDir>

#include <random>
#include <stdexcept>
#include <string>

namespace bench {

namespace {

// Code formats: code6 pads with zeros to six characters (7 gives "000007") and code10 pads with
// spaces to ten (42 gives "        42"); longer numbers are not cut.
std::string code6(int n) { return QString::number(n).rightJustified(6, u'0').toStdString(); }
std::string code10(int n) { return QString::number(n).rightJustified(10, u' ').toStdString(); }

// Rows of one table, opened exclusively, committed once at the end.
template <class Fill> void fillTable(const QString &folder, const char *alias, const char *file, int rows, Fill fill)
{
    if (!core::engine().open(QDir(folder).filePath(QLatin1String(file)).toStdString(), alias, dbf::OpenMode::Exclusive))
        throw std::runtime_error("open failed");
    dbf::WorkArea &area = core::areaOf(alias);
    for (int i = 1; i <= rows; ++i) {
        // A failed append throws before fill writes any field of that row.
        if (!area.append())
            throw std::runtime_error("append failed");
        fill(area, i);
    }
    // One commit covers every appended row of the table.
    area.commit();
    core::engine().close(alias);
}

} // namespace

void fillMovementData(const QString &folder, int movements, const QDate &first, const QDate &last)
{
    std::mt19937 rng(20261214);
    // pick(n) gives 0 to n-1 from the generator's next value.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    static const char *const words[] = {"Parafuso", "Porca", "Arruela", "Tomada", "Fita",  "Cola",
                                        "Martelo",  "Lixa",  "Prego",   "Cabo",   "Tinta", "Registro"};
    fillTable(folder, "GRP", "GRP00.DBF", kGroups, [&](dbf::WorkArea &a, int i) {
        a.setString("GRP_Codigo", code6(i));
        a.setString("GRP_Desc", "Grupo de produtos " + std::to_string(i));
    });
    fillTable(folder, "GRF", "GRF00.DBF", kSupplierGroups, [&](dbf::WorkArea &a, int i) {
        a.setString("GRF_Codigo", code6(i));
        a.setString("GRF_Desc", "Grupo de fornecedores " + std::to_string(i));
    });
    fillTable(folder, "TIS", "TIS00.DBF", kExitTypes, [&](dbf::WorkArea &a, int i) {
        a.setString("TIS_Codigo", code6(i));
        a.setString("TIS_Desc", "Tipo de saida " + std::to_string(i));
    });
    fillTable(folder, "FOR", "FOR00.DBF", kSuppliers, [&](dbf::WorkArea &a, int i) {
        a.setString("FOR_Codigo", code6(i));
        a.setString("FOR_Razao", "Fornecedor " + std::to_string(i) + " Ltda");
        a.setString("FOR_CODGRU", code6(1 + pick(kSupplierGroups)));
    });
    fillTable(folder, "PRO", "PRO00.DBF", kProducts, [&](dbf::WorkArea &a, int i) {
        a.setString("PRO_Codigo", code10(i));
        a.setString("PRO_Desc", std::string(words[pick(12)]) + " " + words[pick(12)] + " " + std::to_string(i));
        // Group codes 1 to 42 are drawn, so codes 41 and 42 name groups that have no GRP row.
        a.setString("PRO_CodGRU", code6(1 + pick(kGroups + 2))); // a few groups are not registered
        a.setString("PRO_AI", "A");
    });
    const int days = int(first.daysTo(last)) + 1;
    fillTable(folder, "MMC", "MMC00.DBF", movements, [&](dbf::WorkArea &a, int i) {
        // Rows are spread evenly in date order: over 2025 (365 days) with 305,000 movements, row i
        // falls on day (i-1)*365/305000, the last on day 364, 31 December. The 64-bit product
        // keeps 1,000,000 rows times 1,096 days from overflowing an int.
        const QDate day = first.addDays(qint64(i - 1) * days / movements);
        const int kind = pick(100);
        // With kind from 0 to 99, the operation is "E" for 0–39, "S" for 40–84, "T" for 85–91 and
        // "R" for 92–99.
        const char *operation = kind < 40 ? "E" : kind < 85 ? "S" : kind < 92 ? "T" : "R";
        // "E" and "T" rows get a supplier code; "S" and "R" rows get an exit type instead.
        const bool entry = operation[0] == 'E' || operation[0] == 'T';
        a.setNumber("MMC_Codint", i);
        a.setString("MMC_CodPro", code10(1 + pick(kProducts)));
        a.setString("MMC_Doc", "DOC-" + std::to_string(i));
        a.setString("MMC_Oper", operation);
        a.setNumber("MMC_Quant", 1 + pick(200));
        a.setDate("MMC_Data", day.toString(QStringLiteral("yyyyMMdd")).toStdString());
        // Values run from 0 to 9,999.999 in steps of 0.001.
        a.setNumber("MMC_Valor", pick(10000000) / 1000.0);
        if (entry)
            a.setString("MMC_CodFor", code6(1 + pick(kSuppliers)));
        else
            a.setString("MMC_CodTIS", code6(1 + pick(kExitTypes)));
    });
}

} // namespace bench
