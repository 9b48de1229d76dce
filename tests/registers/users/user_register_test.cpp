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

// Empty subclass that gives the register tests their own suite name over the user fixture's tables
// and helpers.
class UserRegister : public UserTables {};

// Queues a screen handler that clicks one action and then Fechar, so each runScreen performs one
// operation and returns. The data dialog that the action opens is scripted separately with
// onDialog.
void onScreen(Script &script, int action)
{
    script.onDialog(u"fManut_USU"_s, [action](kit::Dialog &screen) {
        click(screen, action);
        click(screen, kFecharScreen);
    });
}

// The expected rows for a fresh user: every code from permissionCodes in that order, each granted
// "S", in the same "code=granted" form that permissions() builds. Comparing with this list
// therefore also checks that the rows are written in permissionCodes order.
QStringList allCodesGranted()
{
    QStringList out;
    for (const core::PermissionCode &p : core::permissionCodes())
        out << QString::fromUtf8(p.code) + QStringLiteral("=S");
    return out;
}

// The grid id names a container control, and the BrowseGrid is looked up among its children; the
// result is dereferenced without a check.
kit::BrowseGrid &gridOf(kit::Dialog &d) { return *d.control(kScreenGrid)->findChild<kit::BrowseGrid *>(); }

// The same message is expected both when the repetition field is left with a different password
// and when Gravar finds the two fields different.
const QString kMismatch = u"As Senhas não conferem digite novamente a senha de confirmação"_s;

} // namespace

TEST_F(UserRegister, ANewUserGetsAPaddedCodeAHashedPasswordAndOneGrantedRowPerPermissionCode)
{
    // User 0001 already exists with one denied permission. That existing user sets where the code
    // proposal starts, and it lets the test show that another user's rows stay unchanged.
    addUser(u"0001"_s, u"Ana"_s, u"ana"_s);
    addPermission(u"0001"_s, u"2.1"_s, u"N"_s);
    Script script;
    QStringList proposed;
    onScreen(script, kNovo);
    script.onDialog(u"fDados_USU"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Inclusão de Usuários"_s);
        EXPECT_EQ(value(d, kTitle), u"Inclusão de Usuários"_s);
        EXPECT_EQ(d.button(kConfirm).widget()->text(), u"Gravar"_s);
        EXPECT_EQ(focusedId(d), kCodigo);
        EXPECT_EQ(d.combo(kAtivo).value(), u"Ativo"_s);
        for (int id : {kSenha, kRepeteSenha})
            EXPECT_EQ(qobject_cast<QLineEdit *>(d.control(id))->echoMode(), QLineEdit::Password) << id;
        // Records the proposed code before and after the save. The first proposal is 0002, one
        // above the existing 0001. After 0007 is saved the next proposal is 0008, not the free
        // 0002, so the proposal follows the highest code rather than the first gap.
        proposed << value(d, kCodigo);
        type(d, kCodigo, u"7"_s);
        // Leaving the code field pads the typed "7" with zeros to four digits, giving 0007.
        leave(d);
        EXPECT_EQ(value(d, kCodigo), u"0007"_s);
        type(d, kNome, u"Bruno Araújo"_s);
        type(d, kLogin, u"bruno"_s);
        type(d, kSenha, u"abc12"_s);
        type(d, kRepeteSenha, u"abc12"_s);
        choose(d, kAtivo, u"Inativo"_s);
        // In insertion, Gravar saves and keeps the dialog open, so the handler goes on with the
        // cleared form and closes it with Fechar.
        click(d, kConfirm);
        // Cleared for the next user, the dialog still open.
        proposed << value(d, kCodigo);
        for (int id : {kNome, kLogin, kSenha, kRepeteSenha})
            EXPECT_EQ(value(d, id).trimmed(), QString()) << id;
        EXPECT_EQ(d.combo(kAtivo).value(), u"Ativo"_s);
        click(d, kFechar);
    });
    runScreen();
    EXPECT_EQ(proposed, (QStringList{u"0002"_s, u"0008"_s}));
    EXPECT_EQ(codes(), (QStringList{u"0001"_s, u"0007"_s}));
    EXPECT_EQ(userField(u"0007"_s, "USU_Nome").trimmed(), u"Bruno Araújo"_s);
    // The comparison keeps the trailing blanks, so the stored field width is checked along with
    // the login.
    EXPECT_EQ(userField(u"0007"_s, "USU_Login"), u"bruno     "_s);
    EXPECT_EQ(userField(u"0007"_s, "USU_AI"), u"I"_s);
    const std::string hash = storedHash(u"0007"_s);
    EXPECT_TRUE(core::isPasswordHash(hash));
    EXPECT_EQ(hash.rfind("\x01pbkdf2-sha256$", 0), 0u) << "today's form, which no clear-text password can take";
    // The clear-text password must not appear anywhere in the stored value.
    EXPECT_EQ(hash.find("abc12"), std::string::npos);
    EXPECT_TRUE(core::checkPassword(u"abc12"_s, hash));
    EXPECT_FALSE(core::checkPassword(u"abc1"_s, hash));
    EXPECT_EQ(permissions(u"0007"_s), allCodesGranted());
    // Pins the number of permission codes at 70, so adding or removing a code fails here as well
    // as in the list comparison above.
    EXPECT_EQ(permissions(u"0007"_s).size(), 70);
    EXPECT_EQ(permissions(u"0001"_s), QStringList{u"2.1=N"_s}) << "another user's rows are untouched";
}

