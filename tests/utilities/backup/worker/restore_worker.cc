// The other program of the restore tests, in the folder it is given:
//   restore_worker <folder> <archive>
//       restores the archive as "Restaura Backup" does once the archive is chosen, without its
//       boxes, and says how far it got: "inicio" as the restore begins, "colocados" once its files
//       are in place (then the reindexing after the restore runs) and "fim" at the end.
//   restore_worker <folder> <archive> colocados
//       the same restore, ended at once after "colocados", before the reindexing, as a kill there
//       would end it: its journal stays, and its holds go with the process.
//   restore_worker <folder> grava <lock time-out in ms>
//       a workstation that writes products: prints "pronto", waits for a line on stdin, then
//       opens PRO shared, appends a product, commits and closes it again and again, printing
//       "gravado <code>" after each commit and "recusado" for each open refused, until stdin
//       closes.
//   restore_worker <folder> abre <table file>
//       a workstation with a table open: opens it shared, prints "aberta" (or "recusada"), and
//       closes it when stdin closes.
#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/paths.h"
#include "utilities/backup/reindex.h"
#include "utilities/backup/restore.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

void say(const std::string &what)
{
    std::printf("%s\n", what.c_str());
    std::fflush(stdout);
}

int restore(const char *archive, bool killedOncePlaced)
{
    say("inicio");
    const utilities::RestoreOutcome outcome = utilities::restoreArchive(QString::fromLocal8Bit(archive));
    if (outcome.kind != utilities::RestoreOutcome::Restored)
        return 3;
    say("colocados");
    if (killedOncePlaced)
        std::_Exit(0);
    static_cast<void>(utilities::REEINDEXAR(QStringLiteral("Restaura")));
    core::engine().closeAll();
    say("fim");
    return 0;
}

bool stdinClosed()
{
    pollfd in{0, POLLIN, 0};
    char c;
    return ::poll(&in, 1, 0) > 0 && ::read(0, &c, 1) <= 0;
}

int write(int lockTimeoutMs)
{
    dbf::Engine &engine = core::engine();
    engine.setLockTimeout(lockTimeoutMs);
    say("pronto");
    std::getchar();
    for (int n = 1; !stdinClosed(); ++n) {
        if (!engine.open(core::workingPath("PRO00.DBF"), "PRO", dbf::OpenMode::Shared)) {
            say("recusado");
            ::usleep(10000);
            continue;
        }
        dbf::WorkArea &pro = *engine.area("PRO");
        const QString code = QStringLiteral("G%1").arg(n).rightJustified(10, u' ');
        if (!pro.append())
            return 4;
        core::setFieldStr(pro, "PRO_Codigo", code);
        core::setFieldStr(pro, "PRO_Desc", QStringLiteral("Gravado durante a restauração"));
        pro.commit();
        pro.unlock();
        engine.close("PRO");
        say("gravado " + code.trimmed().toStdString());
    }
    return 0;
}

int keepOpen(const char *file)
{
    dbf::Engine &engine = core::engine();
    if (!engine.open(core::workingPath(file), "OUTRA", dbf::OpenMode::Shared)) {
        say("recusada");
        return 4;
    }
    say("aberta");
    while (std::getchar() != EOF) {
    }
    engine.close("OUTRA");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "uso: %s pasta arquivo.zip [colocados] | %s pasta grava ms | %s pasta abre tabela\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    core::amb().AMB_LOGSN = core::amb().AMB_LOGINSN = QStringLiteral("N");
    const std::string mode = argc == 4 ? argv[2] : "";
    const int rc = mode == "grava"  ? write(std::atoi(argv[3]))
                   : mode == "abre" ? keepOpen(argv[3])
                                    : restore(argv[2], argc == 4 && std::strcmp(argv[3], "colocados") == 0);
    core::engine().closeAll();
    return rc;
}
