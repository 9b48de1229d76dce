// The user register through its real screens: codes, the stored password hash and its
// confirmation, the permission rows of a new user and their removal with the user, the
// duplicate name and login questions, the log texts, and the saves that must write nothing.
#include "user_fixture.h"

#include "registers/users/user_ids.h"

#include "core/settings/settings.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

using namespace kit::testing;
using namespace registers::user_ids;
using namespace usertest;
using kit::BoxKind;

namespace {

class UserRegister : public UserTables {};

void onScreen(Script &script, int action)
{
    script.onDialog("fManut_USU", [action](kit::Dialog &screen) {
        click(screen, action);
        click(screen, kFecharScreen);
    });
}

QStringList allCodesGranted()
{
    QStringList out;
    for (const core::PermissionCode &p : core::permissionCodes())
        out << QString::fromUtf8(p.code) + QStringLiteral("=S");
    return out;
}

kit::BrowseGrid &gridOf(kit::Dialog &d) { return *d.control(kScreenGrid)->findChild<kit::BrowseGrid *>(); }

const QString kMismatch = u"As Senhas não conferem digite novamente a senha de confirmação"_s;

} // namespace

TEST_F(UserRegister, ANewUserGetsAPaddedCodeAHashedPasswordAndOneGrantedRowPerPermissionCode)
{
    addUser("0001", "Ana", "ana");
    addPermission("0001", "2.1", "N");
    Script script;
    QStringList proposed;
    onScreen(script, kNovo);
    script.onDialog("fDados_USU", [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Inclusão de Usuários"_s);
        EXPECT_EQ(value(d, kTitle), u"Inclusão de Usuários"_s);
        EXPECT_EQ(d.button(kConfirm).widget()->text(), "Gravar");
        EXPECT_EQ(focusedId(d), kCodigo);
        EXPECT_EQ(d.combo(kAtivo).value(), "Ativo");
        for (int id : {kSenha, kRepeteSenha})
            EXPECT_EQ(qobject_cast<QLineEdit *>(d.control(id))->echoMode(), QLineEdit::Password) << id;
        proposed << value(d, kCodigo);
        type(d, kCodigo, "7");
        leave(d);
        EXPECT_EQ(value(d, kCodigo), "0007");
        type(d, kNome, u"Bruno Araújo"_s);
        type(d, kLogin, "bruno");
        type(d, kSenha, "abc12");
        type(d, kRepeteSenha, "abc12");
        choose(d, kAtivo, "Inativo");
        click(d, kConfirm);
        // Cleared for the next user, the dialog still open.
        proposed << value(d, kCodigo);
        for (int id : {kNome, kLogin, kSenha, kRepeteSenha})
            EXPECT_EQ(value(d, id).trimmed(), QString()) << id;
        EXPECT_EQ(d.combo(kAtivo).value(), "Ativo");
        click(d, kFechar);
    });
    runScreen();
    EXPECT_EQ(proposed, (QStringList{"0002", "0008"}));
    EXPECT_EQ(codes(), (QStringList{"0001", "0007"}));
    EXPECT_EQ(userField("0007", "USU_Nome").trimmed(), u"Bruno Araújo"_s);
    EXPECT_EQ(userField("0007", "USU_Login"), "bruno     ");
    EXPECT_EQ(userField("0007", "USU_AI"), "I");
    const std::string hash = storedHash("0007");
    EXPECT_TRUE(core::isPasswordHash(hash));
    EXPECT_EQ(hash.find("abc12"), std::string::npos);
    EXPECT_TRUE(core::checkPassword("abc12", hash));
    EXPECT_FALSE(core::checkPassword("abc1", hash));
    EXPECT_EQ(permissions("0007"), allCodesGranted());
    EXPECT_EQ(permissions("0007").size(), 70);
    EXPECT_EQ(permissions("0001"), QStringList{"2.1=N"}) << "another user's rows are untouched";
}

TEST_F(UserRegister, AnEmptyTableProposes0001AndAnUnconfirmedOrEmptyPasswordIsStoredAsAHash)
{
    Script script;
    onScreen(script, kNovo);
    script.onDialog("fDados_USU", [&](kit::Dialog &d) {
        EXPECT_EQ(value(d, kCodigo), "0001");
        type(d, kNome, "Ana");
        type(d, kSenha, "sol");
        click(d, kConfirm);
        EXPECT_EQ(value(d, kCodigo), "0002");
        type(d, kNome, "Caio");
        click(d, kConfirm);
        click(d, kFechar);
    });
    runScreen();
    EXPECT_TRUE(core::checkPassword("sol", storedHash("0001")));
    EXPECT_TRUE(core::isPasswordHash(storedHash("0002")));
    EXPECT_TRUE(core::checkPassword("", storedHash("0002")));
    // Each password has its own salt.
    EXPECT_NE(storedHash("0001").substr(0, 32), storedHash("0002").substr(0, 32));
}

