#include "registers/movements/movement_grid.h"

#include "registers/framework/register_grid.h"

#include "core/records/lookups.h"
#include "core/settings/settings.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/grid/browse_grid.h"
#include "platform/text/date.h"

using namespace Qt::StringLiterals;

namespace registers {

namespace {

// A product's description field holds 50 characters.
constexpr int kDescriptionCharacters = 50;

// widest: the widest text the column shows; characters: the width of a free text's field.
kit::GridColumn column(const char *header, std::function<QString()> text, QString widest, int characters = 0)
{
    kit::GridColumn c;
    c.header = QString::fromUtf8(header);
    c.text = std::move(text);
    c.widest = std::move(widest);
    c.characters = characters;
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
        kit::dateColumn(u"Data"_s, [&mmc] { return core::fieldDate(mmc, "MMC_Data"); }),
        column(
            "Cód.Prod.", [&mmc] { return core::fieldStr(mmc, "MMC_CodPro"); }, QString(10, u'9')),
        column(
            "Descrição Produto", [&mmc] { return core::RETORNA_DESCPRO(core::fieldStr(mmc, "MMC_CodPro")); }, {},
            kDescriptionCharacters),
        column(
            "Oper.", [&mmc] { return movementOperationLabel(core::fieldStr(mmc, "MMC_Oper")); },
            movementOperationLabel(QStringLiteral("R"))),
        kit::numberColumn(
            u"Quantidade"_s, [&mmc] { return mmc.getNumber("MMC_Quant"); }, core::amb().AMB_PICTUREQ15),
        kit::numberColumn(
            u"Valor"_s, [&mmc] { return mmc.getNumber("MMC_Valor"); }, QStringLiteral("@E 999,999,999.99")),
    };
    return placeRegisterGrid(dialog, gridId, mmc, std::move(columns), Qt::white);
}

} // namespace registers
