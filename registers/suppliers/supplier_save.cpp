#include "registers/suppliers/supplier_dialog.h"

#include "registers/framework/new_code_lock.h"
#include "registers/framework/save_tail.h"
#include "registers/suppliers/supplier_fields.h"
#include "registers/suppliers/supplier_ids.h"

#include "core/records/codes.h"
#include "core/records/dialog_routines.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace registers {

using namespace supplier_ids;

namespace {

const QString kNotSaved = u"Não consegui gravar, tente novamente."_s;
const QString kNotDeleted = u"Não consegui excluir, tente novamente."_s;

// Every field of the dialog but the code.
void writeFields(SupplierEdit &e, dbf::WorkArea &area)
{
    kit::Dialog &d = e.dialog;
    for (const SupplierTextField &f : supplierTextFields())
        core::setFieldStr(area, f.field, d.edit(f.id).value());
    core::setFieldDate(area, "FOR_DCAD", d.edit(kDataCad).date().value_or(text::Date()));
    core::setFieldStr(area, "FOR_OBS", d.memo(kObs).text().left(kSupplierObsLimit));
}

SaveResult include(SupplierEdit &e)
{
    dbf::WorkArea &area = core::areaOf("FOR");
    kit::Edit &codeEdit = e.dialog.edit(kCodigo);
    const NewCodeAppend added =
        appendWithNewCode(area, core::padCode(codeEdit.value(), kSupplierCodeWidth), kSupplierCodeWidth, "FOR_Codigo",
                          [&](dbf::WorkArea &row) { writeFields(e, row); });
    if (!finishInclusion(
            added, codeEdit,
            {kNotSaved, u"Informações !"_s, u"Inclusão de Fornecedor:"_s, u"Novo código:"_s, u"Aviso !"_s}))
        return SaveResult::Stay;
    clearSupplierFields(e);
    core::BUSCA_PROXCOD("FOR", kSupplierCodeWidth, codeEdit, "FOR_Codigo");
    return SaveResult::Stay;
}

SaveResult alter(SupplierEdit &e)
{
    return alterRow(
        core::areaOf("FOR"), core::padCode(e.dialog.edit(kCodigo).value(), kSupplierCodeWidth),
        [&e](dbf::WorkArea &row) { writeFields(e, row); },
        {kNotSaved, u"Informações !"_s, u"Alteração de Fornecedor:"_s}, e.grid);
}

// The tables whose rows name a supplier; such a supplier is kept. The last supplier of a
// product does not count.
struct SupplierReference {
    const char *alias;
    int tag;
    const char *refusal;
};

const SupplierReference kReferences[] = {
    {"MMC", 7, "Este fornecedor não pode ser excluido porque está vinculado a uma ou mais movimentações de estoque."},
    {"PDC", 8,
     "Este fornecedor não pode ser excluido porque está vinculado a um ou mais pedidos de compra de "
     "fornecedores."},
};

SaveResult remove(SupplierEdit &e)
{
    const QString code = core::padCode(e.dialog.edit(kCodigo).value(), kSupplierCodeWidth);
    for (const SupplierReference &r : kReferences) {
        dbf::WorkArea &referencing = core::areaOf(r.alias);
        referencing.setOrder(r.tag);
        if (referencing.seek(core::toKey(code))) {
            kit::msgInfo(QString::fromUtf8(r.refusal), u"Informações"_s);
            return SaveResult::Stay;
        }
    }
    return deleteRow(core::areaOf("FOR"), code, {kNotDeleted, u"Informação !"_s, u"Exclusão de Fornecedor:"_s}, e.grid);
}

} // namespace

SaveResult GRAVA_FOR(SupplierEdit &e)
{
    if (!requiredFilled(e.op, e.dialog.edit(kRazao), u"O campo Razão Social/Nome precisa ser preenchido"_s))
        return SaveResult::Stay;
    switch (e.op) {
    case Operation::Incluir: return include(e);
    case Operation::Alterar: return alter(e);
    case Operation::Excluir: return remove(e);
    case Operation::Consultar: break;
    }
    return SaveResult::Stay;
}

} // namespace registers
