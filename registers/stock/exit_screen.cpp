#include "registers/stock/exit_screen.h"

#include "registers/product_picker/picker_keys.h"
#include "registers/simple/simple_registers.h"
#include "registers/stock/line_value.h"
#include "registers/stock/stock_ids.h"
#include "registers/stock/stock_posting.h"
#include "registers/stock/stock_screen_common.h"
#include "registers/stock/stock_texts.h"

#include "core/records/codes.h"
#include "core/records/dialog_routines.h"
#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace registers {

using namespace exit_ids;
using namespace stock_texts;

bool VERIFICA_QUANTSAIDA(double &quantity, const double &stock, const QString &operation)
{
    if (operation == QLatin1String("Saida") && quantity > 0 && quantity > stock) {
        kit::msgInfo(kSaidaAcimaEstoque, kInformacao);
        quantity = 0;
        return false;
    }
    return quantity >= 0;
}

namespace {

constexpr int kF5 = 116;

class ExitScreen {
  public:
    ExitScreen(kit::Dialog &dialog, const QString &operation)
        : d(dialog), frame_(dialog, {kTitle, kCodPro, kCodBar, kQuant, kVUnit, kVTotal, kData, kDoc, kGravar, kFechar}),
          operation_(operation)
    {
    }

    void setUp();
    bool PEGA_PROSAIDA(bool byBarcode);
    bool PEGA_TISDESC();
    bool quantityLeft();
    bool GRAVA_SAIDA();

  private:
    kit::Edit &edit(int id) { return d.edit(id); }
    double typed(int id) { return edit(id).number().value_or(0); }
    void show(int id, double value) { edit(id).setNumber(value); }
    bool estorno() const { return operation_ == QLatin1String("Estorno"); }
    void clearProduct();
    void loadProduct(const StockProduct &p);
    void reset();

