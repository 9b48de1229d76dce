// The movement maintenance screen (fManut_MovEstq): lists the stock movements of a date range,
// of one product or of all, and deletes the chosen movement while undoing its effect on the
// product (movement_reversal.h). No question is asked before a deletion.
// Expects PRO and MMC open; clears MMC's key range and closes every open table when it ends.
#pragma once

#include "platform/text/date.h"

#include <QString>

namespace kit {
class BrowseGrid;
class Edit;
} // namespace kit

namespace registers {

void MANUT_MOVESTQ();

// The key range of MMC: by date (order 1) without a product, by product and date (order 3) with
// one; the grid goes to the first row of the range and is enabled only when the range has rows.
bool FILTRO_MMOVESTQ(const text::Date &start, const text::Date &end, kit::BrowseGrid &grid, const QString &codPro);

// Validation of the product field: empty is accepted; otherwise the code, right-aligned to 10,
// must be an active product, whose description is shown.
bool PEGA_PROMMOVESTQ(kit::Edit &codPro, kit::Edit &descPro);

// Deletes the grid's current movement and undoes it, saying why when nothing was changed.
void EXCLUIR_MOVESTQ(kit::BrowseGrid &grid);

} // namespace registers
