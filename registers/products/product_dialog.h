// The product edit dialog and its save routine.
//   DADOS_PRO     the modal dialog for one operation ("Incluir", "Alterar", "Excluir",
//                 "Consultar") over the product register's grid, on its current row.
//   GRAVA_PRO     behind the confirm button: code, description and group are required; a new
//                 code is checked again and its row appended under NewCodeLock; a value too large
//                 for its field is refused before anything is written; every row lock is tested.
//                 A product named by a stock movement (MMC tag 2) or a purchase-order item (IPC
//                 tag 3) is not deleted. PRO is left in the order it was found in.
//   EXISTECODPRO  validation of a new product's code: right-aligned to 10, refused when taken.
//   CHECADESCPRO  the duplicate-description question.
//   PEGA_GRPDESC  validation of the group code: zero-padded to 6, shown with its description,
//                 an unknown group refused; an empty one accepted (the save requires it).
//   GERARCODBAR   a new unused internal EAN-13 barcode into the barcode field.
// The supplier fields are display only; the supplier picker belongs to the supplier register.
#pragma once

#include "registers/framework/operation.h"
#include "registers/framework/record_edit.h"

#include <QString>

#include <string_view>

namespace kit {
class BrowseGrid;
class Dialog;
class Edit;
} // namespace kit

namespace registers {

// An open product dialog: its controls (by id), its operation and the register's grid, with the
// cost, margin and price as last computed (a number too wide for its mask shows as asterisks and
// keeps its value here).
struct ProductEdit {
    kit::Dialog &dialog;
    Operation op;
    kit::BrowseGrid &grid;
    double cost = 0;
    double margin = 0;
    double price = 0;
};

// Product codes are stored right-aligned in 10 characters.
QString productCode(const QString &typed);

void DADOS_PRO(Operation op, kit::BrowseGrid &grid);
SaveResult GRAVA_PRO(ProductEdit &edit);
bool EXISTECODPRO(kit::Edit &codeEdit, std::string_view alias, int tag, std::string_view field);
bool CHECADESCPRO(ProductEdit &edit);
bool PEGA_GRPDESC(ProductEdit &edit);
void GERARCODBAR(ProductEdit &edit);

} // namespace registers
