// The menu reaches every settings and switch dialog by its system name, opening the item's tables
// first as the menu tree says.
#include "workstation_fixture.h"

#include "utilities/access/access_entries.h"
#include "utilities/settings/settings_entries.h"

#include "core/menu/main_menu.h"
#include "core/menu/menu_entries.h"
#include "platform/kit/testing/script.h"

using namespace Qt::StringLiterals;

namespace {

// Depth-first search of the menu tree. It returns the first node whose call names entry, or
// nullptr if none does.
const core::MenuNode *findItem(const std::vector<core::MenuNode> &nodes, const QString &entry)
{
    for (const core::MenuNode &n : nodes) {
        if (n.call.entry == entry)
            return &n;
        if (const core::MenuNode *found = findItem(n.children, entry))
            return found;
    }
    return nullptr;
}

class SettingsEntries : public utilitytest::Workstation {};

} // namespace

// Both registrations are needed, since the names come from the settings menu and the access menu.
// missingMenuEntries lists tree items that have no registered entry.
TEST_F(SettingsEntries, EveryDialogOfTheUtilitiesMenuIsRegistered)
{
    utilities::registerSettingsEntries();
    utilities::registerAccessEntries();
    const QStringList missing = core::missingMenuEntries(core::mainMenuTree());
    for (const char *name : {"CAMINHO_DADOS", "TIPOI", "CONFIG_CASAS", "CONFIG_MMC", "CONFIG_PDC", "CONFIG_PRINCIPAL",
                             "CONFIG_F12", "CONFIG_INI", "CONFIG_LOGIN", "CONFIG_LOG", "CONFIG_PER"}) {
        EXPECT_TRUE(core::hasMenuEntry(QString::fromLatin1(name))) << name;
        EXPECT_FALSE(missing.contains(QString::fromLatin1(name))) << name;
    }
}

// Runs the menu item as the menu does. With no user registered, the dialog refuses with an
// information box, and it can only reach that box after reading USU.
TEST_F(SettingsEntries, TheLoginItemOpensItsTablesAndTheDialogClosesThemAgain)
{
    utilities::registerAccessEntries();
    const std::vector<core::MenuNode> tree = core::mainMenuTree();
    const core::MenuNode *item = findItem(tree, QStringLiteral("CONFIG_LOGIN"));
    ASSERT_NE(item, nullptr);
    kit::testing::Script script;
    // No user yet: the dialog refuses after reading USU, which only an opened table allows.
    script.info(u"Pelo menos 1 usuário deve estar cadastrado para poder habilitar o Login de "
                "Usuários, cadastre os usuários em Utilitários->Usuários->Manutenção de Usuários"_s,
                u"Informação"_s);
    core::runMenuItem(*item);
    EXPECT_TRUE(script.done());
    // No current work area is left afterwards, so every table the item opened has been closed.
    EXPECT_EQ(core::engine().current(), nullptr);
}
