// The search options of the user register screen and picker: 1 code ("Código:", 4 characters,
// zero-padded when the text is left), 2 name ("Nome:", 50), 3 login ("Login:", 10); option n
// searches and shows USU in tag n. Both start on option 2.
//   AOPCAOUSU  sets USU's order, the label and the blank search text of the option; redraws the grid.
#pragma once

#include "registers/framework/search_area.h"

#include <QList>

#include <vector>

namespace dbf {
class WorkArea;
}
namespace kit {
class BrowseGrid;
class Dialog;
struct GridColumn;
} // namespace kit

namespace registers {

inline constexpr int kUserInitialOption = 2;

const SearchOption &userSearchOption(int option);

void AOPCAOUSU(int option, kit::Dialog &dialog, int labelId, int textId, kit::BrowseGrid &grid);
// Zero-pads the search text when it is left under option 1; the caller keeps `option` current.
void normaliseUserSearchText(kit::Dialog &dialog, int textId, const int &option);

// "Código", "Nome", "Login", "Ativo/Inativo": the columns of the screen and the picker. The
// password is never a column.
QList<kit::GridColumn> userColumns(const dbf::WorkArea &area);

} // namespace registers
