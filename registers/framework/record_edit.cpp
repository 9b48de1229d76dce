#include "registers/framework/record_edit.h"
#include "core/records/order_keeper.h"

#include "registers/framework/description_check.h"
#include "registers/framework/new_code_lock.h"
#include "registers/framework/register_grid.h"
#include "core/startup/screen_fonts.h"

#include "core/access/action_log.h"
#include "core/records/codes.h"
#include "core/records/dialog_routines.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace registers {
namespace {

const QString kNotSaved = QStringLiteral("Não Consegui Gravar, tente novamente");
const QString kNotDeleted = QStringLiteral("Não Consegui Excluir, tente novamente");

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

using core::OrderKeeper;

// The description as stored: typed text blank-padded to the field.
QString storedDescription(const RecordEdit &edit)
{
    return edit.desc.value().leftJustified(kDescriptionWidth, QLatin1Char(' '), true);
}

SaveResult include(const SimpleRegister &r, RecordEdit &edit)
{
    dbf::WorkArea &area = core::areaOf(r.alias);
    const NewCodeAppend added = appendWithNewCode(
        area, core::padCode(edit.code.value(), r.codeWidth), r.codeWidth, r.codeField,
        [&](dbf::WorkArea &row) { core::setFieldStr(row, r.descField, storedDescription(edit)); });
    if (!added.written) {
        kit::msgInfo(kNotSaved, QStringLiteral("Informação !"));
        return SaveResult::Stay;
    }
    const QString code = added.code;
    const bool renumbered = added.renumbered;
    if (renumbered)
        edit.code.setValue(code);
    // Shown once the lock is given back, so that no workstation waits on a box left open here.
    if (renumbered)
        kit::msgInfo(QString::fromUtf8("Novo Código:") + code, QStringLiteral("Aviso !"));
    core::GERA_LOG(r.logInclusion + code);

    edit.code.setValue(blanks(r.codeWidth));
    edit.desc.setValue(blanks(kDescriptionWidth));
    core::BUSCA_PROXCOD(r.alias, r.codeWidth, edit.code, r.codeField);
    return SaveResult::Stay;
}

SaveResult alter(const SimpleRegister &r, RecordEdit &edit)
{
    dbf::WorkArea &area = core::areaOf(r.alias);
    const QString code = core::padCode(edit.code.value(), r.codeWidth);
    {
        OrderKeeper keep(area);
        area.setOrder(1);
        if (!area.seek(core::toKey(code)) || !area.lock()) {
            kit::msgInfo(kNotSaved, QStringLiteral("Informação !"));
            return SaveResult::Stay;
        }
        core::setFieldStr(area, r.descField, storedDescription(edit));
        area.commit();
        area.unlock();
    }
    core::GERA_LOG(r.logAlteration + code);
    edit.grid.redraw();
    return SaveResult::Close;
}

SaveResult remove(const SimpleRegister &r, RecordEdit &edit)
{
    const QString code = core::padCode(edit.code.value(), r.codeWidth);
    dbf::WorkArea &referencing = core::areaOf(r.reference.alias);
    referencing.setOrder(r.reference.tag);
    if (referencing.seek(core::toKey(code))) {
        kit::msgInfo(r.reference.refusal, r.reference.refusalTitle);
        return SaveResult::Stay;
    }
    dbf::WorkArea &area = core::areaOf(r.alias);
    {
        OrderKeeper keep(area);
        area.setOrder(1);
        if (!area.seek(core::toKey(code)) || !area.lock()) {
            kit::msgInfo(kNotDeleted, r.notDeletedTitle);
            return SaveResult::Stay;
        }
        area.deleteRecord();
        area.commit();
        area.unlock();
    }
    core::GERA_LOG(r.logDeletion + code);
    leaveDeletedRow(area, edit.grid);
    return SaveResult::Close;
}

} // namespace

