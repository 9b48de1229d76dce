// The next start's recovery of a restore cut short holds every table of the set as the restore
// did, from before its first rename or index build until it ends. While another workstation has a
// table open it changes nothing, names the table and ends the start, and the next start tries
// again; while it runs, a workstation that opens a table is refused, or waits until it has ended,
// and never writes into a file that is then set aside.
#include "backup_fixture.h"

#include "core/tables/paths.h"
#include "platform/kit/wait_box.h"
#include "tests/support/tags_match_rows.h"
#include "utilities/backup/file_swap.h"
#include "utilities/backup/interrupted_restore.h"
#include "utilities/backup/restore.h"
#include "utilities/backup/restore_end.h"
#include "worker_process.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

namespace backuptest {
namespace {

using kit::BoxKind;
using kit::testing::Script;

// Where the restore was cut short: in the middle of its swap (the next start undoes it), or once
// its files were all in place (the next start finishes it).
enum class CutShort { InTheSwap, OncePlaced };

const QString kUndone = u"A última Restauração do backup foi interrompida antes de terminar. Os arquivos que ela "
                        "já havia trocado foram recolocados: os dados estão como estavam antes dela. Faça a "
                        "Restauração novamente."_s;
const QString kFinished = u"A última Restauração do backup foi interrompida depois de colocar os arquivos do backup "
                          "no lugar. Ela foi concluída agora, com os índices refeitos: os dados são os do backup."_s;

class RecoveryHold : public BackupFolder {
  protected:
    // A restore of the data set as it is now, cut short after a product was added to it: the
    // product is there again once the restore is undone, and gone once it is finished.
    void cutShortRestore(CutShort where)
    {
        const QString archive = QDir(outer()).filePath(u"copia.zip"_s);
        writeArchive(archive, liveEntries());
        addRow("PRO", {{"PRO_Codigo", u"0000000003"_s}, {"PRO_Desc", u"Arruela"_s}});
        core::engine().closeAll();
        before_ = dataFiles();
        if (where == CutShort::InTheSwap) {
            // Past the swap of PRO00.DBF and its index; the holds go as a kill would end them.
            struct Killed {};
            utilities::setBeforeRenameForTests([](int rename) {
                if (rename == 20)
                    throw Killed{};
            });
            EXPECT_THROW(static_cast<void>(utilities::restoreArchive(archive)), Killed);
            utilities::setBeforeRenameForTests(nullptr);
            ASSERT_FALSE(utilities::restoreAwaitsItsEnd());
        } else {
            QProcess restore;
            startWorker(restore, {working(), archive, u"colocados"_s});
            ASSERT_TRUE(restore.waitForFinished(60000));
            ASSERT_EQ(restore.readAllStandardOutput(), QByteArray("inicio\ncolocados\n"));
            ASSERT_TRUE(utilities::restoreAwaitsItsEnd());
        }
        ASSERT_TRUE(QFile::exists(utilities::restoreJournalPath()));
    }

    // The restore undone or finished: the journal and the staging folders gone, PRO's tags true.
    void expectRecovered(CutShort where)
    {
        EXPECT_EQ(hasProduct(u"0000000003"_s), where == CutShort::InTheSwap);
        EXPECT_EQ(testdata::tagsNotMatchingRows(core::workingPath("PRO00.DBF"), core::workingPath("PRO00.CDX")),
                  std::vector<std::string>());
        EXPECT_FALSE(QFile::exists(utilities::restoreJournalPath()));
        EXPECT_EQ(QDir(working()).entryList({QLatin1String(utilities::kStagingPattern)}, QDir::Dirs), QStringList());
    }

    static QString recoveredBox(CutShort where) { return where == CutShort::InTheSwap ? kUndone : kFinished; }

    // Runs whilePaused once inside the recovery. When it undoes a swap: at the first rename after
    // the products table it had set aside is back in its place, so that only what the swap set
    // aside and the undo put back keeps others out. When it finishes a restore: at its first index
    // build (the wait box then names an index file).
    bool recoverPausing(CutShort where, const std::function<void()> &whilePaused)
    {
        bool paused = false;
        const auto pause = [&] {
            if (!paused) {
                paused = true;
                whilePaused();
            }
        };
        QTimer watch;
        if (where == CutShort::InTheSwap) {
            utilities::setBeforeRenameForTests([&](int) {
                if (readFile(inWorking(u"PRO00.DBF"_s)) == before_.at(u"PRO00.DBF"_s))
                    pause();
            });
        } else {
            QObject::connect(&watch, &QTimer::timeout, [&] {
                const auto *box = qobject_cast<kit::WaitBox *>(QApplication::activeModalWidget());
                if (box && box->text().startsWith(u"Criando Arquivo "_s))
                    pause();
            });
            watch.start(5);
        }
        const bool recovered = utilities::recoverInterruptedRestore();
        utilities::setBeforeRenameForTests(nullptr);
        EXPECT_TRUE(paused);
        return recovered;
    }

