/*
 * Checks that a shared open of a table another engine holds exclusively fails without a dialog, a
 * log or an ending, and raises the handler's network-error flag. The handler is set up with a
 * counting UI and an end hook that fails the test if called.
 */
#include "core/errors/error_handler.h"
#include "core/tables/engine_instance.h"
#include "platform/dbf/engine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace core;

namespace {

struct CountingUi : ErrorUi {
    int shown = 0;
    std::optional<ErrorAnswer> showErrorDialog(const ErrorRecord &, const QString &, const QStringList &,
                                               const QString &) override
    {
        ++shown;
        return ErrorAnswer::Default;
    }
};

} // namespace

// A table another workstation holds exclusively: the shared open fails quietly with the
// network-error flag set, and no dialog is shown.
TEST(NetworkError, SharedOpenOfATableHeldExclusivelyFailsQuietly)
{
    QTemporaryDir dir;
    CountingUi ui;
    ErrorHandlerSetup s;
    s.logPath = dir.filePath(QStringLiteral("Error.log"));
    s.endProgram = [](int) { FAIL() << "the program must not end"; };
    s.ui = &ui;
    ErrorHandler::instance().setup(s);
    ErrorHandler::instance().setNetworkError(false);

    const std::string path = QDir(dir.path()).filePath(QStringLiteral("GRP00.DBF")).toStdString();
    dbf::Engine other; // the other workstation
    ASSERT_TRUE(other.create(path, {{"GRP_Cod", dbf::FieldType::Character, 6, 0}}));
    ASSERT_TRUE(other.open(path, "GRP", dbf::OpenMode::Exclusive));

    // The shared engine() waits only 50 ms for the lock so the open fails quickly; the longer
    // timeout is put back at the end because engine() is shared across tests.
    engine().setLockTimeout(50);
    EXPECT_FALSE(engine().open(path, "GRP", dbf::OpenMode::Shared));
    EXPECT_TRUE(ErrorHandler::instance().networkError());
    EXPECT_EQ(ui.shown, 0);
    EXPECT_FALSE(QFile::exists(s.logPath));
    engine().setLockTimeout(2000);
    other.closeAll();
}
