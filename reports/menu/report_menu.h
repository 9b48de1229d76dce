// The report sub-menus of "Relatórios" as data, built from the report-key table: the main menu hangs
// them in its "Relatórios" menu and turns each item into an action that opens the item's parameter
// dialog (or TI) with its key. Sub-menus carry the permission code that admits them; the items and
// the sub-sub-menus inside a sub-menu have none of their own.
#pragma once

#include "reports/keys/report_keys.h"

#include <QList>
#include <QString>

namespace reports {

struct ReportMenuNode {
    QString caption;
    QString permission;                   // "4.1" .. "4.10" on the sub-menus, else empty
    QList<ReportMenuNode> children;       // sub-menus: their sub-sub-menus and items, in menu order
    const ReportKeyRow *report = nullptr; // items: the report they start

    bool isItem() const { return report != nullptr; }
    QString key() const { return report ? report->keyText() : QString(); }
    ParamDialog dialog() const { return report ? report->dialog : ParamDialog::Destination; }
};

// The ten sub-menus "Itens no Estoque" [4.1] .. "Log de Usuários" [4.10], in menu order.
QList<ReportMenuNode> reportSubMenus();

} // namespace reports
