#include "registers/product_picker/product_picker.h"
#include "core/records/browse_search.h"

#include "registers/framework/register_grid.h"
#include "registers/product_picker/keyword_search.h"
#include "registers/product_picker/picker_columns.h"
#include "registers/product_picker/picker_ids.h"
#include "registers/product_picker/picker_options.h"
#include "registers/products/product_dialog.h"

#include "core/records/order_keeper.h"
#include "core/records/dialog_routines.h"
#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/opened_here.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"

#include <QLineEdit>

#include <string>
#include <vector>

namespace registers {

using namespace picker_ids;

namespace {

class ProductPicker {
  public:
    ProductPicker(kit::Dialog &dialog, bool lookUp, kit::Edit *callerCode)
        : d(dialog), lookUp_(lookUp), callerCode_(callerCode), shown_(&core::areaOf("PRO"))
    {
    }

    void setUp();
    void AOPCAOPROB1(int option);
    int AOPCAOPROB2(int option);
    void FILTRA_PRO(const QString &text);

  private:
    void search();
    void seekKeepingDisplay();
    void showFromTop();
    kit::Edit &searchText() { return d.edit(kSearchText); }

    kit::Dialog &d;
    bool lookUp_;
    kit::Edit *callerCode_;
    dbf::WorkArea *shown_;
    kit::BrowseGrid *grid_ = nullptr;
    int displayOption_ = 2;
    int searchOption_ = 2;
    int searchTag_ = 9;
};

void ProductPicker::setUp()
{
    d.setTitle(QStringLiteral("Busca de Produtos"));
    grid_ = &placeRegisterGrid(d, kGrid, *shown_, pickerColumns(shown_), Qt::white);

    kit::RadioGroup &order =
        d.radio({kOrderOptions[0], kOrderOptions[1], kOrderOptions[2], kOrderOptions[3], kOrderOptions[4]});
    order.setValue(displayOption_);
    order.onChange([this](int option) { AOPCAOPROB1(option); });

    kit::RadioGroup &field = d.radio({kSearchOptions[0], kSearchOptions[1], kSearchOptions[2], kSearchOptions[3],
                                      kSearchOptions[4], kSearchOptions[5]});
    field.onChange([this](int option) { searchTag_ = AOPCAOPROB2(option); });

    kit::Edit &text = searchText();
    text.onValid([this] {
        if (pickerSearchOption(searchOption_).codeForm)
            searchText().setValue(productCode(searchText().value()));
        return true;
    });
    kit::Button &button = d.button(kSearchButton);
    button.setCaption(QString());
    button.setBitmap(QStringLiteral("BMPBUSCAR"));
    button.onClick([this] { search(); });

    kit::Button &select = d.button(kSelecionar);
    select.setCaption(QStringLiteral("&Selecionar"));
    select.setBitmap(QStringLiteral("BMPGRAVAR"));
    select.onClick([this] {
        if (callerCode_)
            callerCode_->setValue(core::fieldStr(*shown_, "PRO_Codigo"));
        d.end(1);
    });
    if (lookUp_) {
        select.setVisible(false);
        select.setEnabled(false);
    }
    d.button(kFechar).setBitmap(QStringLiteral("BMPFECHAR"));
    d.setCloseButton(kFechar);

    const int initial = initialSearchOption(core::amb().AMB_F12CAMPOPADRAO);
    field.setValue(initial);
    searchTag_ = AOPCAOPROB2(initial);
    d.onInit([this] { core::XSETFOCUS(searchText().widget()); });
}

void ProductPicker::showFromTop()
{
    shown_->setOrder(displayTag(displayOption_));
    shown_->goTop();
    grid_->redraw();
}

void ProductPicker::AOPCAOPROB1(int option)
{
    if (option < 1 || option > 5)
        return;
    displayOption_ = option;
    shown_->setOrder(displayTag(option));
    grid_->redraw();
}

int ProductPicker::AOPCAOPROB2(int option)
{
    if (option < 1 || option > int(pickerSearchOptions().size()))
        return searchTag_;
    const PickerSearchOption &o = pickerSearchOption(option);
    if (option == kKeywordOption) {
        // Emptied whole or not at all: a write that fails (a full disk) leaves the last result.
        dbf::WorkUnit unit(core::engine());
        core::areaOf(o.alias).zap();
        unit.commit();
    }
    searchOption_ = option;
    shown_ = &core::areaOf(o.alias);
    grid_->bindWorkArea(shown_);
    grid_->setEnabled(shown_->keyCount() > 0 || option != kKeywordOption);
    d.label(kSearchLabel).setText(o.label);
    searchText().setValue(QString(o.width, QLatin1Char(' ')));
    showFromTop();
    return o.tag;
}

void ProductPicker::search()
{
    if (searchOption_ == kKeywordOption)
        FILTRA_PRO(searchText().value());
    else
        seekKeepingDisplay();
}

void ProductPicker::seekKeepingDisplay() { core::BUSCAOLDORDEM("PRO", searchTag_, searchText().value(), *grid_); }

void ProductPicker::FILTRA_PRO(const QString &text)
{
    const int copied = copyProductKeywordMatches(text);
    grid_->setEnabled(copied > 0);
    showFromTop();
}

} // namespace

void BUSCA_PRO(const QString &callerTag, kit::Edit *codeField)
{
    const bool lookUp = callerTag == QLatin1String(kConsultaF12);
    core::OpenedHere tables;
    if (lookUp)
        tables.open(QStringLiteral("PRO"));
    tables.open(QStringLiteral("PRT"));
    if (core::engine().isOpen("PRO") && core::engine().isOpen("PRT")) {
        kit::Dialog dialog(QStringLiteral("fBusca_PRO"));
        ProductPicker picker(dialog, lookUp, lookUp ? nullptr : codeField);
        picker.setUp();
        dialog.run();
    }
    tables.end();
}

} // namespace registers
