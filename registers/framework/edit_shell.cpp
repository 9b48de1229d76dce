#include "registers/framework/edit_shell.h"

#include "registers/framework/screen_frame.h"

#include "core/records/dialog_routines.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/grid/browse_grid.h"

#include <QAbstractButton>

namespace registers {

EditShell::EditShell(const EditShellDef &def, Operation op, kit::BrowseGrid &grid)
    : def_(def), op_(op), grid_(grid), dialog_(def.templateName), confirm_(dialog_.button(def.confirm)),
      fechar_(dialog_.button(def.fechar))
{
    frameScreen(dialog_, operationTitlePrefix(op) + def.noun, def.title);
    if (op == Operation::Excluir) {
        confirm_.setCaption(QStringLiteral("Excluir"));
        confirm_.setBitmap(QStringLiteral("BMPEXCLUIR"));
    } else {
        confirm_.setCaption(QStringLiteral("Gravar"));
        confirm_.setBitmap(QStringLiteral("BMPGRAVAR"));
    }
    confirm_.setVisible(op != Operation::Consultar);
    fechar_.setCaption(QStringLiteral("Fechar"));
    fechar_.setBitmap(QStringLiteral("BMPFECHAR"));
    dialog_.setCloseButton(def.fechar);
}

void EditShell::run(std::function<SaveResult()> save, OpeningFocus focus)
{
    confirm_.onClick([this, save = std::move(save)] {
        if (save() == SaveResult::Close) {
            dialog_.end(1);
            return;
        }
        grid_.redraw();
    });
    dialog_.onInit([this, focus = std::move(focus)] {
        switch (op_) {
        case Operation::Incluir:
            if (focus.incluir)
                focus.incluir();
            break;
        case Operation::Alterar: core::XSETFOCUS(focus.alterar); break;
        case Operation::Excluir: core::XSETFOCUS(focus.excluir ? focus.excluir : confirm_.widget()); break;
        case Operation::Consultar: core::XSETFOCUS(fechar_.widget()); break;
        }
    });
    dialog_.onClose([this] {
        if (op_ == Operation::Consultar)
            return;
        if (op_ == Operation::Incluir || (op_ == Operation::Excluir && def_.topAfterDeletion))
            grid_.goTop();
        grid_.redraw();
    });
    dialog_.run();
}

} // namespace registers
