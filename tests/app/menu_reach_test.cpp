// Every item of the main menu and of the tool bar, and every report key, reaches something the
// program registered: the item's entry, the key's parameter dialog and its report procedure. What
// is not built yet is listed here, and the README's "Not built yet" paragraph names the same.
#include "app/layer_entries.h"
#include "core/menu/main_menu.h"
#include "core/menu/menu_entries.h"
#include "core/menu/tool_bar.h"
#include "core/settings/settings.h"
#include "core/startup/main_program.h"
#include "core/tables/engine_instance.h"
#include "platform/kit/main_window/main_window.h"
#include "platform/kit/testing/script.h"
#include "reports/keys/dispatcher.h"
#include "reports/keys/report_keys.h"
#include "tests/support/data_folder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct NotBuilt {
    const char *entry;  // the system name its menu item calls
    const char *readme; // how the README's "Not built yet" paragraph names it
};

// What a menu item offers before its screen is built; each piece of work that builds one takes its
// line out, here and in the README. Empty: everything the menu offers is built.
const std::vector<NotBuilt> kNotBuilt = {};

bool notBuilt(const QString &entry)
{
    for (const NotBuilt &n : kNotBuilt)
        if (entry == QLatin1String(n.entry))
            return true;
    return false;
}

void collectItems(const std::vector<core::MenuNode> &nodes, const QString &path, QStringList &out)
{
    for (const core::MenuNode &node : nodes) {
        const QString here = path + QStringLiteral(" > ") + node.caption;
        if (!node.call.entry.isEmpty())
            out << here + QStringLiteral(" = ") + node.call.entry;
        collectItems(node.children, here, out);
    }
}

class MenuReach : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The program creates its tables itself at start-up.
        folder_ = std::make_unique<testdata::DataFolder>(testdata::DataFolder::Tables::None);
        ASSERT_TRUE(folder_->isValid());
        core::resetSettings();
        core::clearMenuEntries();
        app::registerLayerEntries();
        core::prepareProgram();
        kit::testing::Script noBoxes;
        window_ = core::startUp();
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override
    {
        window_.reset();
        core::engine().closeAll();
        core::clearMenuEntries();
        folder_.reset();
        core::resetSettings();
    }

    // "menu path = ENTRY" of every item and button whose entry nothing registered.
    static QStringList unreachedItems()
    {
        QStringList items;
        collectItems(core::mainMenuTree(), QStringLiteral("Menu"), items);
        for (const core::ToolBarButton &button : core::toolBarButtons())
            items << QStringLiteral("Barra > ") + button.caption + QStringLiteral(" = ") + button.call.entry;
        QStringList out;
        for (const QString &item : items) {
            const QString entry = item.section(QStringLiteral(" = "), -1);
            if (!core::hasMenuEntry(entry) && !notBuilt(entry))
                out << item;
        }
        return out;
    }

    std::unique_ptr<testdata::DataFolder> folder_;
    std::unique_ptr<kit::MainWindow> window_;
};

} // namespace

TEST_F(MenuReach, EveryMenuItemAndToolBarButtonReachesARegisteredEntry)
{
    QStringList items;
    collectItems(core::mainMenuTree(), QString(), items);
    ASSERT_GT(items.size(), qsizetype(reports::reportKeys().size())); // the report sub-menus are in the tree
    const QStringList unreached = unreachedItems();
    EXPECT_TRUE(unreached.isEmpty()) << unreached.join(u'\n').toStdString();
}

TEST_F(MenuReach, EveryReportKeyReachesItsDialogAndARegisteredProcedure)
{
    QStringList unreached;
    for (const reports::ReportKeyRow &row : reports::reportKeys()) {
        const QString dialog = reports::paramDialogName(row.dialog);
        if (!core::hasMenuEntry(dialog))
            unreached << row.keyText() + QStringLiteral(": ") + dialog;
        if (!reports::isReportProcedureRegistered(QString::fromLatin1(row.procedure)))
            unreached << row.keyText() + QStringLiteral(": ") + QString::fromLatin1(row.procedure);
    }
    EXPECT_TRUE(unreached.isEmpty()) << unreached.join(u'\n').toStdString();
}

TEST_F(MenuReach, WhatIsNotBuiltYetIsInTheMenuUnregisteredAndNamedInTheReadme)
{
    QStringList items;
    collectItems(core::mainMenuTree(), QString(), items);
    QFile readme(QStringLiteral(TAVRELO_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    // The paragraph up to its first full stop, its line breaks read as blanks.
    const QString text = QString::fromUtf8(readme.readAll()).replace(u'\n', u' ');
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Not built yet: ([^.]*)\\.")).match(text);
    QStringList named =
        m.hasMatch() ? m.captured(1).split(QRegularExpression(QStringLiteral(",\\s*|\\s+and\\s+"))) : QStringList();
    for (QString &n : named)
        n = n.simplified();

    QStringList listed;
    for (const NotBuilt &n : kNotBuilt) {
        const QString entry = QString::fromLatin1(n.entry);
        listed << QString::fromLatin1(n.readme);
        EXPECT_FALSE(core::hasMenuEntry(entry)) << n.entry << " is built: take it out of the list and the README";
        EXPECT_TRUE(items.filter(QStringLiteral(" = ") + entry).size() > 0) << n.entry << " is in no menu item";
    }
    EXPECT_EQ(named.join(u"; ").toStdString(), listed.join(u"; ").toStdString());
}
