// Hands the register screens to the menu and the tool bar by their system names (MANUT_GRP,
// MANUT_GRF, MANUT_TIS, MANUT_PRO). Called once at start-up, before the menu is built.
#pragma once

namespace registers {

void registerRegisterEntries();

} // namespace registers