TEST_F(UserRegister, ARepeatedPasswordThatDiffersIsRefusedOnLeavingAndOnSaveWithNothingWritten)
{
    Script script;
    onScreen(script, kNovo);
    script.onDialog("fDados_USU", [&](kit::Dialog &d) {
        type(d, kNome, "Ana");
        type(d, kSenha, "sol");
        type(d, kRepeteSenha, "lua");
        leave(d);
        EXPECT_EQ(value(d, kRepeteSenha).trimmed(), QString());
        EXPECT_EQ(focusedId(d), kRepeteSenha);
        // Leaving it for "Gravar" refuses it too, and the click saves nothing.
        type(d, kRepeteSenha, "mar");
        click(d, kConfirm);
        EXPECT_EQ(value(d, kRepeteSenha).trimmed(), QString());
        EXPECT_EQ(focusedId(d), kRepeteSenha);
        EXPECT_EQ(value(d, kNome).trimmed(), "Ana") << "nothing saved";
        // The password changed after the repetition: the save itself refuses.
        type(d, kRepeteSenha, "sol");
        type(d, kSenha, "lua");
        click(d, kConfirm);
        EXPECT_EQ(value(d, kRepeteSenha).trimmed(), QString());
        EXPECT_EQ(focusedId(d), kRepeteSenha);
        EXPECT_EQ(value(d, kNome).trimmed(), "Ana") << "nothing saved";
        click(d, kFechar);
    });
    script.info(kMismatch, u"Informação"_s).info(kMismatch, u"Informação"_s).info(kMismatch, u"Informação"_s);
    runScreen();
    EXPECT_EQ(codes(), QStringList{});
    EXPECT_EQ(permissions("0001"), QStringList{});
}

TEST_F(UserRegister, ABlankNameIsRefused)
{
    Script script;
    onScreen(script, kNovo);
    script.onDialog("fDados_USU", [&](kit::Dialog &d) {
        type(d, kLogin, "ana");
        click(d, kConfirm);
        EXPECT_EQ(focusedId(d), kNome);
        click(d, kFechar);
    });
    script.info(u"O campo Nome precisa ser preenchido"_s, u"Informação"_s);
    runScreen();
    EXPECT_EQ(codes(), QStringList{});
}

TEST_F(UserRegister, ASameNameOrLoginIsAskedAboutAndKeptOnlyOnYes)
{
    addUser("0001", "Ana", "ana");
    const QString nameQuestion = u"Já Existe um Usuário com esse Nome, deseja cadastrar outro com a mesmo Nome ?"_s;
    const QString loginQuestion = u"Já Existe um Usuário com esse Login, deseja cadastrar outro com a mesmo Login ?"_s;
    Script script;
    onScreen(script, kNovo);
    script.onDialog("fDados_USU", [&](kit::Dialog &d) {
        type(d, kNome, "Ana");
        leave(d);
        EXPECT_EQ(value(d, kNome).trimmed(), QString());
        EXPECT_EQ(focusedId(d), kNome);
        type(d, kNome, "Ana");
        type(d, kLogin, "ana");
        leave(d);
        EXPECT_EQ(value(d, kLogin).trimmed(), QString());
        EXPECT_EQ(focusedId(d), kLogin);
        type(d, kLogin, "ana");
        leave(d);
        // A longer login that begins with an existing one is another login: no question.
        click(d, kConfirm);
        type(d, kNome, "Beatriz");
        type(d, kLogin, "ana2");
        leave(d);
        click(d, kConfirm);
        click(d, kFechar);
    });
    script.box(BoxKind::NoYes, nameQuestion, u"Confirmação"_s, false)
        .box(BoxKind::NoYes, nameQuestion, u"Confirmação"_s, true)
        .box(BoxKind::NoYes, loginQuestion, u"Confirmação"_s, false)
        .box(BoxKind::NoYes, loginQuestion, u"Confirmação"_s, true);
    runScreen();
    EXPECT_EQ(codes(), (QStringList{"0001", "0002", "0003"}));
    EXPECT_EQ(userField("0002", "USU_Login").trimmed(), "ana");
    EXPECT_EQ(userField("0002", "USU_Nome").trimmed(), "Ana");
}

