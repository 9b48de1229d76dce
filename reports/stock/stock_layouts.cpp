/*
 * Builds the column layouts, sums and total lines of the stock list reports as static data.
 * Ungrouped members read product (PRO) fields directly, and grouped layouts read the scratch
 * table's TRE fields. Each TotalLine's second value indexes the sums declared beside it, so sums
 * and totals must change together. Masks given as a Settings member are resolved against the run's
 * settings when printed, while fixed mask strings print the same under any settings.
 */
#include "reports/stock/stock_layouts.h"

namespace reports::stock {

namespace {

using core::Settings;
using skeleton::blanks;
using skeleton::field;
using skeleton::mask;
using skeleton::minus;
using skeleton::number;
using skeleton::text;
using skeleton::times;

// Money totals keep their fixed mask whatever the decimals of prices and costs.
constexpr const char16_t *kMoney = u"@E 999,999,999.99";

constexpr const char16_t *kTCost = u"Total do Estoque pelo Preço de Custo.............................:";
constexpr const char16_t *kTSale = u"Total do Estoque pelo Preço de Venda.............................:";
constexpr const char16_t *kTQty = u"Total do Estoque em Quantidade...................................:";
constexpr const char16_t *kGValue = u"Total deste Grupo em R$..........................................:";
constexpr const char16_t *kGQty = u"Total deste Grupo em Quantidade..................................:";

// PRO columns
const auto code = text("PRO_Codigo", 10);
const auto unit = text("PRO_Unid", 3);
const auto location = text("PRO_Local", 10);
auto desc(int n) { return text("PRO_Desc", n); }
// qty takes the Settings member holding a quantity mask, so each report picks the quantity width
// per column.
auto qty(QString Settings::*m) { return number(field("PRO_Quant"), mask(m)); }
// Per-row extended values, unit cost or sale price times quantity; summed over printed rows they
// give the stock totals.
const Value costValue = times("PRO_PCusto", "PRO_Quant");
const Value saleValue = times("PRO_PVenda", "PRO_Quant");
const Value quantity = field("PRO_Quant");

// TRE columns
const auto tCode = text("TRE_Codigo", 10);
// In the scratch table the unit, location and description are read from TRE_Desc4, TRE_Desc3 and
// TRE_Desc2.
const auto tUnit = text("TRE_Desc4", 3);
const auto tLocation = text("TRE_Desc3", 10);
auto tDesc(int n) { return text("TRE_Desc2", n); }
auto tQty(QString Settings::*m) { return number(field("TRE_Quant1"), mask(m)); }
// TRE_Val1 is the unit value in these layouts, so tValue is that value times TRE_Quant1.
const Value tValue = times("TRE_Val1", "TRE_Quant1");

// clang-format off
std::vector<UngroupedMember> buildUngrouped()
{
    using S = Settings;
    // Index 0 of these sums is the money value and index 1 the quantity, matching the indexes
    // costTotals and saleTotals use.
    const std::vector<Value> costSums{costValue, quantity};
    const std::vector<Value> saleSums{saleValue, quantity};
    const std::vector<TotalLine> costTotals{{kTCost, 0, mask(kMoney)}, {kTQty, 1, mask(&S::AMB_PICTUREQ14)}};
    const std::vector<TotalLine> saleTotals{{kTSale, 0, mask(kMoney)}, {kTQty, 1, mask(&S::AMB_PICTUREQ14)}};
    constexpr const char16_t *headerI = u"Código     Descrição                         Unid.     Quantidade    Valor Total";
    constexpr const char16_t *headerIII = u"Código     Descrição                  Unid.     Quant.    V.Unit.    Valor Total";
    const auto in = Selection::InStock;
    // Cost members sum costValue and sale members saleValue; RIESTQ7 sums three values, so its
    // totals use indexes 0 to 2. The two RESTMIN members have no sums or totals and select rows at
    // or below the minimum instead of those in stock.
    return {
        {"RIESTQ", u"Itens no Estoque por Preço de Custo I", false, headerI,
         {{code, desc(34), unit, qty(&S::AMB_PICTUREQ15), number(costValue, mask(&S::AMB_PICTUREPC14))}},
         costSums, costTotals, in},
        {"RIESTQ2", u"Itens no Estoque por Preço de Custo II", true,
         u"Código     Descrição do Produto     Unid. Localização    Quantidade  Valor Total",
         {{code, desc(26), unit, location, qty(&S::AMB_PICTUREQ14), number(costValue, mask(&S::AMB_PICTUREPC12))}},
         costSums, costTotals, in},
        {"RIESTQ3", u"Itens no Estoque por Preço de Custo III", false, headerIII,
         {{code, desc(27), unit, qty(&S::AMB_PICTUREQ11), number(field("PRO_PCusto"), mask(&S::AMB_PICTUREPC10)),
           number(costValue, mask(&S::AMB_PICTUREPC14))}},
         costSums, costTotals, in},
        {"RIESTQ4", u"Itens no Estoque por Preço de Venda I", false, headerI,
         {{code, desc(34), unit, qty(&S::AMB_PICTUREQ15), number(saleValue, mask(&S::AMB_PICTUREPV14))}},
         saleSums, saleTotals, in},
        {"RIESTQ5", u"Itens no Estoque por Preço de Venda II", true,
         u"Código     Descrição                Unid. Localização    Quantidade  Valor Total",
         {{code, desc(26), unit, location, qty(&S::AMB_PICTUREQ14), number(saleValue, mask(&S::AMB_PICTUREPV12))}},
         saleSums, saleTotals, in},
        {"RIESTQ6", u"Itens no Estoque por Preço de Venda III", false, headerIII,
         {{code, desc(27), unit, qty(&S::AMB_PICTUREQ11), number(field("PRO_PVenda"), mask(&S::AMB_PICTUREPV10)),
           number(saleValue, mask(kMoney))}},
         saleSums, saleTotals, in},
        {"RIESTQ7", u"Itens no Estoque ", false,
         u"Código     Descrição          Unid.     Quantidade Total(P.Custo) Total(P.Venda)",
         {{code, desc(19), unit, qty(&S::AMB_PICTUREQ15), number(costValue, mask(&S::AMB_PICTUREPC14)),
           number(saleValue, mask(&S::AMB_PICTUREPV14))}},
         {costValue, saleValue, quantity},
         {{kTCost, 0, mask(kMoney)}, {kTSale, 1, mask(kMoney)}, {kTQty, 2, mask(&S::AMB_PICTUREQ14)}}, in},
        {"RESTMIN", u"Itens Abaixo do Estoque Mínimo", false,
         u"Código     Descrição                                 Unid.  E.Min.   Quant.Atual",
         {{code, desc(43), unit, number(field("PRO_EMin"), mask(u"@E 9999999")), qty(&S::AMB_PICTUREQ13)}},
         {}, {}, Selection::AtOrBelowMinimum},
        {"RESTMIN2", u"Itens Abaixo do Estoque Mínimo", false,
         u"Código     Descrição               Unid. E.Min. E.Max.         Quant. Max-Quant.",
         {{code, desc(25), unit, number(field("PRO_EMin"), mask(u"@E 99999")),
           number(field("PRO_EMAX"), mask(u"@E 999999")), qty(&S::AMB_PICTUREQ15),
           number(minus("PRO_EMAX", "PRO_Quant"), mask(u"9999999999"))}},
         {}, {}, Selection::AtOrBelowMinimum},
    };
}
// clang-format on

GroupedLayout minimumLayout(bool oneGroup, int layout)
{
    using S = Settings;
    // Layout 0 prints one line per row; any other layout prints two, the second holding TRE_Val2,
    // TRE_Val3, the quantity and TRE_Val3 minus the quantity.
    if (layout == 0) {
        // oneGroup changes only the header text here; in the two-line layout it also changes one
        // quantity mask and one blank run.
        return {{oneGroup ? u"Código     Descrição                     Unid.   P.Custo   Est.Min.  Quant.Atual"
                          : u"Código     Descrição                     Unid.   P.Custo  E.Min.     Quant.Atual"},
                {{{tCode, tDesc(30), tUnit, number(field("TRE_Val1"), mask(&S::AMB_PICTUREPC10)),
                   number(field("TRE_Val2"), mask(u"@E 999,999")), tQty(&S::AMB_PICTUREQ15)}}},
                false};
    }
    // The second line runs its columns together: its blanks are its own.
    const auto whole = mask(u"@E 999,999,999");
    // With oneGroup the quantity uses the Q14 mask followed by 17 blanks, otherwise Q15 and 16
    // blanks, so the last column starts at a fixed position.
    LineLayout second{{number(field("TRE_Val2"), whole), blanks(5), number(field("TRE_Val3"), whole), blanks(7),
                       oneGroup ? tQty(&S::AMB_PICTUREQ14) : tQty(&S::AMB_PICTUREQ15), blanks(oneGroup ? 17 : 16),
                       number(minus("TRE_Val3", "TRE_Quant1"), mask(&S::AMB_PICTUREQ15))},
                      false};
    return {{u"Código     Descrição                                        Unid. Preço de Custo",
             oneGroup ? u" Est.Mínimo      Est.Máximo     Quantidade Atual       Est. Máximo - Quant.Atual"
                      : u"Est.Mínimo       Est.Máximo      Quantidade Atual      Est. Máximo - Quant.Atual"},
            {{{tCode, tDesc(50), tUnit, number(field("TRE_Val1"), mask(&S::AMB_PICTUREPC14))}}, second},
            true};
}

GroupedLayout stockLayout(bool atCost, int layout)
{
    using S = Settings;
    // atCost selects the cost masks, otherwise the sale-price masks, for all three layouts; the
    // quantity masks are the same either way.
    const auto m14 = mask(atCost ? &S::AMB_PICTUREPC14 : &S::AMB_PICTUREPV14);
    const auto m12 = mask(atCost ? &S::AMB_PICTUREPC12 : &S::AMB_PICTUREPV12);
    const auto m10 = mask(atCost ? &S::AMB_PICTUREPC10 : &S::AMB_PICTUREPV10);
    switch (layout) {
    case 0:
        return {{u"Código     Descrição                          Unid.    Quantidade    Valor Total"},
                {{{tCode, tDesc(35), tUnit, tQty(&S::AMB_PICTUREQ14), number(tValue, m14)}}}};
    case 1:
        return {{u"Código     Descrição                Unid. Localização    Quantidade  Valor Total"},
                {{{tCode, tDesc(26), tUnit, tLocation, tQty(&S::AMB_PICTUREQ14), number(tValue, m12)}}}};
    // Any layout other than 0 or 1 gets the one with a unit value column.
    default:
        return {{u"Código     Descrição                 Unid.    Quantidade    V.Unit.  Valor Total"},
                {{{tCode, tDesc(26), tUnit, tQty(&S::AMB_PICTUREQ14), number(field("TRE_Val1"), m10),
                   number(tValue, m12)}}}};
    }
}

} // namespace

std::span<const UngroupedMember> ungroupedMembers()
{
    // Built once on first call; the returned span refers to that static vector for the rest of the
    // process.
    static const std::vector<UngroupedMember> members = buildUngrouped();
    return members;
}

const GroupedLayout &minimumByGroupLayout(bool oneGroup, int layout)
{
    // All four layouts are built once on first use; any layout value other than 1 picks layout 0.
    static const GroupedLayout layouts[2][2] = {{minimumLayout(false, 0), minimumLayout(false, 1)},
                                                {minimumLayout(true, 0), minimumLayout(true, 1)}};
    return layouts[oneGroup ? 1 : 0][layout == 1 ? 1 : 0];
}

const GroupedLayout &stockByGroupLayout(bool atCost, int layout)
{
    static const GroupedLayout layouts[2][3] = {{stockLayout(false, 0), stockLayout(false, 1), stockLayout(false, 2)},
                                                {stockLayout(true, 0), stockLayout(true, 1), stockLayout(true, 2)}};
    // Out-of-range layouts fall back to 0; for example layout 5 returns the same object as layout
    // 0 for the same atCost.
    return layouts[atCost ? 1 : 0][layout >= 0 && layout <= 2 ? layout : 0];
}

// Index 0 is the value and 1 the quantity, the order that groupSubtotals and stockByGroupTotals
// index.
std::vector<Value> stockByGroupSums() { return {tValue, field("TRE_Quant1")}; }

std::vector<TotalLine> groupSubtotals()
{
    return {{kGValue, 0, mask(kMoney)}, {kGQty, 1, mask(&Settings::AMB_PICTUREQ14)}};
}

std::vector<TotalLine> stockByGroupTotals(bool atCost)
{
    // Only the first label changes with atCost; the money total keeps the fixed kMoney mask.
    return {{atCost ? kTCost : kTSale, 0, mask(kMoney)}, {kTQty, 1, mask(&Settings::AMB_PICTUREQ14)}};
}

} // namespace reports::stock
