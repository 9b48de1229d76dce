#include "registers/products/product_dialog.h"

#include "registers/framework/description_check.h"
#include "registers/framework/edit_shell.h"
#include "core/startup/screen_fonts.h"
#include "registers/products/product_barcode.h"
#include "registers/products/product_fields.h"
#include "registers/products/product_ids.h"
#include "registers/products/product_prices.h"
#include "registers/simple/simple_registers.h"

#include "core/records/codes.h"
#include "core/records/dialog_routines.h"
#include "core/records/lookups.h"
#include "core/records/text_codes.h"
#include "core/settings/settings.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace registers {

using namespace product_ids;

namespace {

constexpr int kF5 = 116;

dbf::WorkArea &pro() { return core::areaOf("PRO"); }

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

void hide(kit::Dialog &d, std::initializer_list<int> ids)
{
    for (int id : ids)
        d.control(id)->setVisible(false);
}

// The greatest code in tag 1, empty in an empty table; the order is put back.
QString lastProductCode()
{
    dbf::WorkArea &area = pro();
    const int previous = area.order();
    area.setOrder(1);
    area.goBottom();
    const QString code = area.eof() ? QString() : core::fieldStr(area, "PRO_Codigo");
    area.setOrder(previous);
    return code;
}

void loadValues(ProductEdit &e)
{
    kit::Dialog &d = e.dialog;
    const bool fromRow = e.op != Operation::Incluir;
    dbf::WorkArea &area = pro();
    for (const ProductTextField &f : productTextFields())
        d.edit(f.id).setValue(fromRow && *f.field ? core::fieldStr(area, f.field) : blanks(f.width));
    for (const ProductNumberField &f : productNumberFields()) {
        kit::Edit &edit = d.edit(f.id);
        edit.setPicture(f.picture());
        edit.setNumber(fromRow ? area.getNumber(f.field) : 0);
    }
    e.cost = fromRow ? area.getNumber("PRO_PCusto") : 0;
    e.margin = fromRow ? area.getNumber("PRO_Margem") : 0;
    e.price = fromRow ? area.getNumber("PRO_PVenda") : 0;
    d.edit(kUComp).setDate(fromRow ? core::fieldDate(area, "PRO_UComp") : text::Date());
    // Shown without the field's padding, so that typing after the notes is not typing past 180.
    d.memo(kObs).setText(fromRow ? withoutTrailingBlanks(core::fieldStr(area, "PRO_OBS")) : QString());
    kit::ComboBox &ai = d.combo(kAtivo);
    ai.setItems({QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    ai.setValue(fromRow ? core::RETORNAAI(core::fieldStr(area, "PRO_AI")) : QStringLiteral("Ativo"));

    const QString group = d.edit(kGrupo).value();
    const QString supplier = d.edit(kCodFor).value();
    // The look-ups move GRP and FOR only; PRO stays on the product shown.
    d.edit(kGrupoDesc).setValue(fromRow ? core::RETORNA_DESCGRP(group) : blanks(50));
    d.edit(kRazaoFor).setValue(fromRow ? core::RETORNA_RAZAOFOR(supplier) : blanks(50));
    d.edit(kCodigo).setValue(fromRow ? core::fieldStr(area, "PRO_Codigo") : blanks(kProductCodeWidth));
    d.edit(kUltimoCodigo).setValue(fromRow ? QString() : lastProductCode());
}

void setEnabledFields(ProductEdit &e)
{
    kit::Dialog &d = e.dialog;
    const bool editable = e.op == Operation::Incluir || e.op == Operation::Alterar;
    for (const ProductTextField &f : productTextFields())
        d.edit(f.id).setEnabled(editable && f.editable);
    for (const ProductNumberField &f : productNumberFields())
        d.edit(f.id).setEnabled(editable && f.editable);
    d.edit(kCodigo).setEnabled(e.op == Operation::Incluir);
    for (int id : {kUltimoCodigo, kUComp})
        d.edit(id).setEnabled(false);
    d.memo(kObs).setReadOnly(!editable);
    d.combo(kAtivo).setEnabled(editable);
    d.button(kGeraCodBar).setEnabled(editable);
}

double shown(kit::Edit &edit, double kept) { return edit.number().value_or(kept); }

void showPrice(ProductEdit &e)
{
    e.price = CALCPVENDA(e.cost, e.margin).toDouble();
    e.dialog.edit(kVenda).setNumber(e.price);
}

} // namespace

QString productCode(const QString &typed)
{
    return typed.trimmed().rightJustified(kProductCodeWidth, QLatin1Char(' '), true);
}

bool EXISTECODPRO(kit::Edit &codeEdit, std::string_view alias, int tag, std::string_view field)
{
    (void)field;
    dbf::WorkArea &area = core::areaOf(alias);
    const QString code = productCode(codeEdit.value());
    codeEdit.setValue(code);
    const int previous = area.order();
    area.setOrder(tag);
    const bool taken = area.seek(core::toKey(code));
    // The order goes back in both cases, so the grid keeps the order its option names.
    area.setOrder(previous);
    if (taken) {
        kit::msgInfo(u"Código já Cadastrado, tente outro"_s, QStringLiteral("Informação !"));
        codeEdit.setValue(blanks(kProductCodeWidth));
        return false;
    }
    return true;
}

bool CHECADESCPRO(ProductEdit &e)
{
    return checkDuplicateDescription(
        pro(), e.op, e.dialog.edit(kDesc),
        u"Já Existe um Produto com essa Descrição, deseja cadastrar outro com a mesma Descrição ?"_s);
}

bool PEGA_GRPDESC(ProductEdit &e)
{
    kit::Edit &group = e.dialog.edit(kGrupo);
    kit::Edit &groupDesc = e.dialog.edit(kGrupoDesc);
    groupDesc.setValue(blanks(50));
    if (group.value().trimmed().isEmpty())
        return true;
    const QString code = core::padCode(group.value(), 6);
    group.setValue(code);
    dbf::WorkArea &grp = core::areaOf("GRP");
    grp.setOrder(1);
    if (grp.seek(core::toKey(code))) {
        groupDesc.setValue(core::fieldStr(grp, "GRP_Desc"));
        return true;
    }
    kit::msgInfo(u"Grupo de Produto não Cadastrado, tente outro"_s, QStringLiteral("Informação !"));
    group.setValue(blanks(6));
    core::XSETFOCUS(group.widget());
    return false;
}

void GERARCODBAR(ProductEdit &e)
{
    e.dialog.edit(kCodBar).setValue(
        newProductBarcode(pro(), systemBarcodeDraw()).leftJustified(kProductBarcodeWidth, QLatin1Char(' ')));
}

void DADOS_PRO(Operation op, kit::BrowseGrid &grid)
{
    EditShell shell({QStringLiteral("fDados_PRO"), QStringLiteral("Produtos"), kTitle, kConfirm, kFechar}, op, grid);
    kit::Dialog &dialog = shell.dialog();
    ProductEdit e{dialog, op, grid};
    dialog.control(kObs)->setFont(core::OFONTEGETS());

    kit::Edit &code = dialog.edit(kCodigo);
    kit::Edit &desc = dialog.edit(kDesc);
    kit::Edit &group = dialog.edit(kGrupo);
    kit::Edit &cost = dialog.edit(kCusto);
    kit::Edit &margin = dialog.edit(kMargem);
    kit::Edit &price = dialog.edit(kVenda);
    loadValues(e);
    setEnabledFields(e);

    if (op == Operation::Incluir) {
        code.setSelectAllOnEntry(true);
        code.onValid([&code] { return EXISTECODPRO(code, "PRO", 1, "PRO_Codigo"); });
    }
    desc.onValid([&e] { return CHECADESCPRO(e); });
    group.onValid([&e] { return PEGA_GRPDESC(e); });
    auto pickGroup = [&group] {
        BUSCA_GRP(QStringLiteral("DadosPRO"), group);
        core::XSETFOCUS(group.widget());
    };
    group.onKey([pickGroup](int key) {
        if (key == kF5)
            pickGroup();
    });
    kit::Button &groupSearch = dialog.button(kGrupoBusca);
    groupSearch.setBitmap(QStringLiteral("BMPBUSCAR"));
    groupSearch.onClick(pickGroup);

    // The last of the three fields left decides: cost and margin give the price, the price the margin.
    cost.onValid([&] {
        e.cost = shown(cost, e.cost);
        showPrice(e);
        return true;
    });
    margin.onValid([&] {
        e.margin = shown(margin, e.margin);
        showPrice(e);
        return true;
    });
    price.onValid([&] {
        e.price = shown(price, e.price);
        e.margin = storedMargin(CALCMARGEM(e.cost, e.price));
        margin.setNumber(e.margin);
        return true;
    });

    kit::Memo &obs = dialog.memo(kObs);
    obs.onChange([&obs] { core::TESTATAM(kProductObsLimit, obs.text()); });

    kit::Button &barcode = dialog.button(kGeraCodBar);
    barcode.setBitmap(QStringLiteral("BMPCODBAR"));
    barcode.setToolTip(u"Gera um código de barras no padrão EAN13 para o produto."_s, u"Informação"_s);
    barcode.onClick([&e] { GERARCODBAR(e); });

    switch (op) {
    case Operation::Incluir:
        hide(dialog, {kQuantLabel, kQuant, kUCompLabel, kUComp, kFornLabel, kCodFor, kRazaoFor});
        break;
    case Operation::Alterar: hide(dialog, {kUltimoCodigoLabel, kUltimoCodigo}); break;
    case Operation::Excluir:
    case Operation::Consultar: hide(dialog, {kUltimoCodigoLabel, kUltimoCodigo, kGrupoBusca}); break;
    }

    shell.run([&e] { return GRAVA_PRO(e); }, {[&code] { core::XSETFOCUS(code.widget()); }, desc.widget()});
}

} // namespace registers
