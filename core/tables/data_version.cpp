#include "core/tables/data_version.h"

#include "core/errors/error_guard.h"
#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/paths.h"
#include "core/tables/table_set.h"
#include "platform/kit/boxes.h"

namespace core {

namespace {

void stampVersion()
{
    dbf::Engine &e = engine();
    const std::string path = workingPath(kVersaoFile);
    if (!fileExistsAnyCase(path)) {
        if (e.create(path, versaoFields()) &&
            e.open(workingPath(kVersaoFile), kVersaoAlias, dbf::OpenMode::Exclusive)) {
            dbf::WorkArea &ver = *e.area(kVersaoAlias);
            if (ver.append()) {
                setFieldStr(ver, "VERSAO", amb().CVERSAO);
                ver.commit();
            }
            e.close(kVersaoAlias);
        }
    }
    if (!e.open(workingPath(kVersaoFile), kVersaoAlias, dbf::OpenMode::Exclusive))
        return;
    dbf::WorkArea &ver = *e.area(kVersaoAlias);
    ver.goTop();
    const QString stored = fieldStr(ver, "VERSAO").trimmed();
    if (!amb().CVERSAO.startsWith(stored) && !ver.eof()) {
        setFieldStr(ver, "VERSAO", amb().CVERSAO);
        ver.commit();
        e.close(kVersaoAlias);
        kit::msgInfo(QStringLiteral("Versão Atualizada com Sucesso"), QStringLiteral("Informação"));
        return;
    }
    e.close(kVersaoAlias);
}

} // namespace

void CHECA_VERSAO()
{
    guarded(
        [] {
            if (engine().isOpen(kVersaoAlias))
                engine().close(kVersaoAlias);
            stampVersion();
        },
        QStringLiteral("CHECA_VERSAO"));
}

} // namespace core
