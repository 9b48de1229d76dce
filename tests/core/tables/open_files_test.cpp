#include "core/tables/open_files.h"

#include "core/errors/error_handler.h"
#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Records the errors the handler would show, answering Default.
class RecordingUi : public core::ErrorUi {
  public:
    std::optional<core::ErrorAnswer> showErrorDialog(const core::ErrorRecord &, const QString &message,
                                                     const QStringList &, const QString &) override
    {
        messages << message;
        return core::ErrorAnswer::Default;
    }
    QStringList messages;
};

class OpenFiles : public ::testing::Test {
  protected:
    void TearDown() override
    {
        if (previous_)
            core::ErrorHandler::instance().setup(*previous_);
    }
    // The error handler answers Default and remembers what it would have shown.
    void recordErrors()
    {
        previous_ = core::ErrorHandler::instance().currentSetup();
        core::ErrorHandlerSetup setup;
        setup.logPath = folder.path(u"Error.log"_s);
        setup.messageLoopRunning = [] { return true; };
        setup.endProgram = [](int) {};
        setup.ui = &ui;
        core::ErrorHandler::instance().setup(setup);
    }

    coretest::TempFolder folder{testdata::DataFolder::Tables::Created};
    RecordingUi ui;

  private:
    std::optional<core::ErrorHandlerSetup> previous_;
};

TEST_F(OpenFiles, FixedOrderLeavesTheLastCurrent)
{
    core::OPEN_FILES({"FOR", "PRO", "MMC"});
    dbf::Engine &e = core::engine();
    EXPECT_TRUE(e.isOpen("PRO"));
    EXPECT_TRUE(e.isOpen("MMC"));
    EXPECT_TRUE(e.isOpen("FOR"));
    ASSERT_NE(e.current(), nullptr);
    EXPECT_EQ(e.current()->alias(), "FOR");
    e.closeAll();

    core::OPEN_FILES({"ETI", "CON", "UBA"});
    EXPECT_EQ(e.current()->alias(), "ETI");
    EXPECT_FALSE(e.area("CON")->exclusive()); // data table: shared
    EXPECT_TRUE(e.area("ETI")->exclusive());  // workstation table: exclusive
}

TEST_F(OpenFiles, OnlyExactAliasesCount)
{
    core::OPEN_FILES({"pro", "PR", "PROX", "XYZ", "GRP"});
    dbf::Engine &e = core::engine();
    EXPECT_FALSE(e.isOpen("PRO"));
    EXPECT_TRUE(e.isOpen("GRP"));
    EXPECT_EQ(e.current()->alias(), "GRP");
}

TEST_F(OpenFiles, DataFolderIsAPlainPrefix)
{
    recordErrors();

    QDir(folder.path(u"."_s)).mkdir(u"dados"_s);
    for (const char *name : {"GRP00.DBF", "GRP00.CDX", "UBA00.DBF"})
        QFile::copy(folder.path(QString::fromUtf8(name)), folder.path(QStringLiteral("dados/") + QString::fromUtf8(name)));

    // With the closing separator the data tables come from the folder, the workstation
    // tables still from the working folder.
    core::amb().AMB_CPATH = folder.path(u"dados"_s) + u"/"_s;
    core::OPEN_FILES({"GRP", "ETI"});
    EXPECT_TRUE(core::engine().isOpen("GRP"));
    EXPECT_TRUE(core::engine().area("GRP")->path().find("/dados/") != std::string::npos);
    EXPECT_TRUE(core::engine().isOpen("ETI"));
    EXPECT_TRUE(ui.messages.isEmpty());
    core::engine().closeAll();

    // Without it every data table fails, each through the error dialog, and the others go on.
    core::amb().AMB_CPATH = folder.path(u"dados"_s);
    core::OPEN_FILES({"GRP", "UBA", "ETI"});
    EXPECT_FALSE(core::engine().isOpen("GRP"));
    EXPECT_FALSE(core::engine().isOpen("UBA"));
    EXPECT_TRUE(core::engine().isOpen("ETI"));
    EXPECT_EQ(ui.messages.size(), 2);
}

TEST_F(OpenFiles, DamagedTableGoesToTheErrorDialogAndTheNextOpens)
{
    recordErrors();

    folder.write(u"GRP00.DBF"_s, QByteArray("not a table at all"));
    core::OPEN_FILES({"GRP", "TIS"});
    EXPECT_FALSE(core::engine().isOpen("GRP"));
    EXPECT_TRUE(core::engine().isOpen("TIS"));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].contains(u"GRP00.DBF"_s)) << ui.messages[0].toStdString();
}

TEST_F(OpenFiles, RefusedSharedOpenOnlySetsTheNetworkFlag)
{
    recordErrors();
    core::ErrorHandler::instance().setNetworkError(false);

    // Another holder has the table exclusively.
    ASSERT_TRUE(core::engine().open("GRP00.DBF", "HOLDER", dbf::OpenMode::Exclusive));
    core::OPEN_FILES({"GRP", "TIS"});
    EXPECT_FALSE(core::engine().isOpen("GRP"));
    EXPECT_TRUE(core::engine().isOpen("TIS"));
    EXPECT_TRUE(core::ErrorHandler::instance().networkError());
    EXPECT_TRUE(ui.messages.isEmpty());

    core::ErrorHandler::instance().setNetworkError(false);
}

} // namespace
