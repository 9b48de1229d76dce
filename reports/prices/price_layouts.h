// The price lists' texts and lines, as data: titles, column headers and data lines of each report
// procedure of R_LISTAPRECOS and each of its orders or layouts.
//
// The plain lists read PRO with its stored four-decimal prices; the grouped and one-group lists read
// the scratch table TRE as they fill it (product code, group code and description, product
// description, location, unit, reference, sale price, margin, cost - price and cost rounded to two
// decimals as TRE stores them).
#pragma once

#include "reports/skeleton/report_skeleton.h"

#include <span>

namespace reports::prices {

using skeleton::LineLayout;

// One order of a plain list: the argument that names it, the title it prints and the PRO tag.
struct PlainOrder {
    const char16_t *argument; // compared as a prefix
    const char16_t *title;
    const char *tag;
};

// RLISTAPRECOS .. RLISTAPRECOS4: the orders in the sequence they are tested; the last one is also
// taken for an argument that names none of them.
struct PlainList {
    const char *procedure;
    std::vector<PlainOrder> orders;
    const char16_t *header;
    LineLayout line;
};
std::span<const PlainList> plainLists();

// Layouts I..IV of the grouped and one-group lists.
struct GroupedLayout {
    const char16_t *header;
    LineLayout line;
};
const GroupedLayout &groupedLayout(int layout /* 0..3 */);

// The TRE columns filled from PRO (TRE column <- PRO column); the group description is looked up.
const std::vector<std::pair<const char *, const char *>> &scratchColumns();

// RLISTAPRECOSGRP1, RLISTAPRECOSGRP1CODIGO, RLISTAPRECOSGRP2, RLISTAPRECOSGRP2CODIGO.
struct GroupedList {
    const char *procedure;
    bool oneGroup;
    const char *printTag;      // TRE001 (descriptions) or TRE004 (codes)
    const char16_t *titles[4]; // layouts I..IV
};
std::span<const GroupedList> groupedLists();

} // namespace reports::prices
