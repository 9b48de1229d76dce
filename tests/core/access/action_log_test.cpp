#include "access_fixture.h"
#include "kit_boxes.h"

#include "core/access/action_log.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

using coretest::AccessTables;

namespace {

class ActionLog : public AccessTables {
  protected:
    void SetUp() override
    {
        AccessTables::SetUp();
        core::amb().AMB_CODUSU = u"0007"_s;
    }
    struct Row {
        QString user, date, time, text;
    };
    static std::vector<Row> rows()
    {
        std::vector<Row> out;
        core::OPEN_FILES({"LOG"});
        dbf::WorkArea &log = core::areaOf("LOG");
        log.setOrder(0);
        for (log.goTop(); !log.eof(); log.skip())
            out.push_back({core::fieldStr(log, "LOG_CodUSU"), QString::fromStdString(log.getDate("LOG_DATA")),
                           core::fieldStr(log, "LOG_Hora"), core::fieldStr(log, "LOG_Desc")});
        core::engine().close("LOG");
        return out;
    }
};

} // namespace

TEST_F(ActionLog, WritesOnlyWhenLogAndLoginAreBothOn)
{
    struct Case {
        const char *login, *log;
        bool writes;
    } cases[] = {
        {"S", "S", true}, {"S", "N", false}, {"N", "S", false}, {"N", "N", false}, {"", "S", false},
    };
    size_t expected = 0;
    for (const auto &c : cases) {
        // Permission control does not matter to the log.
        for (const char *per : {"S", "N"}) {
            setSwitches(c.login, per, c.log);
            core::GERA_LOG(QStringLiteral("Teste"));
            expected += c.writes ? 1 : 0;
            EXPECT_EQ(rows().size(), expected) << c.login << per << c.log;
        }
    }
}

TEST_F(ActionLog, RowHoldsUserDateTimeAndTextCutToSixty)
{
    setSwitches("S", "N", "S");
    const QString longText =
        u"Alteração de Cabec.Ped. de Compra de Fornec.:"_s + QStringLiteral("123456789012345678901234567890");
    ASSERT_GT(longText.size(), 60);
    const QDate before = QDate::currentDate();
    core::GERA_LOG(longText);
    const QDate after = QDate::currentDate();

    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].user, u"0007"_s);
    EXPECT_TRUE(r[0].date == before.toString(u"yyyyMMdd"_s) || r[0].date == after.toString(u"yyyyMMdd"_s));
    EXPECT_TRUE(QRegularExpression(u"^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]    $"_s).match(r[0].time).hasMatch())
        << r[0].time.toStdString();
    EXPECT_EQ(r[0].text, longText.left(60));
}

TEST_F(ActionLog, TimeIsTwentyFourHourPaddedToTwelve)
{
    core::OPEN_FILES({"LOG"});
    dbf::WorkArea &log = core::areaOf("LOG");
    ASSERT_TRUE(core::appendLogRow(log, u"0001"_s, QDateTime(QDate(2024, 2, 29), QTime(21, 5, 9)), u"Texto"_s));
    log.goTop();
    EXPECT_EQ(core::fieldStr(log, "LOG_Hora"), u"21:05:09    "_s);
    EXPECT_EQ(log.getDate("LOG_DATA"), "20240229");
    EXPECT_EQ(core::fieldStr(log, "LOG_Desc"), QStringLiteral("Texto").leftJustified(60));
}

TEST_F(ActionLog, CallersCurrentTableStaysCurrentAndLogIsClosed)
{
    setSwitches("S", "S", "S");
    core::OPEN_FILES({"PRO", "MMC"});
    ASSERT_TRUE(core::engine().select("PRO"));
    core::GERA_LOG(QStringLiteral("Entrada de Estoque:0001"));
    EXPECT_FALSE(core::engine().isOpen("LOG"));
    ASSERT_NE(core::engine().current(), nullptr);
    EXPECT_EQ(core::engine().current()->alias(), "PRO");
    core::engine().closeAll();
    EXPECT_EQ(rows().size(), 1u);
}

#include "core/tables/paths.h"

#include <fcntl.h>
#include <unistd.h>

TEST_F(ActionLog, ARefusedAppendWritesNothingAndKeepsTheCallersTable)
{
    setSwitches("S", "S", "S");
    // Another workstation holds the table's append lock (the engine's lock byte, as an OS
    // open-file-description lock like its own).
    const std::string path = core::dataPath("LOG00.DBF");
    const int fd = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock lk {};
    lk.l_type = F_WRLCK;
    lk.l_whence = SEEK_SET;
    lk.l_start = 0x7FFFFFFE;
    lk.l_len = 1;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lk), 0);

    const int timeout = core::engine().lockTimeout();
    core::engine().setLockTimeout(50);
    core::OPEN_FILES({"PRO", "MMC"});
    ASSERT_TRUE(core::engine().select("PRO"));
    core::GERA_LOG(QStringLiteral("Entrada de Estoque:0001"));
    EXPECT_FALSE(core::engine().isOpen("LOG"));
    ASSERT_NE(core::engine().current(), nullptr);
    EXPECT_EQ(core::engine().current()->alias(), "PRO");
    core::engine().setLockTimeout(timeout);
    ::close(fd);
    core::engine().closeAll();
    EXPECT_TRUE(rows().empty());
}
