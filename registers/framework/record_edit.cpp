#include "registers/framework/record_edit.h"

#include "registers/framework/description_check.h"
#include "registers/framework/edit_shell.h"
#include "registers/framework/new_code_lock.h"
#include "registers/framework/save_tail.h"

#include "core/records/codes.h"
#include "core/records/dialog_routines.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"

#include <QLineEdit>

namespace registers {
namespace {

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// The description as stored: typed text blank-padded to the field.
QString storedDescription(const RecordEdit &edit)
{
    return edit.desc.value().leftJustified(kDescriptionWidth, QLatin1Char(' '), true);
}

SaveTexts savingTexts(const QString &log)
{
    return {QStringLiteral("Não Consegui Gravar, tente novamente"), QStringLiteral("Informação !"), log,
            QStringLiteral("Novo Código:"), QStringLiteral("Aviso !")};
}

SaveResult include(const SimpleRegister &r, RecordEdit &edit)
{
    const NewCodeAppend added = appendWithNewCode(
        core::areaOf(r.alias), core::padCode(edit.code.value(), r.codeWidth), r.codeWidth, r.codeField,
        [&](dbf::WorkArea &row) { core::setFieldStr(row, r.descField, storedDescription(edit)); });
    if (!finishInclusion(added, edit.code, savingTexts(r.logInclusion)))
        return SaveResult::Stay;
    edit.code.setValue(blanks(r.codeWidth));
    edit.desc.setValue(blanks(kDescriptionWidth));
    core::BUSCA_PROXCOD(r.alias, r.codeWidth, edit.code, r.codeField);
    return SaveResult::Stay;
}

SaveResult alter(const SimpleRegister &r, RecordEdit &edit)
{
    return alterRow(
        core::areaOf(r.alias), core::padCode(edit.code.value(), r.codeWidth),
        [&](dbf::WorkArea &row) { core::setFieldStr(row, r.descField, storedDescription(edit)); },
        savingTexts(r.logAlteration), edit.grid);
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
    return deleteRow(core::areaOf(r.alias), code,
                     {QStringLiteral("Não Consegui Excluir, tente novamente"), r.notDeletedTitle, r.logDeletion},
                     edit.grid);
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

    // After a deletion the grid stays where the deleted row was.
    EditShell shell({r.editTemplate, r.noun, r.edit.title, r.edit.confirm, r.edit.fechar, false}, op, grid);
    kit::Dialog &dialog = shell.dialog();
    kit::Edit &codeEdit = dialog.edit(r.edit.code);
    codeEdit.setPicture(QString(r.codeWidth, QLatin1Char('9')));
    codeEdit.setValue(code);
    kit::Edit &descEdit = dialog.edit(r.edit.desc);
    descEdit.setValue(desc);
    RecordEdit edit{dialog, codeEdit, descEdit, grid};

    if (op == Operation::Incluir)
        codeEdit.onValid([&] { return core::EXISTECOD(codeEdit, r.alias, 1, r.codeWidth, r.codeField); });
    descEdit.onValid([&] { return checkDescription(r, op, edit); });
    codeEdit.setEnabled(op == Operation::Incluir);
    descEdit.setEnabled(op == Operation::Incluir || op == Operation::Alterar);

    shell.run([&] { return saveRecord(r, op, edit); },
              {[&] { core::BUSCA_PROXCOD(r.alias, r.codeWidth, codeEdit, r.codeField); }, descEdit.widget()});
}

} // namespace registers
