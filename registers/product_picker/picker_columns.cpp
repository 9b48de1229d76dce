#include "registers/product_picker/picker_columns.h"

#include "core/settings/settings.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/grid/grid_column.h"

namespace registers {

namespace {

bool hiddenBy(const QString &setting) { return setting.startsWith(QLatin1Char('N')); }

} // namespace

QList<kit::GridColumn> pickerColumns(dbf::WorkArea *const &shown)
{
    const core::Settings &amb = core::amb();
    const QString money = QStringLiteral("@E 999,999,999.99");
    // widest: the code's widest text (free texts widen to the rows in sight).
    auto column = [](const char *header, std::function<QString()> text, bool hidden = false, QString widest = {}) {
        kit::GridColumn c;
        c.header = QString::fromUtf8(header);
        c.text = std::move(text);
        c.hidden = hidden;
        c.widest = std::move(widest);
        return c;
    };
    auto field = [&shown](const char *name) { return [&shown, name] { return core::fieldStr(*shown, name); }; };
    auto number = [&shown](const char *header, const char *name, const QString &picture, bool hidden,
                           const QString &prefix = QString()) {
        kit::GridColumn c = kit::numberColumn(
            QString::fromUtf8(header), [&shown, name] { return shown->getNumber(name); }, picture, prefix);
        c.hidden = hidden;
        return c;
    };
    const QString real = QStringLiteral("R$");
    return {
        column("Código", field("PRO_Codigo"), false, QString(10, u'9')),
        column("Descrição", field("PRO_Desc")),
        column("Unid.", field("PRO_Unid")),
        number("Preço de Venda", "PRO_PVenda", money, false, real),
        number("Quantidade", "PRO_Quant", amb.AMB_PICTUREQ15, hiddenBy(amb.AMB_F12QUANT)),
        number("Preço de Custo", "PRO_PCusto", money, hiddenBy(amb.AMB_F12PCUSTO), real),
        number("M.Lucro", "PRO_Margem", QStringLiteral("@E 999,999.99 %"), hiddenBy(amb.AMB_F12MARGEM)),
        column("Referência", field("PRO_Refer"), hiddenBy(amb.AMB_F12REFER)),
        column("Localização", field("PRO_Local")),
        column("Cód.Grupo", field("PRO_CodGRU")),
        column("Cód.Barras", field("PRO_CodBar")),
        column("Observações", [&shown] { return core::fieldStr(*shown, "PRO_OBS").left(60); }),
    };
}

} // namespace registers
