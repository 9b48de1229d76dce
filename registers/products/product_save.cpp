#include "registers/products/product_dialog.h"
#include "core/records/order_keeper.h"

#include "registers/framework/new_code_lock.h"
#include "registers/framework/save_tail.h"
#include "registers/products/product_fields.h"
#include "registers/products/product_ids.h"

#include "core/access/action_log.h"
#include "core/records/dialog_routines.h"
#include "core/tables/fields.h"
#include "platform/dbf/row_lock.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace registers {

using namespace product_ids;

namespace {

const QString kInfo = u"Informação"_s;
const QString kInfoBang = u"Informação !"_s;

using core::OrderKeeper;

// The value the save stores for a number field: what the field shows, but for cost, margin and
// price the value last typed or computed, so that a computed price keeps the decimals its mask
// does not show (and a value shown as asterisks is not lost).
double numberOf(ProductEdit &e, const ProductNumberField &f)
{
    if (f.id == kCusto)
        return e.cost;
    if (f.id == kMargem)
        return e.margin;
    if (f.id == kVenda)
        return e.price;
    return e.dialog.edit(f.id).number().value_or(0);
}

bool refuseEmpty(kit::Edit &edit, const char *message)
{
    if (!edit.value().trimmed().isEmpty())
        return false;
    kit::msgInfo(QString::fromUtf8(message), kInfo);
    core::XSETFOCUS(edit.widget());
    return true;
}

// A number the table could not hold is refused here rather than stored as something else.
bool refuseTooLarge(ProductEdit &e)
{
    for (const ProductNumberField &f : productNumberFields()) {
        if (!f.editable || fitsNumericField(numberOf(e, f), f.width, f.decimals))
            continue;
        kit::msgInfo(u"O valor do campo "_s + QString::fromUtf8(f.caption) + u" é grande demais para ser gravado"_s,
                     kInfo);
        core::XSETFOCUS(e.dialog.edit(f.id).widget());
        return true;
    }
    return false;
}

// The fields the dialog lets the user edit; the stock data stay as the stock operations left them.
void writeEditable(ProductEdit &e, dbf::WorkArea &area)
{
    for (const ProductTextField &f : productTextFields())
        if (f.editable)
            core::setFieldStr(area, f.field, e.dialog.edit(f.id).value());
    for (const ProductNumberField &f : productNumberFields())
        if (f.editable)
            area.setNumber(f.field, numberOf(e, f));
    core::setFieldStr(area, "PRO_OBS", e.dialog.memo(kObs).text().left(kProductObsLimit));
    core::setFieldStr(area, "PRO_AI",
                      e.dialog.combo(kAtivo).value() == QStringLiteral("Ativo") ? QStringLiteral("A")
                                                                                : QStringLiteral("I"));
}

void clearForNext(ProductEdit &e, dbf::WorkArea &area)
{
    kit::Dialog &d = e.dialog;
    for (const ProductTextField &f : productTextFields())
        d.edit(f.id).setValue(QString(f.width, QLatin1Char(' ')));
    for (const ProductNumberField &f : productNumberFields())
        d.edit(f.id).setNumber(0);
    e.cost = e.margin = e.price = 0;
    d.memo(kObs).setText(QString());
    d.combo(kAtivo).setValue(QStringLiteral("Ativo"));
    d.edit(kCodigo).setValue(QString(kProductCodeWidth, QLatin1Char(' ')));
    OrderKeeper keep(area);
    area.setOrder(1);
    area.goBottom();
    d.edit(kUltimoCodigo).setValue(area.eof() ? QString() : core::fieldStr(area, "PRO_Codigo"));
    core::XSETFOCUS(d.edit(kCodigo).widget());
}

SaveResult include(ProductEdit &e, const QString &code)
{
    dbf::WorkArea &area = core::areaOf("PRO");
    bool taken = false;
    {
        NewCodeLock lock(area);
        if (!lock.held()) {
            kit::msgInfo(u"Não Consegui Gravar, tente novamente"_s, kInfo);
            return SaveResult::Stay;
        }
        OrderKeeper keep(area);
        area.setOrder(1);
        taken = area.seek(core::toKey(code));
        if (!taken) {
            dbf::RowLock row = dbf::RowLock::appended(area);
            if (!row.held()) {
                kit::msgInfo(u"Não Consegui Gravar, tente novamente"_s, kInfo);
                return SaveResult::Stay;
            }
            core::setFieldStr(area, "PRO_Codigo", code);
            area.setNumber("PRO_Quant", 0);
            writeEditable(e, area);
            area.commit();
        }
    }
    if (taken) {
        kit::msgInfo(u"Codigo já Cadastrado, tente outro:"_s, kInfoBang);
        core::XSETFOCUS(e.dialog.edit(kCodigo).widget());
        return SaveResult::Stay;
    }
    core::GERA_LOG(u"Inclusão de Produto:"_s + code);
    clearForNext(e, area);
    return SaveResult::Stay;
}

SaveResult alter(ProductEdit &e, const QString &code)
{
    return alterRow(
        core::areaOf("PRO"), code, [&e](dbf::WorkArea &row) { writeEditable(e, row); },
        {u"Não Consegui Gravar, tente novamente"_s, kInfo, u"Alteração de Produto:"_s}, e.grid);
}

bool referenced(const char *alias, int tag, const QString &code)
{
    dbf::WorkArea &area = core::areaOf(alias);
    area.setOrder(tag);
    return area.seek(core::toKey(code));
}

SaveResult remove(ProductEdit &e, const QString &code)
{
    if (referenced("MMC", 2, code)) {
        kit::msgInfo(u"Este produto não pode ser excluido porque está vinculado a uma ou mais "
                     "movimentações de estoque."_s,
                     kInfo);
        return SaveResult::Stay;
    }
    if (referenced("IPC", 3, code)) {
        kit::msgInfo(u"Este produto não pode ser excluido porque está vinculado a um ou mais "
                     "pedidos de compra."_s,
                     kInfo);
        return SaveResult::Stay;
    }
    return deleteRow(core::areaOf("PRO"), code,
                     {u"Não Consegui Excluir, tente novamente"_s, kInfoBang, u"Exclusão de Produto:"_s}, e.grid);
}

} // namespace

SaveResult GRAVA_PRO(ProductEdit &e)
{
    kit::Dialog &d = e.dialog;
    if (e.op == Operation::Incluir || e.op == Operation::Alterar) {
        if (refuseEmpty(d.edit(kCodigo), "O Código Precisa ser Preenchido") ||
            refuseEmpty(d.edit(kDesc), "A Descrição Precisa ser Preenchida") ||
            refuseEmpty(d.edit(kGrupo), "O Código do Grupo Precisa ser Preenchido") || refuseTooLarge(e))
            return SaveResult::Stay;
    }
    const QString code = productCode(d.edit(kCodigo).value());
    switch (e.op) {
    case Operation::Incluir: return include(e, code);
    case Operation::Alterar: return alter(e, code);
    case Operation::Excluir: return remove(e, code);
    case Operation::Consultar: break;
    }
    return SaveResult::Stay;
}

} // namespace registers
