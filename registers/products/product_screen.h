// The product register screen (MANUT_PRO). Expects PRO, GRP, FOR, MMC and IPC open by alias and
// closes every open table when it ends. Two option groups: "Ordenado por:" chooses the grid's
// order (AOPCAOPRO: option n = tag n), "Busca" the field the search text is sought in
// (productSearchOptions, the table of AOPCAOPROB); a search keeps the grid's order.
#pragma once

#include "registers/framework/search_area.h"

#include <vector>

namespace registers {

void MANUT_PRO();
void AOPCAOPRO(int option);
const std::vector<SearchOption> &productSearchOptions();

} // namespace registers
