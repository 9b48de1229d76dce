// The stock and minimum-stock reports' texts and lines, as data: titles, column headers, data lines
// and total lines of each report procedure of R_ITEM and each of its layouts.
//
// Ungrouped members read PRO; the grouped ones read the scratch table TRE as they fill it (product
// code, group code and description, product description, location, unit, quantity, the price or
// cost rounded to two decimals, minimum and maximum stock).
#pragma once

#include "reports/skeleton/report_skeleton.h"

#include <span>

namespace reports::stock {

using skeleton::LineLayout;
using skeleton::TotalLine;
using skeleton::Value;

enum class Selection { InStock, AtOrBelowMinimum };

// RIESTQ .. RIESTQ7, RESTMIN, RESTMIN2: a scan of PRO in the order the argument names.
struct UngroupedMember {
    const char *procedure;
    const char16_t *titleStem; // + "(Ord.Descrição)", "(Ord.Código)" or "(Ord.Local)"
    bool takesLocation;        // "Local" is one of its orders
    const char16_t *header;
    LineLayout line;
    std::vector<Value> sums;
    std::vector<TotalLine> totals;
    Selection selection;
};
std::span<const UngroupedMember> ungroupedMembers();

// A layout of the grouped members: header line(s), data line(s), a rule after each product or not.
struct GroupedLayout {
    std::vector<const char16_t *> headers;
    std::vector<LineLayout> lines;
    bool ruleAfterRow = false;
};

// RESTMINGRP ("I", "II") and RESTMINUMGRP ("I", "II").
const GroupedLayout &minimumByGroupLayout(bool oneGroup, int layout /* 0, 1 */);

// RIESTQGRP1..4: layouts I..III (IV..VI print the same lines in code order), at sale price or cost.
const GroupedLayout &stockByGroupLayout(bool atCost, int layout /* 0..2 */);

// The sums of the grouped stock lists (value, quantity) and their total lines.
std::vector<Value> stockByGroupSums();
std::vector<TotalLine> groupSubtotals();
std::vector<TotalLine> stockByGroupTotals(bool atCost);

} // namespace reports::stock
