// A family of grouped movement reports described as a table of members on the scratch skeleton:
// the entries by supplier group or by supplier and the exits by exit type, each in all-items and
// one-item forms, detailed or summarised, for one operation or an operation with its reversal.
//
// A member names its procedure and variant, the operations it counts, the layout (column headers
// and printed columns) it prints, its title and its alerts (on an empty scope; after filling, for
// the members that check). The family gives the grouping, the layouts and the subtotal and total
// lines. All-items members break on the group, supplier or exit-type code with a closing block;
// one-item members print one heading and the report totals, and leave the register of their
// dialog open.
#pragma once

#include "movement_reports/skeleton/scratch_rows.h"

#include <QVariantList>

#include <optional>
#include <vector>

namespace movement_reports {

struct FamilyLayout {
    QStringList columnHeaders;
    RowLayout rows;
};

struct FamilyMember {
    const char *procedure;
    const char *variant;
    bool oneItem, summary;
    const char *operations; // "E", "T", "S", "R", or a pair "ET", "SR"
    int layout;             // in the family's layouts
    const char16_t *title;
    const char16_t *emptyMessage;
    const char16_t *emptyAfterFill = nullptr;
    int rulesBeforeTotals = -1; // -1: the skeleton's
};

struct GroupedFamily {
    Grouping grouping;
    QStringList registers; // the registers the fill reads besides PRO (FOR, GRF, TIS)
    std::vector<FamilyLayout> layouts;
    std::vector<FamilyMember> members;
    // The closing block of a group and the report totals, by the member's operations.
    std::vector<TotalLine> (*subtotals)(const FamilyMember &member);
    std::vector<TotalLine> (*totals)(const FamilyMember &member);
};

// The report of `procedure` for its arguments after the destination and the two dates (the item
// code first in one-item members, then the variant); nothing for an unknown name or variant.
std::optional<ScratchReport> familyReport(const GroupedFamily &family, const QString &procedure,
                                          const QVariantList &extra);

// Registers every procedure of the family with the dispatcher; `family` must outlive the program.
void registerFamily(const GroupedFamily &family);

// The six layouts that the supplier and exit-type families share, with cost masks (entries) or
// sale-price masks (exits): 0 one operation, 1 the same with the document, 2 its summary, 3 an
// operation with its reversal, 4 the same with the document, 5 its summary.
std::vector<FamilyLayout> itemFamilyLayouts(bool atCost);

// Two total lines of one operation: a value line and a quantity line.
std::vector<TotalLine> singleLines(char operation, const char16_t *value, const char16_t *quantity);

} // namespace movement_reports
