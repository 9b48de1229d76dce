// The search options of the supplier register screen and picker: 1 code, 2 company name, 3 trade
// name, 4 CNPJ/CPF (each sought in the FOR tag of its number) and, in the picker only, 5 the
// keyword ("Palavra-Chave:"), shown from FOT. Choosing an option sets its label and blanks the
// search text to the option's width; leaving the text under option 1 zero-pads the code.
#pragma once

#include "registers/framework/search_area.h"

#include <vector>

namespace kit {
class Dialog;
}

namespace registers {

inline constexpr int kKeywordOption = 5;

const std::vector<SearchOption> &supplierSearchOptions();
const SearchOption &supplierSearchOption(int option);

// Label and blank search text of an option; the text field's leave handler normalises by the
// option the caller reports.
void showSearchOption(kit::Dialog &dialog, int labelId, int textId, int option);
void normaliseSearchTextOnLeave(kit::Dialog &dialog, int textId, const int &option);

} // namespace registers
