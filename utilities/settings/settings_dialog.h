// What the workstation's settings dialogs share.
//   SettingsDialogShape / shapeSettingsDialog  the caption, the dialog font, the title label in the
//                  title font, "Gravar" (BMPGRAVAR) running the save and closing the dialog when
//                  the save went through, "Fechar" (BMPFECHAR) closing without saving.
//   runSettingsDialog  shows it modal and centred and takes the focus away before it is destroyed.
//   bindYesNo      a one-character field in upper case that can be left only holding "S" or "N".
//   IniWrites      the config.ini keys of a save, each setting set at once (core::IniChange);
//                  report() writes them to the file in one go, all or none, and tells the user
//                  when the file did not take them, and why, so a dialog never claims a success
//                  the file did not see. iniNotSaved is that box's text for a failure.
//   iniNumber      a number as config.ini keeps it: plain decimals with a point.
#pragma once

#include "core/settings/config_ini.h"

#include <QString>

#include <functional>

class QWidget;

namespace kit {
class Dialog;
class Edit;
} // namespace kit

namespace utilities {

struct SettingsDialogShape {
    QString templateName;
    QString caption;
    int titleId;
    QString titleText;
    int gravarId;
    int fecharId;
};

void shapeSettingsDialog(kit::Dialog &dialog, const SettingsDialogShape &shape, std::function<bool()> save);
void runSettingsDialog(kit::Dialog &dialog);

// A list in the edit font (edit fields have it already).
void useEditFont(QWidget *control);
void bindYesNo(kit::Edit &edit, const QString &value);
bool isYesNo(const QString &value);

class IniWrites {
  public:
    void write(const QString &section, const QString &key, const QString &value, const QString &member);
    // False, after the stop box, when the keys did not reach the file.
    bool report();
    core::IniChange &change() { return change_; }

  private:
    core::IniChange change_;
};

QString iniNotSaved(const dbf::Error &failure);
void reportIniNotSaved(const dbf::Error &failure);

QString iniNumber(double value, int decimals);

// The stop box of a save whose row lock another workstation holds: nothing was written.
void reportRowInUse(const QString &message);

} // namespace utilities
