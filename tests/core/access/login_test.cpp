#include "access_fixture.h"

#include "core/access/login.h"

using namespace Qt::StringLiterals;

using coretest::AccessTables;

namespace {

class Login : public AccessTables {
  protected:
    void SetUp() override
    {
        AccessTables::SetUp();
        addUser("0001", "ana", QString::fromStdString(core::hashPassword("segredo")));
        addUser("0002", "Bia", QString::fromStdString(core::hashPassword("bia123")), "I");
        addUser("0003", "anabela", QString::fromStdString(core::hashPassword("outra")));
        addUser("0004", "carlos", "antiga");                                           // kept in the clear
        addUser("0005", "ana", QString::fromStdString(core::hashPassword("segunda"))); // same login, later row
        core::OPEN_FILES({"USU"});
    }
    static QString user() { return core::amb().AMB_CODUSU; }
};

} // namespace

TEST_F(Login, AnActiveUserWithTheRightPasswordLogsIn)
{
    EXPECT_TRUE(core::CHECA_LOGIN("ana", "segredo"));
    EXPECT_EQ(user(), "0001");
    core::resetSettings();
    EXPECT_TRUE(core::CHECA_LOGIN("ana       ", "segredo   ")); // as typed in 10-wide fields
    EXPECT_EQ(user(), "0001");
    core::resetSettings();
    EXPECT_TRUE(core::CHECA_LOGIN("anabela", "outra"));
    EXPECT_EQ(user(), "0003");
}

TEST_F(Login, WrongInactiveOrUnknownChangesNothing)
{
    const QString before = user();
    struct Case {
        const char *login, *password;
    } cases[] = {
        {"ana", "Segredo"},                                          // case counts in passwords
        {"ana", " segredo"},                                         // a leading blank makes another password
        {"ana", ""},         {"Ana", "segredo"},                     // and in logins
        {"an", "segredo"},                                           // no prefix match: "an" is nobody
        {"Bia", "bia123"},                                           // inactive user, right password
        {"ninguem", "x"},    {"", ""},           {"ana", "segunda"}, // only the first "ana" in login order is tried
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(core::CHECA_LOGIN(c.login, c.password)) << c.login << "/" << c.password;
        EXPECT_EQ(user(), before);
    }
}

TEST_F(Login, AClearTextPasswordLogsInOnceAndIsStoredAsAHash)
{
    EXPECT_FALSE(core::CHECA_LOGIN("carlos", "antig"));
    EXPECT_TRUE(core::CHECA_LOGIN("carlos", "antiga"));
    EXPECT_EQ(user(), "0004");

    dbf::WorkArea &usu = core::areaOf("USU");
    usu.setOrder(1);
    ASSERT_TRUE(usu.seek("0004"));
    const std::string stored = usu.getString("USU_Senha");
    EXPECT_TRUE(core::isPasswordHash(stored));
    EXPECT_EQ(stored.find("antiga"), std::string::npos);
    EXPECT_TRUE(core::checkPassword(QStringLiteral("antiga"), stored));

    core::resetSettings();
    EXPECT_TRUE(core::CHECA_LOGIN("carlos", "antiga"));
    EXPECT_FALSE(core::CHECA_LOGIN("carlos", QString::fromStdString(usu.getString("USU_Senha"))));
}

TEST_F(Login, StoredFormsLogInOnlyWithTheirPassword)
{
    // Each user's stored value against a typed password: the login's result, and whether the
    // stored value is a current hash of the typed password afterwards.
    struct Case {
        const char *code, *login;
        std::string stored;
        const char *typed;
        bool logsIn, currentHashAfter;
    } cases[] = {
        {"0010", "vazio", "", "", false, false},
        {"0011", "brancos", std::string(10, ' '), "          ", false, false},
        {"0012", "cortado", "3fa9c1e07b", "3fa9c1e07b", false, false},
        {"0014", "digitos", "123456", "123456", true, true},
        {"0015", "ivan", core::hashPassword(u"пароль"_s), "пароль", true, true},
        {"0016", "ivan2", core::hashPassword(u"пароль"_s), "секрет", false, true},
        {"0017", "quest", "??????", "пароль", false, false},
    };
    for (const Case &c : cases)
        addUser(c.code, c.login, QString::fromStdString(c.stored));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.login);
        core::resetSettings();
        EXPECT_EQ(core::CHECA_LOGIN(c.login, QString::fromUtf8(c.typed)), c.logsIn);
        EXPECT_EQ(user(), c.logsIn ? QString::fromLatin1(c.code) : QStringLiteral("    "));
        dbf::WorkArea &usu = core::areaOf("USU");
        usu.setOrder(1);
        ASSERT_TRUE(usu.seek(c.code));
        const std::string stored = usu.getString("USU_Senha");
        EXPECT_EQ(core::isPasswordHash(stored), c.currentHashAfter);
        if (c.logsIn) {
            EXPECT_TRUE(core::checkPassword(QString::fromUtf8(c.typed), stored));
        }
    }
}