TEST_F(UserRegister, AnEmptyTableProposes0001AndAnUnconfirmedOrEmptyPasswordIsStoredAsAHash)
{
    Script script;
    onScreen(script, kNovo);
    script.onDialog(u"fDados_USU"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(value(d, kCodigo), u"0001"_s);
        type(d, kNome, u"Ana"_s);
        // Only Senha is typed and the repetition is left empty. The save still goes through, so an
        // empty repetition is not treated as a mismatch.
        type(d, kSenha, u"sol"_s);
        click(d, kConfirm);
        EXPECT_EQ(value(d, kCodigo), u"0002"_s);
        type(d, kNome, u"Caio"_s);
        click(d, kConfirm);
        click(d, kFechar);
    });
    runScreen();
    EXPECT_TRUE(core::checkPassword(u"sol"_s, storedHash(u"0001"_s)));
    EXPECT_TRUE(core::isPasswordHash(storedHash(u"0002"_s)));
    // The second user typed no password at all, yet a hash is stored, and it matches the empty
    // string.
    EXPECT_TRUE(core::checkPassword(u""_s, storedHash(u"0002"_s)));
    // Each password has its own salt.
    EXPECT_NE(storedHash(u"0001"_s).substr(0, 32), storedHash(u"0002"_s).substr(0, 32));
}

TEST_F(UserRegister, ARepeatedPasswordThatDiffersIsRefusedOnLeavingAndOnSaveWithNothingWritten)
{
    Script script;
    onScreen(script, kNovo);
    script.onDialog(u"fDados_USU"_s, [&](kit::Dialog &d) {
        type(d, kNome, u"Ana"_s);
        type(d, kSenha, u"sol"_s);
        type(d, kRepeteSenha, u"lua"_s);
        // First refusal: leaving the repetition field with a different password clears it and
        // keeps focus on it.
        leave(d);
        EXPECT_EQ(value(d, kRepeteSenha).trimmed(), QString());
        EXPECT_EQ(focusedId(d), kRepeteSenha);
        // Leaving it for "Gravar" refuses it too, and the click saves nothing.
        type(d, kRepeteSenha, u"mar"_s);
        click(d, kConfirm);
        EXPECT_EQ(value(d, kRepeteSenha).trimmed(), QString());
        EXPECT_EQ(focusedId(d), kRepeteSenha);
        EXPECT_EQ(value(d, kNome).trimmed(), u"Ana"_s) << "nothing saved";
        // The password changed after the repetition: the save itself refuses.
        type(d, kRepeteSenha, u"sol"_s);
        // The repetition matched when it was typed, and only then was the password changed. No
        // field is left that would compare them, so only the check at save can catch this case.
        type(d, kSenha, u"lua"_s);
        click(d, kConfirm);
        EXPECT_EQ(value(d, kRepeteSenha).trimmed(), QString());
        EXPECT_EQ(focusedId(d), kRepeteSenha);
        EXPECT_EQ(value(d, kNome).trimmed(), u"Ana"_s) << "nothing saved";
        click(d, kFechar);
    });
    // Three mismatch messages are queued, one per refusal and in order: on leaving the field, on
    // Gravar after "mar", and on Gravar after the password change.
    script.info(kMismatch, u"Informação"_s).info(kMismatch, u"Informação"_s).info(kMismatch, u"Informação"_s);
    runScreen();
    // No user row and no permission row exists for 0001, the code that a save would have taken.
    EXPECT_EQ(codes(), QStringList{});
    EXPECT_EQ(permissions(u"0001"_s), QStringList{});
}

