#include "reports/registers/register_layouts.h"

#include "core/settings/settings.h"

#include <vector>

namespace reports::registers {

namespace {

using skeleton::blanks;
using skeleton::field;
using skeleton::mask;
using skeleton::number;
using skeleton::text;

// Product lines give their own blanks: some columns are two apart.
LineLayout spaced(std::vector<skeleton::Column> columns) { return {std::move(columns), false}; }

const auto code = text("PRO_Codigo", 10);
const auto active = text("PRO_AI", 1);
auto desc(int n) { return text("PRO_Desc", n); }
const auto quantity = number(field("PRO_Quant"), mask(&core::Settings::AMB_PICTUREQ15));

std::vector<ProductLayout> buildProductLayouts()
{
    const auto b = blanks(1), bb = blanks(2);
    return {
        {u"I", false, headerAt({{u"Código", 0}, {u"Descrição", 11}, {u"Anotações", 62}}, 78),
         spaced({code, b, desc(50)})},
        {u"I", true, headerAt({{u"Código", 0}, {u"Descrição", 11}, {u"A/I", 61}, {u"Anotações", 67}}, 78),
         spaced({code, b, desc(50), b, active})},
        {u"II", false, headerAt({{u"Código", 0}, {u"Descrição", 11}, {u"Localização", 62}}, 78),
         spaced({code, b, desc(50), b, text("PRO_Local", 10)})},
        {u"II", true, headerAt({{u"Código", 0}, {u"Descrição", 11}, {u"A/I Localização", 61}}, 78),
         spaced({code, b, desc(50), b, active, bb, text("PRO_Local", 10)})},
        {u"III", false, headerAt({{u"Código", 0}, {u"Descrição", 11}, {u"Referência", 60}}, 78),
         spaced({code, b, desc(48), b, text("PRO_Refer", 20)})},
        {u"III", true, headerAt({{u"Código", 0}, {u"Descrição", 11}, {u"A/I Referência", 56}}, 78),
         spaced({code, b, desc(45), b, active, bb, text("PRO_Refer", 20)})},
        {u"IV", false, headerAt({{u"Código", 0}, {u"Descrição", 11}, {u"Und.", 60}, {u"Quantidade", 70}}, 80),
         spaced({code, b, desc(49), b, text("PRO_Unid", 3), b, quantity})},
        {u"IV", true, headerAt({{u"Código", 0}, {u"Descrição", 11}, {u"Und. A/I", 57}, {u"Quantidade", 70}}, 80),
         spaced({code, b, desc(46), b, text("PRO_Unid", 3), bb, active, b, quantity})},
    };
}

} // namespace

QString headerAt(std::initializer_list<HeaderWord> words, int width)
{
    QString line(width, u' ');
    for (const HeaderWord &w : words) {
        const QString word = QString::fromUtf16(w.word);
        line.replace(w.column, word.size(), word);
    }
    return line.left(width);
}

std::span<const SimpleRegister> simpleRegisters()
{
    static const SimpleRegister registers[] = {
        {"REL_GRP", "GRP", "GRP001", "GRP002", "GRP_Codigo", "GRP_Desc",
         u" Lista de Grupos de Produtos (Ordenada por Código)", u"Lista de Grupos de Produtos (Ordenada por Descrição)",
         u"Nenhum grupo de produtos cadastrado."},
        {"REL_GRF", "GRF", "GRF001", "GRF002", "GRF_Codigo", "GRF_Desc",
         u" Lista de Grupos de Fornecedores (Ordenada por Código)",
         u"Lista de Grupos de Fornecedores (Ordenada por Descrição)", u"Nenhum grupo de fornecedores cadastrado."},
        {"REL_TIS", "TIS", "TIS001", "TIS002", "TIS_Codigo", "TIS_Desc",
         u"Lista de Tipos de Saídas (Ordenada por Código)", u"Lista de Tipos de Saídas (Ordenada por Descrição)",
         u"Nenhum tipo de saídas cadastrado."},
    };
    return registers;
}

const char16_t *simpleRegisterHeader() { return u"Código Descrição"; }

QString supplierHeader(bool byTradeName)
{
    return byTradeName ? headerAt({{u"Codigo N.Fantasia", 0}, {u"Razão Social", 47}, {u"Telefone", 65}}, 78)
                       : headerAt({{u"Código Razão Social", 0}, {u"N.Fantasia", 47}, {u"Telefone", 65}}, 78);
}

LineLayout supplierLine(bool byTradeName)
{
    const auto first = byTradeName ? text("FOR_Fanta", 39) : text("FOR_Razao", 39);
    const auto second = byTradeName ? text("FOR_Razao", 17) : text("FOR_Fanta", 17);
    return {{text("FOR_Codigo", 6), first, second, text("FOR_FONE1", 15)}};
}

LineLayout groupedSupplierLine()
{
    return {{text("TRE_Codigo", 6), text("TRE_Desc2", 39), text("TRE_Desc3", 17), text("TRE_Desc4", 15)}};
}

const ProductLayout *productLayout(const QString &numeral, bool withInactive)
{
    static const std::vector<ProductLayout> layouts = buildProductLayouts();
    for (const ProductLayout &l : layouts)
        if (l.withInactive == withInactive && numeral == QStringView(l.numeral))
            return &l;
    return nullptr;
}

} // namespace reports::registers
