// The program's start-up in an empty folder, as the user meets it: the real start-up functions
// create the whole table set with its initial rows, the version stamp and config.ini; a second
// start creates nothing but the scratch tables it erases by design, byte for byte the same; and
// every tag of every index file reads the same in an independent reader as in the engine, with
// the keys the rows call for.
#include "folder_snapshot.h"
#include "index_check.h"

#include "core/menu/menu_entries.h"
#include "core/settings/settings.h"
#include "core/startup/main_program.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/initial_rows.h"
#include "core/tables/open_files.h"
#include "core/tables/table_set.h"
#include "platform/kit/main_window/main_window.h"
#include "platform/kit/testing/script.h"
#include "registers/register_entries.h"
#include "tests/support/data_folder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QStringList kScratchFiles{u"TRE00.DBF"_s, u"TRE00.CDX"_s, u"TPD00.DBF"_s, u"TPD00.CDX"_s,
                                u"PRT00.DBF"_s, u"PRT00.CDX"_s, u"FOT00.DBF"_s, u"FOT00.CDX"_s};

class FirstStart : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The program creates its tables itself at start-up.
        folder_ = std::make_unique<testdata::DataFolder>(testdata::DataFolder::Tables::None);
        ASSERT_TRUE(folder_->isValid());
        core::resetSettings();
        core::clearMenuEntries();
        registers::registerRegisterEntries();
    }
    void TearDown() override
    {
        core::engine().closeAll();
        core::clearMenuEntries();
        folder_.reset();
        core::resetSettings();
    }

    // One start of the program up to its main window, which is then closed again.
    void start()
    {
        core::engine().closeAll();
        core::resetSettings();
        core::prepareProgram();
        kit::testing::Script noBoxes; // login off: nothing comes before the main window
        std::unique_ptr<kit::MainWindow> window = core::startUp();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(core::engine().current(), nullptr) << "the start-up leaves no table open";
        window.reset();
        core::engine().closeAll();
    }

    QString folder() const { return folder_->path(); }

  private:
    std::unique_ptr<testdata::DataFolder> folder_;
};

QStringList expectedFiles()
{
    QStringList files{u"VERSAO.DBF"_s, u"config.ini"_s};
    for (const core::TableDef &t : core::tableSet()) {
        files << QString::fromLatin1(t.file);
        if (!t.tags.empty())
            files << QString::fromStdString(t.indexFile());
    }
    files.sort();
    return files;
}

// The rows a new table starts with, read back through the engine.
void expectInitialRows(const core::TableDef &t)
{
    SCOPED_TRACE(t.file);
    const std::vector<core::InitialRow> rows = core::initialRows(t.alias);
    core::OPEN_FILES({QString::fromLatin1(t.alias)});
    dbf::WorkArea &area = core::areaOf(t.alias);
    EXPECT_EQ(area.recCount(), rows.size());
    for (size_t r = 0; r < rows.size() && r < area.recCount(); ++r) {
        area.goTo(uint32_t(r + 1));
        EXPECT_FALSE(area.deleted());
        for (const auto &[field, value] : rows[r]) {
            SCOPED_TRACE(field);
            if (const QString *text = std::get_if<QString>(&value))
                EXPECT_EQ(core::fieldStr(area, field).trimmed(), text->trimmed());
            else if (const double *number = std::get_if<double>(&value))
                EXPECT_EQ(area.getNumber(field), *number);
            else {
                std::string stored = area.getString(field), bytes = std::get<std::string>(value);
                bytes.resize(stored.size(), ' ');
                EXPECT_EQ(stored, bytes);
            }
        }
    }
    core::engine().close(t.alias);
}

} // namespace

TEST_F(FirstStart, CreatesTheDataSetOnceAndEveryTagReadsTheSameInAnotherReader)
{
    start();
    const QDir dir(folder());
    EXPECT_EQ(dir.entryList(QDir::Files, QDir::Name), expectedFiles());
    EXPECT_EQ(core::tableSet().size(), 22u);
    EXPECT_EQ(dir.entryList({u"*.CDX"_s}, QDir::Files).size(), 17);
    for (const core::TableDef &t : core::tableSet())
        expectInitialRows(t);

    // A second start: the scratch tables are erased and made again, the same bytes; nothing else
    // is touched.
    const QMap<QString, acceptance::FileState> before = acceptance::snapshot(folder());
    start();
    const QMap<QString, acceptance::FileState> after = acceptance::snapshot(folder());
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const acceptance::FileState now = after.value(it.key());
        if (kScratchFiles.contains(it.key())) {
            EXPECT_EQ(now.bytes, it->bytes) << it.key().toStdString();
        } else {
            EXPECT_TRUE(now == *it) << it.key().toStdString() << " changed by the second start";
        }
    }

    if (!acceptance::independentReaderAvailable())
        GTEST_SKIP() << "perl with the XBase module is not installed";
    int nonEmpty = 0;
    EXPECT_EQ(acceptance::checkEveryTag(folder(), &nonEmpty), 100);
    EXPECT_GT(nonEmpty, 0) << "CBA00's tags hold the label models";
}
