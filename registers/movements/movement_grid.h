// The browse grid of the movement maintenance screen over MMC, with the look of the register
// grids (white selected row without the focus): date, product code, the product's description
// (blanks for a product that no longer exists), operation, quantity (AMB_PICTUREQ15) and value.
#pragma once

#include <QString>

namespace kit {
class BrowseGrid;
class Dialog;
} // namespace kit

namespace registers {

kit::BrowseGrid &placeMovementGrid(kit::Dialog &dialog, int gridId);

// The six-character label of a movement operation in the grid ("Entra.", "Saída ", "E.Ent.",
// "E.Saí."; blanks for any other text), the codes compared exactly.
QString movementOperationLabel(const QString &oper);

} // namespace registers
