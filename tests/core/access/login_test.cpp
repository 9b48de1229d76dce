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
        addUser(u"0001"_s, u"ana"_s, QString::fromStdString(core::hashPassword(u"segredo"_s)));
        addUser(u"0002"_s, u"Bia"_s, QString::fromStdString(core::hashPassword(u"bia123"_s)), u"I"_s);
        addUser(u"0003"_s, u"anabela"_s, QString::fromStdString(core::hashPassword(u"outra"_s)));
        addUser(u"0004"_s, u"carlos"_s, u"antiga"_s);                                           // kept in the clear
        addUser(u"0005"_s, u"ana"_s, QString::fromStdString(core::hashPassword(u"segunda"_s))); // same login, later row
        core::OPEN_FILES({"USU"});
    }
    static QString user() { return core::amb().AMB_CODUSU; }
};

} // namespace

TEST_F(Login, AnActiveUserWithTheRightPasswordLogsIn)
{
    EXPECT_TRUE(core::CHECA_LOGIN(u"ana"_s, u"segredo"_s));
    EXPECT_EQ(user(), u"0001"_s);
    core::resetSettings();
    EXPECT_TRUE(core::CHECA_LOGIN(u"ana       "_s, u"segredo   "_s)); // as typed in 10-wide fields
    EXPECT_EQ(user(), u"0001"_s);
    core::resetSettings();
    EXPECT_TRUE(core::CHECA_LOGIN(u"anabela"_s, u"outra"_s));
    EXPECT_EQ(user(), u"0003"_s);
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
        EXPECT_FALSE(core::CHECA_LOGIN(QString::fromUtf8(c.login), QString::fromUtf8(c.password)))
            << c.login << "/" << c.password;
        EXPECT_EQ(user(), before);
    }
}

TEST_F(Login, AClearTextPasswordLogsInOnceAndIsStoredAsAHash)
{
    EXPECT_FALSE(core::CHECA_LOGIN(u"carlos"_s, u"antig"_s));
    EXPECT_TRUE(core::CHECA_LOGIN(u"carlos"_s, u"antiga"_s));
    EXPECT_EQ(user(), u"0004"_s);

    dbf::WorkArea &usu = core::areaOf("USU");
    usu.setOrder(1);
    ASSERT_TRUE(usu.seek("0004"));
    const std::string stored = usu.getString("USU_Senha");
    EXPECT_TRUE(core::isPasswordHash(stored));
    EXPECT_EQ(stored.find("antiga"), std::string::npos);
    EXPECT_TRUE(core::checkPassword(QStringLiteral("antiga"), stored));

    core::resetSettings();
    EXPECT_TRUE(core::CHECA_LOGIN(u"carlos"_s, u"antiga"_s));
    EXPECT_FALSE(core::CHECA_LOGIN(u"carlos"_s, QString::fromStdString(usu.getString("USU_Senha"))));
}

TEST_F(Login, StoredFormsLogInOnlyWithTheirPassword)
{
    // Each user's stored value against a typed password: the login's result, and whether the
    // stored value is a current hash of the typed password afterwards. Salt 00 01 .. 0f and the
    // key of "segredo", in today's form and in the hexadecimal form of earlier versions.
    const std::string kStored =
        "\x01pbkdf2-sha256$1000$AAECAwQFBgcICQoLDA0ODw$SWB/NOlGjRYwtNRdYiSSHpsAyVtewmbRJEaiMhMtNyc";
    const std::string kHex = "000102030405060708090a0b0c0d0e0f"
                             "49607f34e9468d1630b4d45d6224921e9b00c95b5ec266d12446a232132d3727";
    const std::string kCut10 = kStored.substr(0, 10);
    struct Case {
        const char *code, *login;
        std::string stored;
        const char *typed;
        bool logsIn, currentHashAfter;
    } cases[] = {
        {"0010", "vazio", "", "", false, false},
        {"0011", "brancos", std::string(10, ' '), "          ", false, false},
        {"0012", "cortado", kCut10, kCut10.c_str(), false, false},
        {"0013", "curto", kStored.substr(0, 60), "segredo", false, false},
        {"0014", "digitos", "123456", "123456", true, true},
        {"0018", "hexa", "abc123", "abc123", true, true},
        {"0019", "cafe", "cafe", "cafe", true, true},
        {"0021", "abc", "abc", "abc", true, true},
        {"0022", "hexa10", "3fa9c1e07b", "3fa9c1e07b", true, true},
        {"0023", "hexa96", kHex, "segredo", true, true},
        {"0024", "atual", kStored, "segredo", true, true},
        {"0015", "ivan", core::hashPassword(u"пароль"_s), "пароль", true, true},
        {"0016", "ivan2", core::hashPassword(u"пароль"_s), "секрет", false, true},
        {"0017", "quest", "??????", "пароль", false, false},
    };
    for (const Case &c : cases)
        addUser(QString::fromUtf8(c.code), QString::fromUtf8(c.login), QString::fromStdString(c.stored));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.login);
        core::resetSettings();
        EXPECT_EQ(core::CHECA_LOGIN(QString::fromUtf8(c.login), QString::fromUtf8(c.typed)), c.logsIn);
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
    addUser(u"0020"_s, u"antigo"_s, QString::fromStdString(earlier));
    EXPECT_FALSE(core::CHECA_LOGIN(u"antigo"_s, u"Acao"_s));
    EXPECT_TRUE(core::CHECA_LOGIN(u"antigo"_s, u"Ação"_s));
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
    EXPECT_FALSE(core::CHECA_LOGIN(u"ana"_s, u"segredo"_s));
    EXPECT_FALSE(core::CHECA_LOGIN(u""_s, u""_s));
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
        EXPECT_EQ(dialog.windowTitle(), u"Identifique-se"_s);
        EXPECT_EQ(dialog.edit(ids::kPassword).widget()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog.button(ids::kConfirmar).caption(), u"     Confirmar"_s);
        EXPECT_EQ(dialog.button(ids::kFechar).caption(), u"      Fechar"_s);
        EXPECT_TRUE(core::engine().isOpen("USU"));
        script.expect({kit::BoxKind::Information, wrong, title});
        type(dialog, u"ana"_s, u"errada"_s);
        dialog.button(ids::kConfirmar).press();
        script.expect({kit::BoxKind::Information, wrong, title});
        type(dialog, u"Bia"_s, u"bia123"_s); // inactive
        dialog.button(ids::kConfirmar).press();
        EXPECT_EQ(dialog.edit(ids::kLogin).value().trimmed(), u"Bia"_s); // left as typed
        type(dialog, u"ana"_s, u"segredo"_s);
        dialog.button(ids::kConfirmar).press();
    });
    EXPECT_TRUE(core::TELA_LOGIN());
    EXPECT_EQ(user(), u"0001"_s);
    EXPECT_EQ(core::engine().current(), nullptr);
}

TEST_F(Login, LeavingTheDialogWithoutALoginFails)
{
    ASSERT_TRUE(coretest::registerProgramTemplates());
    core::engine().closeAll();
    kit_boxes::Expect script;
    script.onDialog([](kit::Dialog &dialog) {
        type(dialog, u"ana"_s, u"segredo"_s); // typed but never confirmed
        dialog.button(ids::kFechar).press();
    });
    const QString before = user();
    EXPECT_FALSE(core::TELA_LOGIN());
    EXPECT_EQ(user(), before);
    EXPECT_EQ(core::engine().current(), nullptr);

    script.onDialog([](kit::Dialog &dialog) { dialog.reject(); }); // Esc or the close box
    EXPECT_FALSE(core::TELA_LOGIN());
}