TEST_F(UserRegister, AlteringWithoutAPasswordKeepsTheHashAndTypingOneReplacesIt)
{
    addUser("0001", "Ana", "ana", "velha");
    const std::string before = storedHash("0001");
    Script script;
    onScreen(script, kAlterar);
    script.onDialog("fDados_USU", [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Alteração de Usuários"_s);
        EXPECT_EQ(focusedId(d), kNome);
        EXPECT_EQ(value(d, kCodigo), "0001");
        EXPECT_FALSE(d.edit(kCodigo).isEnabled());
        EXPECT_EQ(value(d, kLogin).trimmed(), "ana");
        EXPECT_EQ(value(d, kSenha).trimmed(), QString()) << "the stored password is never shown";
        EXPECT_EQ(d.combo(kAtivo).value(), "Ativo");
        type(d, kNome, "Ana Souza");
        choose(d, kAtivo, "Inativo");
        click(d, kConfirm);
    });
    runScreen();
    EXPECT_EQ(userField("0001", "USU_Nome").trimmed(), "Ana Souza");
    EXPECT_EQ(userField("0001", "USU_AI"), "I");
    EXPECT_EQ(storedHash("0001"), before);

    Script again;
    onScreen(again, kAlterar);
    again.onDialog("fDados_USU", [&](kit::Dialog &d) {
        EXPECT_EQ(d.combo(kAtivo).value(), "Inativo");
        type(d, kSenha, "nova");
        click(d, kConfirm);
    });
    runScreen();
    EXPECT_FALSE(core::checkPassword("velha", storedHash("0001")));
    EXPECT_TRUE(core::checkPassword("nova", storedHash("0001")));
}

TEST_F(UserRegister, AUserGoneBeforeTheAlterationIsSavedIsNotWritten)
{
    addUser("0001", "Ana", "ana");
    Script script;
    onScreen(script, kAlterar);
    script.onDialog("fDados_USU", [&](kit::Dialog &d) {
        // Another workstation deletes the user while the dialog is open.
        dbf::WorkArea &usu = core::areaOf("USU");
        usu.setOrder(1);
        ASSERT_TRUE(usu.seek(core::toKey(QStringLiteral("0001"))));
        ASSERT_TRUE(usu.lock());
        usu.deleteRecord();
        usu.commit();
        usu.unlock();
        type(d, kNome, "Outra");
        click(d, kConfirm);
        click(d, kFechar);
    });
    script.info(u"Não Consegui Gravar, tente novamente"_s, u"Informação !"_s);
    runScreen();
    EXPECT_EQ(codes(), QStringList{});
}

TEST_F(UserRegister, DeletingRemovesTheUserAndAllItsPermissionRowsAndKeepsItsLogRows)
{
    addUser("0001", "Ana", "ana");
    addUser("0002", "Bruno", "bruno");
    for (const char *code : {"1", "2.1", "5.6.1"}) {
        addPermission("0001", QString::fromLatin1(code));
        addPermission("0002", QString::fromLatin1(code), "N");
    }
    addRow("LOG", {{"LOG_CodUSU", "0001"}, {"LOG_Desc", "Entrada"}});
    Script script;
    script.onDialog("fManut_USU", [](kit::Dialog &screen) {
        click(screen, kScreenOptions[0]); // code order: 0001 first
        click(screen, kExcluir);
        click(screen, kFecharScreen);
    });
    script.onDialog("fDados_USU", [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Exclusão de Usuários"_s);
        EXPECT_EQ(d.button(kConfirm).widget()->text(), "Excluir");
        EXPECT_EQ(focusedId(d), kFechar);
        for (int id : {kCodigo, kNome, kLogin, kSenha, kRepeteSenha})
            EXPECT_FALSE(d.edit(id).isEnabled()) << id;
        EXPECT_FALSE(d.combo(kAtivo).widget()->isEnabled());
        click(d, kConfirm);
    });
    runScreen();
    EXPECT_EQ(codes(), QStringList{"0002"});
    EXPECT_EQ(permissions("0001"), QStringList{});
    EXPECT_EQ(permissions("0002"), (QStringList{"1=N", "2.1=N", "5.6.1=N"}));
    EXPECT_EQ(column("LOG", "LOG_CodUSU"), QStringList{"0001"});
}

TEST_F(UserRegister, EnterOnTheDeletionDialogClosesItAndDeletesNothing)
{
    addUser("0001", "Ana", "ana");
    addPermission("0001", "1");
    Script script;
    onScreen(script, kExcluir);
    script.onDialog("fDados_USU", [&](kit::Dialog &d) {
        EXPECT_EQ(focusedId(d), kFechar);
        press(d, kFechar, Qt::Key_Return);
    });
    runScreen();
    EXPECT_EQ(codes(), QStringList{"0001"});
    EXPECT_EQ(permissions("0001"), QStringList{"1=S"});
}

