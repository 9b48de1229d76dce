#include "reports/parameters/code_pickers.h"

#include <QHash>

namespace reports {

namespace {

QHash<QString, CodePicker> &pickers()
{
    static QHash<QString, CodePicker> table;
    return table;
}

} // namespace

void registerCodePicker(const QString &name, CodePicker picker)
{
    if (picker)
        pickers().insert(name, std::move(picker));
    else
        pickers().remove(name);
}

bool runCodePicker(const QString &name, const QString &callerTag, kit::Edit &codeField)
{
    const auto it = pickers().constFind(name);
    if (it == pickers().constEnd())
        return false;
    // A copy: the picker may register pickers itself.
    const CodePicker picker = it.value();
    picker(callerTag, codeField);
    return true;
}

} // namespace reports
