#include "registers/users/user_search.h"

#include "registers/users/user_fields.h"

#include "core/records/codes.h"
#include "core/records/text_codes.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace registers {

namespace {

const std::vector<SearchOption> &options()
{
    static const std::vector<SearchOption> list{
        {1, u"Código:"_s, kUserCodeWidth, [](const QString &typed) { return core::padCode(typed, kUserCodeWidth); }},
        {2, QStringLiteral("Nome:"), kUserNameWidth, {}},
        {3, QStringLiteral("Login:"), kUserLoginWidth, {}},
    };
    return list;
}

} // namespace

const SearchOption &userSearchOption(int option) { return options().at(size_t(option - 1)); }

void AOPCAOUSU(int option, kit::Dialog &dialog, int labelId, int textId, kit::BrowseGrid &grid)
{
    if (option < 1 || option > int(options().size()))
        return;
    const SearchOption &o = userSearchOption(option);
    core::areaOf("USU").setOrder(o.tag);
    dialog.label(labelId).setText(o.label);
    dialog.edit(textId).setValue(QString(o.width, QLatin1Char(' ')));
    grid.redraw();
}

void normaliseUserSearchText(kit::Dialog &dialog, int textId, const int &option)
{
    kit::Edit &text = dialog.edit(textId);
    text.onValid([&text, &option] {
        const SearchOption &o = userSearchOption(option);
        if (o.normalise)
            text.setValue(o.normalise(text.value()));
        return true;
    });
}

QList<kit::GridColumn> userColumns(const dbf::WorkArea &area)
{
    static const struct {
        const char *header;
        const char *field;
    } fields[] = {{"Código", "USU_Codigo"}, {"Nome", "USU_Nome"}, {"Login", "USU_Login"}};
    QList<kit::GridColumn> out;
    for (const auto &f : fields) {
        kit::GridColumn column;
        column.header = QString::fromUtf8(f.header);
        column.text = [&area, field = f.field] { return core::fieldStr(area, field); };
        out << column;
    }
    kit::GridColumn active;
    active.header = QStringLiteral("Ativo/Inativo");
    active.text = [&area] { return core::RETORNAAI(core::fieldStr(area, "USU_AI")); };
    out << active;
    return out;
}

} // namespace registers
