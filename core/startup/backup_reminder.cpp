#include "core/startup/backup_reminder.h"

#include "core/startup/later_steps.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/kit/boxes.h"

namespace core {

namespace {

void offerBackup(const QString &question)
{
    if (kit::msgNoYes(question, QStringLiteral("Confirme")))
        BACKUP_entry();
    else
        kit::msgInfo(QStringLiteral("É muito importante fazer o backup dos dados, o backup deve ser "
                                    "feito de preferência uma vez ao dia."),
                     QStringLiteral("Informação"));
}

} // namespace

void VERIFICAUBA(const text::Date &today)
{
    OPEN_FILES({QStringLiteral("UBA")});
    dbf::WorkArea *uba = engine().area("UBA");
    if (!uba)
        return; // the failed open has been reported
    uba->goTop();
    const text::Date last = fieldDate(*uba, "UBA_Data");
    engine().close("UBA");

    if (last.isEmpty()) {
        offerBackup(QStringLiteral("O backup nunca foi feito, deseja fazer o backup dos dados ?"));
        return;
    }
    const long days = today - last;
    if (days > 1)
        offerBackup(QStringLiteral("O último backup foi feito a ") + QString::number(days) +
                    QStringLiteral(" dias atrás, deseja fazer o backup dos dados ?"));
}

} // namespace core