TEST_F(Login, AHashOfTheEarlierCountIsStoredAgainWithTheCurrentOne)
{
    // Stored by an earlier version (half the count here, CP1252 bytes): logs in and is replaced.
    const std::string earlier = "000102030405060708090a0b0c0d0e0f"
                                "c28d54ba86ae9ae7b6fb12400475cf35876a8d6aba1441724be59870fb4205e2";
    addUser("0020", "antigo", QString::fromStdString(earlier));
    EXPECT_FALSE(core::CHECA_LOGIN("antigo", "Acao"));
    EXPECT_TRUE(core::CHECA_LOGIN("antigo", u"Ação"_s));
    dbf::WorkArea &usu = core::areaOf("USU");
    usu.setOrder(1);
    ASSERT_TRUE(usu.seek("0020"));
    const std::string stored = usu.getString("USU_Senha");
    EXPECT_NE(stored, earlier);
    const core::PasswordCheck check = core::checkPassword(u"Ação"_s, stored);
    EXPECT_TRUE(check.matches);
    EXPECT_FALSE(check.storeAgain);
}

TEST_F(Login, NoUserNoLogin)
{
    core::engine().closeAll();
    core::OPEN_FILES({"USU"});
    dbf::WorkArea &usu = core::areaOf("USU");
    for (usu.goTop(); !usu.eof(); usu.goTop()) {
        ASSERT_TRUE(usu.lock());
        usu.deleteRecord();
        usu.commit();
        usu.unlock();
    }
    EXPECT_FALSE(core::CHECA_LOGIN("ana", "segredo"));
    EXPECT_FALSE(core::CHECA_LOGIN("", ""));
}

#include "kit_boxes.h"
#include "templates.h"

#include "platform/kit/controls/button.h"
#include "platform/kit/controls/edit.h"

#include <QLineEdit>

namespace {

namespace ids = core::login_ids;

void type(kit::Dialog &dialog, const QString &login, const QString &password)
{
    dialog.edit(ids::kLogin).setValue(login);
    dialog.edit(ids::kPassword).setValue(password);
}

} // namespace

TEST_F(Login, TheDialogKeepsAskingUntilALoginIsValid)
{
    ASSERT_TRUE(coretest::registerProgramTemplates());
    core::engine().closeAll();
    const QString wrong = QStringLiteral("Login ou Senha Incorretos");
    const QString title = u"Informações"_s;
    kit_boxes::Expect script;
    script.onDialog([&](kit::Dialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Identifique-se");
        EXPECT_EQ(dialog.edit(ids::kPassword).widget()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog.button(ids::kConfirmar).caption(), "     Confirmar");
        EXPECT_EQ(dialog.button(ids::kFechar).caption(), "      Fechar");
        EXPECT_TRUE(core::engine().isOpen("USU"));
        script.expect({kit::BoxKind::Information, wrong, title});
        type(dialog, "ana", "errada");
        dialog.button(ids::kConfirmar).press();
        script.expect({kit::BoxKind::Information, wrong, title});
        type(dialog, "Bia", "bia123"); // inactive
        dialog.button(ids::kConfirmar).press();
        EXPECT_EQ(dialog.edit(ids::kLogin).value().trimmed(), "Bia"); // left as typed
        type(dialog, "ana", "segredo");
        dialog.button(ids::kConfirmar).press();
    });
    EXPECT_TRUE(core::TELA_LOGIN());
    EXPECT_EQ(user(), "0001");
    EXPECT_EQ(core::engine().current(), nullptr);
}

TEST_F(Login, LeavingTheDialogWithoutALoginFails)
{
    ASSERT_TRUE(coretest::registerProgramTemplates());
    core::engine().closeAll();
    kit_boxes::Expect script;
    script.onDialog([](kit::Dialog &dialog) {
        type(dialog, "ana", "segredo"); // typed but never confirmed
        dialog.button(ids::kFechar).press();
    });
    const QString before = user();
    EXPECT_FALSE(core::TELA_LOGIN());
    EXPECT_EQ(user(), before);
    EXPECT_EQ(core::engine().current(), nullptr);

    script.onDialog([](kit::Dialog &dialog) { dialog.reject(); }); // Esc or the close box
    EXPECT_FALSE(core::TELA_LOGIN());
}
