#include "registers/movements/movement_grid.h"

#include "registers/framework/register_grid.h"

#include "core/records/lookups.h"
#include "core/settings/settings.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/grid/browse_grid.h"
// The edit mask has a member named like Qt's "slots" keyword macro.
#pragma push_macro("slots")
#undef slots
#include "platform/text/picture.h"
#pragma pop_macro("slots")

namespace registers {

namespace {

QString fromU16(const std::u16string &s) { return QString(reinterpret_cast<const QChar *>(s.data()), qsizetype(s.size())); }

QString formatted(double value, const QString &picture)
{
    return fromU16(text::formatNumber(value, std::u16string(reinterpret_cast<const char16_t *>(picture.utf16()),
                                                            size_t(picture.size()))));
}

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
        column("Data", [&mmc] { return fromU16(core::fieldDate(mmc, "MMC_Data").toText()); }),
        column("Cód.Prod.", [&mmc] { return core::fieldStr(mmc, "MMC_CodPro"); }),
        column("Descrição Produto", [&mmc] { return core::RETORNA_DESCPRO(core::fieldStr(mmc, "MMC_CodPro")); }),
        column("Oper.", [&mmc] { return movementOperationLabel(core::fieldStr(mmc, "MMC_Oper")); }),
        column("Quantidade", [&mmc] { return formatted(mmc.getNumber("MMC_Quant"), core::amb().AMB_PICTUREQ15); }),
        column("Valor",
               [&mmc] { return formatted(mmc.getNumber("MMC_Valor"), QStringLiteral("@E 999,999,999.99")); }),
    };
    return placeRegisterGrid(dialog, gridId, mmc, std::move(columns), Qt::white);
}

} // namespace registers
