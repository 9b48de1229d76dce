/*
 * Defines the fixed column layouts of the price-list reports and serves them from function-static
 * tables built on first use. The plain lists read product (PRO) fields directly; each has a header
 * line, a set of orderings with a key, a title and an identifier, and one row of columns. The
 * grouped lists read a scratch table (TRE) whose columns scratchColumns pairs with the product
 * fields, and they pick one of four layouts by number. Each GroupedList entry carries four titles,
 * one for each of those layouts.
 */
#include "reports/prices/price_layouts.h"

namespace reports::prices {

namespace {

using core::Settings;
using skeleton::blanks;
using skeleton::field;
using skeleton::mask;
using skeleton::number;
using skeleton::text;

// A literal mask for the margin column, while the price columns take their masks from Settings.
constexpr const char16_t *kMargin = u"@E 9,999.99 %";

// PRO columns
const auto code = text("PRO_Codigo", 10);
const auto unit = text("PRO_Unid", 3);
// The description width changes from layout to layout, so it is taken as a parameter.
auto desc(int n) { return text("PRO_Desc", n); }
// The mask is given as a pointer to a Settings member rather than as a literal.
auto sale() { return number(field("PRO_PVenda"), mask(&Settings::AMB_PICTUREPV10)); }

// TRE columns
const auto tCode = text("TRE_Codigo", 10);
// In the scratch table the unit is carried in TRE_Desc4, matching its PRO_Unid pairing in
// scratchColumns.
const auto tUnit = text("TRE_Desc4", 3);
// The description is carried in TRE_Desc2, paired with PRO_Desc in scratchColumns.
auto tDesc(int n) { return text("TRE_Desc2", n); }

std::vector<PlainList> buildPlain()
{
    using S = Settings;
    // The headers are fixed text, so changing a column width means adjusting the matching header
    // by hand.
    return {
        {"RLISTAPRECOS",
         {{u"Desc", u"Lista de Preços I(Ord.Descrição)", "PRO009"},
          {u"Cod", u"Lista de Preços I(Ord.Código)", "PRO008"}},
         u"Código     Descrição                                        Unid. Preço de Venda",
         {{code, desc(50), unit, sale()}}},
        {"RLISTAPRECOS2",
         {{u"Desc", u"Lista de Preços II(Ord.Descrição)", "PRO009"},
          {u"Local", u"Lista de Preços II(Ord.Localização)", "PRO012"},
          {u"Cod", u"Lista de Preços II(Ord.Código)", "PRO008"}},
         u"Código     Descrição                                 Unid. Local.        P.Venda",
         {{code, desc(43), unit, text("PRO_Local", 10), sale()}}},
        {"RLISTAPRECOS3",
         {{u"Desc", u"Lista de Preços III(Ord.Descrição)", "PRO009"},
          {u"Refer", u"Lista de Preços III(Ord.Referência)", "PRO011"},
          {u"Cod", u"Lista de Preços III(Ord.Código)", "PRO008"}},
         u" Código    Descrição                       Unid. Referência              P.Venda",
         {{code, desc(33), unit, text("PRO_Refer", 20), sale()}}},
        {"RLISTAPRECOS4",
         {{u"Desc", u"Lista de Preços IV(Ord.Descrição)", "PRO009"},
          {u"Cod", u"Lista de Preços IV(Ord.Código)", "PRO008"}},
         u" Código    Descrição                       Unid.   P.Custo     Margem    P.Venda",
         {{code, desc(32), unit, number(field("PRO_PCusto"), mask(&S::AMB_PICTUREPC10)),
           number(field("PRO_Margem"), mask(kMargin)), sale()}}},
    };
}

std::vector<GroupedLayout> buildGrouped()
{
    using S = Settings;
    const auto sale12 = number(field("TRE_Val1"), mask(&S::AMB_PICTUREPV12));
    const auto sale10 = number(field("TRE_Val1"), mask(&S::AMB_PICTUREPV10));
    // I and II place their own blanks; III and IV join their columns with one.
    return {
        {u" Código    Descrição                                        Unid. Preço de Venda",
         {{tCode, blanks(1), tDesc(50), blanks(1), tUnit, blanks(3), sale12}, false}},
        {u" Código    Descrição                                 Unid. Local. Preço de Venda",
         {{tCode, blanks(1), tDesc(42), blanks(1), tUnit, blanks(1), text("TRE_Desc3", 10), sale12}, false}},
        {u" Código    Descrição                       Unid. Referência       Preço de Venda",
         {{tCode, tDesc(33), tUnit, text("TRE_Desc5", 20), sale10}}},
        {u" Código    Descrição                       Unid.   P.Custo     Margem    P.Venda",
         {{tCode, tDesc(32), tUnit, number(field("TRE_Val3"), mask(&S::AMB_PICTUREPC10)),
           number(field("TRE_Val2"), mask(kMargin)), sale10}}},
    };
}

} // namespace

std::span<const PlainList> plainLists()
{
    // Built on the first call and kept for the program's life, so the returned span stays valid.
    static const std::vector<PlainList> lists = buildPlain();
    return lists;
}

const GroupedLayout &groupedLayout(int layout)
{
    static const std::vector<GroupedLayout> layouts = buildGrouped();
    // Any number outside 0..3 falls back to layout I, so both 4 and -1 give index 0.
    return layouts[size_t(layout >= 0 && layout <= 3 ? layout : 0)];
}

const std::vector<std::pair<const char *, const char *>> &scratchColumns()
{
    // Each pair is (scratch column, product column), the same TRE names the grouped layouts print.
    static const std::vector<std::pair<const char *, const char *>> columns{
        {"TRE_Codigo", "PRO_Codigo"}, {"TRE_Cod2", "PRO_CodGRU"}, {"TRE_Desc2", "PRO_Desc"},
        {"TRE_Desc3", "PRO_Local"},   {"TRE_Desc4", "PRO_Unid"},  {"TRE_Desc5", "PRO_Refer"},
        {"TRE_Val1", "PRO_PVenda"},   {"TRE_Val2", "PRO_Margem"}, {"TRE_Val3", "PRO_PCusto"}};
    return columns;
}

std::span<const GroupedList> groupedLists()
{
    // The bool splits the "por Grupos" lists (false) from the "de um Grupo" lists (true), and the
    // description and code orderings use TRE001 and TRE004.
    static const GroupedList lists[] = {
        {"RLISTAPRECOSGRP1",
         false,
         "TRE001",
         {u"Lista de Preços de Produtos por Grupos I(Ordenada pela Descrição)",
          u"Lista de Preços de Produtos por Grupos II(Ordenada pela Descrição)",
          u"Lista de Preços de Produtos por Grupos III(Ordenada pela Descrição)",
          u"Lista de Preços de Produtos por Grupos IV(Ordenada pela Descrição)"}},
        {"RLISTAPRECOSGRP1CODIGO",
         false,
         "TRE004",
         {u"Lista de Preços de Produtos por Grupo I(Ordenada por Código)",
          u"Lista de Preços de Produtos por Grupo II(Ordenada por Código)",
          u"Lista de Preços de Produtos por Grupo III(Ordenada por Código)",
          u"Lista de Preços de Produtos por Grupos IV(Ordenada por Código)"}},
        {"RLISTAPRECOSGRP2",
         true,
         "TRE001",
         {u"Lista de Preços de Produtos de um Grupo I(Ordenada pela Descrição)",
          u"Lista de Preços de Produtos de um Grupo II(Ordenada pela Descrição)",
          u"Lista de Preços de Produtos de um Grupo III(Ordenada pela Descrição)",
          u"Lista de Preços de Produtos de um Grupo IV(Ordenada pela Descrição)"}},
        {"RLISTAPRECOSGRP2CODIGO",
         true,
         "TRE004",
         {u"Lista de Preços de Produtos de um Grupo I(Ordenada pelo Código)",
          u"Lista de Preços de Produtos de um Grupo II(Ordenada pelo Código)",
          u"Lista de Preços de Produtos de um Grupo III(Ordenada pelo Código)",
          u"Lista de Preços de Produtos de um Grupo IV(Ordenada por Código)"}},
    };
    return lists;
}

} // namespace reports::prices
