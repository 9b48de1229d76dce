#include "utilities/settings/printing_settings.h"

#include "utilities/settings/own_table.h"
#include "utilities/settings/settings_dialog.h"

#include "core/settings/config_ini.h"
#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"
#include "platform/dbf/cleanup.h"
#include "platform/dbf/engine.h"
#include "core/tables/fields.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/files.h"
#include "platform/kit/focus.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace utilities {
namespace {

constexpr std::array<const char *, 4> kHeaderFields{"CAB_801", "CAB_802", "CAB_803", "CAB_804"};
constexpr int kHeaderWidth = 80;
constexpr int kLogoFileWidth = 255;

std::array<QString *, 4> headerSettings()
{
    core::Settings &s = core::amb();
    return {&s.AMB_CABEC801, &s.AMB_CABEC802, &s.AMB_CABEC803, &s.AMB_CABEC804};
}

// A numeric field under its mask; a number that does not fit keeps the value it had.
struct NumberField {
    int id;
    const char *picture;
    int decimals;
    double core::Settings::*setting;
    const char *key;
    const char *member;
};

// In the order their keys are written.
const std::array<NumberField, 4> kNumbers{{
    {printing_ids::kLogoWidth, "@E 999.99", 2, &core::Settings::AMB_LIMAGEM, "LIMAGEM", "AMB_LIMAGEM"},
    {printing_ids::kLogoHeight, "@E 999.99", 2, &core::Settings::AMB_AIMAGEM, "AIMAGEM", "AMB_AIMAGEM"},
    {printing_ids::kLeftMargin, "@E 9.99", 2, &core::Settings::AMB_MARGEME, "MARGEME", "AMB_MARGEME"},
    {printing_ids::kTopMargin, "@E 9", 0, &core::Settings::AMB_MARGEMS, "MargemS", "AMB_MARGEMS"},
}};

} // namespace

HeaderLines loadHeaderLines()
{
    HeaderLines lines;
    OwnTable cab("CAB");
    if (dbf::WorkArea *area = cab.area()) {
        area->goTop();
        for (std::size_t i = 0; i < lines.size(); ++i)
            lines[i] = core::fieldStr(*area, kHeaderFields[i]);
    }
    cab.end();
    return lines;
}

bool GRAVA_CABEC(const HeaderLines &lines, core::IniChange *ini)
{
    OwnTable cab("CAB");
    dbf::WorkArea *area = cab.area();
    if (!area)
        return false;
    dbf::RowLock row = lockFirstRow(*area);
    if (!row.held()) {
        reportRowInUse(u"As linhas do cabeçalho dos relatórios estão em uso em outro computador "
                       "e as configurações não foram gravadas. Tente novamente."_s);
        return false;
    }
    const auto settings = headerSettings();
    const core::Settings before = core::amb();
    std::optional<dbf::Error> iniFailure;
    try {
        // A config.ini that cannot even be written beside its place has changed nothing.
        if (ini)
            ini->prepare();
        dbf::WorkUnit unit(core::engine());
        for (std::size_t i = 0; i < lines.size(); ++i)
            core::setFieldStr(*area, kHeaderFields[i], lines[i]);
        area->commit();
        if (ini) {
            try {
                ini->place();
            } catch (const dbf::Error &e) {
                iniFailure = e; // the lines go back with the unit
            }
        }
        if (!iniFailure) {
            try {
                unit.commit();
            } catch (...) {
                // The unit ended with its lines back: config.ini too.
                if (ini)
                    dbf::cleanUp([ini] { ini->putBack(); });
                throw;
            }
        }
    } catch (const dbf::Error &e) {
        if (!ini || e.file() != QFile::encodeName(core::configIniPath()).toStdString()) {
            core::amb() = before;
            throw;
        }
        iniFailure = e;
    } catch (...) {
        core::amb() = before;
        throw;
    }
    row.unlock();
    cab.end();
    for (std::size_t i = 0; i < lines.size(); ++i)
        *settings[i] = lines[i];
    if (iniFailure) {
        reportIniNotSaved(*iniFailure);
        return false;
    }
    return true;
}

