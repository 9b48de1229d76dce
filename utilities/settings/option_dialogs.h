// The yes/no option dialogs of config.ini, described as data: stock movements ([MMC]), purchase
// orders ([CONFIGPDC]) and start-up ([INICIALIZACAO]). Each field is a one-character "S"/"N"
// field starting from its setting; "Gravar" writes the keys in the listed order through GRAVARINI
// (which sets the settings) and ends with the dialog's success text, or with a stop box and the
// dialog still open when config.ini did not take a key.
#pragma once

#include "utilities/settings/settings_dialog.h"

#include "core/settings/settings.h"

#include <QStringList>

#include <vector>

namespace utilities {

struct YesNoOption {
    int id;
    const char *key;
    const char *member;
    QString core::Settings::*setting;
};

struct OptionDialog {
    SettingsDialogShape shape;
    const char *section;
    std::vector<YesNoOption> options;
    QString savedText;
};

const OptionDialog &stockMovementOptions();
const OptionDialog &purchaseOrderOptions();
const OptionDialog &startUpOptions();

// The values in the order of the dialog's options.
bool saveOptions(const OptionDialog &dialog, const QStringList &values);
void runOptionDialog(const OptionDialog &dialog);

inline bool GRAVA_CONFIGMMC(const QStringList &values) { return saveOptions(stockMovementOptions(), values); }
inline bool GRAVA_CPDC(const QStringList &values) { return saveOptions(purchaseOrderOptions(), values); }
inline bool GRAVA_CINI(const QStringList &values) { return saveOptions(startUpOptions(), values); }
inline void CONFIG_MMC() { runOptionDialog(stockMovementOptions()); }
inline void CONFIG_PDC() { runOptionDialog(purchaseOrderOptions()); }
inline void CONFIG_INI() { runOptionDialog(startUpOptions()); }

} // namespace utilities
