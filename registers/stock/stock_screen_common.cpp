#include "registers/stock/stock_screen_common.h"

#include "registers/framework/screen_frame.h"
#include "registers/stock/stock_texts.h"

#include "core/records/codes.h"
#include "core/records/dialog_routines.h"
#include "core/settings/settings.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"

#include <QLineEdit>

namespace registers {

using namespace stock_texts;

ProductFound findStockProduct(int order, const QString &key, StockProduct &out)
{
    dbf::WorkArea &pro = core::areaOf("PRO");
    const int previous = pro.order();
    pro.setOrder(order);
    const bool found = pro.seek(core::toKey(key));
    pro.setOrder(previous);
    if (!found)
        return ProductFound::NotFound;
    out.codigo = core::fieldStr(pro, "PRO_Codigo");
    out.codBar = core::fieldStr(pro, "PRO_CodBar");
    out.desc = core::fieldStr(pro, "PRO_Desc");
    out.unid = core::fieldStr(pro, "PRO_Unid");
    out.quant = pro.getNumber("PRO_Quant");
    out.pcusto = pro.getNumber("PRO_PCusto");
    out.margem = pro.getNumber("PRO_Margem");
    out.pvenda = pro.getNumber("PRO_PVenda");
    return core::fieldStr(pro, "PRO_AI") == QLatin1String("I") ? ProductFound::Inactive : ProductFound::Found;
}

QString blanks(int width) { return QString(width, QLatin1Char(' ')); }

TypedProduct typedProduct(kit::Edit &field, const kit::Edit &codeField, bool byBarcode)
{
    TypedProduct t;
    if (field.value().trimmed().isEmpty()) {
        t.blank = true;
        t.clear = !byBarcode || codeField.value().trimmed().isEmpty();
        return t;
    }
    if (byBarcode) {
        t.key = field.value().leftJustified(14, QLatin1Char(' '), true);
    } else {
        t.key = stockProductCode(field.value());
        field.setValue(t.key);
    }
    return t;
}

bool acceptCodeShowingDescription(kit::Edit &code, kit::Edit &description, const char *alias, const char *descField,
                                  const QString &notFound, QWidget *next)
{
    description.setValue(blanks(50));
    if (code.value().trimmed().isEmpty())
        return true;
    const QString padded = core::padCode(code.value(), 6);
    code.setValue(padded);
    dbf::WorkArea &area = core::areaOf(alias);
    area.setOrder(1);
    if (!area.seek(core::toKey(padded))) {
        kit::msgInfo(notFound, kInformacaoExcl);
        code.setValue(blanks(6));
        return false;
    }
    description.setValue(core::fieldStr(area, descField));
    core::XSETFOCUS(next);
    return true;
}

bool acceptMovementDate(kit::Edit &date) { return core::acceptExistingDate(date); }

namespace {

QString fieldLabel(const QString &field)
{
    static const struct {
        const char *field;
        const char *label;
    } labels[] = {
        {"MMC_Quant", "Quantidade"},   {"MMC_Valor", "Valor Total"},      {"PRO_Quant", "Quant.Atual em Estq."},
        {"PRO_PCusto", "Custo Médio"}, {"PRO_Margem", "Margem de Lucro"}, {"PRO_PVenda", "Preço de Venda"},
    };
    for (const auto &l : labels)
        if (field == QLatin1String(l.field))
            return QString::fromUtf8(l.label);
    return field;
}

} // namespace

void showPostingFailure(const Posting &posting, const QString &productMissing)
{
    switch (posting.result) {
    case PostResult::Posted:
    case PostResult::Refused: return;
    case PostResult::ProductMissing: kit::msgInfo(productMissing, kInformacao); return;
    case PostResult::ProductLocked: kit::msgInfo(kProdutoBloqueado, kInformacao); return;
    case PostResult::MovementNotWritten: kit::msgInfo(kMovimentoBloqueado, kInformacao); return;
    case PostResult::ValueTooLarge: kit::msgInfo(kValorNaoCabe.arg(fieldLabel(posting.field)), kInformacao); return;
    case PostResult::NotWritten: kit::msgInfo(kGravacaoDesfeita.arg(posting.reason), kInformacao); return;
    }
}

bool barcodeFirstOnOpen() { return core::amb().AMB_MMCCODBAR != QLatin1String("N"); }
bool barcodeFirstAfterSave() { return core::amb().AMB_MMCCODBAR == QLatin1String("S"); }

void StockFrame::setUp(const QString &title, std::function<bool()> save)
{
    frameScreen(d_, title, ids_.title);
    kit::Button &gravar = d_.button(ids_.gravar);
    gravar.setBitmap(QStringLiteral("BMPGRAVAR"));
    gravar.setCaption(QStringLiteral("      Gravar"));
    gravar.onClick([this, save = std::move(save)] {
        if (!save())
            core::XSETFOCUS(d_.edit(ids_.codPro).widget());
    });
    kit::Button &fechar = d_.button(ids_.fechar);
    fechar.setBitmap(QStringLiteral("BMPFECHAR"));
    fechar.setCaption(QStringLiteral("      Fechar"));
    d_.setCloseButton(ids_.fechar);
    d_.onInit([this] { focusFirst(barcodeFirstOnOpen()); });
}

void StockFrame::focusFirst(bool barcode) { core::XSETFOCUS(d_.edit(barcode ? ids_.codBar : ids_.codPro).widget()); }

void StockFrame::clearMovement()
{
    for (int id : {ids_.quant, ids_.vUnit, ids_.vTotal})
        d_.edit(id).setNumber(0);
    d_.edit(ids_.data).setDate(text::Date::today());
    d_.edit(ids_.doc).setValue(blanks(10));
}

bool StockFrame::readyToPost(const QString &zeroQuantity)
{
    kit::Edit &code = d_.edit(ids_.codPro);
    if (code.value().trimmed().isEmpty()) {
        kit::msgInfo(kCodigoVazio, kInformacao);
        core::XSETFOCUS(code.widget());
        return false;
    }
    kit::Edit &quantity = d_.edit(ids_.quant);
    if (quantity.number().value_or(0) == 0) {
        kit::msgInfo(zeroQuantity, kInformacao);
        core::XSETFOCUS(quantity.widget());
        return false;
    }
    return true;
}

bool StockFrame::finishPosting(const Posting &posting, const QString &productMissing,
                               const std::function<void()> &reset)
{
    if (posting.result != PostResult::Posted) {
        showPostingFailure(posting, productMissing);
        return false;
    }
    reset();
    focusFirst(barcodeFirstAfterSave());
    return true;
}

} // namespace registers
