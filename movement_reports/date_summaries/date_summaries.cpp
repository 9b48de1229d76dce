/*
 * Builds the scratch-table summaries by date. Each report sums movement rows from MMC into a
 * ScratchSums, keyed by product and operation or, for one product, by date. Each distinct key
 * becomes a TRE row, which is then printed through a tag with a row layout and total lines.
 * rangeSummary supplies the common settings that the three range reports copy and override. The
 * fill lambda and the column writer share one ScratchSums through a shared pointer. dateSummary
 * maps a procedure name and its extra arguments to a report, and registerDateSummaries registers
 * the names in kProcedures with it.
 */
#include "movement_reports/date_summaries/date_summaries.h"

#include "core/records/lookups.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "movement_reports/skeleton/scratch_rows.h"
#include "reports/skeleton/line_layout.h"

using namespace Qt::Literals::StringLiterals;

namespace movement_reports {

namespace {

using C = RowColumn;
using S = core::Settings;

// Looks the field up by name on every call, then reads it through the skeleton's stored-decimal
// reader.
text::Decimal storedDecimal(const dbf::WorkArea &mmc, const char *field)
{
    return reports::skeleton::storedDecimal(mmc, mmc.fieldIndex(field));
}

// One row per product and operation, with the product's description (blank when not registered).
MovementFill byProductAndOperation(const QString &keep, const std::shared_ptr<ScratchSums> &sums)
{
    // A row's columns: the product code's length in one byte, the code, the operation.
    sums->writeColumnsWith([](dbf::WorkArea &t, std::string_view columns) {
        // Decodes what the add callback below encoded. For product "A12" and operation "E" the
        // columns are the byte 3, then "A12", then "E". Here size is 3, product is substr(1, 3) =
        // "A12", and operation is substr(4) = "E".
        const size_t size = static_cast<unsigned char>(columns[0]);
        const std::string_view product = columns.substr(1, size), operation = columns.substr(1 + size);
        dbf::WorkArea &pro = core::areaOf("PRO");
        // The description seek below assumes order 1. The order is switched only when PRO is on
        // another one.
        if (pro.order() != 1)
            pro.setOrder(1);
        t.setString("TRE_Codigo", product);
        // A product missing from PRO still gets its row, with an empty description.
        t.setString("TRE_Desc1", pro.seek(product) ? pro.getString("PRO_Desc") : std::string());
        t.setString("TRE_Oper", operation);
    });
    // The fill runs per movement row. With an empty keep string every operation is summed,
    // including blank or multi-letter ones. Otherwise only a single non-blank letter found in keep
    // passes.
    return [keep, sums](const dbf::WorkArea &mmc, dbf::WorkArea &) {
        const std::string operation = mmc.getString("MMC_Oper");
        if (!keep.isEmpty() && !(operation.size() == 1 && operation != " " && keep.contains(QLatin1Char(operation[0]))))
            return;
        const std::string product = mmc.getString("MMC_CodPro");
        sums->add(product + operation, storedDecimal(mmc, "MMC_Quant"), storedDecimal(mmc, "MMC_Valor"),
                  [&](std::string &columns) {
                      // The length is capped at 255 so it fits in one byte, and the code is cut to
                      // the same 255, so the decoder above always reads back what was written.
                      columns += char(std::min<size_t>(product.size(), 255)) + product.substr(0, 255) + operation;
                  });
    };
}

// Settings shared by the three range summaries. TRE003 is the default print tag, the operation
// label comes from TRE_Oper, and pages break at 58.
ScratchReport rangeSummary()
{
    ScratchReport r;
    r.tables = {u"MMC"_s, u"PRO"_s, u"TRE"_s};
    r.printTag = "TRE003";
    r.operation = operationFromField("TRE_Oper");
    r.pageLimit = 58;
    // Each report gets its own ScratchSums, so sums never carry over from one report to another.
    r.sums = std::make_shared<ScratchSums>();
    return r;
}

ScratchReport allOperations(const QString &order)
{
    ScratchReport r = rangeSummary();
    r.title = u"Relatório de Movimentação de Estoque Resumido por Datas I"_s;
    r.columnHeaders = {u"Código     Descrição                             Oper.   Quantidade  Valor Total"_s};
    // An empty keep string sums every operation, and the operation column separates them.
    r.fill = byProductAndOperation(QString(), r.sums);
    // Exactly "Desc": anything else orders by code.
    r.printTag = order == u"Desc" ? "TRE003" : "TRE008";
    r.lines = rowLines({{{C::Code},
                         {C::Name, 37},
                         {C::OperationLabel},
                         {C::Quantity, 0, 1, &S::AMB_PICTUREQ11},
                         {C::Value, 0, 1, nullptr, 12}}});
    r.totals = allOperationTotals();
    return r;
}

// Looks the letter up among the four known operations. Any other letter returns nothing, so the
// procedure yields no report. The report keeps rangeSummary's TRE003 tag.
std::optional<ScratchReport> oneOperation(char operation)
{
    static const std::pair<char, const char16_t *> kTitles[] = {
        {'E', u"Relatório de Movimentação de Estoque Resumido por Datas I (Somente Entradas)"},
        {'S', u"Relatório de Movimentação de Estoque Resumido por Datas I (Somente Saídas)"},
        {'T', u"Relatório de Movimentação de Estoque Resumido por Datas I (Somente Est.Entradas)"},
        {'R', u"Relatório de Movimentação de Estoque Resumido por Datas I (Somente Est.Saídas)"},
    };
    for (const auto &[code, title] : kTitles) {
        if (code != operation)
            continue;
        ScratchReport r = rangeSummary();
        r.title = QString::fromUtf16(title);
        r.columnHeaders = {u"Código     Descrição                                     Quantidade  Valor Total"_s};
        // The keep string is just the chosen letter, so each row holds one product's sums for that
        // operation.
        r.fill = byProductAndOperation(QString(QChar::fromLatin1(operation)), r.sums);
        r.lines = rowLines(
            {{{C::Code}, {C::Name, 42}, {C::Quantity, 0, 1, &S::AMB_PICTUREQ13}, {C::Value, 0, 1, nullptr, 12}}});
        r.totals = singleTotals(operation);
        return r;
    }
    return std::nullopt;
}

std::optional<ScratchReport> withReversal(char operation, char reversal)
{
    // Only an operation followed by its own reversal is accepted: "E" with "T", or "S" with "R".
    // Swapped or mixed pairs return nothing.
    if (!((operation == 'E' && reversal == 'T') || (operation == 'S' && reversal == 'R')))
        return std::nullopt;
    ScratchReport r = rangeSummary();
    r.title = operation == 'S' ? u"Movimentação de Estoque Resumido por Datas (Saídas/Est.Saídas) I"_s
                               : u"Movimentação de Estoque Resumido por Datas (Entradas/Est.Entradas) I"_s;
    r.columnHeaders = {u"Código     Descrição                           Oper.     Quantidade  Valor Total"_s};
    // Keeps both letters, so each product can have up to two rows, one per operation.
    r.fill = byProductAndOperation(QString(QChar::fromLatin1(operation)) + QChar::fromLatin1(reversal), r.sums);
    r.lines = rowLines({{{C::Code},
                         {C::Name, 35},
                         {C::OperationLabel},
                         {C::Quantity, 0, 1, &S::AMB_PICTUREQ13},
                         {C::Value, 0, 1, nullptr, 12}}});
    // Pair totals keyed on the first letter of the pair.
    r.totals = pairTotals(operation);
    return r;
}

// One product: a row per date, the four operations in the pairs 1 to 4 ("E", "S", "T", "R").
ScratchReport productByDate(const QString &product)
{
    // Builds its ScratchReport from scratch instead of from rangeSummary: it has its own tables,
    // scope, keying, four-column lines and totals.
    ScratchReport r;
    // The product dialog holds PRO open: it is opened here only when nobody holds it.
    r.tables = {u"MMC"_s, u"TRE"_s, u"PRO"_s};
    r.close = ClosePolicy::OpenedOnly;
    r.title = u"Relatório de Movimentação de Estoque de um Produto Resumido por Datas I"_s;
    r.columnHeaders = {u" Data            Q.Entradas          Q.Saídas    Q.Est.Entradas     Q.Est.Saídas"_s,
                       u"                 V.Entradas          V.Saídas    V.Est.Entradas     V.Est.Saídas"_s};
    // Movements are read through MMC003, limited to the given product code by scopePrefix.
    r.tag = "MMC003";
    r.scopePrefix = product;
    r.emptyMessage = u"Nenhuma Movimentação nesse período para esse produto"_s;
    r.sums = std::make_shared<ScratchSums>();
    r.sums->writeColumnsWith([](dbf::WorkArea &t, std::string_view date) { t.setDate("TRE_Data1", date); });
    r.fill = [sums = r.sums](const dbf::WorkArea &mmc, dbf::WorkArea &) {
        // Maps an operation to its column pair by position plus one. For example, "T" is found at
        // 2 and goes to pair 3, the Q.Est.Entradas and V.Est.Entradas columns. A blank or
        // multi-letter operation is skipped.
        static const std::string kOperations = "ESTR";
        const std::string operation = mmc.getString("MMC_Oper");
        const size_t pair = operation.size() == 1 ? kOperations.find(operation[0]) : std::string::npos;
        if (pair == std::string::npos)
            return; // no column holds it
        const std::string date = mmc.getDate("MMC_Data");
        // The key is the date alone, so all four operations of one day add into a single TRE row,
        // each in its own pair.
        sums->add(
            date, storedDecimal(mmc, "MMC_Quant"), storedDecimal(mmc, "MMC_Valor"),
            [&date](std::string &columns) { columns += date; }, int(pair) + 1);
    };
    r.printTag = "TRE005";
    r.subHeadingsFirst = true;
    r.heading = [product](const dbf::WorkArea &) {
        // Printed as a sub-heading, with the product code and its description separated by a
        // slash.
        return u"Produto:"_s + product + u'/' + core::RETORNA_DESCPRO(product);
    };
    // Two printed lines per date. The first holds the date and the four quantities with
    // AMB_PICTUREQ14. The second is indented 13 spaces and holds the four values.
    r.lines = [](const dbf::WorkArea &tre, QStringList &lines) {
        const core::Settings &s = core::amb();
        using reports::skeleton::formatValue;
        auto q = [&](const char *field) { return formatValue(tre.getNumber(field), s.AMB_PICTUREQ14); };
        auto v = [&](const char *field, const QString &mask) { return formatValue(tre.getNumber(field), mask); };
        lines = QStringList{
            QString::fromStdU16String(core::fieldDate(tre, "TRE_Data1").toText()) + u"   "_s + q("TRE_Quant1") +
                u"    "_s + q("TRE_Quant2") + u"    "_s + q("TRE_Quant3") + u"   "_s + q("TRE_Quant4"),
            QString(13, u' ') + v("TRE_Val1", s.AMB_PICTUREPC14) + u"    "_s + v("TRE_Val2", s.AMB_PICTUREPV14) +
                u"    "_s + v("TRE_Val3", s.AMB_PICTUREPC14) + u"   "_s + v("TRE_Val4", s.AMB_PICTUREPV14)};
    };
    r.ruleAfterRow = true;
    r.fourPairs = true;
    r.totals = {
        {TotalLine::Pair, false, u"V.Total de Entradas..:", 'E', u" V.Total de Est.de Entradas..:", 'T'},
        {TotalLine::Pair, false, u"V.Total de Saídas....:", 'S', u" V.Total de Est.de Saídas....:", 'R'},
        {TotalLine::Pair, true, u"Q.Total de Entradas..:", 'E', u" Q.Total de Est.de Entradas..:", 'T'},
        {TotalLine::Pair, true, u"Q.Total de Saídas....:", 'S', u" Q.Total de Est.de Saídas....:", 'R'},
    };
    // The quantity totals print even when the report would otherwise leave them out.
    r.quantitiesAlways = true;
    r.rulesBeforeTotals = 0; // each date closes with its own rule
    r.pageLimit = 58;
    return r;
}

// Must list exactly the names dateSummary handles. A name listed here without a branch there is
// registered but yields no report.
const char *const kProcedures[] = {"RMOVESTQRES_DATAS", "RMOVESTQRES_DATAS2", "RMOVESTQRES_DATAS3",
                                   "RMOVESTQRES_PRODATAS"};

} // namespace

// QVariantList::value returns an empty QVariant past the end. A missing order therefore becomes an
// empty string, which sorts RMOVESTQRES_DATAS by code, and a missing product code becomes empty as
// well.
std::optional<ScratchReport> dateSummary(const QString &procedure, const QVariantList &extra)
{
    if (procedure == u"RMOVESTQRES_DATAS")
        return allOperations(extra.value(0).toString());
    if (procedure == u"RMOVESTQRES_DATAS2")
        return oneOperation(operationArgument(extra.value(0)));
    if (procedure == u"RMOVESTQRES_DATAS3")
        return withReversal(operationArgument(extra.value(0)), operationArgument(extra.value(1)));
    if (procedure == u"RMOVESTQRES_PRODATAS")
        return productByDate(extra.value(0).toString());
    return std::nullopt;
}

void registerDateSummaries()
{
    QStringList procedures;
    for (const char *name : kProcedures)
        procedures.append(QLatin1String(name));
    // All four names share the one dateSummary dispatcher.
    registerScratchProcedures(procedures, dateSummary);
}

} // namespace movement_reports
