#include "utilities/settings/settings_dialog.h"

#include "core/errors/engine_error_text.h"
#include "core/settings/config_ini.h"
#include "core/startup/screen_fonts.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <charconv>

using namespace Qt::StringLiterals;

namespace utilities {

void shapeSettingsDialog(kit::Dialog &dialog, const SettingsDialogShape &shape, std::function<bool()> save)
{
    dialog.setTitle(shape.caption);
    kit::Label &title = dialog.label(shape.titleId);
    title.setText(shape.titleText);
    title.widget()->setFont(core::OFONTETITULO());

    kit::Button &gravar = dialog.button(shape.gravarId);
    gravar.setCaption(QStringLiteral("Gravar"));
    gravar.setBitmap(QStringLiteral("BMPGRAVAR"));
    kit::Button &fechar = dialog.button(shape.fecharId);
    fechar.setCaption(QStringLiteral("Fechar"));
    fechar.setBitmap(QStringLiteral("BMPFECHAR"));
    gravar.onClick([&dialog, save = std::move(save)] {
        if (save())
            dialog.end(1);
    });
    dialog.setCloseButton(shape.fecharId);
}

void runSettingsDialog(kit::Dialog &dialog)
{
    dialog.run();
    // The focused field must not see its focus-out while the dialog is being destroyed.
    if (QWidget *focused = QApplication::focusWidget(); focused && dialog.isAncestorOf(focused))
        focused->clearFocus();
}

void useEditFont(QWidget *control) { control->setFont(core::OFONTEGETS()); }

bool isYesNo(const QString &value) { return value == QLatin1String("S") || value == QLatin1String("N"); }

void bindYesNo(kit::Edit &edit, const QString &value)
{
    edit.setPicture(QStringLiteral("@!"));
    edit.setValue(value.left(1).toUpper().leftJustified(1, QLatin1Char(' ')));
    edit.onValid([&edit] { return isYesNo(edit.value()); });
}

void IniWrites::write(const QString &section, const QString &key, const QString &value, const QString &member)
{
    change_.set(section, key, value, member);
}

bool IniWrites::report()
{
    const std::optional<dbf::Error> failure = change_.save();
    if (failure)
        reportIniNotSaved(*failure);
    return !failure;
}

QString iniNotSaved(const dbf::Error &failure)
{
    QString text = u"Não foi possível gravar as configurações no arquivo config.ini: elas valem somente até o "
                   "programa ser fechado. "_s;
    // A disk that is full or failing is told as such; anything else is most often a folder the
    // program may not change.
    if (failure.kind() == dbf::ErrorKind::DiskFull || failure.kind() == dbf::ErrorKind::ReadWrite)
        return text + core::engineErrorCause(failure) + u'.';
    return text + u"Verifique se a pasta do programa permite alterar os arquivos."_s;
}

void reportIniNotSaved(const dbf::Error &failure) { kit::msgStop(iniNotSaved(failure), u"Atenção"_s); }

QString iniNumber(double value, int decimals)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return QString::fromLatin1(buffer, int(r.ptr - buffer));
}

void reportRowInUse(const QString &message) { kit::msgStop(message, u"Atenção"_s); }

} // namespace utilities
