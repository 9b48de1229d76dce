#include "registers/suppliers/supplier_picker.h"

#include "registers/framework/register_grid.h"
#include "registers/suppliers/supplier_ids.h"
#include "registers/suppliers/supplier_keyword.h"
#include "registers/suppliers/supplier_search.h"

#include "core/records/browse_search.h"
#include "core/records/dialog_routines.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "core/tables/opened_here.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"

#include <QAbstractButton>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace registers {

using namespace supplier_ids;

namespace {

constexpr int kF5 = 116;

class SupplierPicker {
  public:
    SupplierPicker(kit::Dialog &dialog, kit::Edit &callerCode) : d_(dialog), caller_(callerCode) {}
    void setUp();

    void AOPCAOBFOR(int option);
    void BUSCABFOR();

  private:
    QList<kit::GridColumn> columns();
    void showRows();

    kit::Dialog &d_;
    kit::Edit &caller_;
    kit::BrowseGrid *grid_ = nullptr;
    dbf::WorkArea *shown_ = &core::areaOf("FOR");
    int option_ = 2;
};

// The columns read whichever table is shown: FOT keeps the FOR names of the fields it copies.
QList<kit::GridColumn> SupplierPicker::columns()
{
    static const struct {
        const char *header;
        const char *field;
    } columns[] = {
        {"Código", "FOR_Codigo"},  {"Razão Social/Nome", "FOR_Razao"}, {"Nome Fantasia/Apelido", "FOR_Fanta"},
        {"Telefone", "FOR_FONE1"}, {"CNPJ/CPF", "FOR_CNPJ"},           {"Contato", "FOR_Contat"},
    };
    QList<kit::GridColumn> out;
    for (const auto &c : columns) {
        kit::GridColumn column;
        column.header = QString::fromUtf8(c.header);
        column.text = [this, field = c.field] { return core::fieldStr(*shown_, field); };
        out << column;
    }
    return out;
}

void SupplierPicker::showRows()
{
    shown_->goTop();
    grid_->bindWorkArea(shown_);
    grid_->setEnabled(!shown_->eof());
    grid_->redraw();
}

void SupplierPicker::AOPCAOBFOR(int option)
{
    if (option < 1 || option > kKeywordOption)
        return;
    if (option == kKeywordOption) {
        // Emptied whole or not at all: a write that fails (a full disk) leaves the last result.
        dbf::WorkUnit unit(core::engine());
        core::areaOf("FOT").zap();
        unit.commit();
    }
    option_ = option;
    if (option == kKeywordOption) {
        shown_ = &core::areaOf("FOT");
    } else {
        shown_ = &core::areaOf("FOR");
    }
    shown_->setOrder(supplierSearchOption(option).tag);
    showSearchOption(d_, kPickerLabel, kPickerText, option);
    showRows();
}

void SupplierPicker::BUSCABFOR()
{
    const QString text = d_.edit(kPickerText).value();
    if (option_ != kKeywordOption) {
        core::BUSCA("FOR", supplierSearchOption(option_).tag, text, *grid_);
        return;
    }
    const std::string pattern = keywordPattern(text);
    if (pattern.empty()) {
        kit::msgAlert(u"A palavra chave deve ter pelo menos 1 caracter."_s, u"Informação"_s);
        return;
    }
    fillKeywordResult(pattern);
    showRows();
}

void SupplierPicker::setUp()
{
    dbf::WorkArea &supplier = core::areaOf("FOR");
    supplier.setOrder(2);
    supplier.goTop();

    d_.setTitle(u"Busca de Fornecedores"_s);
    grid_ = &placeRegisterGrid(d_, kPickerGrid, supplier, columns(), Qt::white);

    kit::RadioGroup &options =
        d_.radio({kPickerOptions[0], kPickerOptions[1], kPickerOptions[2], kPickerOptions[3], kPickerOptions[4]});
    options.setValue(option_);
    options.onChange([this](int chosen) { AOPCAOBFOR(chosen); });
    options.options()[kKeywordOption - 1]->setToolTip(
        kit::balloonToolTip(u"A busca por palavra chave faz a busca em qualquer parte dos campos RAZÃO SOCIAL/NOME e "
                            "NOME FANTASIA/APELIDO."_s,
                            u"Informação"_s));
    showSearchOption(d_, kPickerLabel, kPickerText, option_);
    normaliseSearchTextOnLeave(d_, kPickerText, option_);

    kit::Button &search = d_.button(kPickerSearch);
    search.setCaption(QString());
    search.setBitmap(QStringLiteral("BMPBUSCAR"));
    search.onClick([this] { BUSCABFOR(); });

    kit::Button &select = d_.button(kSelecionar);
    select.setCaption(u"&Selecionar"_s);
    select.setBitmap(QStringLiteral("BMPGRAVAR"));
    select.onClick([this] {
        if (!shown_->eof())
            caller_.setValue(core::fieldStr(*shown_, "FOR_Codigo"));
        d_.end(1);
    });
    d_.button(kFecharPicker).setBitmap(QStringLiteral("BMPFECHAR"));
    d_.setCloseButton(kFecharPicker);
    d_.onInit([this] { core::XSETFOCUS(d_.control(kPickerText)); });
}

} // namespace

void BUSCA_FOR(const QString &, kit::Edit &codeField)
{
    core::OpenedHere tables({QStringLiteral("FOT")});
    if (tables.complete()) { // (else the opener has told why)
        kit::Dialog dialog(QStringLiteral("fBusca_FOR"));
        SupplierPicker picker(dialog, codeField);
        picker.setUp();
        dialog.run();
    }
    tables.end();
}

void bindSupplierPicker(kit::Dialog &dialog, const QString &callerTag, int codeId, int buttonId)
{
    kit::Edit &code = dialog.edit(codeId);
    auto pick = [&code, callerTag] {
        BUSCA_FOR(callerTag, code);
        core::XSETFOCUS(code.widget());
    };
    code.onKey([pick](int key) {
        if (key == kF5)
            pick();
    });
    dialog.button(buttonId).onClick(pick);
}

} // namespace registers
