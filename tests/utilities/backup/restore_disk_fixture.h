// A restore run as the user runs it (RESTAURA) on a disk made to fail, then the next start: the
// data set before the restore, a backup unlike it, and the checks every ending must pass.
//   finished  "Restauração Realizada com Sucesso" (naming, when the disk left them unmade,
//             exactly the scratch tables that are missing), the backup's files in place, no error
//             dialog;
//   refused   with the box the test expects: the disk-full box or the one of a disk out of files
//             (no error dialog, every file as before) or "Restauração não pode ser realizado" (no
//             error dialog either: where the reindexing that follows it met the failing disk
//             too, the box says so and names the index that failed; the tables as before, their
//             indexes rebuilt and the scratch tables emptied).
// Either way there is one box after the question, nothing is left behind and the next start has
// nothing to say, except, where the test allows it (undoMayFail), for a swap that could not even be
// undone: its journal stays, and the next start undoes it.
#pragma once

#include "backup_fixture.h"

#include "core/errors/error_handler.h"
#include "core/tables/create_files.h"
#include "utilities/backup/interrupted_restore.h"
#include "utilities/backup/restore.h"
#include "utilities/backup/restore_end.h"
#include "tests/support/write_sweep.h"

#include <QRegularExpression>

#include <functional>
#include <optional>
#include <string>

namespace backuptest {

using namespace Qt::StringLiterals;

inline const QString kDone = u"Restauração Realizada com Sucesso"_s;
inline const QString kNoSpace = u"A Restauração do backup não foi feita, nada foi alterado: não há espaço livre "
                                "suficiente no disco da pasta "_s;
inline const QString kNoFiles = u"A Restauração do backup não foi feita, nada foi alterado: não é possível criar mais "
                                "arquivos no disco da pasta "_s;
inline const QString kFailed = u"Restauração não pode ser realizado"_s;
inline const QString kIndexesLeft = u"Os índices também não puderam ser refeitos depois dela: "_s;
inline const QString kUndoneAtStart = u"A última Restauração do backup foi interrompida antes de terminar. Os "
                                      "arquivos que ela já havia trocado foram recolocados: os dados estão como "
                                      "estavam antes dela. Faça a Restauração novamente."_s;

// The error dialog answered "Default", as a user goes on after it; Error.log kept out of the data.
class ErrorsSeen : public core::ErrorUi {
  public:
    explicit ErrorsSeen(const QString &logPath) : previous_(core::ErrorHandler::instance().currentSetup())
    {
        core::ErrorHandlerSetup setup;
        setup.logPath = logPath;
        setup.messageLoopRunning = [] { return true; };
        setup.endProgram = [](int) {};
        setup.ui = this;
        core::ErrorHandler::instance().setup(setup);
    }
    ~ErrorsSeen() override { core::ErrorHandler::instance().setup(previous_); }
    std::optional<core::ErrorAnswer> showErrorDialog(const core::ErrorRecord &, const QString &message,
                                                     const QStringList &, const QString &) override
    {
        messages << message;
        return core::ErrorAnswer::Default;
    }
    QStringList messages;

  private:
    core::ErrorHandlerSetup previous_;
};

class RestoreOnDisk : public BackupFolder {
  protected:
    // The data set before the restore (kept in `pristine`, with `before` movements) and a backup
    // unlike it (`archive`, outside the working folder, with `after` more).
    void prepare(int before, int after)
    {
        addMovements(1, before);
        core::engine().closeAll();
        pristine = QDir(outer()).filePath(u"antes"_s);
        copyFiles(working(), pristine);
        addMovements(before + 1, after);
        addRow("PRO", {{"PRO_Codigo", u"0000000003"_s}, {"PRO_Desc", u"Arruela"_s}});
        writeFile(inWorking(u"config.ini"_s), "[DADOS]\r\nPATH=\r\n[TI]\r\nDEPOIS=S\r\n");
        core::engine().closeAll();
        for (const auto &[name, bytes] : liveEntries())
            restored[name] = bytes;
        archive = QDir(outer()).filePath(u"copia.zip"_s);
        writeArchive(archive, liveEntries());
    }

