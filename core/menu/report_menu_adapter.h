// Turns the report layer's sub-menu data into menu nodes, without the core depending on that
// layer: the layer above passes its nodes in, e.g. at start-up
//     core::setReportMenuProvider([] { return core::menuFromReportNodes(reports::reportSubMenus()); });
// A report node offers caption, permission, children, isItem(), key() and dialog(); the dialog's
// system name is found next to its type (paramDialogName, "TI" for the destination dialog).
// An item calls that entry with its report key; the order voucher's dialog also gets "Rel".
#pragma once

#include "core/menu/menu_node.h"

#include <vector>

namespace core {

template <class ReportNodes> std::vector<MenuNode> menuFromReportNodes(const ReportNodes &nodes)
{
    std::vector<MenuNode> out;
    for (const auto &node : nodes) {
        MenuNode m;
        m.caption = node.caption;
        m.code = node.permission;
        if (node.isItem()) {
            m.call.entry = paramDialogName(node.dialog());
            m.call.arguments = QStringList{node.key()};
            if (m.call.entry == QLatin1String("TELA_CPDC"))
                m.call.arguments << QStringLiteral("Rel");
        } else {
            m.children = menuFromReportNodes(node.children);
        }
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace core
