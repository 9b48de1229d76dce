// Hands the register and stock screens and the pickers to the menu, the tool bar and the F12 key
// by their system names (MANUT_GRP, MANUT_GRF, MANUT_TIS, MANUT_PRO, MANUT_FOR, the stock entries,
// BUSCA_PRO). Called once at start-up, before the menu is built.
#pragma once

namespace registers {

void registerRegisterEntries();

} // namespace registers
