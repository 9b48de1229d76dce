#include "registers/users/user_dialog.h"

#include "registers/framework/edit_shell.h"
#include "registers/users/user_fields.h"
#include "registers/users/user_ids.h"

#include "core/records/codes.h"
#include "core/records/dialog_routines.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"

#include <QAbstractButton>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace registers {

using namespace user_ids;

namespace {

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// On inclusion, the question when a user already has exactly this value in the given order.
bool askAboutDuplicate(UserEdit &e, int fieldId, int tag, int width, const char *question)
{
    if (e.op != Operation::Incluir)
        return true;
    kit::Edit &edit = e.dialog.edit(fieldId);
    const QString value = edit.value();
    dbf::WorkArea &area = core::areaOf("USU");
    const int previous = area.order();
    area.setOrder(tag);
    // The whole field as the key: a longer value beginning with this one is another value.
    const bool taken = area.seek(core::toKey(value.leftJustified(width, QLatin1Char(' '))));
    area.setOrder(previous);
    if (taken && !kit::msgNoYes(QString::fromUtf8(question), u"Confirmação"_s)) {
        edit.setValue(blanks(width));
        core::XSETFOCUS(edit.widget());
    }
    return true;
}

// The shared confirmation: true when the passwords agree or nothing was repeated.
bool passwordsAgree(UserEdit &e)
{
    kit::Edit &repeated = e.dialog.edit(kRepeteSenha);
    const QString again = repeated.value();
    // A blank repetition is not compared: the password is then saved unconfirmed.
    if (QString(again).remove(QLatin1Char(' ')).isEmpty() || again == e.dialog.edit(kSenha).value())
        return true;
    kit::msgInfo(u"As Senhas não conferem digite novamente a senha de confirmação"_s, u"Informação"_s);
    repeated.setValue(blanks(kUserPasswordWidth));
    core::XSETFOCUS(repeated.widget());
    return false;
}

void setUpPasswordField(kit::Edit &edit)
{
    // Each typed character shows as a placeholder; the text cannot be copied out of the field.
    edit.widget()->setEchoMode(QLineEdit::Password);
    edit.setValue(blanks(kUserPasswordWidth));
}

void loadValues(UserEdit &e)
{
    kit::Dialog &d = e.dialog;
    dbf::WorkArea &area = core::areaOf("USU");
    d.edit(kCodigo).setValue(core::fieldStr(area, "USU_Codigo"));
    d.edit(kNome).setValue(core::fieldStr(area, "USU_Nome"));
    d.edit(kLogin).setValue(core::fieldStr(area, "USU_Login"));
    d.combo(kAtivo).setValue(core::fieldStr(area, "USU_AI").startsWith(QLatin1Char('A')) ? activeText()
                                                                                         : inactiveText());
}

void setEnabledFields(UserEdit &e)
{
    kit::Dialog &d = e.dialog;
    const bool editable = e.op != Operation::Excluir;
    for (int id : {kNome, kLogin, kSenha, kRepeteSenha})
        d.edit(id).setEnabled(editable);
    d.edit(kCodigo).setEnabled(e.op == Operation::Incluir);
    d.combo(kAtivo).setEnabled(editable);
}

} // namespace

void clearUserFields(UserEdit &e)
{
    kit::Dialog &d = e.dialog;
    d.edit(kCodigo).setValue(blanks(kUserCodeWidth));
    d.edit(kNome).setValue(blanks(kUserNameWidth));
    d.edit(kLogin).setValue(blanks(kUserLoginWidth));
    d.edit(kSenha).setValue(blanks(kUserPasswordWidth));
    d.edit(kRepeteSenha).setValue(blanks(kUserPasswordWidth));
    d.combo(kAtivo).setValue(activeText());
}

bool CHECANOMEUSU(UserEdit &e)
{
    return askAboutDuplicate(e, kNome, 2, kUserNameWidth,
                             "Já Existe um Usuário com esse Nome, deseja cadastrar outro com a mesmo Nome ?");
}

bool CHECALOGINUSU(UserEdit &e)
{
    return askAboutDuplicate(e, kLogin, 3, kUserLoginWidth,
                             "Já Existe um Usuário com esse Login, deseja cadastrar outro com a mesmo Login ?");
}

// A refused repetition keeps the focus: were the focus let go, a click on "Gravar" would first
// blank the repetition here and then save the password as if none had been repeated.
bool CHECAUSUSENHAS(UserEdit &e) { return passwordsAgree(e); }

bool CHECAGRAVAUSUSENHAS(UserEdit &e) { return passwordsAgree(e); }

void DADOS_USU(Operation op, kit::BrowseGrid &grid)
{
    EditShell shell({QStringLiteral("fDados_USU"), u"Usuários"_s, kTitle, kConfirm, kFechar}, op, grid);
    kit::Dialog &dialog = shell.dialog();
    UserEdit e{dialog, op, grid};

    kit::ComboBox &active = dialog.combo(kAtivo);
    active.setItems({activeText(), inactiveText()});
    setUpPasswordField(dialog.edit(kSenha));
    setUpPasswordField(dialog.edit(kRepeteSenha));
    if (op == Operation::Incluir)
        clearUserFields(e);
    else
        loadValues(e);
    setEnabledFields(e);

    kit::Edit &code = dialog.edit(kCodigo);
    if (op == Operation::Incluir)
        code.onValid([&code] { return core::EXISTECOD(code, "USU", 1, kUserCodeWidth, "USU_Codigo"); });
    dialog.edit(kNome).onValid([&e] { return CHECANOMEUSU(e); });
    dialog.edit(kLogin).onValid([&e] { return CHECALOGINUSU(e); });
    dialog.edit(kRepeteSenha).onValid([&e] { return CHECAUSUSENHAS(e); });

    // Enter closes a deletion; deleting needs a click on "Excluir".
    shell.run([&e] { return GRAVA_USU(e); },
              {[&code] { core::BUSCA_PROXCOD("USU", kUserCodeWidth, code, "USU_Codigo"); }, dialog.control(kNome),
               shell.fechar().widget()});
}

} // namespace registers
