// The utilities that write the whole data set's files: the reindexing, which builds every index
// anew from its table, and the backup, which writes its archive outside the data folder and then
// stores the date of the last backup (UBA).
#include "failing_disk.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace failing_disk;

namespace {

void addData()
{
    {
        testdata::Rows pro("PRO");
        for (int i = 1; i <= 12; ++i)
            pro.add(testdata::product(QString::number(i)).text("PRO_Desc", u"Bucha %1 mm"_s.arg(i)).number("PRO_Quant", i));
    }
    testdata::supplier(u"000012"_s, u"Fornecedora Ltda"_s).add();
    testdata::Rows mmc("MMC");
    for (int i = 1; i <= 12; ++i)
        mmc.add(testdata::movement(i, QString::number(i), u"E"_s, "10/12/2026").number("MMC_Quant", 2));
}

// "Reindexar", the question answered Yes.
Step reindexing()
{
    return {"reindexação", [](UserMessages &) { fromMenu("Utilitários", "Reindexar"); }, 1};
}

// "Backup", the question answered Yes, to a new archive in outside each run.
Step backup(const QString &outside)
{
    auto runs = std::make_shared<int>(0);
    return {"backup",
            [outside, runs](UserMessages &m) {
                m.fileNames = {QDir(outside).filePath(u"copia%1.zip"_s.arg(++*runs))};
                fromMenu("Utilitários", "Backup");
            },
            1};
}

class MaintenanceSteps : public FailingDisk {
  protected:
    void SetUp() override
    {
        FailingDisk::SetUp();
        addData();
    }
    QTemporaryDir outside; // where the archives go: not the data
};

} // namespace

// The indexes as a reindexing builds them to begin with, so that those it rebuilt before the
// failure are as they were.
TEST_F(MaintenanceSteps, Reindexing)
{
    {
        UserMessages first;
        reindexing().run(first);
        ASSERT_EQ(first.errorDialogs, 0);
    }
    sweep(reindexing());
}

TEST_F(MaintenanceSteps, BackupToAnArchiveOutsideTheDataFolder) { sweep(backup(outside.path())); }
