/*
 * Builds a main window from the filtered menu tree and tool bar, then drives it through Qt actions
 * to check that menu entries, tool bar buttons and the exit item reach their handlers. Handlers go
 * into a global registry before the window is built and are cleared at the end. Each handler
 * appends its name to a local list, and the checks compare against that list.
 */
#include "../tables/temp_folder.h"

#include "core/menu/main_menu.h"
#include "core/menu/main_window_menu.h"
#include "core/menu/menu_entries.h"
#include "core/menu/tool_bar.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Returns the first action whose text equals the caption exactly, or null when none does; the test
// checks the result before using it.
QAction *findAction(const QList<QAction *> &actions, const QString &text)
{
    for (QAction *a : actions)
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

TEST(MainWindowMenu, MenuAndToolBarReachTheWindowAndRunTheirEntries)
{
    coretest::ensureApplication();
    // Starts from an empty registry so entries left by other tests cannot answer the triggers
    // below.
    core::clearMenuEntries();
    QStringList calls;
    core::registerMenuEntry(u"CONFIG_CASAS"_s, [&](const QStringList &) { calls << u"CONFIG_CASAS"_s; });
    core::registerMenuEntry(u"SUPORTE"_s, [&](const QStringList &) { calls << u"SUPORTE"_s; });

    kit::MainWindow window(u"Tavrelo"_s);
    // The menu and the tool bar are filtered with the same predicate, so the code 1.4 is refused
    // in both.
    const auto tree = core::filterMenu(core::mainMenuTree(), [](const QString &code) { return code != u"1.4"_s; });
    window.setMenu(core::kitMenu(tree));
    const auto buttons = core::filterToolBar(core::toolBarButtons(), [](const QString &code) { return code != u"1.4"_s; });
    core::installToolBar(window, buttons);
    // Also registers the window's own entries, such as DADOS_EMP checked next; the reminder
    // callback only records that it ran, which the exit check at the end relies on.
    core::registerWindowEntries(window, [&] { calls << u"reminder"_s; });
    EXPECT_TRUE(core::hasMenuEntry(u"DADOS_EMP"_s));

    const QList<QAction *> top = window.menuBar()->actions();
    // Six top-level menus survive the filter, with the exit item last.
    ASSERT_EQ(top.size(), 6);
    EXPECT_EQ(top.last()->text(), u"Saída"_s);
    QAction *utilitarios = findAction(top, u"Utilitários"_s);
    ASSERT_TRUE(utilitarios && utilitarios->menu());
    QAction *casas = findAction(utilitarios->menu()->actions(), u"Configurações de Casas Decimais"_s);
    ASSERT_NE(casas, nullptr);
    casas->trigger();
    EXPECT_EQ(calls, QStringList({u"CONFIG_CASAS"_s}));

    // Buttons with separators between them; the first is "Produtos" since "1.4" is refused.
    QList<QAction *> toolActions = window.toolBar()->actions();
    QStringList captions;
    int separators = 0;
    for (QAction *a : toolActions) {
        if (a->isSeparator())
            ++separators;
        else
            captions << a->text();
    }
    ASSERT_EQ(captions.size(), 6);
    EXPECT_EQ(captions.first(), u"Produtos"_s);
    // Six buttons with five separators means separators stand only between neighbouring buttons,
    // never at either end.
    EXPECT_EQ(separators, 5);
    for (QAction *a : toolActions)
        if (a->text() == u"Suporte"_s)
            a->trigger();
    EXPECT_EQ(calls.last(), u"SUPORTE"_s);

    // The window is shown first so the visibility check afterwards proves the exit item closed it.
    window.show();
    top.last()->trigger(); // "Saída": no reminder
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(calls.contains(u"reminder"_s));
    // Clears the entries registered here, whose lambdas refer to the local calls list.
    core::clearMenuEntries();
}
