#include "platform/kit/main_window/main_window.h"
#include "platform/kit/main_window/message_bar.h"

#include <QAction>
#include <QDate>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(MainWindow, MenuToolBarAndMessageBarFromData)
{
    kit::MainWindow window("Tavrelo");
    int opened = 0, quit = 0;
    using kit::MenuItem;
    window.setMenu({
        MenuItem::menu("Cadastros", {MenuItem::entry("Grupo de Produtos", [&] { ++opened; }), MenuItem::separatorItem(),
                                     MenuItem::entry("Saída", [&] { ++quit; })}),
        MenuItem::menu("Relatórios",
                       {MenuItem::menu("Estoque", {MenuItem::entry("Estoque Atual", [&] { ++opened; })})}),
    });
    window.addToolButton({"Produtos", "Inclui, altera, exclui, consulta produtos", "bmpproduto", [&] { ++opened; }});
    window.addToolSeparator();
    window.addToolButton({"Fechar", "Fechar o Programa", "bmpquit", [&] { ++quit; }, "Fechar"});
    window.messageBar().setMessage("Quorvin Informática - Versão:2.0.0");

    const QList<QAction *> menus = window.menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), QString("Cadastros"));
    const QList<QAction *> items = menus[0]->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[1]->isSeparator());
    items[2]->trigger();
    EXPECT_EQ(quit, 1);

    const QList<QAction *> tools = window.toolBar()->actions();
    ASSERT_EQ(tools.size(), 3);
    EXPECT_EQ(tools[0]->text(), QString("Produtos"));
    EXPECT_TRUE(tools[1]->isSeparator());
    EXPECT_TRUE(tools[2]->toolTip().contains("<b>Fechar</b>"));
    tools[0]->trigger();
    EXPECT_EQ(opened, 1);

    EXPECT_EQ(window.messageBar().message(), QString("Quorvin Informática - Versão:2.0.0"));
    EXPECT_EQ(window.messageBar().dateText(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(window.messageBar().clockText().size(), 8);
}

TEST(MainWindow, FirstShowHandlerRunsOnceAndCloseHandlerMayRefuse)
{
    kit::MainWindow window("Tavrelo");
    int firstShows = 0;
    bool allowClose = false;
    window.onFirstShow([&] { ++firstShows; });
    window.onClose([&] { return allowClose; });
    window.start();
    QTest::qWait(10);
    EXPECT_TRUE(window.isMaximized() || window.windowState() & Qt::WindowMaximized);
    window.hide();
    window.show();
    QTest::qWait(10);
    EXPECT_EQ(firstShows, 1);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    allowClose = true;
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}
