// Hands the stock movement screens to the menu and the tool bar by their system names
// (ENTRADA_ESTQ, SAIDA_ESTQ; the first argument is the operation). Called once at start-up,
// before the menu is built.
#pragma once

namespace registers {

void registerStockEntries();

} // namespace registers
