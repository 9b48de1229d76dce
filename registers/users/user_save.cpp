#include "registers/users/user_dialog.h"

#include "registers/framework/new_code_lock.h"
#include "registers/framework/save_tail.h"
#include "registers/users/user_fields.h"
#include "registers/users/user_ids.h"
#include "registers/users/user_permissions.h"

#include "core/access/action_log.h"
#include "core/access/passwords.h"
#include "core/errors/error_guard.h"
#include "core/records/codes.h"
#include "core/records/dialog_routines.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"

#include <QLineEdit>

#include <optional>
#include <string>

using namespace Qt::StringLiterals;

namespace registers {

using namespace user_ids;

namespace {

const QString kNotSaved = u"Não Consegui Gravar, tente novamente"_s;
const QString kNotDeleted = u"Não Consegui Excluir, tente novamente"_s;
const QString kPermissionsNotSaved =
    u"Não Consegui Gravar todas as permissões do usuário, tente novamente pela manutenção de permissões"_s;

// The hash of the typed password with a fresh salt. A failure (no random bytes to be had) goes
// to the error handler with the password marked secret, so the report never holds its text.
std::optional<std::string> passwordHash(const QString &typed)
{
    try {
        return core::hashPassword(typed);
    } catch (const std::exception &ex) {
        core::ErrorRecord record = core::errorFromException(ex, QStringLiteral("GRAVA_USU"), false, true);
        core::ErrorCallLevel level;
        level.routine = QStringLiteral("GRAVA_USU");
        level.locals << core::ErrorValue::ofSecret(typed);
        record.stack.prepend(level);
        core::reportError(record);
        return std::nullopt;
    }
}

bool passwordTyped(kit::Dialog &d)
{
    return !d.edit(kSenha).value().trimmed().isEmpty() || !d.edit(kRepeteSenha).value().trimmed().isEmpty();
}

// Name, login and active flag: what an inclusion and an alteration both write.
void writeFields(kit::Dialog &d, dbf::WorkArea &area)
{
    core::setFieldStr(area, "USU_Nome", d.edit(kNome).value());
    core::setFieldStr(area, "USU_Login", d.edit(kLogin).value());
    core::setFieldStr(area, "USU_AI",
                      d.combo(kAtivo).value() == activeText() ? QStringLiteral("A") : QStringLiteral("I"));
}

SaveResult include(UserEdit &e)
{
    kit::Dialog &d = e.dialog;
    dbf::WorkArea &area = core::areaOf("USU");
    kit::Edit &codeEdit = d.edit(kCodigo);
    // An empty password is hashed like any other.
    const std::optional<std::string> hash = passwordHash(d.edit(kSenha).value());
    if (!hash)
        return SaveResult::Stay;
    const NewCodeAppend added = appendWithNewCode(area, core::padCode(codeEdit.value(), kUserCodeWidth), kUserCodeWidth,
                                                  "USU_Codigo", [&](dbf::WorkArea &row) {
                                                      writeFields(d, row);
                                                      row.setString("USU_Senha", *hash);
                                                  });
    if (!finishInclusion(added, codeEdit,
                         {kNotSaved, u"Informação !"_s, u"Novo Usuário:"_s, u"Novo Código:"_s, u"Aviso"_s}))
        return SaveResult::Stay;
    const QString &code = added.code;
    if (!appendPermissionRows(code))
        kit::msgInfo(kPermissionsNotSaved, u"Informação !"_s);

    clearUserFields(e);
    core::BUSCA_PROXCOD("USU", kUserCodeWidth, codeEdit, "USU_Codigo");
    return SaveResult::Stay;
}

SaveResult alter(UserEdit &e)
{
    kit::Dialog &d = e.dialog;
    dbf::WorkArea &area = core::areaOf("USU");
    const QString code = core::padCode(d.edit(kCodigo).value(), kUserCodeWidth);
    // Both password fields empty keep the stored hash.
    std::optional<std::string> hash;
    if (passwordTyped(d)) {
        hash = passwordHash(d.edit(kSenha).value());
        if (!hash)
            return SaveResult::Stay;
    }
    return alterRow(
        area, code,
        [&](dbf::WorkArea &row) {
            writeFields(d, row);
            if (hash)
                row.setString("USU_Senha", *hash);
        },
        {kNotSaved, u"Informação !"_s, u"Alteração de Usuário:"_s}, e.grid);
}

// Never refused by references: the user's log rows stay.
SaveResult remove(UserEdit &e)
{
    const QString code = core::padCode(e.dialog.edit(kCodigo).value(), kUserCodeWidth);
    const SaveResult result =
        deleteRow(core::areaOf("USU"), code, {kNotDeleted, u"Informação !"_s, u"Exclusão de Usuário:"_s}, e.grid);
    // A row left behind here is removed when a new user takes the code.
    if (result == SaveResult::Close)
        deletePermissionRows(code);
    return result;
}

} // namespace

SaveResult GRAVA_USU(UserEdit &e)
{
    if (!CHECAGRAVAUSUSENHAS(e))
        return SaveResult::Stay;
    if (!requiredFilled(e.op, e.dialog.edit(kNome), u"O campo Nome precisa ser preenchido"_s))
        return SaveResult::Stay;
    switch (e.op) {
    case Operation::Incluir: return include(e);
    case Operation::Alterar: return alter(e);
    case Operation::Excluir: return remove(e);
    case Operation::Consultar: break;
    }
    return SaveResult::Stay;
}

} // namespace registers
