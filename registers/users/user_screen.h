// The user register screen (MANUT_USU). Expects USU and PER open by alias and closes every open
// table when it ends. Three search options (AOPCAOUSU, starting on the name), the buttons "Novo",
// "Alterar" and "Excluir" with no permission test of their own (the menu item's permission
// governs the whole screen), and "Fechar". The password is never shown.
#pragma once

namespace registers {

void MANUT_USU();

} // namespace registers
