/*
 * Builds kit::MainWindow from data and checks what a user would get. Menus, separators and tool
 * buttons become actions whose callbacks run when triggered. The message bar shows the text set,
 * today's date and a clock. The first-show handler runs once, and the close handler decides
 * whether close() succeeds. Callbacks count their calls in captured locals.
 */
#include "platform/kit/main_window/main_window.h"
#include "platform/kit/main_window/message_bar.h"

#include <QAction>
#include <QDate>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(MainWindow, MenuToolBarAndMessageBarFromData)
{
    kit::MainWindow window(u"Tavrelo"_s);
    int opened = 0, quit = 0;
    using kit::MenuItem;
    window.setMenu({
        MenuItem::menu(u"Cadastros"_s, {MenuItem::entry(u"Grupo de Produtos"_s, [&] { ++opened; }), MenuItem::separatorItem(),
                                     MenuItem::entry(u"Saída"_s, [&] { ++quit; })}),
        MenuItem::menu(u"Relatórios"_s,
                       {MenuItem::menu(u"Estoque"_s, {MenuItem::entry(u"Estoque Atual"_s, [&] { ++opened; })})}),
    });
    window.addToolButton({u"Produtos"_s, u"Inclui, altera, exclui, consulta produtos"_s, u"bmpproduto"_s, [&] { ++opened; }});
    window.addToolSeparator();
    window.addToolButton({u"Fechar"_s, u"Fechar o Programa"_s, u"bmpquit"_s, [&] { ++quit; }, u"Fechar"_s});
    window.messageBar().setMessage(u"Quorvin Informática - Versão:2.0.0"_s);

    const QList<QAction *> menus = window.menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), u"Cadastros"_s);
    const QList<QAction *> items = menus[0]->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[1]->isSeparator());
    // items[2] is "Saída", after the separator, so quit goes from 0 to 1 while opened stays 0.
    items[2]->trigger();
    EXPECT_EQ(quit, 1);

    const QList<QAction *> tools = window.toolBar()->actions();
    ASSERT_EQ(tools.size(), 3);
    EXPECT_EQ(tools[0]->text(), u"Produtos"_s);
    EXPECT_TRUE(tools[1]->isSeparator());
    // Only the button given a fifth field is checked; that field shows in bold in its tool tip.
    EXPECT_TRUE(tools[2]->toolTip().contains(u"<b>Fechar</b>"_s));
    // Produtos moves opened from 0 to 1; no menu entry that counts opens was triggered.
    tools[0]->trigger();
    EXPECT_EQ(opened, 1);

    EXPECT_EQ(window.messageBar().message(), u"Quorvin Informática - Versão:2.0.0"_s);
    EXPECT_EQ(window.messageBar().dateText(), QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    // Only the length is checked, since the clock moves between reading and comparing.
    EXPECT_EQ(window.messageBar().clockText().size(), 8);
}

TEST(MainWindow, FirstShowHandlerRunsOnceAndCloseHandlerMayRefuse)
{
    kit::MainWindow window(u"Tavrelo"_s);
    int firstShows = 0;
    bool allowClose = false;
    window.onFirstShow([&] { ++firstShows; });
    window.onClose([&] { return allowClose; });
    window.start();
    // The short wait lets queued show events run before the state is read.
    QTest::qWait(10);
    EXPECT_TRUE(window.isMaximized() || window.windowState() & Qt::WindowMaximized);
    window.hide();
    // Showing a second time must not run the first-show handler again.
    window.show();
    QTest::qWait(10);
    EXPECT_EQ(firstShows, 1);
    // The close handler returns allowClose, still false here, so close() fails and the window
    // stays up.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    allowClose = true;
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}
