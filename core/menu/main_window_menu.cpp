#include "core/menu/main_window_menu.h"

#include "core/company/company_data.h"
#include "core/menu/main_menu.h"
#include "core/menu/menu_entries.h"
#include "core/tables/engine_instance.h"

#include <QPointer>

namespace core {

std::vector<kit::MenuItem> kitMenu(const std::vector<MenuNode> &menu)
{
    std::vector<kit::MenuItem> out;
    for (const auto &node : menu) {
        kit::MenuItem item;
        item.caption = node.caption;
        if (node.isSubMenu())
            item.items = kitMenu(node.children);
        else
            item.action = [opens = node.opens, call = node.call] { runMenuCall(opens, call); };
        out.push_back(std::move(item));
    }
    return out;
}

void installToolBar(kit::MainWindow &window, const std::vector<ToolBarButton> &buttons)
{
    for (size_t i = 0; i < buttons.size(); ++i) {
        const ToolBarButton &b = buttons[i];
        window.addToolButton(kit::ToolButton{
            b.caption, b.toolTip, b.image, [opens = b.opens, call = b.call] { runMenuCall(opens, call); }, QString()});
        if (i + 1 < buttons.size())
            window.addToolSeparator();
    }
}

void registerWindowEntries(kit::MainWindow &window, std::function<void()> backupReminder)
{
    QPointer<kit::MainWindow> w(&window);
    registerMenuEntry(QString::fromLatin1(kSaidaEntry), [w](const QStringList &) {
        engine().closeAll();
        if (w)
            w->close();
    });
    registerMenuEntry(QString::fromLatin1(kFecharEntry), [w, backupReminder](const QStringList &) {
        engine().closeAll();
        if (backupReminder)
            backupReminder();
        if (w)
            w->close();
    });
    registerMenuEntry(QStringLiteral("DADOS_EMP"), [](const QStringList &) { DADOS_EMP(); });
}

} // namespace core
