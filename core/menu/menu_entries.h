// The entry functions the menu and the tool bar call, by their system names ("MANUT_GRP",
// "TI", "DADOS_EMP"). The layers above the core register theirs at start-up, so the core never
// depends on them; an item whose entry is not registered yet does nothing when chosen.
//   runMenuItem   opens the item's tables (OPEN_FILES) and calls its entry with its arguments;
//                 with no registered entry it opens nothing.
//   missingMenuEntries  the entries of a tree that nothing has registered, each once, in menu order.
#pragma once

#include "core/menu/menu_node.h"

#include <functional>
#include <vector>

namespace core {

using MenuEntryFunction = std::function<void(const QStringList &arguments)>;

void registerMenuEntry(const QString &name, MenuEntryFunction function);
bool hasMenuEntry(const QString &name);
void clearMenuEntries(); // tests

void runMenuCall(const QStringList &opens, const MenuCall &call);
void runMenuItem(const MenuNode &item);

QStringList missingMenuEntries(const std::vector<MenuNode> &tree);

} // namespace core
