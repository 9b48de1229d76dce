// TELA_DATAS: the plain period dialog. Here the end-date field carries the date check.
#include "reports/parameters/parameter_dialogs.h"

#include "reports/layer/destination_dialog.h"
#include "reports/parameters/dialog_frame.h"

#include "core/records/dialog_routines.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QVariantList>

namespace reports {

namespace {

// Control ids on the "fDatas" form; kConfirmar and kFechar go to frameDialog as the dialog's
// confirm and close buttons.
enum Id { kStart = 4195, kEnd = 4197, kConfirmar = 4198, kFechar = 4199 };

} // namespace

void TELA_DATAS(const QString &key)
{
    kit::Dialog d(QStringLiteral("fDatas"));
    frameDialog(d, QStringLiteral("Datas"), kConfirmar, kFechar);
    kit::Edit &start = d.edit(kStart);
    kit::Edit &end = d.edit(kEnd);
    setUpDateField(start);
    setUpDateField(end);
    start.onValid([&] { return acceptDate(start); });
    // The && short-circuits, so CHECADATAFINAL compares the two typed dates only after the end
    // date passes acceptDate on its own, with the end field as the one it reports against.
    end.onValid([&] { return acceptDate(end) && core::CHECADATAFINAL(typedDate(start), typedDate(end), end); });
    // TI gets the key and the two dates in order: start first, then end.
    d.button(kConfirmar).onClick([&] { TI(key, {dateParameter(start), dateParameter(end)}); });
    d.onInit([&] { core::XSETFOCUS(start.widget()); });
    d.run();
}

} // namespace reports
