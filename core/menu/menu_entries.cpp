#include "core/menu/menu_entries.h"

#include "core/tables/open_files.h"

#include <map>

namespace core {
namespace {

std::map<QString, MenuEntryFunction> &entries()
{
    static std::map<QString, MenuEntryFunction> e;
    return e;
}

void collectMissing(const std::vector<MenuNode> &nodes, QStringList &out)
{
    for (const auto &n : nodes) {
        if (!n.call.entry.isEmpty() && !hasMenuEntry(n.call.entry) && !out.contains(n.call.entry))
            out << n.call.entry;
        collectMissing(n.children, out);
    }
}

} // namespace

void registerMenuEntry(const QString &name, MenuEntryFunction function) { entries()[name] = std::move(function); }

bool hasMenuEntry(const QString &name)
{
    const auto it = entries().find(name);
    return it != entries().end() && it->second;
}

void clearMenuEntries() { entries().clear(); }

void runMenuCall(const QStringList &opens, const MenuCall &call)
{
    const auto it = entries().find(call.entry);
    if (it == entries().end() || !it->second)
        return;
    // Copied: an entry may register or replace entries while it runs.
    const MenuEntryFunction function = it->second;
    if (!opens.isEmpty())
        OPEN_FILES(opens);
    function(call.arguments);
}

void runMenuItem(const MenuNode &item) { runMenuCall(item.opens, item.call); }

QStringList missingMenuEntries(const std::vector<MenuNode> &tree)
{
    QStringList out;
    collectMissing(tree, out);
    return out;
}

} // namespace core