TEST_F(UserRegister, ABlankNameIsRefused)
{
    Script script;
    onScreen(script, kNovo);
    script.onDialog(u"fDados_USU"_s, [&](kit::Dialog &d) {
        type(d, kLogin, u"ana"_s);
        click(d, kConfirm);
        // The save is refused with focus moved to Nome even though a login was filled in.
        EXPECT_EQ(focusedId(d), kNome);
        click(d, kFechar);
    });
    script.info(u"O campo Nome precisa ser preenchido"_s, u"Informação"_s);
    runScreen();
    EXPECT_EQ(codes(), QStringList{});
}

TEST_F(UserRegister, ASameNameOrLoginIsAskedAboutAndKeptOnlyOnYes)
{
    addUser(u"0001"_s, u"Ana"_s, u"ana"_s);
    const QString nameQuestion = u"Já Existe um Usuário com esse Nome, deseja cadastrar outro com a mesmo Nome ?"_s;
    const QString loginQuestion = u"Já Existe um Usuário com esse Login, deseja cadastrar outro com a mesmo Login ?"_s;
    Script script;
    onScreen(script, kNovo);
    script.onDialog(u"fDados_USU"_s, [&](kit::Dialog &d) {
        type(d, kNome, u"Ana"_s);
        leave(d);
        // Answering No to the name question clears the name and returns focus to the field.
        EXPECT_EQ(value(d, kNome).trimmed(), QString());
        EXPECT_EQ(focusedId(d), kNome);
        type(d, kNome, u"Ana"_s);
        type(d, kLogin, u"ana"_s);
        leave(d);
        EXPECT_EQ(value(d, kLogin).trimmed(), QString());
        // The login question behaves the same way. Its No answer, the third queued, clears the
        // login.
        EXPECT_EQ(focusedId(d), kLogin);
        type(d, kLogin, u"ana"_s);
        leave(d);
        // A longer login that begins with an existing one is another login: no question.
        click(d, kConfirm);
        // By this point user 0002 was saved with the repeated name and login, and the form was
        // cleared for the next user.
        type(d, kNome, u"Beatriz"_s);
        type(d, kLogin, u"ana2"_s);
        leave(d);
        click(d, kConfirm);
        click(d, kFechar);
    });
    // The answers are taken in queue order: No then Yes for the name, then No then Yes for the
    // login. The test reaches four questions, so the "ana2" login raises none.
    script.box(BoxKind::NoYes, nameQuestion, u"Confirmação"_s, false)
        .box(BoxKind::NoYes, nameQuestion, u"Confirmação"_s, true)
        .box(BoxKind::NoYes, loginQuestion, u"Confirmação"_s, false)
        .box(BoxKind::NoYes, loginQuestion, u"Confirmação"_s, true);
    runScreen();
    // Three users in all: the existing 0001, 0002 kept with the repeated name and login after both
    // Yes answers, and 0003 for Beatriz.
    EXPECT_EQ(codes(), (QStringList{u"0001"_s, u"0002"_s, u"0003"_s}));
    EXPECT_EQ(userField(u"0002"_s, "USU_Login").trimmed(), u"ana"_s);
    EXPECT_EQ(userField(u"0002"_s, "USU_Nome").trimmed(), u"Ana"_s);
}

