// The shape every list report shares, as data: where the rows come from, what the page top, the rows,
// the group headings and the totals look like, what happens when there is nothing to print, and
// which tables are closed at the end. runReport() carries one ReportSpec through the report call
// order of the output layer:
//
//   open the missing tables (OPEN_FILES) -> order, scope -> nothing to print? (message, close, no
//   output) -> empty (zap) and fill the scratch table -> CABECALHO -> column header(s), rule,
//   first group heading -> rows (page break test before every row, printed or not) -> rule, group
//   subtotals, totals (only when at least one row was read) -> FINALIZA_RELATORIO -> close tables.
//
// Rows are read from one table by one tag, optionally limited by a scope to one key, and printed
// when they pass the selection. A report that must regroup or re-sort them first copies the
// selected rows into the scratch table TRE (emptied with zap; it is opened exclusively) and reads
// TRE by another tag.
//
// Group headings ("Grupo:" + code + "/" + description) come from the rows and break on a change of
// code, come once from the first row, or are fixed by the caller; the heading is repeated at the top
// of every new page (for breaking groups only when the next row is still in the same group). Sums
// are running sums of the printed rows, never rounded until they are formatted.
#pragma once

#include "reports/skeleton/line_layout.h"
#include "reports/skeleton/table_session.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace reports::skeleton {

using RowTest = std::function<bool(const dbf::WorkArea &row)>;

// Top and bottom key of a scope, both included; one key limits the rows to that key.
struct ScopeKeys {
    ScopeKeys(QString key) : top(key), bottom(std::move(key)) {}
    ScopeKeys(QString from, QString to) : top(std::move(from)), bottom(std::move(to)) {}
    QString top, bottom;
};

struct RowSource {
    const char *alias = nullptr;
    const char *tag = nullptr;
    std::optional<ScopeKeys> scope;
    RowTest select; // rows printed (or copied); empty = every row
};

// Filling the scratch table: the selected rows of `from`, one TRE row each.
struct ScratchFill {
    RowSource from;
    std::vector<std::pair<const char *, const char *>> copy; // TRE field <- source field
    // Columns that are not a plain copy (a description looked up elsewhere, a fixed code).
    std::function<void(const dbf::WorkArea &source, dbf::WorkArea &scratch)> complete;
};

// A label of 66 characters and a sum under its mask.
struct TotalLine {
    const char16_t *label;
    int sum; // index into ReportSpec::sums
    Mask format;
};

// A code's description in a register: the field of the row the code finds in that tag.
struct LookUp {
    const char *alias = nullptr;
    const char *tag = nullptr;
    const char *field = nullptr;
};

struct GroupHeading {
    enum Source {
        None,
        BreakOnField, // current group from the first row; a heading at every change of code
        FirstRow,     // one heading, from the first row
        Fixed,        // one heading, the caller's code and description
    };
    Source source = None;
    const char *codeField = nullptr; // BreakOnField, FirstRow
    const char *descField = nullptr;
    QString code, description;          // Fixed
    LookUp describedBy;                 // Fixed: the description looked up by code (blanks when absent)
    bool describedOnlyWithRows = false; // Fixed: blanks in place of the description when no row is read
    std::vector<TotalLine> subtotals;   // BreakOnField: after each group, sums restarted per group
    bool repeatOnNewPage = true;        // false: the heading is printed on the first page only
    const char16_t *label = u"Grupo:";  // the heading: label + code (codeWidth) + "/" + description
    int codeWidth = 6;
    // BreakOnField: the rule before a changed group's heading only once more than this many line
    // heights of the page are used.
    int ruleWhenLinesAbove = 0;
};

GroupHeading breakingGroups(const char *codeField, const char *descField, std::vector<TotalLine> subtotals = {});
GroupHeading firstRowGroup(const char *codeField, const char *descField);

// The description `where` holds for `code`; empty when no row has it.
QString lookUp(const LookUp &where, const QString &code);

// What the layout prints as a group heading.
QString groupHeadingText(const QString &code, const QString &description);
QString groupHeadingText(const GroupHeading &heading, const QString &code, const QString &description);

struct EmptyPolicy {
    // PrintHeaders: the page top, the column header(s) and the rule(s) are printed anyway.
    // Message: when the source's order and scope hold no row at all, the message is shown and
    // nothing is produced.
    enum Kind { PrintHeaders, Message };
    Kind kind = PrintHeaders;
    QString text, title;
    // When set, a scratch fill that selected no row shows this warning (titled `title`) and
    // nothing is produced either.
    QString noneSelected{};
};

struct ReportSpec {
    QStringList tables; // aliases the report needs (opened when missing)
    ClosePolicy close = ClosePolicy::AllTables;
    QString title;
    QStringList columnHeaders; // CCABEC (and CCABEC2), bold on every page
    QStringList pageTopLines;  // bold, each with a rule, after the column header's rule
    // false: the page-top lines follow one another without rules, and the group heading's rule
    // closes them together with the heading (a period line and the one supplier it lists).
    bool ruleAfterPageTopLines = true;
    std::optional<ScratchFill> scratch; // when set, `rows` reads the scratch table (alias, print tag)
    RowSource rows;
    std::vector<LineLayout> lines; // per printed row
    bool ruleAfterRow = false;
    bool ruleAfterRows = true; // false: the last row ends the list (no totals follow)
    std::vector<Value> sums;
    std::vector<TotalLine> totals;
    GroupHeading group;
    EmptyPolicy empty;
    int pageLimit = 58;
    // The page break test comes before every row read, printed or not; false: before printed rows
    // only, so that rows left out take no place on the page.
    bool breakBeforeUnprintedRows = true;
};

// Runs the report for `destination` ("T", "I", "X", "P"). Returns false when it produced nothing
// (a table could not be opened, or there was nothing to print under a Message policy).
bool runReport(const ReportSpec &decl, const QString &destination, const core::Settings &settings = core::amb());

// The date the reports print: today, unless a test pinned a day (std::nullopt unpins).
QDate reportDate();
void pinReportDate(std::optional<QDate> day);

} // namespace reports::skeleton
