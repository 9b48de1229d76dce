// While a restore runs, from its check that no table is in use until its end, another workstation
// cannot open a table of the set: it is refused, or waits and then writes into the restored
// table, never into one the restore sets aside. No write it was told was committed is lost.
#include "backup_fixture.h"

#include "core/tables/paths.h"
#include "tests/support/tags_match_rows.h"
#include "utilities/backup/file_swap.h"
#include "utilities/backup/reindex.h"
#include "utilities/backup/restore.h"
#include "worker_process.h"

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace backuptest {
namespace {

using RestoreHold = BackupFolder;

TEST_F(RestoreHold, AWorkstationOpeningATableDuringTheRestoreLosesNoCommittedWrite)
{
    struct Case {
        const char *name;
        int lockTimeoutMs; // the workstation's
        bool refused;      // it is told the table is in use, rather than waiting until the end
    };
    const Case cases[] = {{"trying again and again", 50, true}, {"waiting for the table", 8000, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString archive = QDir(outer()).filePath(u"copia.zip"_s);
        writeArchive(archive, liveEntries());

        QProcess workstation;
        startWorker(workstation, {working(), u"grava"_s, QString::number(c.lockTimeoutMs)});
        ASSERT_EQ(nextLine(workstation), QByteArray("pronto\n"));

        // The workstation starts writing once the restore has checked the tables, and keeps at it
        // while the restore is held up just before its first rename.
        utilities::setBeforeRenameForTests([&workstation](int rename) {
            if (rename != 1)
                return;
            workstation.write("vai\n");
            workstation.waitForBytesWritten();
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        });
        const utilities::RestoreOutcome outcome = utilities::restoreArchive(archive);
        utilities::setBeforeRenameForTests(nullptr);
        ASSERT_EQ(outcome.kind, utilities::RestoreOutcome::Restored);
        {
            kit::testing::Script noBoxes;
            EXPECT_TRUE(utilities::REEINDEXAR(u"Restaura"_s));
        }

        // Then a few writes after the restore, and the workstation closes.
        QStringList written;
        int refused = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (written.size() < 3 && std::chrono::steady_clock::now() < deadline) {
            if (!workstation.canReadLine() && !workstation.waitForReadyRead(1000))
                continue;
            while (workstation.canReadLine()) {
                const QString line = QString::fromUtf8(workstation.readLine()).trimmed();
                if (line.startsWith(u"gravado "_s))
                    written << line.mid(8);
                else if (line == u"recusado"_s)
                    ++refused;
            }
        }
        ASSERT_NO_FATAL_FAILURE(endWorker(workstation, written));

        ASSERT_GE(written.size(), 3);
        EXPECT_EQ(refused > 0, c.refused) << refused << " refused";
        for (const QString &code : written)
            EXPECT_TRUE(hasProduct(code)) << code.toStdString() << " was committed and is gone";
        EXPECT_EQ(testdata::tagsNotMatchingRows(core::workingPath("PRO00.DBF"), core::workingPath("PRO00.CDX")),
                  std::vector<std::string>());
    }
}

} // namespace
} // namespace backuptest