    kit::Dialog &d;
    StockFrame frame_;
    QString operation_;
    double nQuantA = 0; // the stock shown, as loaded when the product was chosen
};

void ExitScreen::setUp()
{
    const core::Settings &amb = core::amb();
    frame_.setUp(estorno() ? kTituloEstornoSaida : kTituloSaida, [this] { return GRAVA_SAIDA(); });

    edit(kQuantA).setPicture(amb.AMB_PICTUREQ11);
    edit(kQuant).setPicture(amb.AMB_PICTUREQ11);
    edit(kVUnit).setPicture(amb.AMB_PICTUREPV14);
    edit(kVTotal).setPicture(amb.AMB_PICTUREPV14);
    for (int id : {kDescPro, kUnid, kQuantA, kVTotal, kDescTis})
        edit(id).setEnabled(false);
    reset();

    edit(kCodPro).setSelectAllOnEntry(true);
    edit(kCodPro).onValid([this] { return PEGA_PROSAIDA(false); });
    edit(kCodBar).onValid([this] { return PEGA_PROSAIDA(true); });
    edit(kQuant).onValid([this] { return quantityLeft(); });
    edit(kVUnit).onValid([this] {
        show(kVTotal, lineValue(typed(kQuant), typed(kVUnit)).toDouble());
        return true;
    });
    edit(kCodTis).onValid([this] { return PEGA_TISDESC(); });
    edit(kData).onValid([this] { return acceptMovementDate(edit(kData)); });
    auto pickExitType = [this] {
        BUSCA_TIS(QStringLiteral("Saida"), edit(kCodTis));
        core::XSETFOCUS(edit(kCodTis).widget());
    };
    edit(kCodTis).onKey([pickExitType](int key) {
        if (key == kF5)
            pickExitType();
    });
    kit::Button &exitTypeSearch = d.button(kBuscaTis);
    exitTypeSearch.setBitmap(QStringLiteral("BMPBUSCAR"));
    exitTypeSearch.onClick(pickExitType);
    bindProductPicker(d, QStringLiteral("Saida"), kCodPro, kCodBar, kBuscaPro);
}

void ExitScreen::clearProduct()
{
    edit(kCodPro).setValue(blanks(kStockCodeWidth));
    edit(kDescPro).setValue(blanks(50));
    edit(kUnid).setValue(blanks(3));
    edit(kCodBar).setValue(blanks(14));
    nQuantA = 0;
    show(kQuantA, 0);
}

void ExitScreen::loadProduct(const StockProduct &p)
{
    edit(kCodPro).setValue(p.codigo);
    edit(kCodBar).setValue(p.codBar);
    edit(kUnid).setValue(p.unid);
    edit(kDescPro).setValue(p.desc);
    nQuantA = p.quant;
    show(kQuantA, nQuantA);
    show(kVUnit, p.pvenda);
}

void ExitScreen::reset()
{
    clearProduct();
    frame_.clearMovement();
    edit(kCodTis).setValue(blanks(6));
    edit(kDescTis).setValue(blanks(50));
}

bool ExitScreen::PEGA_PROSAIDA(bool byBarcode)
{
    kit::Edit &field = edit(byBarcode ? kCodBar : kCodPro);
    const TypedProduct typed = typedProduct(field, edit(kCodPro), byBarcode);
    if (typed.blank) {
        if (typed.clear)
            clearProduct();
        return true;
    }
    StockProduct p;
    switch (findStockProduct(byBarcode ? 6 : 1, typed.key, p)) {
    case ProductFound::Found: loadProduct(p); return true;
    case ProductFound::NotFound: kit::msgInfo(kProdutoNaoCadastrado, kInformacaoExcl); break;
    case ProductFound::Inactive: kit::msgInfo(kProdutoInativo, kInformacao); break;
    }
    clearProduct();
    return false;
}

bool ExitScreen::quantityLeft()
{
    double q = typed(kQuant);
    show(kVTotal, lineValue(q, typed(kVUnit)).toDouble());
    const bool accepted = VERIFICA_QUANTSAIDA(q, nQuantA, operation_);
    show(kQuant, q);
    return accepted;
}

bool ExitScreen::PEGA_TISDESC()
{
    return acceptCodeShowingDescription(edit(kCodTis), edit(kDescTis), "TIS", "TIS_Desc", kTipoSaidaNaoCadastrado,
                                        d.button(kBuscaTis).widget());
}

bool ExitScreen::GRAVA_SAIDA()
{
    if (!frame_.readyToPost(kQuantZeroSaida))
        return true;
    const QString code = edit(kCodPro).value();
    const double q = typed(kQuant);
    MovementRow row;
    row.codPro = code;
    row.doc = edit(kDoc).value();
    row.oper = estorno() ? QLatin1Char('R') : QLatin1Char('S');
    row.quantity = q;
    row.date = edit(kData).date().value_or(text::Date());
    row.value = storedLineValue(q, typed(kVUnit));
    row.codTis = edit(kCodTis).value().trimmed().isEmpty() ? blanks(6) : edit(kCodTis).value();

    // The stock check once more, against the stock as it stands under the product's lock:
    // another workstation may have taken goods out since the product was chosen.
    bool overStock = false;
    double stockNow = 0;
    const bool reversal = estorno();
    auto plan = [&](const dbf::WorkArea &pro) -> std::optional<ProductChange> {
        stockNow = pro.getNumber("PRO_Quant");
        if (!reversal && q > stockNow) {
            overStock = true;
            return std::nullopt;
        }
        ProductChange c;
        const text::Decimal stock = text::Decimal::of(stockNow), quantity = text::Decimal::of(q);
        c.quantity = (reversal ? stock + quantity : stock - quantity).toDouble();
        return c;
    };
    const QString log = (reversal ? kLogEstornoSaida : kLogSaida) + stockProductCode(code);
    const Posting posting = postMovement(row, plan, log);
    if (overStock) {
        kit::msgInfo(kSaidaAcimaEstoque, kInformacao);
        nQuantA = stockNow;
        show(kQuantA, nQuantA);
        show(kQuant, 0);
        core::XSETFOCUS(edit(kQuant).widget());
        return true;
    }
    return frame_.finishPosting(posting, reversal ? kGravarEstornoSaida : kGravarSaida, [this] { reset(); });
}

} // namespace

void SAIDA_ESTQ(const QString &operation)
{
    {
        kit::Dialog dialog(QStringLiteral("fSaida"));
        ExitScreen screen(dialog, operation);
        screen.setUp();
        dialog.run();
    }
    core::engine().closeAll();
}

} // namespace registers
