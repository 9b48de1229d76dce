// The main menu as data. A node with children is a menu or sub-menu; a node without is an item.
// An item's action opens its tables by alias (OPEN_FILES) and calls one entry function by its
// system name with its arguments ("ENTRADA_ESTQ" with "Entrada", "TI" with a report key).
// A node whose code is empty has no permission test of its own.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace core {

struct MenuCall {
    QString entry;           // system name of the entry function; empty for a sub-menu
    QStringList arguments;
};

struct MenuNode {
    QString caption;
    QString code;            // permission code; empty = always present
    QStringList opens;       // aliases given to OPEN_FILES before the call
    MenuCall call;
    std::vector<MenuNode> children;

    bool isSubMenu() const { return !children.empty() || call.entry.isEmpty(); }
};

} // namespace core
