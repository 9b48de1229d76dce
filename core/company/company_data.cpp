#include "core/company/company_data.h"

#include "core/records/dialog_routines.h"
#include "core/startup/screen_fonts.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/row_lock.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/focus.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <array>

using namespace Qt::StringLiterals;

namespace core {
namespace {

// The edited fields, their template ids and where each lives in CompanyData.
struct CompanyField {
    const char *field;
    int id;
    QString CompanyData::*value;
};

const std::array<CompanyField, 8> kEditFields{{
    {"EMP_Nome", company_ids::kNome, &CompanyData::nome},
    {"EMP_Ender", company_ids::kEnder, &CompanyData::ender},
    {"EMP_Bairro", company_ids::kBairro, &CompanyData::bairro},
    {"EMP_Cid", company_ids::kCid, &CompanyData::cid},
    {"EMP_UF", company_ids::kUf, &CompanyData::uf},
    {"EMP_Fone", company_ids::kFone, &CompanyData::fone},
    {"EMP_Email", company_ids::kEmail, &CompanyData::email},
    {"EMP_HomeP", company_ids::kHomeP, &CompanyData::homeP},
}};
constexpr const char *kObsField = "EMP_OBS";

dbf::WorkArea &emp() { return areaOf("EMP"); }

int widthOf(const dbf::WorkArea &area, const char *field) { return area.field(area.fieldIndex(field)).width; }

} // namespace

CompanyData loadCompanyData()
{
    dbf::WorkArea &area = emp();
    area.goTop();
    CompanyData d;
    for (const auto &f : kEditFields)
        d.*f.value = fieldStr(area, f.field);
    d.obs = fieldStr(area, kObsField);
    return d;
}

bool GRAVA_EMP(const CompanyData &values)
{
    dbf::WorkArea &area = emp();
    area.goTop();
    // An EMP00 emptied by hand gets its first row back instead of losing the save.
    dbf::RowLock row = area.eof() ? dbf::RowLock::appended(area) : dbf::RowLock(area);
    if (!row.held()) {
        kit::msgStop(u"Os dados da empresa estão em uso em outro computador e não "
                     "foram gravados. Tente novamente."_s,
                     u"Atenção"_s);
        return false;
    }
    for (const auto &f : kEditFields)
        setFieldStr(area, f.field, values.*f.value);
    setFieldStr(area, kObsField, values.obs.left(kCompanyObsLimit));
    area.commit();
    row.unlock();
    kit::msgInfo(QStringLiteral("Dados Atualizados com Sucesso"), u"Informação"_s);
    return true;
}

void DADOS_EMP()
{
    using namespace company_ids;
    {
        const CompanyData loaded = loadCompanyData();
        const dbf::WorkArea &area = emp();

        kit::Dialog dialog(QStringLiteral("fDados_EMP"));
        dialog.setTitle(u"Alteração dos Dados da Empresa"_s);
        dialog.label(kTitle).setText(QStringLiteral("Dados da Empresa"));
        dialog.label(kTitle).widget()->setFont(OFONTETITULO());
        for (const auto &f : kEditFields) {
            kit::Edit &edit = dialog.edit(f.id);
            edit.setCapacity(widthOf(area, f.field));
            edit.setValue(loaded.*f.value);
        }
        kit::Memo &obs = dialog.memo(kObs);
        obs.setText(loaded.obs);
        obs.widget()->setFont(OFONTEGETS());
        obs.onChange([&obs] { TESTATAM(kCompanyObsLimit, obs.text()); });

        kit::Button &gravar = dialog.button(kGravar);
        gravar.setCaption(QStringLiteral("Gravar"));
        gravar.setBitmap(QStringLiteral("BMPGRAVAR"));
        kit::Button &fechar = dialog.button(kFechar);
        fechar.setCaption(QStringLiteral("Fechar"));
        fechar.setBitmap(QStringLiteral("BMPFECHAR"));
        gravar.onClick([&] {
            CompanyData typed;
            for (const auto &f : kEditFields)
                typed.*f.value = dialog.edit(f.id).value();
            typed.obs = obs.text();
            if (GRAVA_EMP(typed))
                dialog.end(1);
        });
        dialog.setCloseButton(kFechar);
        dialog.onInit([&dialog] { kit::setFocusLater(dialog.edit(kNome).widget()); });
        dialog.run();
        // The focused field must not see its focus-out while the dialog is being destroyed.
        if (QWidget *focused = QApplication::focusWidget(); focused && dialog.isAncestorOf(focused))
            focused->clearFocus();
    }
    engine().closeAll();
}

} // namespace core