    // The files the archive brings, as they are in the current working folder.
    Snapshot archiveFilesNow() const
    {
        Snapshot now;
        for (const auto &[name, bytes] : restored)
            now[name] = readFile(QFile::decodeName(core::workingPath(QFile::encodeName(name).toStdString()).c_str()));
        return now;
    }

    // The current working folder's files, the restore's version folder left aside; with
    // tablesOnly, the indexes and the scratch tables too (a reindexing rebuilds and empties them).
    static Snapshot folderFiles(bool tablesOnly = false)
    {
        Snapshot files = snapshot(QDir::currentPath(), !tablesOnly);
        for (auto it = files.begin(); it != files.end();) {
            const bool aside = it->first.startsWith(u"versaob/"_s) ||
                               (tablesOnly && core::isScratchTable(it->first.toLatin1().constData()));
            it = aside ? files.erase(it) : std::next(it);
        }
        return files;
    }

    // What must not stay after a restore, finished or refused.
    static QStringList leftovers()
    {
        QStringList left;
        for (const std::string &name : sweep::leftovers(QDir::currentPath().toStdString()))
            left << QString::fromStdString(name);
        left << QDir::current().entryList({QLatin1String(utilities::kStagingPattern)}, QDir::Dirs | QDir::Hidden);
        if (QFile::exists(utilities::restoreJournalPath()))
            left << utilities::restoreJournalPath();
        return left;
    }

    // One restore as the user runs it in the current folder, arm() called right before it and
    // disarm() right after, then what the next start says. Counts a finished or a refused one
    // (refusal: the start of the only refusal box the test accepts); any other ending fails the
    // test. Returns the box that ended it.
    QString restoreOnce(const std::string &trace, const QString &refusal, const std::function<void()> &arm = {},
                        const std::function<void()> &disarm = {})
    {
        SCOPED_TRACE(trace);
        const Snapshot before = folderFiles();
        QStringList boxes, errors;
        {
            BoxesSeen seen(archive);
            ErrorsSeen errorsSeen(QDir(outer()).filePath(u"Error.log"_s));
            if (arm)
                arm();
            utilities::RESTAURA();
            if (disarm)
                disarm();
            boxes = seen.texts;
            errors = errorsSeen.messages;
        }
        // The question, then the one box that ends the restore.
        EXPECT_EQ(boxes.size(), 2) << listed(boxes);
        const QString ending = boxes.isEmpty() ? QString() : boxes.last();
        const bool journalLeft = QFile::exists(utilities::restoreJournalPath());
        bool done = false;
        if (ending.startsWith(kDone)) {
            done = true;
            ++finished;
            EXPECT_EQ(differences(archiveFilesNow(), restored), std::vector<std::string>());
            EXPECT_EQ(listed(errors), "");
            const QStringList missing = core::missingScratchTables();
            if (missing.isEmpty()) {
                EXPECT_EQ(ending, kDone);
            } else {
                EXPECT_TRUE(ending.endsWith(u"\n"_s + missing.join(u"\n"_s))) << ending.toStdString();
            }
        } else if (!refusal.isEmpty() && ending.startsWith(refusal)) {
            ++refused;
            EXPECT_EQ(listed(errors), "");
            if (refusal != kFailed) {
                EXPECT_EQ(differences(folderFiles(), before), std::vector<std::string>());
            } else if (const qsizetype at = ending.indexOf(kIndexesLeft); at >= 0) {
                ++indexesLeft;
                // The file that failed is an index or its temporary ("... no arquivo GRP00.CDX.",
                // "... temporário do índice GRP00.CDX."): the reindexing writes nothing else before
                // it stops.
                static const QRegularExpression index(u"(arquivo|índice) [A-Z0-9]+\\.CDX\\."_s);
                EXPECT_TRUE(index.match(ending, at).hasMatch()) << ending.toStdString();
            }
        } else {
            ADD_FAILURE() << "the restore ended with: " << listed(boxes);
        }
        if (!journalLeft || !undoMayFail) {
            EXPECT_EQ(listed(leftovers()), "");
        }
        {
            BoxesSeen nextStart;
            EXPECT_TRUE(utilities::recoverInterruptedRestore());
            // Only a swap whose undo failed too is left to the next start.
            EXPECT_EQ(listed(nextStart.texts), journalLeft && undoMayFail ? listed({kUndoneAtStart}) : "");
        }
        EXPECT_EQ(listed(leftovers()), "");
        if (!done) {
            EXPECT_EQ(differences(folderFiles(true), tablesOnly(before)), std::vector<std::string>());
        }
        core::engine().closeAll();
        return ending;
    }

