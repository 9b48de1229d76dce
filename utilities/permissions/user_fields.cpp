#include "utilities/permissions/user_fields.h"

#include "registers/users/user_picker.h"

#include "core/records/codes.h"
#include "core/records/dialog_routines.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace utilities {

namespace {

constexpr int kCodeWidth = 4;
constexpr int kLoginWidth = 10;
constexpr int kNameWidth = 50;

void blankFields(UserFields &f)
{
    f.code.setValue(QString(kCodeWidth, QLatin1Char(' ')));
    f.login.setValue(QString(kLoginWidth, QLatin1Char(' ')));
    f.name.setValue(QString(kNameWidth, QLatin1Char(' ')));
    f.dialog.update();
}

} // namespace

void setUpUserFields(UserFields &f, kit::Button &search, const QString &callerTag)
{
    blankFields(f);
    f.login.setEnabled(false);
    f.name.setEnabled(false);
    search.setBitmap(QStringLiteral("BMPBUSCAR"));
    search.setCaption(QString());
    search.onClick([&f, callerTag] {
        registers::BUSCA_USU(callerTag, f.code);
        core::XSETFOCUS(f.code.widget());
    });
}

QString lookUpUser(UserFields &f)
{
    if (f.code.value().trimmed().isEmpty()) {
        blankFields(f);
        return QString();
    }
    const QString code = core::padCode(f.code.value(), kCodeWidth);
    f.code.setValue(code);
    dbf::WorkArea &usu = core::areaOf("USU");
    usu.setOrder(1);
    if (!usu.seek(core::toKey(code))) {
        kit::msgInfo(u"Usuário não Cadastrado"_s, u"Informação"_s);
        blankFields(f);
        core::XSETFOCUS(f.code.widget());
        return QString();
    }
    f.login.setValue(core::fieldStr(usu, "USU_Login"));
    f.name.setValue(core::fieldStr(usu, "USU_Nome"));
    return code;
}

} // namespace utilities
