/*
 * Runs one declarative report. printReport orders and scopes the row source, optionally refills
 * the scratch table from it, and hands the rows to a Run. The Run owns the output context and
 * prints the page top, the rows with their page breaks and group headings, and the subtotals and
 * totals. Run's calls must come as start, printTop, printRows, finish, with the rows at the top
 * before printTop. TableSession undoes opens, orders and scopes whichever way the run ends.
 */
#include "reports/skeleton/report_skeleton.h"

#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/read_batch.h"
#include "platform/kit/boxes.h"
#include "platform/text/decimal.h"
#include "reports/layer/report_layer.h"
#include "reports/layer/report_progress.h"
#include "reports/preview/txt_preview.h"

#include <memory>
#include <optional>

namespace reports::skeleton {

namespace {

std::optional<QDate> &pinnedDate()
{
    // Function-local static: empty until pinReportDate sets it, and shared by every report run in
    // the process.
    static std::optional<QDate> day;
    return day;
}

// Puts the source's area in its tag order, limited to its scope when it has one, at the top.
dbf::WorkArea &prepare(TableSession &tables, const RowSource &source)
{
    // Without a scope the area is only ordered; with one, the keys are converted to stored form
    // and the session records the scope so it is cleared at the end.
    if (!source.scope)
        return tables.ordered(source.alias, source.tag);
    return tables.scoped(source.alias, source.tag, core::toKey(source.scope->top), core::toKey(source.scope->bottom));
}

void fillScratch(const ScratchFill &fill, dbf::WorkArea &source, dbf::WorkArea &scratch)
{
    struct Copy {
        int to, from;
        bool number;
    };
    std::vector<Copy> copies;
    for (const auto &[to, from] : fill.copy) {
        const int f = fieldIndexOf(source, from);
        copies.push_back({fieldIndexOf(scratch, to), f, source.field(f).type == dbf::FieldType::Numeric});
    }
    dbf::ReadBatch batch(source);
    // Each row is written once, without its tags, and the tags are built once after the fill.
    scratch.setOrder(0);
    scratch.beginFill();
    for (source.goTop(); !source.eof(); source.skip()) {
        ReportProgress::rowRead();
        if (fill.from.select && !fill.from.select(source))
            continue;
        // When a row cannot be appended the fill stops, but the rows already written still go
        // through endFill and commit.
        if (!scratch.append())
            break;
        for (const Copy &c : copies) {
            const std::string &name = scratch.field(c.to).name;
            if (c.number)
                scratch.setNumber(name, source.getNumber(c.from));
            else
                scratch.setString(name, source.getString(c.from));
        }
        if (fill.complete)
            fill.complete(source, scratch);
    }
    scratch.endFill();
    scratch.commit();
}

class Run {
  public:
    Run(const ReportSpec &decl, const QString &destination, const core::Settings &settings)
        : spec_(decl), dest_(destination), ctx_(settings), today_(reportDate())
    {
    }

    void printTop(const dbf::WorkArea &rows)
    {
        ctx_.CCABEC = spec_.columnHeaders.value(0);
        ctx_.CCABEC2 = spec_.columnHeaders.value(1);
        for (const QString &header : spec_.columnHeaders)
            IDESTAQUE(ctx_, header);
        ILINHA(ctx_);
        printPageTopLines();
        const GroupHeading &g = spec_.group;
        if (g.source == GroupHeading::Fixed) {
            // The description is looked up only when a lookup alias is set and, under
            // describedOnlyWithRows, there is a row; otherwise the caller's own description is
            // printed.
            const bool described = g.describedBy.alias && !(g.describedOnlyWithRows && rows.eof());
            heading_ = groupHeadingText(g, g.code, described ? lookUp(g.describedBy, g.code) : g.description);
        } else if (g.source != GroupHeading::None) {
            // The first row's group (blanks when there is none).
            code_ = fieldOf(rows, g.codeField);
            heading_ = groupHeadingText(g, code_, fieldOf(rows, g.descField));
        }
        if (g.source != GroupHeading::None)
            printHeading();
    }

