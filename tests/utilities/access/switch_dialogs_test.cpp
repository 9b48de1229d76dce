// The access-switch dialogs through their templates: when each may open, what each stores in
// C000 and sets in memory, login off taking the other two with it, the log rows, and a row
// locked by another workstation.
#include "../settings/workstation_fixture.h"

#include "utilities/access/switch_dialogs.h"

#include "core/access/switch_store.h"
#include "core/access/switches.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

using namespace Qt::StringLiterals;

using namespace kit::testing;
using core::AccessSwitch;
using kit::BoxKind;

namespace {

// Caption of the information boxes that the dialogs and their refusals raise.
const QString kInformacao = u"Informação"_s;
// Text of the box that confirms a save; run queues it before Gravar is clicked unless expectSaved
// is false.
const QString kGravadas = QStringLiteral("Configurações Gravadas com Sucesso !");

class SwitchDialogs : public utilitytest::Workstation {
  protected:
    // One user row: the login dialog refuses to open while USU has none, and the other two need
    // login on as well.
    static void addUser()
    {
        addRow("USU", {{"USU_Codigo", u"0001"_s}, {"USU_Nome", u"Ana"_s}, {"USU_Login", u"ana"_s}, {"USU_AI", u"I"_s}});
    }
    // Stores the three states in C000 and reads them back into the flags, as a start-up would.
    static void storeStates(bool login, bool permission, bool log)
    {
        // C00 is opened for the writes and every table is closed again before the flags are read,
        // so the read sees only what C000 now stores.
        core::OPEN_FILES({"C00"});
        ASSERT_TRUE(core::writeAccessSwitch(AccessSwitch::Login, login));
        ASSERT_TRUE(core::writeAccessSwitch(AccessSwitch::PermissionControl, permission));
        ASSERT_TRUE(core::writeAccessSwitch(AccessSwitch::ActionLog, log));
        core::engine().closeAll();
        core::readAccessSwitches();
    }
    // The bytes of the switch's field in C00's first row, with trailing blanks removed so they
    // compare equal to core::accessSwitchStoredWord.
    static std::string stored(AccessSwitch which)
    {
        const char *field = core::accessSwitchWords(which).field;
        std::string v = firstRowBytes("C00", field);
        while (!v.empty() && v.back() == ' ')
            v.pop_back();
        return v;
    }
    // Same order as storeStates' arguments: login, permission, log.
    static QStringList flags()
    {
        const core::Settings &s = core::amb();
        return {s.AMB_LOGINSN, s.AMB_PERSN, s.AMB_LOGSN};
    }
    // Counts LOG's rows by walking from the top to eof, then closes LOG so the next count opens it
    // again.
    static int logRows()
    {
        core::OPEN_FILES({"LOG"});
        dbf::WorkArea &log = core::areaOf("LOG");
        int n = 0;
        for (log.goTop(); !log.eof(); log.skip(1))
            ++n;
        core::engine().close("LOG");
        return n;
    }
    // The menu's way in: USU and C00 opened, then the dialog, which closes every table.
    static void run(const utilities::SwitchDialog &d, const QString &choice, bool expectSaved = true)
    {
        // The script answers the dialog by its template name: it checks the caption, picks choice
        // in the list and queues the saved box before clicking Gravar, because that box is raised
        // during the click.
        Script script;
        script.onDialog(QString::fromLatin1(d.templateName), [&](kit::Dialog &dialog) {
            EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(d.caption));
            choose(dialog, d.listId, choice);
            if (expectSaved)
                script.info(kGravadas, kInformacao);
            click(dialog, d.gravarId);
        });
        core::OPEN_FILES({"USU", "C00"});
        // The entry point is chosen by the dialog's address: the login and action-log dialogs have
        // their own, and any other dialog goes to CONFIG_PER.
        if (&d == &utilities::loginDialog())
            utilities::CONFIG_LOGIN();
        else if (&d == &utilities::actionLogDialog())
            utilities::CONFIG_LOG();
        else
            utilities::CONFIG_PER();
        EXPECT_TRUE(script.done());
        // Whether it saves or refuses, the dialog leaves no table current.
        EXPECT_EQ(core::engine().current(), nullptr) << "every table is closed";
    }
};

} // namespace

TEST_F(SwitchDialogs, LoginCannotBeConfiguredWithoutAUserWhateverItsState)
{
    // The refusal must come whether login is stored on or off, since no user exists in either
    // case.
    for (bool loginOn : {false, true}) {
        storeStates(loginOn, false, false);
        Script script;
        script.info(u"Pelo menos 1 usuário deve estar cadastrado para poder habilitar o Login de "
                    "Usuários, cadastre os usuários em Utilitários->Usuários->Manutenção de "
                    "Usuários"_s,
                    kInformacao);
        core::OPEN_FILES({"USU", "C00"});
        utilities::CONFIG_LOGIN();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(core::engine().current(), nullptr);
    }
}

TEST_F(SwitchDialogs, TheLogAndPermissionDialogsNeedLoginOn)
{
    addUser();
    storeStates(false, false, false);
    // Each of the two entry points, paired with the box text it must answer with while login is
    // stored off.
    const std::vector<std::pair<void (*)(), QString>> refusals{
        {utilities::CONFIG_LOG, u"O Login de Usuários Precisa estar habilitado para poder utilizar "
                                "o LOG de Usuários."_s},
        {utilities::CONFIG_PER, u"O Login de Usuários Precisa estar habilitado para poder utilizar "
                                "a Permissão de Usuários"_s},
    };
    for (const auto &[dialog, text] : refusals) {
        Script script;
        script.info(text, kInformacao);
        core::OPEN_FILES({"USU", "C00"});
        dialog();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(core::engine().current(), nullptr);
    }
}

