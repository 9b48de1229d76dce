#include "registers/product_picker/picker_columns.h"

#include "core/settings/settings.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/number_text.h"

namespace registers {

namespace {

bool hiddenBy(const QString &setting) { return setting.startsWith(QLatin1Char('N')); }

} // namespace

QList<kit::GridColumn> pickerColumns(dbf::WorkArea *const &shown)
{
    const core::Settings &amb = core::amb();
    const QString money = QStringLiteral("@E 999,999,999.99");
    // widest: the widest text a masked column shows (free texts widen to the rows in sight).
    auto column = [](const char *header, std::function<QString()> text, bool hidden = false, QString widest = {}) {
        kit::GridColumn c;
        c.header = QString::fromUtf8(header);
        c.text = std::move(text);
        c.hidden = hidden;
        c.widest = std::move(widest);
        return c;
    };
    auto field = [&shown](const char *name) { return [&shown, name] { return core::fieldStr(*shown, name); }; };
    auto number = [&shown](const char *name, QString picture, QString prefix = QString()) {
        return [&shown, name, picture, prefix] { return prefix + kit::formatted(shown->getNumber(name), picture); };
    };
    const QString margin = QStringLiteral("@E 999,999.99 %");
    const QString widestMoney = QStringLiteral("R$") + kit::widestFormatted(money);
    return {
        column("Código", field("PRO_Codigo"), false, QString(10, u'9')),
        column("Descrição", field("PRO_Desc")),
        column("Unid.", field("PRO_Unid")),
        column("Preço de Venda", number("PRO_PVenda", money, QStringLiteral("R$")), false, widestMoney),
        column("Quantidade", number("PRO_Quant", amb.AMB_PICTUREQ15), hiddenBy(amb.AMB_F12QUANT),
               kit::widestFormatted(amb.AMB_PICTUREQ15)),
        column("Preço de Custo", number("PRO_PCusto", money, QStringLiteral("R$")), hiddenBy(amb.AMB_F12PCUSTO),
               widestMoney),
        column("M.Lucro", number("PRO_Margem", margin), hiddenBy(amb.AMB_F12MARGEM), kit::widestFormatted(margin)),
        column("Referência", field("PRO_Refer"), hiddenBy(amb.AMB_F12REFER)),
        column("Localização", field("PRO_Local")),
        column("Cód.Grupo", field("PRO_CodGRU")),
        column("Cód.Barras", field("PRO_CodBar")),
        column("Observações", [&shown] { return core::fieldStr(*shown, "PRO_OBS").left(60); }),
    };
}

} // namespace registers