TEST_F(UserRegister, AlteringWithoutAPasswordKeepsTheHashAndTypingOneReplacesIt)
{
    // A known old password lets the test check later that typing a new one really replaces it.
    addUser(u"0001"_s, u"Ana"_s, u"ana"_s, "velha");
    // The hash is captured so that it can be compared byte for byte after an alteration with an
    // empty password field.
    const std::string before = storedHash(u"0001"_s);
    Script script;
    onScreen(script, kAlterar);
    script.onDialog(u"fDados_USU"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Alteração de Usuários"_s);
        EXPECT_EQ(focusedId(d), kNome);
        EXPECT_EQ(value(d, kCodigo), u"0001"_s);
        // The code field is disabled in alteration, so the key cannot be changed.
        EXPECT_FALSE(d.edit(kCodigo).isEnabled());
        EXPECT_EQ(value(d, kLogin).trimmed(), u"ana"_s);
        EXPECT_EQ(value(d, kSenha).trimmed(), QString()) << "the stored password is never shown";
        EXPECT_EQ(d.combo(kAtivo).value(), u"Ativo"_s);
        type(d, kNome, u"Ana Souza"_s);
        choose(d, kAtivo, u"Inativo"_s);
        // Unlike insertion, an alteration save closes the dialog: no Fechar click follows.
        click(d, kConfirm);
    });
    runScreen();
    EXPECT_EQ(userField(u"0001"_s, "USU_Nome").trimmed(), u"Ana Souza"_s);
    EXPECT_EQ(userField(u"0001"_s, "USU_AI"), u"I"_s);
    // An alteration with an empty Senha leaves the stored hash exactly as it was.
    EXPECT_EQ(storedHash(u"0001"_s), before);

    Script again;
    onScreen(again, kAlterar);
    again.onDialog(u"fDados_USU"_s, [&](kit::Dialog &d) {
        // The combo is reloaded from the stored "I" and shows it as Inativo.
        EXPECT_EQ(d.combo(kAtivo).value(), u"Inativo"_s);
        type(d, kSenha, u"nova"_s);
        click(d, kConfirm);
    });
    runScreen();
    EXPECT_FALSE(core::checkPassword(u"velha"_s, storedHash(u"0001"_s)));
    EXPECT_TRUE(core::checkPassword(u"nova"_s, storedHash(u"0001"_s)));
}

TEST_F(UserRegister, AUserGoneBeforeTheAlterationIsSavedIsNotWritten)
{
    addUser(u"0001"_s, u"Ana"_s, u"ana"_s);
    Script script;
    onScreen(script, kAlterar);
    script.onDialog(u"fDados_USU"_s, [&](kit::Dialog &d) {
        // Another workstation deletes the user while the dialog is open.
        dbf::WorkArea &usu = core::areaOf("USU");
        usu.setOrder(1);
        ASSERT_TRUE(usu.seek(core::toKey(QStringLiteral("0001"))));
        ASSERT_TRUE(usu.lock());
        usu.deleteRecord();
        usu.commit();
        usu.unlock();
        type(d, kNome, u"Outra"_s);
        click(d, kConfirm);
        click(d, kFechar);
    });
    // The failed save shows this message. The table stays empty afterwards, so the alteration does
    // not bring the deleted row back.
    script.info(u"Não Consegui Gravar, tente novamente"_s, u"Informação !"_s);
    runScreen();
    EXPECT_EQ(codes(), QStringList{});
}

