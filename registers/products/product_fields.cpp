#include "registers/products/product_fields.h"

#include "registers/products/product_ids.h"

#include "core/settings/settings.h"
#include "platform/text/number.h"

#include <cmath>

namespace registers {

using namespace product_ids;

const std::vector<ProductTextField> &productTextFields()
{
    static const std::vector<ProductTextField> fields{
        {kDesc, "PRO_Desc", 50, true},
        {kUnid, "PRO_Unid", 3, true},
        {kGrupo, "PRO_CodGRU", 6, true},
        {kGrupoDesc, "", 50, false},
        {kLocal, "PRO_Local", 10, true},
        {kRefer, "PRO_Refer", 20, true},
        {kCodBar, "PRO_CodBar", kProductBarcodeWidth, true},
        {kCodFor, "PRO_CodFor", 6, false},
        {kRazaoFor, "", 50, false},
    };
    return fields;
}

const std::vector<ProductNumberField> &productNumberFields()
{
    static const std::vector<ProductNumberField> fields{
        {kQuant, "PRO_Quant", [] { return core::amb().AMB_PICTUREQ15; }, false, 14, 3, "Quant.Atual em Estq"},
        {kEMin, "PRO_EMin", [] { return QStringLiteral("@E 99,999"); }, true, 10, 0, "Est.Mínimo"},
        {kEMax, "PRO_EMAX", [] { return QStringLiteral("@E 99,999,999"); }, true, 10, 0, "Est.Máximo"},
        {kCusto, "PRO_PCusto", [] { return core::amb().AMB_PICTUREPC14; }, true, 14, 4, "Preço de Custo"},
        {kMargem, "PRO_Margem", [] { return QStringLiteral("@E 999.99 %"); }, true, 8, 2, "Margem de Lucro"},
        {kVenda, "PRO_PVenda", [] { return core::amb().AMB_PICTUREPV14; }, true, 14, 4, "Preço de Venda"},
    };
    return fields;
}

bool fitsNumericField(double value, int width, int decimals)
{
    const double v = text::roundDecimal(value, decimals);
    const int integerPlaces = decimals > 0 ? width - decimals - 1 : width;
    const double limit = std::pow(10.0, v < 0 ? integerPlaces - 1 : integerPlaces);
    return std::isfinite(v) && std::fabs(v) < limit;
}

} // namespace registers
