// The supplier register screen (MANUT_FOR). Expects FOR, GRF, MMC and PDC open by alias and
// closes every open table when it ends. Four search options (AOPCAOFOR: option n = tag n of FOR,
// the grid following the order), the buttons "Novo", "Alterar", "Excluir" and "Consultar" each
// behind its permission code ("1.4.1" .. "1.4.4"), and "Fechar".
#pragma once

#include <QString>

namespace kit {
class BrowseGrid;
class Dialog;
} // namespace kit

namespace registers {

void MANUT_FOR();
// Sets FOR's order, the label and the blank search text of the option; the grid is redrawn.
void AOPCAOFOR(int option, kit::Dialog &screen, kit::BrowseGrid &grid);

} // namespace registers
