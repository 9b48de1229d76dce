// The program of the restore kill test: restores an archive into the folder it is given as
// "Restaura Backup" does once the archive is chosen, without its boxes, and says how far it got:
//   restore_worker <folder> <archive>
// prints "inicio" as the restore begins, "colocados" once its files are in place (then the
// reindexing after the restore runs) and "fim" at the end.
#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"
#include "utilities/backup/reindex.h"
#include "utilities/backup/restore.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {

void say(const char *what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "uso: %s pasta arquivo.zip\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    core::amb().AMB_LOGSN = core::amb().AMB_LOGINSN = QStringLiteral("N");
    say("inicio");
    const utilities::RestoreOutcome outcome = utilities::restoreArchive(QString::fromLocal8Bit(argv[2]));
    if (outcome.kind != utilities::RestoreOutcome::Restored)
        return 3;
    say("colocados");
    static_cast<void>(utilities::REEINDEXAR(QStringLiteral("Restaura")));
    core::engine().closeAll();
    say("fim");
    return 0;
}
