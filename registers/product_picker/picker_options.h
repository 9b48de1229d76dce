// The two option groups of the product picker as data.
//   display options  "Ordenado por:" 1..5 = the active-product tags 8..12, on whichever table the
//                    grid shows (PRO, or PRT after a keyword search: both have the same tags).
//   search options   "Busca:" 1..5 seek PRO in an active-product tag; 6 is the keyword search,
//                    whose result the grid shows from PRT.
//   initialSearchOption  AMB_F12CAMPOPADRAO: "Cod", "Desc", "CodBar", "Refer", "Obs" are options
//                    1..5, matched whole (so "CodBar" is not taken for "Cod"); anything else 6.
#pragma once

#include <QString>

#include <vector>

namespace registers {

inline constexpr int kKeywordOption = 6;

struct PickerSearchOption {
    const char *alias; // the table the grid shows while the option is chosen
    int tag;           // the tag searched (PRO)
    QString label;
    int width;     // characters of the search text
    bool codeForm; // leaving the text rewrites it right-aligned, as codes are stored
};

int displayTag(int displayOption);
const std::vector<PickerSearchOption> &pickerSearchOptions();
const PickerSearchOption &pickerSearchOption(int option);
int initialSearchOption(const QString &campoPadrao);

} // namespace registers
