#include "utilities/settings/main_screen_settings.h"

#include "utilities/settings/settings_dialog.h"

#include "core/settings/settings.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/files.h"
#include "platform/kit/focus.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <cmath>

using namespace Qt::StringLiterals;

namespace utilities {
namespace {

using S = core::Settings;

struct PixelSetting {
    const char *key;
    const char *member;
    double S::*setting;
};

// In the order of MainScreenSettings::numbers and of the keys written.
const std::array<PixelSetting, 4> kPixels{{
    {"LIMAGEM", "AMB_PRILIMAGEM", &S::AMB_PRILIMAGEM},
    {"AIMAGEM", "AMB_PRIAIMAGEM", &S::AMB_PRIAIMAGEM},
    {"MSPRI", "AMB_PRIMS", &S::AMB_PRIMS},
    {"MEPRI", "AMB_PRIME", &S::AMB_PRIME},
}};

constexpr int kLogoFileWidth = 255;

QString padded(const QString &file)
{
    return file.leftJustified(std::max<int>(kLogoFileWidth, file.size()), QLatin1Char(' '));
}

} // namespace

bool GRAVA_CONFPRI(const MainScreenSettings &values)
{
    IniWrites ini;
    const QString section = QStringLiteral("PRINCIPAL");
    ini.write(section, QStringLiteral("LD"), values.logo ? QStringLiteral("L") : QStringLiteral("D"),
              QStringLiteral("AMB_LD"));
    ini.write(section, QStringLiteral("PATHIMAGEM"), values.logoFile, QStringLiteral("AMB_PRIPATHIMAGEM"));
    core::Settings &s = core::amb();
    for (std::size_t i = 0; i < kPixels.size(); ++i) {
        // As the field's mask shows it: a whole number.
        const double whole = std::round(values.numbers[i]);
        ini.write(section, QString::fromLatin1(kPixels[i].key), iniNumber(whole, 0),
                  QString::fromLatin1(kPixels[i].member));
        s.*kPixels[i].setting = whole;
    }
    if (!ini.report())
        return false;
    kit::msgInfo(u"Dados Alterados com Sucesso, para que as novas configurações façam efeito é "
                 "necessário reiniciar o programa."_s,
                 u"Informação"_s);
    return true;
}

void CONFIG_PRINCIPAL()
{
    using namespace main_screen_ids;
    core::Settings &s = core::amb();
    kit::Dialog dialog(QStringLiteral("fConfig_Principal"));

    kit::ComboBox &shows = dialog.combo(kShows);
    shows.setItems({QString::fromUtf8(kShowCompanyData), QString::fromUtf8(kShowLogo)});
    shows.setIndex(s.AMB_LD == QLatin1String("D") ? 1 : 2);
    useEditFont(shows.widget());

    kit::Edit &logoFile = dialog.edit(kLogoFile);
    logoFile.setValue(padded(s.AMB_PRIPATHIMAGEM));
    logoFile.setEnabled(false);
    kit::Button &search = dialog.button(kLogoSearch);
    search.setBitmap(QStringLiteral("BMPBUSCAR"));
    search.onClick([&logoFile] {
        logoFile.setValue(padded(kit::getOpenFileName(
            QStringLiteral("*.bmp"), QStringLiteral("Escolha o Logotipo para a Tela Principal"), QDir::currentPath())));
    });

    for (std::size_t i = 0; i < kNumbers.size(); ++i) {
        kit::Edit &edit = dialog.edit(kNumbers[i]);
        edit.setPicture(QStringLiteral("@E 99999"));
        edit.setNumber(s.*kPixels[i].setting);
    }
    const auto followChoice = [&] {
        const bool logo = shows.index() == 2;
        for (int id : kNumbers)
            dialog.edit(id).setEnabled(logo);
        search.setEnabled(logo);
    };
    followChoice();
    shows.onChange(followChoice);

    shapeSettingsDialog(dialog,
                        {QStringLiteral("fConfig_Principal"), u"Configuração da Tela Principal do Sistema"_s, kTitle,
                         u"Configurações da Tela Principal do Programa"_s, kGravar, kFechar},
                        [&] {
                            MainScreenSettings values{shows.index() == 2, logoFile.value(), {}};
                            for (std::size_t i = 0; i < kNumbers.size(); ++i)
                                values.numbers[i] = dialog.edit(kNumbers[i]).number().value_or(s.*kPixels[i].setting);
                            return GRAVA_CONFPRI(values);
                        });
    dialog.onInit([&shows] { kit::setFocusLater(shows.widget()); });
    runSettingsDialog(dialog);
}

} // namespace utilities