void TIPOI()
{
    using namespace printing_ids;
    core::Settings &s = core::amb();
    const HeaderLines header = loadHeaderLines();

    kit::Dialog dialog(QStringLiteral("fConfigIMP"));

    kit::ComboBox &mode = dialog.combo(kMode);
    mode.setItems({QString::fromUtf8(kModeText), QString::fromUtf8(kModeGraphic)});
    mode.setIndex(s.AMB_TG == QLatin1String("T") ? 1 : 2);
    useEditFont(mode.widget());

    kit::ComboBox &port = dialog.combo(kPort);
    QStringList ports{QStringLiteral("LPT1"), QStringLiteral("LPT2")};
    // A queue named by hand in config.ini stays what it is until the user picks another port.
    if (!s.AMB_PORTA.trimmed().isEmpty() && !ports.contains(s.AMB_PORTA.trimmed()))
        ports << s.AMB_PORTA.trimmed();
    port.setItems(ports);
    port.setValue(s.AMB_PORTA.trimmed().isEmpty() ? ports.first() : s.AMB_PORTA.trimmed());
    useEditFont(port.widget());
    const auto isTextMode = [&mode] { return mode.index() == 1; };
    port.setEnabled(isTextMode());
    mode.onChange([&port, isTextMode] { port.setEnabled(isTextMode()); });

    for (const NumberField &n : kNumbers) {
        kit::Edit &edit = dialog.edit(n.id);
        edit.setPicture(QString::fromLatin1(n.picture));
        edit.setNumber(s.*n.setting);
    }

    kit::Edit &printLogo = dialog.edit(kPrintLogo);
    bindYesNo(printLogo, s.AMB_IMPRIMIRI);

    kit::Edit &logoFile = dialog.edit(kLogoFile);
    logoFile.setValue(
        s.AMB_PATHIMAGEM.leftJustified(std::max<int>(kLogoFileWidth, s.AMB_PATHIMAGEM.size()), QLatin1Char(' ')));
    logoFile.setEnabled(false);
    kit::Button &search = dialog.button(kLogoSearch);
    search.setBitmap(QStringLiteral("BMPBUSCAR"));
    search.onClick([&logoFile] {
        const QString chosen = kit::getOpenFileName(
            QStringLiteral("*.bmp"), u"Escolha o Arquivo que será usado no lugar do cabeçalho"_s, QDir::currentPath());
        logoFile.setValue(chosen.leftJustified(std::max<int>(kLogoFileWidth, chosen.size()), QLatin1Char(' ')));
    });

    for (std::size_t i = 0; i < kHeaderLines.size(); ++i) {
        kit::Edit &line = dialog.edit(kHeaderLines[i]);
        line.setValue(header[i].leftJustified(kHeaderWidth, QLatin1Char(' ')).left(kHeaderWidth));
    }

    shapeSettingsDialog(
        dialog,
        {QStringLiteral("fConfigIMP"), u"Configuração de Tipo de Impressão"_s, kTitle,
         u"Configuração de Impressora/Relatórios"_s, kGravar, kFechar},
        [&] {
            HeaderLines lines;
            for (std::size_t i = 0; i < kHeaderLines.size(); ++i)
                lines[i] = dialog.edit(kHeaderLines[i]).value();
            std::array<double, kNumbers.size()> numbers{};
            for (std::size_t i = 0; i < kNumbers.size(); ++i)
                numbers[i] = dialog.edit(kNumbers[i].id).number().value_or(s.*kNumbers[i].setting);

            IniWrites ini;
            const QString ti = QStringLiteral("TI");
            ini.write(ti, QStringLiteral("TG"), isTextMode() ? QStringLiteral("T") : QStringLiteral("G"),
                      QStringLiteral("AMB_TG"));
            ini.write(ti, QStringLiteral("PORTA"), port.value(), QStringLiteral("AMB_PORTA"));
            ini.write(ti, QStringLiteral("IMPRIMIRI"), printLogo.value(), QStringLiteral("AMB_IMPRIMIRI"));
            ini.write(ti, QStringLiteral("PATHIMAGEM"), logoFile.value(), QStringLiteral("AMB_PATHIMAGEM"));
            for (std::size_t i = 0; i < kNumbers.size(); ++i)
                ini.write(ti, QString::fromLatin1(kNumbers[i].key), iniNumber(numbers[i], kNumbers[i].decimals),
                          QString::fromLatin1(kNumbers[i].member));
            const bool saved = GRAVA_CABEC(lines, &ini.change());
            if (saved)
                for (std::size_t i = 0; i < kNumbers.size(); ++i)
                    s.*kNumbers[i].setting = numbers[i];
            if (!saved)
                return false;
            kit::msgInfo(QStringLiteral("Dados Alterados com Sucesso"));
            return true;
        });
    dialog.onInit([&mode] { kit::setFocusLater(mode.widget()); });
    runSettingsDialog(dialog);
}

} // namespace utilities
