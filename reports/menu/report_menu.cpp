#include "reports/menu/report_menu.h"

namespace reports {

namespace {

ReportMenuNode *findChild(QList<ReportMenuNode> &nodes, const QString &caption)
{
    for (ReportMenuNode &node : nodes)
        if (!node.isItem() && node.caption == caption)
            return &node;
    return nullptr;
}

} // namespace

QList<ReportMenuNode> reportSubMenus()
{
    QList<ReportMenuNode> menus;
    const auto groups = reportMenuGroups();
    // The table is in menu order, so appending row by row reproduces the menu.
    for (const ReportKeyRow &row : reportKeys()) {
        const ReportMenuGroup &group = groups[row.group];
        const QString caption = QString::fromUtf16(group.caption);
        ReportMenuNode *menu = findChild(menus, caption);
        if (!menu) {
            menus.append({caption, QString::fromLatin1(group.permission), {}, nullptr});
            menu = &menus.last();
        }
        ReportMenuNode *parent = menu;
        if (group.subCaption) {
            const QString subCaption = QString::fromUtf16(group.subCaption);
            parent = findChild(menu->children, subCaption);
            if (!parent) {
                menu->children.append({subCaption, QString(), {}, nullptr});
                parent = &menu->children.last();
            }
        }
        parent->children.append({QString::fromUtf16(row.caption), QString(), {}, &row});
    }
    return menus;
}

} // namespace reports
