#include "registers/stock/entry_screen.h"

#include "registers/product_picker/picker_keys.h"
#include "registers/products/product_prices.h"
#include "registers/stock/average_cost.h"
#include "registers/stock/line_value.h"
#include "registers/stock/stock_ids.h"
#include "registers/stock/stock_posting.h"
#include "registers/stock/stock_screen_common.h"
#include "registers/stock/stock_texts.h"
#include "registers/suppliers/supplier_picker.h"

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
#include "platform/text/decimal.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace registers {

using namespace entry_ids;
using text::Decimal;
using namespace stock_texts;

namespace {

class EntryScreen {
  public:
    EntryScreen(kit::Dialog &dialog, bool estorno)
        : d(dialog), frame_(dialog, {kTitle, kCodPro, kCodBar, kQuant, kVUnit, kVTotal, kData, kDoc, kGravar, kFechar}),
          estorno_(estorno)
    {
    }

    void setUp();
    bool PEGA_PROENTRADA(bool byBarcode);
    bool PEGA_FORRAZAO();
    bool CUSTO_MEDIO();
    bool GRAVA_ENT();

  private:
    kit::Edit &edit(int id) { return d.edit(id); }
    // A number field showing asterisks (a value too wide for its mask) keeps the value behind it.
    double typed(int id, double kept = 0) { return edit(id).number().value_or(kept); }
    void show(int id, double value) { edit(id).setNumber(value); }
    void clearProduct();
    void loadProduct(const StockProduct &p);
    void reset();
    bool salePriceEditable() const { return core::amb().AMB_MMCGPVM != QLatin1String("N"); }
    bool salePriceStored() const { return core::amb().AMB_MMCGPVM == QLatin1String("S"); }

    kit::Dialog &d;
    StockFrame frame_;
    bool estorno_;
    // The values the screen computes; the typed ones live in their fields.
    double nQuantA = 0;
    double nPCustoMedio = 0;
    double nMargem = 0;
    double nPVenda = 0;
    // The focus is on its way to the code field after "choose a product first": leaving the
    // unit value on that way does not say it twice.
    bool sentToCode_ = false;
};

void EntryScreen::setUp()
{
    const core::Settings &amb = core::amb();
    frame_.setUp(estorno_ ? kTituloEstornoEntrada : kTituloEntrada, [this] { return GRAVA_ENT(); });

    edit(kQuantA).setPicture(amb.AMB_PICTUREQ11);
    edit(kQuant).setPicture(amb.AMB_PICTUREQ11);
    for (int id : {kVUnit, kVTotal, kPCustoMedio})
        edit(id).setPicture(amb.AMB_PICTUREPC14);
    edit(kMargem).setPicture(QStringLiteral("@E 999.99 %"));
    edit(kPVenda).setPicture(amb.AMB_PICTUREPV14);
    for (int id : {kDescPro, kUnid, kQuantA, kVTotal, kPCustoMedio, kRazaoFor})
        edit(id).setEnabled(false);
    edit(kMargem).setEnabled(salePriceEditable());
    edit(kPVenda).setEnabled(salePriceEditable());
    reset();

    edit(kCodPro).setSelectAllOnEntry(true);
    edit(kCodPro).onValid([this] { return PEGA_PROENTRADA(false); });
    edit(kCodBar).onValid([this] { return PEGA_PROENTRADA(true); });
    edit(kCodFor).onValid([this] { return PEGA_FORRAZAO(); });
    bindSupplierPicker(d, QStringLiteral("Entrada"), kCodFor, kBuscaFor);
    edit(kQuant).onValid([this] { return CUSTO_MEDIO(); });
    edit(kVUnit).onValid([this] { return CUSTO_MEDIO(); });
    edit(kData).onValid([this] { return acceptMovementDate(edit(kData)); });
    edit(kMargem).onValid([this] {
        nMargem = typed(kMargem, nMargem);
        nPVenda = CALCPVENDA(nPCustoMedio, nMargem).toDouble();
        show(kPVenda, nPVenda);
        return true;
    });
    edit(kPVenda).onValid([this] {
        nPVenda = typed(kPVenda, nPVenda);
        nMargem = storedMargin(CALCMARGEM(nPCustoMedio, nPVenda));
        show(kMargem, nMargem);
        return true;
    });
    bindProductPicker(d, QStringLiteral("Entrada"), kCodPro, kCodBar, kBuscaPro);
    for (int id : {kBuscaPro, kBuscaFor})
        d.button(id).setBitmap(QStringLiteral("BMPBUSCAR"));
}

void EntryScreen::clearProduct()
{
    edit(kCodPro).setValue(blanks(kStockCodeWidth));
    edit(kDescPro).setValue(blanks(50));
    edit(kUnid).setValue(blanks(3));
    edit(kCodBar).setValue(blanks(14));
    nQuantA = nPCustoMedio = nMargem = nPVenda = 0;
    show(kQuantA, 0);
    show(kPCustoMedio, 0);
    show(kMargem, 0);
    show(kPVenda, 0);
}

void EntryScreen::loadProduct(const StockProduct &p)
{
    edit(kCodPro).setValue(p.codigo);
    edit(kCodBar).setValue(p.codBar);
    edit(kUnid).setValue(p.unid);
    edit(kDescPro).setValue(p.desc);
    nPCustoMedio = p.pcusto;
    nMargem = p.margem;
    nPVenda = p.pvenda;
    nQuantA = p.quant;
    show(kVUnit, p.pcusto);
    show(kPCustoMedio, nPCustoMedio);
    show(kMargem, nMargem);
    show(kPVenda, nPVenda);
    show(kQuantA, nQuantA);
}

void EntryScreen::reset()
{
    clearProduct();
    frame_.clearMovement();
    edit(kCodFor).setValue(blanks(6));
    edit(kRazaoFor).setValue(blanks(50));
}

bool EntryScreen::PEGA_PROENTRADA(bool byBarcode)
{
    sentToCode_ = false;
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
    case ProductFound::NotFound:
        kit::msgInfo(kProdutoNaoCadastrado, kInformacaoExcl);
        clearProduct();
        return false;
    case ProductFound::Inactive:
        kit::msgInfo(kProdutoInativo, kInformacao);
        clearProduct();
        if (byBarcode)
            core::XSETFOCUS(edit(kCodPro).widget());
        return false;
    }
    return false;
}