TEST_F(SwitchDialogs, SwitchingLoginOffStoresTheOffWordsOfAllThreeAndARestartReadsThemOff)
{
    addUser();
    storeStates(true, true, true);
    // Guard: all three start on, so the check after the dialog shows that switching login off
    // turned every switch off.
    ASSERT_EQ(flags(), (QStringList{u"S"_s, u"S"_s, u"S"_s}));
    run(utilities::loginDialog(), u"Não"_s);
    EXPECT_EQ(flags(), (QStringList{u"N"_s, u"N"_s, u"N"_s}));
    for (AccessSwitch which : {AccessSwitch::Login, AccessSwitch::PermissionControl, AccessSwitch::ActionLog})
        EXPECT_EQ(stored(which), core::accessSwitchStoredWord(which, false));
    EXPECT_EQ(logRows(), 0) << "switching login off is never logged";

    // Memory is forced back to "S" so that the reread proves C000 itself holds the three off
    // words.
    core::amb().AMB_LOGINSN = core::amb().AMB_PERSN = core::amb().AMB_LOGSN = QStringLiteral("S");
    core::readAccessSwitches();
    EXPECT_EQ(flags(), (QStringList{u"N"_s, u"N"_s, u"N"_s}));
}

TEST_F(SwitchDialogs, SwitchingLoginOnLeavesTheOtherTwoAsTheyAre)
{
    addUser();
    storeStates(false, false, false);
    run(utilities::loginDialog(), QStringLiteral("Sim"));
    EXPECT_EQ(flags(), (QStringList{u"S"_s, u"N"_s, u"N"_s}));
    EXPECT_EQ(stored(AccessSwitch::Login), core::accessSwitchStoredWord(AccessSwitch::Login, true));
    EXPECT_EQ(stored(AccessSwitch::PermissionControl),
              core::accessSwitchStoredWord(AccessSwitch::PermissionControl, false));
}

TEST_F(SwitchDialogs, PermissionControlOnIsStoredEncipheredAndReadBackOn)
{
    addUser();
    storeStates(true, false, false);
    run(utilities::permissionDialog(), QStringLiteral("Sim"));
    EXPECT_EQ(core::amb().AMB_PERSN, u"S"_s);
    EXPECT_EQ(stored(AccessSwitch::PermissionControl),
              core::accessSwitchStoredWord(AccessSwitch::PermissionControl, true));
    // The stored word must differ from the list's plain text, so reading "Sim" from the field
    // alone cannot switch permission on.
    EXPECT_NE(stored(AccessSwitch::PermissionControl), "Sim") << "never the plain word";
    core::amb().AMB_PERSN = QStringLiteral("N");
    core::readAccessSwitches();
    EXPECT_EQ(core::amb().AMB_PERSN, u"S"_s);
}

TEST_F(SwitchDialogs, TheActionLogIsLoggedWhenSwitchedOnAndNotWhenSwitchedOff)
{
    addUser();
    storeStates(true, false, false);
    // The current user is the one addUser made.
    core::amb().AMB_CODUSU = QStringLiteral("0001");
    run(utilities::actionLogDialog(), QStringLiteral("Sim"));
    EXPECT_EQ(core::amb().AMB_LOGSN, u"S"_s);
    ASSERT_EQ(logRows(), 1);
    EXPECT_EQ(firstRow("LOG", "LOG_Desc").trimmed(), u"Alterada Configuração de Log de Usuários"_s);

    // Switching the log off adds no row: the count stays at the one written when it was switched
    // on.
    run(utilities::actionLogDialog(), u"Não"_s);
    EXPECT_EQ(core::amb().AMB_LOGSN, u"N"_s);
    EXPECT_EQ(logRows(), 1);
}

TEST_F(SwitchDialogs, SavingTheSameStateRewritesItsWord)
{
    addUser();
    storeStates(true, true, false);
    Script script;
    // The dialog opens showing the stored state; saving it unchanged must still show the
    // confirmation and leave the same word in C000.
    script.onDialog(u"fConfig_PER"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(value(d, utilities::permissionDialog().listId), u"Sim"_s);
        script.info(kGravadas, kInformacao);
        click(d, utilities::permissionDialog().gravarId);
    });
    core::OPEN_FILES({"USU", "C00"});
    utilities::CONFIG_PER();
    EXPECT_EQ(stored(AccessSwitch::PermissionControl),
              core::accessSwitchStoredWord(AccessSwitch::PermissionControl, true));
}

TEST_F(SwitchDialogs, ARowLockedElsewhereWritesNothingAndSaysSo)
{
    addUser();
    storeStates(true, true, true);
    // Another workstation holds C00's first row, so the save cannot lock it.
    lockFirstRowElsewhere("C00");
    Script script;
    script.onDialog(u"fConfig_Login"_s, [&](kit::Dialog &d) {
        choose(d, utilities::loginDialog().listId, u"Não"_s);
        // The stop box is queued before Gravar; the dialog must stay open after it, and Fechar
        // then leaves without saving.
        script.box(BoxKind::Stop,
                   u"A configuração de acesso está em uso em outro computador e não foi gravada. "
                   "Tente novamente."_s,
                   u"Atenção"_s);
        click(d, utilities::loginDialog().gravarId);
        EXPECT_FALSE(d.isClosing());
        click(d, utilities::loginDialog().fecharId);
    });
    core::OPEN_FILES({"USU", "C00"});
    utilities::CONFIG_LOGIN();
    EXPECT_TRUE(script.done());
    // Nothing changed in memory or in C000: login is still stored on.
    EXPECT_EQ(flags(), (QStringList{u"S"_s, u"S"_s, u"S"_s}));
    EXPECT_EQ(stored(AccessSwitch::Login), core::accessSwitchStoredWord(AccessSwitch::Login, true));
}
