#include "utilities/settings/lookup_settings.h"

#include "utilities/settings/settings_dialog.h"

#include "core/settings/settings.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/focus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace utilities {
namespace {

QString yesNo(bool on) { return on ? QStringLiteral("S") : QStringLiteral("N"); }

} // namespace

const std::array<LookupField, 6> &lookupFields()
{
    static const std::array<LookupField, 6> fields{{
        {"Código", "Cod"},
        {"Descrição", "Desc"},
        {"Código de Barras", "CodBar"},
        {"Referência", "Refer"},
        {"Observações", "Obs"},
        {"Palavra Chave", "Chave"},
    }};
    return fields;
}

int lookupFieldEntry(const QString &stored)
{
    const auto &fields = lookupFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (stored == QLatin1String(fields[i].stored))
            return int(i) + 1;
    return int(fields.size());
}

bool GRAVA_CF12(const LookupSettings &values)
{
    const auto &fields = lookupFields();
    const bool known = values.searchEntry >= 1 && values.searchEntry <= int(fields.size());
    const char *stored = fields[known ? std::size_t(values.searchEntry - 1) : fields.size() - 1].stored;

    IniWrites ini;
    const QString section = QStringLiteral("CONFIGF12");
    ini.write(section, QStringLiteral("F12PCUSTO"), yesNo(values.cost), QStringLiteral("AMB_F12PCUSTO"));
    ini.write(section, QStringLiteral("F12MARGEM"), yesNo(values.margin), QStringLiteral("AMB_F12MARGEM"));
    ini.write(section, QStringLiteral("F12REFER"), yesNo(values.reference), QStringLiteral("AMB_F12REFER"));
    ini.write(section, QStringLiteral("F12QUANT"), yesNo(values.quantity), QStringLiteral("AMB_F12QUANT"));
    ini.write(section, QStringLiteral("F12CAMPOPADRAO"), QString::fromLatin1(stored),
              QStringLiteral("AMB_F12CAMPOPADRAO"));
    if (!ini.report())
        return false;
    kit::msgInfo(QStringLiteral("Configurações Gravadas com Sucesso !"), u"Informação"_s);
    return true;
}

void CONFIG_F12()
{
    using namespace lookup_ids;
    core::Settings &s = core::amb();
    kit::Dialog dialog(QStringLiteral("fConfig_F12"));

    const auto startChecked = [&dialog](int id, const QString &setting) {
        kit::CheckBox &box = dialog.check(id);
        box.setChecked(setting == QLatin1String("S"));
        return &box;
    };
    kit::CheckBox *cost = startChecked(kCost, s.AMB_F12PCUSTO);
    kit::CheckBox *reference = startChecked(kReference, s.AMB_F12REFER);
    kit::CheckBox *quantity = startChecked(kQuantity, s.AMB_F12QUANT);
    kit::CheckBox *margin = startChecked(kMargin, s.AMB_F12MARGEM);

    kit::ComboBox &search = dialog.combo(kSearchField);
    QStringList captions;
    for (const LookupField &f : lookupFields())
        captions << QString::fromUtf8(f.caption);
    search.setItems(captions);
    search.setIndex(lookupFieldEntry(s.AMB_F12CAMPOPADRAO));
    useEditFont(search.widget());

    shapeSettingsDialog(dialog,
                        {QStringLiteral("fConfig_F12"), u"Configurações de Consulta F12 / Busca de Produtos"_s, kTitle,
                         u"Configurações da Busca de Produtos/Consulta F12"_s, kGravar, kFechar},
                        [&] {
                            return GRAVA_CF12({cost->isChecked(), reference->isChecked(), quantity->isChecked(),
                                               margin->isChecked(), search.index()});
                        });
    dialog.onInit([cost] { kit::setFocusLater(cost->widget()); });
    runSettingsDialog(dialog);
}

} // namespace utilities
