// The main menu as data. A node with children is a menu or sub-menu; a node without is an item.
// An item's action opens its tables by alias (OPEN_FILES) and calls one entry function by its
// system name with its arguments ("ENTRADA_ESTQ" with "Entrada", "TI" with a report key).
// A node whose code is empty has no permission test of its own.
#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

namespace core {

struct MenuCall {
    QString entry; // system name of the entry function; empty for a sub-menu
    QStringList arguments;
};

struct MenuNode {
    QString caption;
    QString code;      // permission code; empty = always present
    QStringList opens; // aliases given to OPEN_FILES before the call
    MenuCall call;
    std::vector<MenuNode> children;

    bool isSubMenu() const { return !children.empty() || call.entry.isEmpty(); }
};

// Table aliases and entry arguments as the menu and tool-bar tables write them (ASCII).
inline QStringList latin1List(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << QLatin1String(t);
    return out;
}

} // namespace core