SaveResult saveRecord(const SimpleRegister &r, Operation op, RecordEdit &edit)
{
    if (!requiredFilled(op, edit.desc, QStringLiteral("O campo Descrição precisa ser preenchido")))
        return SaveResult::Stay;
    switch (op) {
    case Operation::Incluir: return include(r, edit);
    case Operation::Alterar: return alter(r, edit);
    case Operation::Excluir: return remove(r, edit);
    case Operation::Consultar: break;
    }
    return SaveResult::Stay;
}

bool checkDescription(const SimpleRegister &r, Operation op, RecordEdit &edit)
{
    return checkDuplicateDescription(core::areaOf(r.alias), op, edit.desc, r.duplicateQuestion);
}

void editRecord(const SimpleRegister &r, Operation op, kit::BrowseGrid &grid)
{
    dbf::WorkArea &area = core::areaOf(r.alias);
    QString code = blanks(r.codeWidth);
    QString desc = blanks(kDescriptionWidth);
    if (op != Operation::Incluir) {
        code = core::fieldStr(area, r.codeField);
        desc = core::fieldStr(area, r.descField);
    }

    kit::Dialog dialog(r.editTemplate);
    dialog.setFont(core::OFONTEPADRAO());
    const QString title = operationTitlePrefix(op) + r.noun;
    dialog.setTitle(title);
    kit::Label &titleLabel = dialog.label(r.edit.title);
    titleLabel.widget()->setFont(core::OFONTETITULO());
    titleLabel.setText(title);

    kit::Edit &codeEdit = dialog.edit(r.edit.code);
    codeEdit.widget()->setFont(core::OFONTEGETS());
    codeEdit.setPicture(QString(r.codeWidth, QLatin1Char('9')));
    codeEdit.setValue(code);
    kit::Edit &descEdit = dialog.edit(r.edit.desc);
    descEdit.widget()->setFont(core::OFONTEGETS());
    descEdit.setValue(desc);
    RecordEdit edit{dialog, codeEdit, descEdit, grid};

    if (op == Operation::Incluir)
        codeEdit.onValid([&] { return core::EXISTECOD(codeEdit, r.alias, 1, r.codeWidth, r.codeField); });
    descEdit.onValid([&] { return checkDescription(r, op, edit); });
    codeEdit.setEnabled(op == Operation::Incluir);
    descEdit.setEnabled(op == Operation::Incluir || op == Operation::Alterar);

    kit::Button &confirm = dialog.button(r.edit.confirm);
    if (op == Operation::Excluir) {
        confirm.setCaption(QStringLiteral("Excluir"));
        confirm.setBitmap(QStringLiteral("BMPEXCLUIR"));
    } else {
        confirm.setCaption(QStringLiteral("Gravar"));
        confirm.setBitmap(QStringLiteral("BMPGRAVAR"));
    }
    confirm.setVisible(op != Operation::Consultar);
    confirm.onClick([&] {
        if (saveRecord(r, op, edit) == SaveResult::Close) {
            dialog.end(1);
            return;
        }
        // The save routine has placed the focus: on the next code, or on the field it refused.
        grid.redraw();
    });
    kit::Button &fechar = dialog.button(r.edit.fechar);
    fechar.setCaption(QStringLiteral("Fechar"));
    fechar.setBitmap(QStringLiteral("BMPFECHAR"));
    dialog.setCloseButton(r.edit.fechar);

    dialog.onInit([&] {
        switch (op) {
        case Operation::Incluir: core::BUSCA_PROXCOD(r.alias, r.codeWidth, codeEdit, r.codeField); break;
        case Operation::Alterar: core::XSETFOCUS(descEdit.widget()); break;
        case Operation::Excluir: core::XSETFOCUS(confirm.widget()); break;
        case Operation::Consultar: core::XSETFOCUS(fechar.widget()); break;
        }
    });
    dialog.onClose([&] {
        if (op == Operation::Incluir)
            grid.goTop();
        grid.redraw();
    });
    dialog.run();
}

} // namespace registers