TEST_F(UserRegister, DeletingRemovesTheUserAndAllItsPermissionRowsAndKeepsItsLogRows)
{
    addUser(u"0001"_s, u"Ana"_s, u"ana"_s);
    addUser(u"0002"_s, u"Bruno"_s, u"bruno"_s);
    // The codes are the same for both users, but 0001's rows are granted and 0002's are denied.
    // Rows must therefore be removed by user, not by permission code.
    for (const char *code : {"1", "2.1", "5.6.1"}) {
        addPermission(u"0001"_s, QString::fromLatin1(code));
        addPermission(u"0002"_s, QString::fromLatin1(code), u"N"_s);
    }
    addRow("LOG", {{"LOG_CodUSU", u"0001"_s}, {"LOG_Desc", u"Entrada"_s}});
    Script script;
    script.onDialog(u"fManut_USU"_s, [](kit::Dialog &screen) {
        click(screen, kScreenOptions[0]); // code order: 0001 first
        click(screen, kExcluir);
        click(screen, kFecharScreen);
    });
    script.onDialog(u"fDados_USU"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Exclusão de Usuários"_s);
        EXPECT_EQ(d.button(kConfirm).widget()->text(), u"Excluir"_s);
        // The deletion dialog starts with focus on Fechar, so the default key cancels. Deleting
        // takes an explicit click on Excluir.
        EXPECT_EQ(focusedId(d), kFechar);
        for (int id : {kCodigo, kNome, kLogin, kSenha, kRepeteSenha})
            EXPECT_FALSE(d.edit(id).isEnabled()) << id;
        EXPECT_FALSE(d.combo(kAtivo).widget()->isEnabled());
        // Excluir deletes and closes the dialog; no Fechar click follows.
        click(d, kConfirm);
    });
    runScreen();
    EXPECT_EQ(codes(), QStringList{u"0002"_s});
    EXPECT_EQ(permissions(u"0001"_s), QStringList{});
    EXPECT_EQ(permissions(u"0002"_s), (QStringList{u"1=N"_s, u"2.1=N"_s, u"5.6.1=N"_s}));
    // The log row of the deleted user is kept.
    EXPECT_EQ(column("LOG", "LOG_CodUSU"), QStringList{u"0001"_s});
}

TEST_F(UserRegister, EnterOnTheDeletionDialogClosesItAndDeletesNothing)
{
    addUser(u"0001"_s, u"Ana"_s, u"ana"_s);
    addPermission(u"0001"_s, u"1"_s);
    Script script;
    onScreen(script, kExcluir);
    script.onDialog(u"fDados_USU"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(focusedId(d), kFechar);
        // Return on the focused Fechar acts as Fechar: the user and its granted row both survive.
        press(d, kFechar, Qt::Key_Return);
    });
    runScreen();
    EXPECT_EQ(codes(), QStringList{u"0001"_s});
    EXPECT_EQ(permissions(u"0001"_s), QStringList{u"1=S"_s});
}

TEST_F(UserRegister, ANewUserTakingADeletedUsersCodeStartsWithOnlyItsOwnGrantedRows)
{
    // Rows a deleted user of the same code left behind (a row lock refused at the deletion).
    addPermission(u"0001"_s, u"2.1"_s, u"N"_s);
    Script script;
    onScreen(script, kNovo);
    script.onDialog(u"fDados_USU"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(value(d, kCodigo), u"0001"_s);
        type(d, kNome, u"Ana"_s);
        click(d, kConfirm);
        click(d, kFechar);
    });
    runScreen();
    // The leftover "2.1=N" row is gone and the list equals the full granted set. Saving a new user
    // therefore replaces any rows already under its code instead of adding rows beside them.
    EXPECT_EQ(permissions(u"0001"_s), allCodesGranted());
}

TEST_F(UserRegister, TheLogNamesEachOperationByCodeAndNeverThePassword)
{
    // Both log switches are on and the current user is 0009, so each operation writes a log row.
    core::amb().AMB_LOGINSN = core::amb().AMB_LOGSN = QStringLiteral("S");
    core::amb().AMB_CODUSU = QStringLiteral("0009");
    Script script;
    onScreen(script, kNovo);
    script.onDialog(u"fDados_USU"_s, [&](kit::Dialog &d) {
        type(d, kNome, u"Ana"_s);
        type(d, kSenha, u"sol123"_s);
        click(d, kConfirm);
        click(d, kFechar);
    });
    // Three screen handlers and three data handlers are queued before any run. Each runScreen
    // takes the next handler of each kind in queue order: insertion, then alteration, then
    // deletion.
    onScreen(script, kAlterar);
    script.onDialog(u"fDados_USU"_s, [&](kit::Dialog &d) {
        type(d, kSenha, u"lua456"_s);
        click(d, kConfirm);
    });
    onScreen(script, kExcluir);
    script.onDialog(u"fDados_USU"_s, [&](kit::Dialog &d) { click(d, kConfirm); });
    runScreen();
    runScreen();
    runScreen();
    QStringList texts;
    for (const QString &t : column("LOG", "LOG_Desc"))
        texts << t.trimmed();
    // Each text names the operation and the user code. The passwords typed above appear in none of
    // them.
    EXPECT_EQ(texts,
              (QStringList{u"Novo Usuário:0001"_s, u"Alteração de Usuário:0001"_s, u"Exclusão de Usuário:0001"_s}));
}

