#include "registers/framework/search_area.h"

#include "core/records/browse_search.h"
#include "core/records/codes.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace registers {

SearchArea::SearchArea(kit::Dialog &dialog, const SearchIds &ids, std::vector<SearchOption> options, std::string alias,
                       kit::BrowseGrid &grid, SearchOrder order, int initialOption)
    : dialog_(dialog), ids_(ids), options_(std::move(options)), alias_(std::move(alias)), grid_(grid), order_(order)
{
    kit::RadioGroup *radio = nullptr;
    switch (ids_.options.size()) {
    case 2: radio = &dialog_.radio({ids_.options[0], ids_.options[1]}); break;
    case 5:
        radio = &dialog_.radio({ids_.options[0], ids_.options[1], ids_.options[2], ids_.options[3], ids_.options[4]});
        break;
    default: throw kit::BindError("search area with an unexpected number of options");
    }
    radio->setValue(initialOption);
    radio->onChange([this](int option) { choose(option); });

    kit::Edit &text = dialog_.edit(ids_.text);
    text.onValid([this] {
        kit::Edit &t = dialog_.edit(ids_.text);
        if (current().normalise)
            t.setValue(current().normalise(t.value()));
        return true;
    });

    kit::Button &button = dialog_.button(ids_.button);
    button.setCaption(QString());
    button.setBitmap(QStringLiteral("BMPBUSCAR"));
    button.onClick([this] { search(); });

    // The option chosen first keeps the table's order as its caller set it.
    option_ = initialOption;
    dialog_.label(ids_.label).setText(current().label);
    text.setValue(QString(current().width, QLatin1Char(' ')));
}

void SearchArea::choose(int option)
{
    if (option < 1 || option > int(options_.size()))
        return;
    option_ = option;
    if (order_ == SearchOrder::FollowsOption)
        core::areaOf(alias_).setOrder(current().tag);
    dialog_.label(ids_.label).setText(current().label);
    dialog_.edit(ids_.text).setValue(QString(current().width, QLatin1Char(' ')));
    grid_.redraw();
}

void SearchArea::search()
{
    const QString text = dialog_.edit(ids_.text).value();
    if (order_ == SearchOrder::FollowsOption)
        core::BUSCA(alias_, current().tag, text, grid_);
    else
        core::BUSCAOLDORDEM(alias_, current().tag, text, grid_);
}

std::vector<SearchOption> codeAndDescriptionOptions(int codeWidth)
{
    return {
        {1, u"Código:"_s, codeWidth, [codeWidth](const QString &typed) { return core::padCode(typed, codeWidth); }},
        {2, u"Descrição:"_s, 50, {}},
    };
}

} // namespace registers
