// The register lists' texts and lines, as data: the three simple registers (product groups,
// supplier groups, exit types), the supplier lists by order and the eight product layouts
// (I to IV, each with or without the inactive products).
#pragma once

#include "reports/skeleton/line_layout.h"

#include <QString>

#include <span>

namespace reports::registers {

using skeleton::LineLayout;

// REL_GRP, REL_GRF, REL_TIS: code and description of one register.
struct SimpleRegister {
    const char *procedure;
    const char *alias;
    const char *codeTag, *descTag;
    const char *codeField, *descField;
    const char16_t *titleByCode, *titleByDesc;
    const char16_t *emptyMessage;
};
std::span<const SimpleRegister> simpleRegisters();
const char16_t *simpleRegisterHeader();

// REL_FOR and the grouped supplier lists: the trade-name order exchanges the two name columns.
QString supplierHeader(bool byTradeName);
LineLayout supplierLine(bool byTradeName); // a FOR row
LineLayout groupedSupplierLine();          // a TRE row of the grouped lists

// REL_PRO: "I" .. "IV" with or without the inactive products.
struct ProductLayout {
    const char16_t *numeral;
    bool withInactive;
    QString header; // blank-filled to its width
    LineLayout line;
};
const ProductLayout *productLayout(const QString &numeral, bool withInactive);

// A header line of words at given columns, blank-filled to `width`.
struct HeaderWord {
    const char16_t *word;
    int column;
};
QString headerAt(std::initializer_list<HeaderWord> words, int width);

} // namespace reports::registers