bool EntryScreen::PEGA_FORRAZAO()
{
    return acceptCodeShowingDescription(edit(kCodFor), edit(kRazaoFor), "FOR", "FOR_Razao", kFornecedorNaoCadastrado,
                                        d.button(kBuscaFor).widget());
}

bool EntryScreen::CUSTO_MEDIO()
{
    const double q = typed(kQuant);
    const double v = typed(kVUnit);
    StockProduct p;
    const QString code = edit(kCodPro).value();
    const bool chosen =
        !code.trimmed().isEmpty() && findStockProduct(1, stockProductCode(code), p) != ProductFound::NotFound;
    if (!chosen) {
        if (!sentToCode_) {
            kit::msgInfo(kSelecioneProduto, kInformacao);
            core::XSETFOCUS(edit(kCodPro).widget());
            sentToCode_ = true;
        }
    } else {
        // the cost as stored now
        const CostInputs in{Decimal::of(nQuantA), Decimal::of(p.pcusto), Decimal::of(q), lineValue(q, v)};
        const int decimals = core::amb().AMB_CASASPC;
        const Decimal cost = estorno_ ? entryReversalAverageCost(in, decimals) : entryAverageCost(in, decimals);
        nPCustoMedio = cost.toDouble();
        if (estorno_ && cost.sign() < 0)
            kit::msgInfo(kCustoNegativo, kInformacao);
        const text::Quotient margin = marginOnCost(cost, Decimal::of(nPVenda));
        nMargem = storedMargin(margin);
        show(kPCustoMedio, nPCustoMedio);
        show(kMargem, nMargem);
        if (margin.sign() < 0)
            kit::msgInfo(kMargemNegativa, kInformacao);
    }
    show(kVTotal, lineValue(q, v).toDouble());
    return true;
}

bool EntryScreen::GRAVA_ENT()
{
    if (!frame_.readyToPost(kQuantZeroEntrada))
        return true;
    const QString code = edit(kCodPro).value();
    const double q = typed(kQuant);
    const double v = typed(kVUnit);
    const text::Date date = edit(kData).date().value_or(text::Date());
    const QString supplier = edit(kCodFor).value().trimmed().isEmpty() ? blanks(6) : edit(kCodFor).value();

    MovementRow row;
    row.codPro = code;
    row.doc = edit(kDoc).value();
    row.oper = estorno_ ? QLatin1Char('T') : QLatin1Char('E');
    row.quantity = q;
    row.date = date;
    row.value = storedLineValue(q, v);
    row.codFor = supplier;

    // Everything stored is worked out again here from the screen and the product as it stands
    // under its lock: a product changed after the quantity, or another workstation's movement
    // since the product was chosen, never leaves a stale cost or margin behind.
    const bool storePrice = salePriceStored();
    const double screenPrice = nPVenda;
    const int decimals = core::amb().AMB_CASASPC;
    const bool estorno = estorno_;
    auto plan = [&](const dbf::WorkArea &pro) -> std::optional<ProductChange> {
        const Decimal stock = Decimal::of(pro.getNumber("PRO_Quant")), quantity = Decimal::of(q);
        const CostInputs in{stock, Decimal::of(pro.getNumber("PRO_PCusto")), quantity, lineValue(q, v)};
        ProductChange c;
        c.quantity = (estorno ? stock - quantity : stock + quantity).toDouble();
        const Decimal cost = estorno ? entryReversalAverageCost(in, decimals) : entryAverageCost(in, decimals);
        c.cost = cost.toDouble();
        const double price = storePrice ? screenPrice : pro.getNumber("PRO_PVenda");
        setMargin(c, marginOnCost(cost, Decimal::of(price)));
        if (storePrice)
            c.salePrice = screenPrice;
        c.lastPurchase = date;
        c.lastSupplier = supplier;
        return c;
    };
    const QString log = (estorno_ ? kLogEstornoEntrada : kLogEntrada) + stockProductCode(code);
    return frame_.finishPosting(postMovement(row, plan, log), estorno_ ? kGravarEstornoEntrada : kGravarEntrada,
                                [this] { reset(); });
}

} // namespace

void ENTRADA_ESTQ(const QString &operation)
{
    {
        kit::Dialog dialog(QStringLiteral("fEntrada"));
        EntryScreen screen(dialog, operation == QLatin1String("Estorno"));
        screen.setUp();
        dialog.run();
    }
    core::engine().closeAll();
}

} // namespace registers