TEST_F(UserRegister, TheGridShowsTheActiveFlagAsTextAndNeverThePassword)
{
    // Bruno is added first and inactive, Ana second. In name order Ana is row 0, so the grid rows
    // do not follow record order.
    addUser(u"0002"_s, u"Bruno"_s, u"bruno"_s, "segredo", u"I"_s);
    addUser(u"0001"_s, u"Ana"_s, u"ana"_s);
    Script script;
    script.onDialog(u"fManut_USU"_s, [&](kit::Dialog &screen) {
        EXPECT_EQ(screen.windowTitle(), u"Manutenção de Usuários"_s);
        // The screen opens on option 2, the name order, with its label caption.
        EXPECT_EQ(screen.radio({kScreenOptions[0], kScreenOptions[1], kScreenOptions[2]}).value(), 2);
        EXPECT_EQ(value(screen, kScreenLabel), u"Nome:"_s);
        kit::BrowseGrid &grid = gridOf(screen);
        ASSERT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(grid.cellText(0, 0), u"0001"_s);
        EXPECT_EQ(grid.cellText(0, 3), u"Ativo"_s);
        EXPECT_EQ(grid.cellText(1, 3), u"Inativo"_s);
        // All four columns of both rows are scanned for "segredo", the password that addUser
        // stored hashed.
        for (int line = 0; line < 2; ++line)
            for (int c = 0; c < 4; ++c)
                EXPECT_FALSE(grid.cellText(line, c).contains(u"segredo"_s));
        // Option 1: the search text is zero-padded when left and found in code order.
        click(screen, kScreenOptions[0]);
        EXPECT_EQ(value(screen, kScreenLabel), u"Código:"_s);
        type(screen, kScreenText, u"2"_s);
        leave(screen);
        EXPECT_EQ(value(screen, kScreenText), u"0002"_s);
        click(screen, kScreenSearch);
        // The search moves the grid cursor to the matching row rather than filtering the grid.
        EXPECT_EQ(grid.cellText(grid.cursorLine(), 0), u"0002"_s);
        click(screen, kScreenOptions[2]);
        EXPECT_EQ(value(screen, kScreenLabel), u"Login:"_s);
        click(screen, kFecharScreen);
    });
    runScreen();
}

TEST_F(UserRegister, ACodeTakenWhileTheDialogWasOpenIsReplacedByTheNextFreeOneOnSave)
{
    Script script;
    onScreen(script, kNovo);
    script.onDialog(u"fDados_USU"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(value(d, kCodigo), u"0001"_s);
        type(d, kNome, u"Ana"_s);
        // Another workstation saves user 0001 meanwhile.
        dbf::WorkArea &usu = core::areaOf("USU");
        ASSERT_TRUE(usu.append());
        core::setFieldStr(usu, "USU_Codigo", QStringLiteral("0001"));
        core::setFieldStr(usu, "USU_Nome", QStringLiteral("Outro"));
        usu.commit();
        usu.unlock();
        // User 0001 was taken while the dialog was open, so the save moves to 0002, the next free
        // code, and warns with "Novo Código:0002". The cleared form then proposes 0003.
        click(d, kConfirm);
        EXPECT_EQ(value(d, kCodigo), u"0003"_s);
        click(d, kFechar);
    });
    script.info(u"Novo Código:0002"_s, u"Aviso"_s);
    runScreen();
    EXPECT_EQ(userField(u"0002"_s, "USU_Nome").trimmed(), u"Ana"_s);
    EXPECT_EQ(permissions(u"0002"_s), allCodesGranted());
    // The other workstation's 0001 was written directly and has no permission rows. The new user's
    // rows are filed under its final code, 0002, not under the code first proposed.
    EXPECT_EQ(permissions(u"0001"_s), QStringList{});
}
