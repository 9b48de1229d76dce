#include "core/access/login.h"

#include "core/access/passwords.h"
#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/dbf/row_lock.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"

#include <QApplication>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace core {
namespace {

constexpr int kLoginOrder = 3;  // USU003: USU_Login
constexpr int kTypedWidth = 10; // the dialog's login and password fields

QString withoutTrailingBlanks(QString s)
{
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

// A password stored in an old form is replaced by its hash as soon as it has proved right. A row
// that cannot be locked keeps its old value and is tried again at the next login.
void storeAgain(dbf::WorkArea &usu, const QString &password)
{
    dbf::RowLock row(usu);
    if (!row.held())
        return;
    usu.setString("USU_Senha", hashPassword(password));
    usu.commit();
}

} // namespace

bool CHECA_LOGIN(const QString &login, const QString &password)
{
    dbf::WorkArea *usu = engine().area("USU");
    if (!usu) {
        checkNoUser(password);
        return false;
    }
    const int loginWidth = usu->field(usu->fieldIndex("USU_Login")).width;
    const QString wanted = withoutTrailingBlanks(login.left(loginWidth));

    usu->setOrder(kLoginOrder);
    // Full-width key: the seek finds exactly this login, not a longer one beginning with it.
    const bool found = usu->seek(toKey(wanted.leftJustified(loginWidth, u' '))) &&
                       withoutTrailingBlanks(fieldStr(*usu, "USU_Login")) == wanted;
    // Unknown, inactive or known: the password costs the same work, so the time taken tells
    // nothing about which logins exist.
    if (!found) {
        checkNoUser(password);
        return false;
    }
    const PasswordCheck check = checkPassword(password, usu->getString("USU_Senha"));
    if (!check.matches || !fieldStr(*usu, "USU_AI").startsWith(u'A'))
        return false;
    if (check.storeAgain)
        storeAgain(*usu, password);

    amb().AMB_CODUSU = fieldStr(*usu, "USU_Codigo");
    return true;
}

bool TELA_LOGIN()
{
    using namespace login_ids;
    OPEN_FILES({"USU"});
    bool success = false;
    {
        kit::Dialog dialog(QStringLiteral("fLogin"));
        dialog.setTitle(QStringLiteral("Identifique-se"));
        dialog.label(kLoginLabel).setText(QStringLiteral("Login"));
        dialog.label(kPasswordLabel).setText(QStringLiteral("Senha"));
        kit::Edit &login = dialog.edit(kLogin);
        kit::Edit &password = dialog.edit(kPassword);
        login.setCapacity(kTypedWidth);
        password.setCapacity(kTypedWidth);
        login.setValue(QString(kTypedWidth, u' '));
        password.setValue(QString(kTypedWidth, u' '));
        password.widget()->setEchoMode(QLineEdit::Password);

        kit::Button &confirmar = dialog.button(kConfirmar);
        confirmar.setCaption(QStringLiteral("     Confirmar"));
        confirmar.setBitmap(QStringLiteral("bmpGravar"));
        confirmar.onClick([&] {
            if (CHECA_LOGIN(login.value(), password.value())) {
                success = true;
                dialog.end(1);
            } else {
                kit::msgInfo(QStringLiteral("Login ou Senha Incorretos"), u"Informações"_s);
            }
        });
        kit::Button &fechar = dialog.button(kFechar);
        fechar.setCaption(QStringLiteral("      Fechar"));
        fechar.setBitmap(QStringLiteral("bmpFechar"));
        dialog.setCloseButton(kFechar);
        dialog.run();
        // The focused field must not see its focus-out while the dialog is being destroyed.
        if (QWidget *focused = QApplication::focusWidget(); focused && dialog.isAncestorOf(focused))
            focused->clearFocus();
    }
    engine().closeAll();
    return success;
}

} // namespace core
