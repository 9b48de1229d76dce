#include "utilities/settings/decimal_places.h"

#include "utilities/settings/own_table.h"
#include "utilities/settings/settings_dialog.h"

#include "core/settings/settings.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/focus.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace utilities {
namespace {

struct PlacesField {
    int id;
    const char *field;
    int core::Settings::*setting;
    int DecimalPlaces::*value;
    bool (*allowed)(int);
};

const std::array<PlacesField, 3> kFields{{
    {decimal_ids::kQuantity, "CasasQ", &core::Settings::AMB_CASASQ, &DecimalPlaces::quantity, allowedQuantityPlaces},
    {decimal_ids::kSalePrice, "CasasPV", &core::Settings::AMB_CASASPV, &DecimalPlaces::salePrice, allowedPricePlaces},
    {decimal_ids::kCost, "CasasPC", &core::Settings::AMB_CASASPC, &DecimalPlaces::cost, allowedPricePlaces},
}};

} // namespace

bool allowedQuantityPlaces(int places) { return places >= 0 && places <= 3; }

bool allowedPricePlaces(int places) { return places >= 2 && places <= 4; }

bool GRAVA_CASAS(const DecimalPlaces &places)
{
    {
        OwnTable con("CON");
        dbf::WorkArea *area = con.area();
        if (!area)
            return false;
        dbf::RowLock row = lockFirstRow(*area);
        if (!row.held()) {
            reportRowInUse(u"As configurações de casas decimais estão em uso em outro computador "
                           "e não foram gravadas. Tente novamente."_s);
            return false;
        }
        for (const PlacesField &f : kFields)
            area->setNumber(f.field, places.*f.value);
        area->commit();
        row.unlock();
        con.end();
    }
    core::Settings &s = core::amb();
    for (const PlacesField &f : kFields)
        s.*f.setting = places.*f.value;
    core::DEFINEPICTURES(s);
    kit::msgInfo(QStringLiteral("Configurações Gravadas com Sucesso !"), u"Informação"_s);
    return true;
}

void CONFIG_CASAS()
{
    using namespace decimal_ids;
    kit::Dialog dialog(QStringLiteral("fConfig_Casas"));
    for (const PlacesField &f : kFields) {
        kit::Edit &edit = dialog.edit(f.id);
        edit.setPicture(QStringLiteral("9"));
        edit.setNumber(core::amb().*f.setting);
        edit.onValid([&edit, allowed = f.allowed] {
            const std::optional<double> n = edit.number();
            return n && allowed(int(*n));
        });
    }
    shapeSettingsDialog(dialog,
                        {QStringLiteral("fConfig_Casas"), QStringLiteral("Configurações de Casas Decimais"), kTitle,
                         QStringLiteral("Configurações de Casas Decimais"), kGravar, kFechar},
                        [&dialog] {
                            DecimalPlaces places{};
                            for (const PlacesField &f : kFields)
                                places.*f.value = int(dialog.edit(f.id).number().value_or(core::amb().*f.setting));
                            return GRAVA_CASAS(places);
                        });
    dialog.onInit([&dialog] { kit::setFocusLater(dialog.edit(kQuantity).widget()); });
    runSettingsDialog(dialog);
}

} // namespace utilities
