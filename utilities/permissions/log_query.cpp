#include "utilities/permissions/log_query.h"

#include "utilities/permissions/permission_ids.h"
#include "utilities/permissions/screen_grid.h"

#include "registers/framework/register_grid.h"

#include "core/records/codes.h"
#include "core/records/dialog_routines.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace utilities {

using namespace log_query_ids;

namespace {

constexpr int kByDate = 1;
constexpr int kByUserAndDate = 2;
constexpr int kByUser = 3;

QString fromU16(const std::u16string &s) { return QString::fromStdU16String(s); }

text::Date typedDate(const kit::Edit &field) { return field.date().value_or(text::Date()); }

// Every order this screen limits, freed again.
void clearLimits(dbf::WorkArea &log)
{
    for (int order : {kByDate, kByUserAndDate, kByUser}) {
        log.setOrder(order);
        log.clearScope();
    }
}

kit::BrowseGrid &placeGrid(kit::Dialog &d, dbf::WorkArea &log)
{
    QList<kit::GridColumn> columns{
        gridColumn("Cód.Usu.", [&log] { return core::fieldStr(log, "LOG_CodUSU"); }),
        gridColumn("Data", [&log] { return fromU16(core::fieldDate(log, "LOG_DATA").toText()); }),
        gridColumn("Hora", [&log] { return core::fieldStr(log, "LOG_Hora"); }),
        gridColumn("Descrição", [&log] { return core::fieldStr(log, "LOG_Desc"); }),
    };
    return registers::placeRegisterGrid(d, kGrid, log, std::move(columns), Qt::white);
}

} // namespace

bool BUSCA_CL(UserFields &fields)
{
    lookUpUser(fields);
    return true;
}

bool FILTRA_CL(const QString &code, const text::Date &start, const text::Date &end, kit::Dialog &dialog,
               kit::BrowseGrid &grid)
{
    dbf::WorkArea &log = core::areaOf("LOG");
    clearLimits(log);
    if (code.trimmed().isEmpty()) {
        log.setOrder(kByDate);
        log.setScope(start.key(), end.key());
    } else {
        const std::string user = core::toKey(core::padCode(code, 4));
        log.setOrder(kByUserAndDate);
        log.setScope(user + start.key(), user + end.key());
    }
    log.goTop();
    showFromTop(dialog, grid);
    return true;
}

void CONSULTA_LOG()
{
    {
        dbf::WorkArea &log = core::areaOf("LOG");
        log.setOrder(kByUser);
        log.clearScope();
        log.setScope(std::string("AAAA"), std::string("AAAA")); // no user code: no rows
        log.goTop();

        kit::Dialog d(QStringLiteral("fConsulta_LOG"));
        d.setTitle(u"Consulta de LOG de Usuários"_s);
        kit::BrowseGrid &grid = placeGrid(d, log);

        UserFields fields{d, d.edit(kCodigo), d.edit(kLogin), d.edit(kNome)};
        setUpUserFields(fields, d.button(kBusca), QStringLiteral("Consulta_Log"));
        fields.code.onValid([&] { return BUSCA_CL(fields); });

        const text::Date today = text::Date::today();
        kit::Edit &dataInicial = d.edit(kDataInicial);
        kit::Edit &dataFinal = d.edit(kDataFinal);
        dataInicial.setDate(today);
        dataFinal.setDate(today);
        dataInicial.onValid([&] { return core::acceptExistingDate(dataInicial); });
        dataFinal.onValid([&] {
            return core::acceptExistingDate(dataFinal) &&
                   core::CHECADATAFINAL(typedDate(dataInicial), typedDate(dataFinal), dataFinal);
        });

        kit::Button &filtrar = d.button(kFiltrar);
        filtrar.setBitmap(QStringLiteral("BMPFILTRAR"));
        filtrar.onClick([&] { FILTRA_CL(fields.code.value(), typedDate(dataInicial), typedDate(dataFinal), d, grid); });
        kit::Button &fechar = d.button(kFechar);
        fechar.setBitmap(QStringLiteral("BMPFECHAR"));
        d.setCloseButton(kFechar);
        d.onInit([&] {
            showFromTop(d, grid);
            core::XSETFOCUS(fields.code.widget());
        });
        d.run();
        clearLimits(log);
    }
    core::engine().closeAll();
}

} // namespace utilities
