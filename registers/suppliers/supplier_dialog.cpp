#include "registers/suppliers/supplier_dialog.h"

#include "registers/framework/description_check.h"
#include "registers/framework/edit_shell.h"
#include "registers/simple/simple_registers.h"
#include "registers/suppliers/supplier_fields.h"
#include "registers/suppliers/supplier_ids.h"

#include "core/records/codes.h"
#include "core/records/dialog_routines.h"
#include "core/tables/fields.h"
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

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// The group's description from GRF tag 1, blanks for a blank or unknown code.
QString groupDescription(const QString &code)
{
    if (code.trimmed().isEmpty())
        return blanks(50);
    dbf::WorkArea &grf = core::areaOf("GRF");
    grf.setOrder(1);
    return grf.seek(core::toKey(code)) ? core::fieldStr(grf, "GRF_Desc") : blanks(50);
}

void loadValues(SupplierEdit &e)
{
    kit::Dialog &d = e.dialog;
    dbf::WorkArea &area = core::areaOf("FOR");
    for (const SupplierTextField &f : supplierTextFields()) {
        kit::Edit &edit = d.edit(f.id);
        edit.setPicture(QString::fromLatin1(f.picture));
        edit.setValue(core::fieldStr(area, f.field));
    }
    d.edit(kCodigo).setValue(core::fieldStr(area, "FOR_Codigo"));
    d.edit(kDataCad).setDate(core::fieldDate(area, "FOR_DCAD"));
    // Shown without the field's padding, so that typing after the notes is not typing past 180.
    d.memo(kObs).setText(withoutTrailingBlanks(core::fieldStr(area, "FOR_OBS")));
    d.edit(kGrupoDesc).setValue(groupDescription(d.edit(kGrupo).value()));
}

void setEnabledFields(SupplierEdit &e)
{
    kit::Dialog &d = e.dialog;
    const bool editable = e.op == Operation::Incluir || e.op == Operation::Alterar;
    for (const SupplierTextField &f : supplierTextFields())
        d.edit(f.id).setEnabled(editable);
    d.edit(kDataCad).setEnabled(editable);
    d.edit(kCodigo).setEnabled(e.op == Operation::Incluir);
    d.edit(kGrupoDesc).setEnabled(false);
    d.memo(kObs).setReadOnly(!editable);
}

} // namespace

void clearSupplierFields(SupplierEdit &e)
{
    kit::Dialog &d = e.dialog;
    for (const SupplierTextField &f : supplierTextFields()) {
        kit::Edit &edit = d.edit(f.id);
        edit.setPicture(QString::fromLatin1(f.picture));
        edit.setValue(blanks(f.width));
    }
    d.edit(kCodigo).setValue(blanks(kSupplierCodeWidth));
    d.edit(kGrupoDesc).setValue(blanks(50));
    d.edit(kDataCad).setDate(text::Date::today());
    d.memo(kObs).setText(QString());
}

bool CHECARAZAOFOR(SupplierEdit &e)
{
    return checkDuplicateDescription(
        core::areaOf("FOR"), e.op, e.dialog.edit(kRazao),
        u"Já Existe um Fornecedor com esta Razão Social/Nome, deseja cadastrar outro com a mesma "
        "Razão Social/Nome ?"_s);
}

bool PEGA_GRFDESC(SupplierEdit &e)
{
    kit::Edit &group = e.dialog.edit(kGrupo);
    kit::Edit &groupDesc = e.dialog.edit(kGrupoDesc);
    groupDesc.setValue(blanks(50));
    if (group.value().trimmed().isEmpty())
        return true;
    const QString code = core::padCode(group.value(), kSupplierCodeWidth);
    group.setValue(code);
    dbf::WorkArea &grf = core::areaOf("GRF");
    grf.setOrder(1);
    if (grf.seek(core::toKey(code))) {
        groupDesc.setValue(core::fieldStr(grf, "GRF_Desc"));
        core::XSETFOCUS(e.dialog.control(kGrupoBusca));
        return true;
    }
    kit::msgInfo(u"Grupo de Fornecedor não Cadastrado, tente outro"_s, u"Informações !"_s);
    group.setValue(blanks(kSupplierCodeWidth));
    core::XSETFOCUS(group.widget());
    return false;
}

void DADOS_FOR(Operation op, kit::BrowseGrid &grid)
{
    EditShell shell({QStringLiteral("fDados_FOR"), QStringLiteral("Fornecedores"), kTitle, kConfirm, kFechar}, op,
                    grid);
    kit::Dialog &dialog = shell.dialog();
    SupplierEdit e{dialog, op, grid};

    if (op == Operation::Incluir)
        clearSupplierFields(e);
    else
        loadValues(e);
    setEnabledFields(e);

    kit::Edit &code = dialog.edit(kCodigo);
    code.setPicture(QStringLiteral("999999"));
    if (op == Operation::Incluir)
        code.onValid([&code] { return core::EXISTECOD(code, "FOR", 1, kSupplierCodeWidth, "FOR_Codigo"); });
    dialog.edit(kRazao).onValid([&e] { return CHECARAZAOFOR(e); });

    kit::Edit &date = dialog.edit(kDataCad);
    // A day the calendar lacks (31/02) would be stored as no date at all.
    date.onValid([&date] { return core::acceptExistingDate(date); });

    kit::Edit &group = dialog.edit(kGrupo);
    group.onValid([&e] { return PEGA_GRFDESC(e); });
    auto pickGroup = [&group] {
        BUSCA_GRF(QStringLiteral("DadosFor"), group);
        core::XSETFOCUS(group.widget());
    };
    group.onKey([pickGroup](int key) {
        if (key == kF5)
            pickGroup();
    });
    kit::Button &groupSearch = dialog.button(kGrupoBusca);
    groupSearch.setCaption(QString());
    groupSearch.setBitmap(QStringLiteral("BMPBUSCAR"));
    groupSearch.onClick(pickGroup);
    groupSearch.setVisible(op == Operation::Incluir || op == Operation::Alterar);

    kit::Memo &obs = dialog.memo(kObs);
    obs.onChange([&obs] { core::TESTATAM(kSupplierObsLimit, obs.text()); });

    shell.run(
        [&e] { return GRAVA_FOR(e); },
        {[&code] { core::BUSCA_PROXCOD("FOR", kSupplierCodeWidth, code, "FOR_Codigo"); }, dialog.control(kRazao)});
}

} // namespace registers