    Snapshot before_;
};

class OpenElsewhere : public RecoveryHold, public ::testing::WithParamInterface<CutShort> {};

TEST_P(OpenElsewhere, StopsTheStartWithNothingChangedUntilTheTableIsClosed)
{
    const CutShort where = GetParam();
    cutShortRestore(where);
    const Snapshot left = snapshot(working());

    QProcess workstation;
    startWorker(workstation, {working(), u"abre"_s, u"PRO00.DBF"_s});
    ASSERT_EQ(nextLine(workstation), QByteArray("aberta\n"));
    {
        Script script;
        script.box(BoxKind::Stop,
                   (where == CutShort::InTheSwap ? u"A última Restauração do backup foi interrompida antes de terminar "
                                                   "e não pôde ser desfeita agora"_s
                                                 : u"A última Restauração do backup foi interrompida depois de "
                                                   "colocar os arquivos do backup no lugar e não pôde ser concluída "
                                                   "agora"_s) +
                       u", nada foi alterado: as tabelas abaixo estão abertas em outra máquina. O programa será "
                       "fechado: feche o programa nas outras máquinas e abra-o novamente nesta.\nPRO00.DBF"_s,
                   u"Atenção"_s);
        EXPECT_FALSE(utilities::recoverInterruptedRestore());
    }
    EXPECT_EQ(differences(snapshot(working()), left), std::vector<std::string>());

    // The next start, once the other workstation has closed the program, does what was left.
    workstation.closeWriteChannel();
    ASSERT_TRUE(workstation.waitForFinished(10000));
    EXPECT_EQ(workstation.exitCode(), 0);
    {
        Script script;
        script.info(recoveredBox(where), u"Informação"_s);
        EXPECT_TRUE(utilities::recoverInterruptedRestore());
    }
    if (where == CutShort::InTheSwap) {
        EXPECT_EQ(differences(dataFiles(), before_), std::vector<std::string>());
    }
    expectRecovered(where);
    {
        Script nothingToSay;
        EXPECT_TRUE(utilities::recoverInterruptedRestore());
    }
}

INSTANTIATE_TEST_SUITE_P(States, OpenElsewhere, ::testing::Values(CutShort::InTheSwap, CutShort::OncePlaced),
                         [](const auto &info) {
                             return std::string(info.param == CutShort::InTheSwap ? "InTheSwap" : "OncePlaced");
                         });

struct Opening {
    const char *name;
    CutShort where;
    int lockTimeoutMs; // the workstation's
    bool refused;      // it is told the table is in use, rather than waiting for the end
};
const Opening kOpenings[] = {{"UndoingTriedAgain", CutShort::InTheSwap, 50, true},
                             {"UndoingWaitedFor", CutShort::InTheSwap, 8000, false},
                             {"FinishingTriedAgain", CutShort::OncePlaced, 50, true},
                             {"FinishingWaitedFor", CutShort::OncePlaced, 8000, false}};

class OpeningDuringRecovery : public RecoveryHold, public ::testing::WithParamInterface<Opening> {};

TEST_P(OpeningDuringRecovery, IsKeptOutUntilItEndsAndLosesNoCommittedWrite)
{
    const Opening &c = GetParam();
    cutShortRestore(c.where);
    QProcess workstation;
    startWorker(workstation, {working(), u"grava"_s, QString::number(c.lockTimeoutMs)});
    ASSERT_EQ(nextLine(workstation), QByteArray("pronto\n"));

    // The workstation starts writing products once the recovery is under way; what it says while
    // the recovery is held up there is what it got meanwhile.
    QStringList saidMeanwhile;
    {
        Script script;
        script.info(recoveredBox(c.where), u"Informação"_s);
        EXPECT_TRUE(recoverPausing(c.where, [&] {
            workstation.write("vai\n");
            workstation.waitForBytesWritten();
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            for (QByteArray line = nextLine(workstation, 200); !line.isEmpty(); line = nextLine(workstation, 0))
                saidMeanwhile << QString::fromUtf8(line).trimmed();
        }));
    }
    const qsizetype writtenMeanwhile = saidMeanwhile.filter(u"gravado"_s).size();
    const qsizetype refusedMeanwhile = saidMeanwhile.count(u"recusado"_s);
    EXPECT_EQ(writtenMeanwhile, 0);
    EXPECT_EQ(refusedMeanwhile > 0, c.refused) << refusedMeanwhile << " refused";

    // Once the recovery has ended it writes, and every product it was told was written stays.
    QStringList written;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (written.size() < 3 && std::chrono::steady_clock::now() < deadline)
        if (const QByteArray line = nextLine(workstation, 1000); line.startsWith("gravado "))
            written << QString::fromUtf8(line.mid(8)).trimmed();
    ASSERT_NO_FATAL_FAILURE(endWorker(workstation, written));
    ASSERT_GE(written.size(), 3);
    for (const QString &code : written)
        EXPECT_TRUE(hasProduct(code)) << code.toStdString() << " was committed and is gone";
    expectRecovered(c.where);
}

INSTANTIATE_TEST_SUITE_P(Workstations, OpeningDuringRecovery, ::testing::ValuesIn(kOpenings),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace backuptest
