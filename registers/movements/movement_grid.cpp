#include "registers/movements/movement_grid.h"

#include "registers/framework/register_grid.h"

#include "core/records/lookups.h"
#include "core/settings/settings.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/grid/browse_grid.h"
#include "platform/kit/number_text.h"

namespace registers {

namespace {

kit::GridColumn column(const char *header, std::function<QString()> text)
{
    kit::GridColumn c;
    c.header = QString::fromUtf8(header);
    c.text = std::move(text);
    return c;
}

} // namespace

QString movementOperationLabel(const QString &oper)
{
    static const struct {
        const char *oper;
        const char *label;
    } labels[] = {{"E", "Entra."}, {"S", "Saída "}, {"T", "E.Ent."}, {"R", "E.Saí."}};
    for (const auto &l : labels)
        if (oper == QLatin1String(l.oper))
            return QString::fromUtf8(l.label);
    return QStringLiteral("      ");
}

kit::BrowseGrid &placeMovementGrid(kit::Dialog &dialog, int gridId)
{
    dbf::WorkArea &mmc = core::areaOf("MMC");
    QList<kit::GridColumn> columns{
        column("Data", [&mmc] { return QString::fromStdU16String(core::fieldDate(mmc, "MMC_Data").toText()); }),
        column("Cód.Prod.", [&mmc] { return core::fieldStr(mmc, "MMC_CodPro"); }),
        column("Descrição Produto", [&mmc] { return core::RETORNA_DESCPRO(core::fieldStr(mmc, "MMC_CodPro")); }),
        column("Oper.", [&mmc] { return movementOperationLabel(core::fieldStr(mmc, "MMC_Oper")); }),
        column("Quantidade", [&mmc] { return kit::formatted(mmc.getNumber("MMC_Quant"), core::amb().AMB_PICTUREQ15); }),
        column("Valor",
               [&mmc] { return kit::formatted(mmc.getNumber("MMC_Valor"), QStringLiteral("@E 999,999,999.99")); }),
    };
    return placeRegisterGrid(dialog, gridId, mmc, std::move(columns), Qt::white);
}

} // namespace registers