    void printRows(dbf::WorkArea &rows)
    {
        std::vector<BoundLine> lines;
        for (const LineLayout &layout : spec_.lines)
            lines.emplace_back(layout, rows, ctx_.settings);
        std::vector<BoundValue> sums;
        for (const Value &v : spec_.sums)
            sums.emplace_back(v, rows);
        totals_.assign(sums.size(), text::Decimal());
        groupTotals_.assign(sums.size(), text::Decimal());
        const GroupHeading &g = spec_.group;
        const bool breaks = g.source == GroupHeading::BreakOnField;

        bool visited = false;
        // The rows are read in batches; the batch ends with the walk, before the totals and the
        // screen preview, which waits for the user.
        std::optional<dbf::ReadBatch> batch(std::in_place, rows);
        while (!rows.eof()) {
            ReportProgress::rowRead();
            const bool printed = !spec_.rows.select || spec_.rows.select(rows);
            // With breakBeforeUnprintedRows false, a row the selection leaves out never starts a
            // new page.
            if (ctx_.pageFull(spec_.pageLimit) && (printed || spec_.breakBeforeUnprintedRows)) {
                newPage();
                // For breaking groups the heading is repeated only when this row is still in
                // code_; a row that starts a new group gets its heading from the break below, so
                // it is never printed twice.
                if (g.source != GroupHeading::None && g.repeatOnNewPage &&
                    (!breaks || fieldOf(rows, g.codeField) == code_))
                    printHeading();
            }
            if (breaks) {
                const QString code = fieldOf(rows, g.codeField);
                if (code != code_) {
                    // The rule needs NLIN above ruleWhenLinesAbove times NFATOR; for example 3 and
                    // an NFATOR of 10 need NLIN above 30, while the default 0 needs only some used
                    // line.
                    if (ctx_.NLIN > g.ruleWhenLinesAbove * ctx_.NFATOR)
                        ILINHA(ctx_);
                    if (!g.subtotals.empty()) {
                        printTotals(g.subtotals, groupTotals_);
                        ILINHA(ctx_);
                    }
                    groupTotals_.assign(sums.size(), text::Decimal());
                    code_ = code;
                    heading_ = groupHeadingText(g, code, fieldOf(rows, g.descField));
                    printHeading();
                }
            }
            // Set for every row read, printed or not, so the closing rule and totals appear even
            // when the selection printed no row.
            visited = true;
            if (printed) {
                for (const BoundLine &line : lines)
                    IDADOS(ctx_, line.of(rows));
                if (spec_.ruleAfterRow)
                    ILINHA(ctx_);
                // Only printed rows add to the sums; each value goes into both the report total
                // and the current group's total.
                for (size_t i = 0; i < sums.size(); ++i) {
                    const text::Decimal v = sums[i].of(rows);
                    totals_[i] += v;
                    groupTotals_[i] += v;
                }
            }
            rows.skip();
        }
        batch.reset();
        // No row read, or ruleAfterRows false: the list ends with no closing rule, subtotals or
        // totals.
        if (!visited || !spec_.ruleAfterRows)
            return;
        ILINHA(ctx_);
        if (breaks && !g.subtotals.empty()) {
            printTotals(g.subtotals, groupTotals_);
            ILINHA(ctx_);
        }
        printTotals(spec_.totals, totals_);
    }

    void start() { CABECALHO(ctx_, spec_.title, today_, ctx_.NPAG, dest_, true); }
    void finish() { FINALIZA_RELATORIO(ctx_, dest_, spec_.title); }

  private:
    static QString fieldOf(const dbf::WorkArea &rows, const char *field)
    {
        return core::fromKey(rows.getString(field));
    }

    void printPageTopLines()
    {
        for (const QString &line : spec_.pageTopLines) {
            IDESTAQUE(ctx_, line);
            if (spec_.ruleAfterPageTopLines)
                ILINHA(ctx_);
        }
    }

    void printHeading()
    {
        IDESTAQUE(ctx_, heading_);
        ILINHA(ctx_);
    }

    // Each line prints its label followed directly by values[t.sum], so t.sum must index the sums
    // these values were built from.
    void printTotals(const std::vector<TotalLine> &lines, const std::vector<text::Decimal> &values)
    {
        for (const TotalLine &t : lines)
            IDESTAQUE(ctx_,
                      QString::fromUtf16(t.label) + formatValue(values[size_t(t.sum)], t.format.text(ctx_.settings)));
    }

