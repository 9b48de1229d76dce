// What the workstation's settings dialogs share.
//   SettingsDialogShape / shapeSettingsDialog  the caption, the dialog font, the title label in the
//                  title font, "Gravar" (BMPGRAVAR) running the save and closing the dialog when
//                  the save went through, "Fechar" (BMPFECHAR) closing without saving.
//   runSettingsDialog  shows it modal and centred and takes the focus away before it is destroyed.
//   bindYesNo      a one-character field in upper case that can be left only holding "S" or "N".
//   IniWrites      writes config.ini keys through GRAVARINI one after the other and remembers
//                  whether the file took every one; report() tells the user when it did not, so a
//                  dialog never claims a success the file did not see.
//   iniNumber      a number as config.ini keeps it: plain decimals with a point.
#pragma once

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
    bool allTaken() const { return ok_; }
    // False, after the stop box, when a key did not reach the file.
    bool report() const;

  private:
    bool ok_ = true;
};

QString iniNumber(double value, int decimals);

// The stop box of a save whose row lock another workstation holds: nothing was written.
void reportRowInUse(const QString &message);

} // namespace utilities
