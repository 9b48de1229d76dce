#include "utilities/access/switch_dialogs.h"

#include "core/access/action_log.h"
#include "core/settings/settings.h"
#include "core/startup/screen_fonts.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/row_lock.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/focus.h"

#include <QApplication>
#include <QComboBox>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace utilities {
namespace {

const QString kInformacao = u"Informação"_s;

QString &flagOf(core::AccessSwitch which)
{
    core::Settings &s = core::amb();
    switch (which) {
    case core::AccessSwitch::Login: return s.AMB_LOGINSN;
    case core::AccessSwitch::PermissionControl: return s.AMB_PERSN;
    case core::AccessSwitch::ActionLog: break;
    }
    return s.AMB_LOGSN;
}

bool isOn(const QString &flag) { return flag == QLatin1String("S"); }

// Every word is stored under the one row lock, so another workstation never reads login off with
// the other two still on; the flags follow only once the row took the words.
bool storeSwitches(const std::vector<std::pair<core::AccessSwitch, bool>> &states)
{
    dbf::WorkArea &c00 = core::areaOf("C00");
    c00.goTop();
    dbf::RowLock row = c00.eof() ? dbf::RowLock::appended(c00) : dbf::RowLock(c00);
    if (!row.held())
        return false;
    for (const auto &[which, on] : states)
        c00.setString(core::accessSwitchWords(which).field, core::accessSwitchStoredWord(which, on));
    c00.commit();
    row.unlock();
    for (const auto &[which, on] : states)
        flagOf(which) = on ? QStringLiteral("S") : QStringLiteral("N");
    return true;
}

// The refusal shown instead of the dialog, or nothing when the dialog may open.
QString refusal(core::AccessSwitch which)
{
    if (which == core::AccessSwitch::Login) {
        dbf::WorkArea &usu = core::areaOf("USU");
        usu.goBottom();
        if (usu.eof())
            return u"Pelo menos 1 usuário deve estar cadastrado para poder habilitar o Login de "
                   "Usuários, cadastre os usuários em Utilitários->Usuários->Manutenção de "
                   "Usuários"_s;
        return {};
    }
    if (core::amb().AMB_LOGINSN == QLatin1String("N"))
        return which == core::AccessSwitch::ActionLog
                   ? u"O Login de Usuários Precisa estar habilitado para poder utilizar o LOG de "
                     "Usuários."_s
                   : u"O Login de Usuários Precisa estar habilitado para poder utilizar a "
                     "Permissão de Usuários"_s;
    return {};
}

void runSwitchDialog(const SwitchDialog &d)
{
    kit::Dialog dialog(QString::fromLatin1(d.templateName));
    dialog.setTitle(QString::fromUtf8(d.caption));

    kit::ComboBox &state = dialog.combo(d.listId);
    state.setItems({QString::fromUtf8(kSim), QString::fromUtf8(kNao)});
    state.setIndex(isOn(flagOf(d.which)) ? 1 : 2);
    state.widget()->setFont(core::OFONTEGETS());

    kit::Button &gravar = dialog.button(d.gravarId);
    gravar.setCaption(QStringLiteral("Gravar"));
    gravar.setBitmap(QStringLiteral("BMPGRAVAR"));
    kit::Button &fechar = dialog.button(d.fecharId);
    fechar.setCaption(QStringLiteral("Fechar"));
    fechar.setBitmap(QStringLiteral("BMPFECHAR"));
    gravar.onClick([&] {
        if (saveSwitch(d, state.value()))
            dialog.end(1);
    });
    dialog.setCloseButton(d.fecharId);
    dialog.onInit([&state] { kit::setFocusLater(state.widget()); });
    dialog.run();
    if (QWidget *focused = QApplication::focusWidget(); focused && dialog.isAncestorOf(focused))
        focused->clearFocus();
}

void configure(const SwitchDialog &d)
{
    const QString refused = refusal(d.which);
    if (refused.isEmpty())
        runSwitchDialog(d);
    else
        kit::msgInfo(refused, kInformacao);
    core::engine().closeAll();
}

} // namespace

const SwitchDialog &loginDialog()
{
    static const SwitchDialog d{core::AccessSwitch::Login,
                                "fConfig_Login",
                                "Configuração de Login de Usuários",
                                "Deseja ter login de usuários no programa:",
                                4779,
                                4780,
                                4781,
                                "Alterada Configuração de Login de Usuários"};
    return d;
}

const SwitchDialog &actionLogDialog()
{
    static const SwitchDialog d{core::AccessSwitch::ActionLog,
                                "fConfig_Log",
                                "Configuração de Log de Usuários",
                                "Deseja gravar as ações dos usuários em um arquivo de LOG:",
                                4789,
                                4790,
                                4791,
                                "Alterada Configuração de Log de Usuários"};
    return d;
}

const SwitchDialog &permissionDialog()
{
    static const SwitchDialog d{core::AccessSwitch::PermissionControl,
                                "fConfig_PER",
                                "Configuração de Permissão de Usuários",
                                "Deseja ter o controle de permissão de usuários:",
                                4793,
                                4794,
                                4795,
                                "Alterada Configuração de Permissão de Usuários"};
    return d;
}

bool saveSwitch(const SwitchDialog &dialog, const QString &chosen)
{
    const bool on = chosen.trimmed() != QString::fromUtf8(kNao);
    std::vector<std::pair<core::AccessSwitch, bool>> states{{dialog.which, on}};
    if (dialog.which == core::AccessSwitch::Login && !on) {
        states.emplace_back(core::AccessSwitch::PermissionControl, false);
        states.emplace_back(core::AccessSwitch::ActionLog, false);
    }
    if (!storeSwitches(states)) {
        kit::msgStop(u"A configuração de acesso está em uso em outro computador e não foi "
                     "gravada. Tente novamente."_s,
                     u"Atenção"_s);
        return false;
    }
    if (isOn(core::amb().AMB_LOGSN) && isOn(core::amb().AMB_LOGINSN))
        core::GERA_LOG(QString::fromUtf8(dialog.logText));
    kit::msgInfo(QStringLiteral("Configurações Gravadas com Sucesso !"), kInformacao);
    return true;
}

void CONFIG_LOGIN() { configure(loginDialog()); }

void CONFIG_LOG() { configure(actionLogDialog()); }

void CONFIG_PER() { configure(permissionDialog()); }

} // namespace utilities