    void newPage()
    {
        ctx_.EndPage();
        ctx_.StartPage();
        ctx_.NLIN = 0;
        ++ctx_.NPAG;
        CABECALHO(ctx_, spec_.title, today_, ctx_.NPAG, dest_, false);
        for (const QString &header : spec_.columnHeaders)
            IDESTAQUE(ctx_, header);
        ILINHA(ctx_);
        printPageTopLines();
    }

    const ReportSpec &spec_;
    QString dest_;
    ReportContext ctx_;
    QDate today_;
    QString code_, heading_;
    std::vector<text::Decimal> totals_, groupTotals_; // exact: rounded only when printed
};

} // namespace

GroupHeading breakingGroups(const char *codeField, const char *descField, std::vector<TotalLine> subtotals)
{
    GroupHeading g;
    g.source = GroupHeading::BreakOnField;
    g.codeField = codeField;
    g.descField = descField;
    g.subtotals = std::move(subtotals);
    return g;
}

GroupHeading firstRowGroup(const char *codeField, const char *descField)
{
    // Built as a breaking group and then switched, so it keeps the same fields and defaults but
    // heads only the first row's group.
    GroupHeading g = breakingGroups(codeField, descField);
    g.source = GroupHeading::FirstRow;
    return g;
}

QString lookUp(const LookUp &where, const QString &code)
{
    dbf::WorkArea &area = core::areaOf(where.alias);
    // The lookup leaves the area in this tag order; an unmatched code gives an empty description.
    area.setOrder(area.tagNumber(where.tag));
    return area.seek(core::toKey(code)) ? core::fieldStr(area, where.field) : QString();
}

QString groupHeadingText(const GroupHeading &heading, const QString &code, const QString &description)
{
    // Code and description are padded or cut to fixed widths; code "12" with codeWidth 6 gives the
    // label, then "12    /", then the description in exactly 50 characters.
    return QString::fromUtf16(heading.label) + code.leftJustified(heading.codeWidth, u' ', true) + u'/' +
           description.leftJustified(50, u' ', true);
}

QString groupHeadingText(const QString &code, const QString &description)
{
    return groupHeadingText(GroupHeading{}, code, description);
}

QDate reportDate() { return pinnedDate().value_or(QDate::currentDate()); }
void pinReportDate(std::optional<QDate> day) { pinnedDate() = day; }

namespace {

// The report once its tables are open: false when it printed nothing (and said why).
bool printReport(const ReportSpec &decl, const QString &destination, const core::Settings &settings,
                 TableSession &tables)
{
    const RowSource &first = decl.scratch ? decl.scratch->from : decl.rows;
    dbf::WorkArea &source = prepare(tables, first);
    dbf::WorkArea *scratch = nullptr;
    if (decl.scratch) {
        // The scratch table is emptied before the empty test, so even a report that stops there
        // leaves it empty.
        scratch = &core::areaOf(decl.rows.alias);
        scratch->zap();
    }
    // Tested on the source under its order and scope, before any selection, so rows the selection
    // would reject still count as something to print.
    if (decl.empty.kind == EmptyPolicy::Message && source.eof()) {
        kit::msgAlert(decl.empty.text, decl.empty.title);
        return false;
    }

    if (scratch)
        fillScratch(*decl.scratch, source, *scratch);
    dbf::WorkArea &rows = scratch ? prepare(tables, decl.rows) : source;
    if (scratch && rows.eof() && !decl.empty.noneSelected.isEmpty()) {
        kit::msgAlert(decl.empty.noneSelected, decl.empty.title);
        return false;
    }

    // The output is created only now, once there is something to print.
    Run run(decl, destination, settings);
    run.start();
    // Back to the first row, since printTop reads the first group from the current row.
    rows.goTop();
    run.printTop(rows);
    run.printRows(rows);
    run.finish();
    return true;
}

} // namespace

bool runReport(const ReportSpec &decl, const QString &destination, const core::Settings &settings)
{
    SETMTXTPREVIEW(false, 5, 2, false, true);
    TableSession tables(decl.tables, decl.close);
    // (an alias that did not open: the opener has already told the user)
    const bool printed = tables.complete() && printReport(decl, destination, settings, tables);
    tables.end();
    return printed;
}

} // namespace reports::skeleton