    // One restore from the data as before for N = first, first + step ... with arm(N) arming the
    // write-failure seam, until a restore runs without reaching N. Returns the last N.
    uint64_t restoreAtEveryWrite(uint64_t first, uint64_t step, const QString &refusal,
                                 const std::function<void(uint64_t n)> &arm)
    {
        uint64_t n = first;
        for (;; n += step) {
            uint64_t writes = 0;
            resetWorking(pristine);
            restoreOnce(
                "N = " + std::to_string(n), refusal, [&] { arm(n); },
                [&] {
                    writes = dbf::testing::writesCounted();
                    dbf::testing::failNthWrite(0);
                });
            if (HasFailure() || writes < n)
                return n;
        }
    }

    // One restore from the data as before it in the small disk's folder "dados", the disk left
    // with `amount` (free bytes, free files...) by leave; unit names the amount in the trace.
    // Returns the box that ended it, or nothing when the disk could not be left so.
    std::optional<QString> restoreOnDiskLeft(const QString &disk, uint64_t amount,
                                             const std::function<bool(uint64_t)> &leave, const char *unit,
                                             const QString &refusal)
    {
        const QString data = disk + u"/dados"_s;
        QDir::setCurrent(disk);
        QDir(data).removeRecursively();
        copyFiles(pristine, data);
        std::optional<QString> ending;
        if (leave(amount)) {
            QDir::setCurrent(data);
            ending = restoreOnce(std::to_string(amount) + unit, refusal);
        } else {
            ADD_FAILURE() << "the disk could not be left with " << amount << unit;
        }
        QDir::setCurrent(working());
        return ending;
    }

    // One restore per amount left on a small disk, amounts from `first`, each after the other by
    // step(amount), until `beyond` amounts past the first at which the restore finishes (the
    // scratch tables made or not); each refusal is the box `refusal` begins, handed to refusedWith
    // with its amount.
    struct Swept {
        uint64_t finishedFrom = 0; // the first amount at which it finished
        uint64_t doneFrom = 0;     // the first at which it finished with every scratch table made
        uint64_t last = 0;         // the last amount tried
    };
    Swept restoreOnSmallDisk(const QString &disk, uint64_t first, int beyond,
                             const std::function<bool(uint64_t)> &leave, const std::function<uint64_t(uint64_t)> &step,
                             const char *unit, const QString &refusal,
                             const std::function<void(uint64_t, const QString &)> &refusedWith = {})
    {
        Swept swept;
        bool finishedOnce = false, doneOnce = false;
        for (uint64_t amount = first, past = 0; past <= uint64_t(beyond) && !HasFailure(); amount = step(amount)) {
            const std::optional<QString> ending = restoreOnDiskLeft(disk, amount, leave, unit, refusal);
            if (!ending)
                break;
            swept.last = amount;
            if (ending->startsWith(kDone)) {
                if (!finishedOnce)
                    swept.finishedFrom = amount;
                if (!doneOnce && *ending == kDone)
                    swept.doneFrom = amount;
                finishedOnce = true;
                doneOnce = doneOnce || *ending == kDone;
            } else if (refusedWith) {
                refusedWith(amount, *ending);
            }
            if (finishedOnce)
                ++past;
        }
        return swept;
    }

    static std::string listed(const QStringList &texts) { return texts.join(u" | "_s).toStdString(); }

    static Snapshot tablesOnly(const Snapshot &files)
    {
        Snapshot tables;
        for (const auto &[name, bytes] : files)
            if (!name.endsWith(u".CDX"_s, Qt::CaseInsensitive) && !core::isScratchTable(name.toLatin1().constData()))
                tables[name] = bytes;
        return tables;
    }

    QString pristine, archive;
    Snapshot restored;
    int finished = 0, refused = 0;
    int indexesLeft = 0; // failed restores whose box told the reindexing after them failed too
    // Set where the disk may fail the renames that undo a swap: its journal then stays for the next
    // start.
    bool undoMayFail = false;
};

} // namespace backuptest
