// The user edit dialog and its save routine. USU and PER are open by alias.
//   DADOS_USU            the modal dialog for "Incluir", "Alterar" or "Excluir" over the register
//                        screen's grid, on its current row. Both password fields start empty and
//                        show a placeholder for each typed character; "Excluir" opens with the
//                        focus on "Fechar". "Incluir" stays open for the next user.
//   GRAVA_USU            behind the confirm button (user_save.cpp): the password confirmation and
//                        the required name; a new user is appended under NewCodeLock with its
//                        permission rows; an alteration keeps the stored hash unless a password
//                        was typed; a deletion removes the user and its permission rows. Passwords
//                        are stored only as hashes (core/access/passwords.h), never shown or logged.
//   CHECANOMEUSU, CHECALOGINUSU  on inclusion, the question when a user has exactly this name or
//                        login; "Não" blanks the field and sends the focus back. Always true.
//   CHECAUSUSENHAS       on leaving the repeated password: a non-empty one that differs is
//                        refused with a box, blanked and keeps the focus, so a click on "Gravar"
//                        saves nothing; a blank one lets the focus go.
//   CHECAGRAVAUSUSENHAS  the same check on save; false stops the save.
#pragma once

#include "registers/framework/edit_shell.h"
#include "registers/framework/operation.h"
#include "registers/framework/record_edit.h"

namespace kit {
class BrowseGrid;
class Dialog;
} // namespace kit

namespace registers {

using UserEdit = RegisterEdit;

void DADOS_USU(Operation op, kit::BrowseGrid &grid);
SaveResult GRAVA_USU(UserEdit &edit);
bool CHECANOMEUSU(UserEdit &edit);
bool CHECALOGINUSU(UserEdit &edit);
bool CHECAUSUSENHAS(UserEdit &edit);
bool CHECAGRAVAUSUSENHAS(UserEdit &edit);

// Blanks every field for the next inclusion, the active choice back on "Ativo".
void clearUserFields(UserEdit &edit);

} // namespace registers
