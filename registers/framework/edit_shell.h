// The shell every register's edit dialog is built in (DADOS_GRP ... DADOS_PRO, DADOS_FOR,
// DADOS_USU, and the dialogs to come). It owns the template dialog and gives it:
//   - the frame (screen_frame.h): "Inclusão de ", "Alteração de ", "Exclusão de " or "Consulta de "
//     followed by the register's noun as caption and title label, the screen fonts;
//   - the confirm button: "Gravar" (BMPGRAVAR), or "Excluir" (BMPEXCLUIR) for a deletion, hidden
//     for "Consultar"; "Fechar" (BMPFECHAR) ends the dialog like Escape and the close box.
// The dialog's own fields and handlers are bound between the constructor and run(). run() puts
// the save routine behind the confirm button (SaveResult::Close ends the dialog; Stay redraws the
// grid, the routine having placed the focus), sets the first focus by operation and, as the
// dialog closes, sends the grid to its first row after an inclusion (and after a deletion unless
// the register keeps the row) and redraws it, except after "Consultar".
#pragma once

#include "registers/framework/operation.h"
#include "registers/framework/record_edit.h"

#include "platform/kit/dialog/dialog.h"

#include <QString>

#include <functional>

class QWidget;
namespace kit {
class BrowseGrid;
class Button;
} // namespace kit

namespace registers {

// What a register's dialog handlers and save routine read: the open dialog, its operation and
// the register screen's grid.
struct RegisterEdit {
    kit::Dialog &dialog;
    Operation op;
    kit::BrowseGrid &grid;
};

struct EditShellDef {
    QString templateName;
    QString noun;                 // "Grupo de Produtos", "Fornecedores", ...
    int title, confirm, fechar;   // control ids
    bool topAfterDeletion = true; // false: the grid stays near the deleted row
};

// The first focus by operation. "Consultar" always opens on "Fechar".
struct OpeningFocus {
    std::function<void()> incluir; // proposes the next code, or just focuses the code field
    QWidget *alterar = nullptr;    // the first field an alteration edits
    QWidget *excluir = nullptr;    // null: the confirm button, so that Enter deletes
};

class EditShell {
  public:
    EditShell(const EditShellDef &def, Operation op, kit::BrowseGrid &grid);
    EditShell(const EditShell &) = delete;
    EditShell &operator=(const EditShell &) = delete;

    kit::Dialog &dialog() { return dialog_; }
    kit::Button &confirm() { return confirm_; }
    kit::Button &fechar() { return fechar_; }

    // Shows the dialog modal and returns when it ends.
    void run(std::function<SaveResult()> save, OpeningFocus focus);

  private:
    EditShellDef def_;
    Operation op_;
    kit::BrowseGrid &grid_;
    kit::Dialog dialog_;
    kit::Button &confirm_;
    kit::Button &fechar_;
};

} // namespace registers
