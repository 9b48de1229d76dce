// The purchase-order voucher's dialogs: TELA_CPDC (order code and copies, from the menu or the
// order screen) and TELA_COPIAS (copies of the order the screen shows).
#include "reports/parameters/parameter_dialogs.h"

#include "reports/layer/destination_dialog.h"
#include "reports/parameters/dialog_frame.h"

#include "core/records/codes.h"
#include "core/records/dialog_routines.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QVariantList>

namespace reports {

namespace {

const QString kMenuTag = QStringLiteral("Rel");
constexpr int kOrderWidth = 6;

enum CpdcId { kOrder = 4906, kCopies = 4907, kConfirmar = 4908, kFechar = 4909 };
enum CopiasId { kCopiasCopies = 4644, kCopiasConfirmar = 4645, kCopiasFechar = 4646 };

void setUpCopies(kit::Edit &copies)
{
    copies.setPicture(QStringLiteral("99"));
    copies.setNumber(1);
    copies.onValid([&copies] { return copies.number().value_or(0) > 0; });
}

} // namespace

bool CHECA_CPDC(const QString &orderCode, kit::Edit &orderField)
{
    const QString code = orderCode.trimmed();
    if (code.size() != kOrderWidth)
        return true;
    dbf::WorkArea &pdc = core::areaOf("PDC");
    pdc.setOrder(1);
    if (!pdc.seek(core::toKey(code))) {
        kit::msgInfo(QStringLiteral("Pedido de Compra de Fornecedor não Encontrado, tente outro Código"),
                     QStringLiteral("Informação"));
        orderField.setValue(QString(kOrderWidth, u' '));
    }
    return true;
}

void TELA_CPDC(const QString &key, const QString &callerTag)
{
    const bool fromMenu = callerTag == kMenuTag;
    if (fromMenu)
        core::OPEN_FILES({QStringLiteral("PDC")});
    {
        kit::Dialog d(QStringLiteral("fTela_CPDC"));
        frameDialog(d, QStringLiteral("Impressão do Pedido de Compra"), kConfirmar, kFechar);
        kit::Edit &order = d.edit(kOrder);
        kit::Edit &copies = d.edit(kCopies);
        order.setPicture(QStringLiteral("999999"));
        order.setValue(QString(kOrderWidth, u' '));
        order.onValid([&] {
            order.setValue(core::padCode(order.value(), kOrderWidth));
            return CHECA_CPDC(order.value(), order);
        });
        setUpCopies(copies);
        d.button(kConfirmar).onClick([&] {
            if (order.value().trimmed().isEmpty()) {
                kit::msgInfo(QStringLiteral("O Código do Pedido de Compra precisa ser Preenchido"),
                             QStringLiteral("Informação"));
                return;
            }
            TI(key, {order.value(), callerTag, copies.number().value_or(0)});
        });
        d.onInit([&] { core::XSETFOCUS(order.widget()); });
        d.run();
    }
    if (fromMenu)
        core::engine().closeAll();
}

void TELA_COPIAS(const QString &key, const QString &orderCode, const QString &callerTag)
{
    kit::Dialog d(QStringLiteral("fTela_Copias"));
    const QString title =
        key == u"Pedido de Compra de Fornecedor" ? QStringLiteral("Impressão de um Pedido de Compra") : d.windowTitle();
    frameDialog(d, title, kCopiasConfirmar, kCopiasFechar, QStringLiteral("       Confirmar"));
    kit::Edit &copies = d.edit(kCopiasCopies);
    setUpCopies(copies);
    d.button(kCopiasConfirmar).onClick([&] {
        TI(key, {orderCode, callerTag, copies.number().value_or(0)});
        d.end();
    });
    d.onInit([&] { core::XSETFOCUS(copies.widget()); });
    d.run();
}

} // namespace reports
