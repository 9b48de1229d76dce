#include "reports/menu/main_menu_entries.h"

#include "core/menu/main_menu.h"
#include "reports/menu/report_menu.h"

namespace reports {

namespace {

core::MenuNode toMenuNode(const ReportMenuNode &node)
{
    core::MenuNode out;
    out.caption = node.caption;
    out.code = node.permission;
    if (node.isItem()) {
        out.call.entry = paramDialogName(node.dialog());
        out.call.arguments = {node.key()};
        if (node.dialog() == ParamDialog::TelaCpdc)
            out.call.arguments.append(QStringLiteral("Rel"));
        return out;
    }
    for (const ReportMenuNode &child : node.children)
        out.children.push_back(toMenuNode(child));
    return out;
}

} // namespace

std::vector<core::MenuNode> reportMenuNodes()
{
    std::vector<core::MenuNode> nodes;
    for (const ReportMenuNode &menu : reportSubMenus())
        nodes.push_back(toMenuNode(menu));
    return nodes;
}

void installReportMenu()
{
    core::setReportMenuProvider(&reportMenuNodes);
}

} // namespace reports
