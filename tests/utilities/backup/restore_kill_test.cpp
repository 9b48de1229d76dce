// A restore killed at a random instant, from the extraction through the swap to the reindexing
// after it: after the next start, every table's tags list exactly its rows and the data are
// either all as before the restore or all as the archive holds them, with nothing left over.
#include "backup_fixture.h"

#include "core/tables/paths.h"
#include "tests/support/tags_match_rows.h"
#include "utilities/backup/interrupted_restore.h"
#include "utilities/backup/restore_end.h"
#include "worker_process.h"

#include <QElapsedTimer>

#include <chrono>
#include <csignal>
#include <iostream>
#include <random>
#include <thread>

using namespace Qt::StringLiterals;

namespace backuptest {
namespace {

class RestoreKill : public BackupFolder {
  protected:
    // The files a restore replaces, by their names in the archive.
    std::map<QString, QByteArray> restoredFiles() const
    {
        std::map<QString, QByteArray> files;
        for (const auto &[name, bytes] : liveEntries())
            files[name] = bytes;
        return files;
    }

    // A worker restoring the archive; its output so far.
    struct Run {
        std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
        QElapsedTimer began;
    };
    Run startRestore(const QString &archive)
    {
        Run run;
        startWorker(*run.process, {working(), archive});
        EXPECT_EQ(nextLine(*run.process), QByteArray("inicio\n"));
        run.began.start();
        return run;
    }

    // What the next start finds, once it has recovered the restore and created what is missing:
    // empty when nothing is damaged.
    std::vector<std::string> damageAfterNextStart(const std::map<QString, QByteArray> &before,
                                                  const std::map<QString, QByteArray> &restored, QStringList &boxes)
    {
        std::vector<std::string> damage;
        {
            BoxesSeen seen;
            if (!utilities::recoverInterruptedRestore())
                damage.push_back("the start could not put the files back");
            core::CRIA_ARQUIVOS([](const QString &) {});
            core::engine().closeAll();
            boxes = seen.texts;
        }
        bool allBefore = true, allRestored = true;
        for (const auto &[name, bytes] : restored) {
            const QByteArray now =
                readFile(QFile::decodeName(core::workingPath(QFile::encodeName(name).toStdString()).c_str()));
            allBefore = allBefore && now == before.at(name);
            allRestored = allRestored && now == bytes;
        }
        if (!allBefore && !allRestored)
            damage.push_back("the data are partly as before and partly restored");
        for (const core::TableDef &table : core::tableSet()) {
            if (table.tags.empty())
                continue;
            try {
                for (const std::string &tag :
                     testdata::tagsNotMatchingRows(core::workingPath(table.file), core::workingPath(table.indexFile())))
                    damage.push_back(tag);
            } catch (const std::exception &e) {
                damage.push_back(std::string(table.file) + ": " + e.what());
            }
        }
        if (QFile::exists(utilities::restoreJournalPath()) ||
            !QDir(working()).entryList({QLatin1String(utilities::kStagingPattern)}, QDir::Dirs).isEmpty())
            damage.push_back("the restore's journal or staging folder is left over");
        return damage;
    }
};

TEST_F(RestoreKill, AKillAtAnyInstantLeavesTheDataBeforeOrRestoredAfterTheNextStart)
{
    // The data the restore replaces, kept aside to start every run from.
    addMovements(1, 2000);
    writeFile(inWorking(u"config.ini"_s), "[DADOS]\r\nPATH=\r\n[TI]\r\nAGORA=S\r\n");
    core::engine().closeAll();
    const std::map<QString, QByteArray> before = restoredFiles();
    const QString pristine = QDir(outer()).filePath(u"antes"_s);
    copyFiles(working(), pristine);

    // The backup: many more movements, another product, another config.ini.
    addMovements(2001, 30000);
    addRow("PRO", {{"PRO_Codigo", u"0000000003"_s}, {"PRO_Desc", u"Arruela"_s}});
    writeFile(inWorking(u"config.ini"_s), "[DADOS]\r\nPATH=\r\n[TI]\r\nDEPOIS=S\r\n");
    core::engine().closeAll();
    const std::map<QString, QByteArray> restored = restoredFiles();
    const QString archive = QDir(outer()).filePath(u"copia.zip"_s);
    writeArchive(archive, liveEntries());

    // One restore to its end, to know how long a whole one takes.
    resetWorking(pristine);
    Run whole = startRestore(archive);
    ASSERT_TRUE(whole.process->waitForFinished(120000));
    const qint64 wholeMs = whole.began.elapsed();
    ASSERT_EQ(whole.process->readAllStandardOutput(), QByteArray("colocados\nfim\n"));
    QStringList boxes;
    ASSERT_EQ(damageAfterNextStart(before, restored, boxes), std::vector<std::string>());
    EXPECT_EQ(boxes, QStringList());

    constexpr int kKills = 24;
    std::mt19937 rng(std::random_device{}());
    std::uniform_int_distribution<qint64> instant(0, wholeMs);
    int kills = 0, damaged = 0, undone = 0, finished = 0, silent = 0, afterPlacing = 0;
    for (; kills < kKills; ++kills) {
        resetWorking(pristine);
        Run run = startRestore(archive);
        const qint64 at = instant(rng);
        std::this_thread::sleep_for(std::chrono::milliseconds(at));
        // A restore already ended has no id any more, and kill(0) would end this test's own
        // process group: the runner with it.
        if (const qint64 pid = run.process->processId(); pid > 0)
            ::kill(pid_t(pid), SIGKILL);
        ASSERT_TRUE(run.process->waitForFinished(10000));
        if (run.process->readAllStandardOutput().startsWith("colocados"))
            ++afterPlacing;

        const std::vector<std::string> damage = damageAfterNextStart(before, restored, boxes);
        SCOPED_TRACE("kill " + std::to_string(kills + 1) + " at " + std::to_string(at) + " ms");
        EXPECT_EQ(damage, std::vector<std::string>());
        damaged += damage.empty() ? 0 : 1;
        if (boxes.isEmpty())
            ++silent;
        else if (boxes.size() == 1 && boxes[0].startsWith(u"A última Restauração do backup foi interrompida antes"_s))
            ++undone;
        else if (boxes.size() == 1 && boxes[0].startsWith(u"A última Restauração do backup foi interrompida depois"_s))
            ++finished;
        else
            ADD_FAILURE() << "the next start said: " << boxes.join(u" | "_s).toStdString();
    }
    std::cout << "restore killed " << kills << " times over " << wholeMs << " ms (" << afterPlacing
              << " after its files were in place); after the next start: " << damaged << " damaged, " << undone
              << " undone, " << finished << " finished, " << silent << " with nothing to say\n";
    EXPECT_EQ(damaged, 0);
}

} // namespace
} // namespace backuptest