TEST_F(UserRegister, ANewUserTakingADeletedUsersCodeStartsWithOnlyItsOwnGrantedRows)
{
    // Rows a deleted user of the same code left behind (a row lock refused at the deletion).
    addPermission("0001", "2.1", "N");
    Script script;
    onScreen(script, kNovo);
    script.onDialog("fDados_USU", [&](kit::Dialog &d) {
        EXPECT_EQ(value(d, kCodigo), "0001");
        type(d, kNome, "Ana");
        click(d, kConfirm);
        click(d, kFechar);
    });
    runScreen();
    EXPECT_EQ(permissions("0001"), allCodesGranted());
}

TEST_F(UserRegister, TheLogNamesEachOperationByCodeAndNeverThePassword)
{
    core::amb().AMB_LOGINSN = core::amb().AMB_LOGSN = QStringLiteral("S");
    core::amb().AMB_CODUSU = QStringLiteral("0009");
    Script script;
    onScreen(script, kNovo);
    script.onDialog("fDados_USU", [&](kit::Dialog &d) {
        type(d, kNome, "Ana");
        type(d, kSenha, "sol123");
        click(d, kConfirm);
        click(d, kFechar);
    });
    onScreen(script, kAlterar);
    script.onDialog("fDados_USU", [&](kit::Dialog &d) {
        type(d, kSenha, "lua456");
        click(d, kConfirm);
    });
    onScreen(script, kExcluir);
    script.onDialog("fDados_USU", [&](kit::Dialog &d) { click(d, kConfirm); });
    runScreen();
    runScreen();
    runScreen();
    QStringList texts;
    for (const QString &t : column("LOG", "LOG_Desc"))
        texts << t.trimmed();
    EXPECT_EQ(texts,
              (QStringList{u"Novo Usuário:0001"_s, u"Alteração de Usuário:0001"_s, u"Exclusão de Usuário:0001"_s}));
}

TEST_F(UserRegister, TheGridShowsTheActiveFlagAsTextAndNeverThePassword)
{
    addUser("0002", "Bruno", "bruno", "segredo", "I");
    addUser("0001", "Ana", "ana");
    Script script;
    script.onDialog("fManut_USU", [&](kit::Dialog &screen) {
        EXPECT_EQ(screen.windowTitle(), u"Manutenção de Usuários"_s);
        EXPECT_EQ(screen.radio({kScreenOptions[0], kScreenOptions[1], kScreenOptions[2]}).value(), 2);
        EXPECT_EQ(value(screen, kScreenLabel), "Nome:");
        kit::BrowseGrid &grid = gridOf(screen);
        ASSERT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(grid.cellText(0, 0), "0001");
        EXPECT_EQ(grid.cellText(0, 3), "Ativo");
        EXPECT_EQ(grid.cellText(1, 3), "Inativo");
        for (int line = 0; line < 2; ++line)
            for (int c = 0; c < 4; ++c)
                EXPECT_FALSE(grid.cellText(line, c).contains("segredo"));
        // Option 1: the search text is zero-padded when left and found in code order.
        click(screen, kScreenOptions[0]);
        EXPECT_EQ(value(screen, kScreenLabel), u"Código:"_s);
        type(screen, kScreenText, "2");
        leave(screen);
        EXPECT_EQ(value(screen, kScreenText), "0002");
        click(screen, kScreenSearch);
        EXPECT_EQ(grid.cellText(grid.cursorLine(), 0), "0002");
        click(screen, kScreenOptions[2]);
        EXPECT_EQ(value(screen, kScreenLabel), "Login:");
        click(screen, kFecharScreen);
    });
    runScreen();
}

TEST_F(UserRegister, ACodeTakenWhileTheDialogWasOpenIsReplacedByTheNextFreeOneOnSave)
{
    Script script;
    onScreen(script, kNovo);
    script.onDialog("fDados_USU", [&](kit::Dialog &d) {
        EXPECT_EQ(value(d, kCodigo), "0001");
        type(d, kNome, "Ana");
        // Another workstation saves user 0001 meanwhile.
        dbf::WorkArea &usu = core::areaOf("USU");
        ASSERT_TRUE(usu.append());
        core::setFieldStr(usu, "USU_Codigo", QStringLiteral("0001"));
        core::setFieldStr(usu, "USU_Nome", QStringLiteral("Outro"));
        usu.commit();
        usu.unlock();
        click(d, kConfirm);
        EXPECT_EQ(value(d, kCodigo), "0003");
        click(d, kFechar);
    });
    script.info(u"Novo Código:0002"_s, u"Aviso"_s);
    runScreen();
    EXPECT_EQ(userField("0002", "USU_Nome").trimmed(), "Ana");
    EXPECT_EQ(permissions("0002"), allCodesGranted());
    EXPECT_EQ(permissions("0001"), QStringList{});
}
