// A full disk at every write of the stock operations: a posting, an order receipt, a cancellation
// and a movement deletion, each run with the N-th write failing for every N until it completes
// (tests/support/write_sweep.h), once with only that write failing and once with the disk staying
// full after it; then the same operations on a real full file system (a small tmpfs left with 0 to
// 64 KB free). Each run completes or answers with the box naming a table, and leaves every file
// as it was.
#include "orders/order_fixture.h"

#include "core/access/action_log.h"
#include "core/errors/engine_error_text.h"
#include "registers/framework/new_code_lock.h"
#include "registers/movements/movement_reversal.h"
#include "registers/orders/order_receipt.h"
#include "registers/stock/stock_posting.h"
#include "tests/support/small_disk.h"
#include "tests/support/write_sweep.h"

#include <QDir>

#include <cstdio>

using namespace Qt::StringLiterals;

using namespace ordertest;
using namespace registers;

namespace {

using Answer = std::optional<std::string>;

MovementRow entry(double quantity)
{
    MovementRow row;
    row.codPro = u"A"_s;
    row.oper = QLatin1Char('E');
    row.quantity = quantity;
    row.value = quantity * 4;
    row.date = text::Date::fromYmd(2026, 3, 5);
    return row;
}

ProductPlan addQuantity(double q)
{
    return [q](const dbf::WorkArea &pro) -> std::optional<ProductChange> {
        ProductChange c;
        c.quantity = pro.getNumber("PRO_Quant") + q;
        return c;
    };
}

LockedProductHandler giveUp()
{
    return {[](const QString &) { return false; }};
}

// Each operation as the sweep runs it: nothing when it completed, else the text it answered.
Answer posting()
{
    const Posting p = postMovement(entry(3), addQuantity(3), QString());
    if (p.result == PostResult::Posted)
        return std::nullopt;
    return p.result == PostResult::NotWritten ? p.reason.toStdString()
                                              : "posting result " + std::to_string(int(p.result));
}

Answer stockRun(const StockRunOutcome &o)
{
    if (o.result == StockRun::Done)
        return std::nullopt;
    return o.result == StockRun::NotWritten ? o.message.toStdString() : "run result " + std::to_string(int(o.result));
}

Answer receipt() { return stockRun(receiveOrder({u"1"_s, text::Date::fromYmd(2026, 3, 9), u"NF-1"_s}, giveUp())); }

Answer cancellation() { return stockRun(cancelOrder(u"000002"_s, u"Desistência"_s, giveUp())); }

// Excluir e Reverter on the movement numbered 1.
Answer movementDeletion()
{
    dbf::WorkArea &mmc = core::areaOf("MMC");
    mmc.setOrder(8);
    if (!mmc.seek(1.0))
        return "movement 1 not found";
    const Reversal r = revertMovement();
    if (r.result == RevertResult::Reverted)
        return std::nullopt;
    return r.result == RevertResult::NotWritten ? r.reason.toStdString()
                                                : "reversal result " + std::to_string(int(r.result));
}

// Appends outside a unit: a new product group as its register's "Incluir" saves it, and a line
// of the action log.
Answer engineRefusal(const dbf::Error &e) { return core::engineErrorCause(e).toStdString(); }

Answer groupInclusion()
{
    try {
        core::OPEN_FILES({u"GRP"_s});
        const NewCodeAppend added =
            appendWithNewCode(core::areaOf("GRP"), u"000001"_s, 6, "GRP_Codigo",
                              [](dbf::WorkArea &row) { core::setFieldStr(row, "GRP_Desc", u"Ferragens"_s); });
        core::engine().close("GRP");
        if (!added.written)
            return "inclusion not written";
    } catch (const dbf::Error &e) {
        core::engine().close("GRP");
        return engineRefusal(e);
    }
    return std::nullopt;
}

Answer logLine()
{
    try {
        core::GERA_LOG(u"Inclusão de Grupo de Produtos:000001"_s);
    } catch (const dbf::Error &e) {
        return engineRefusal(e);
    }
    return std::nullopt;
}

struct Operation {
    const char *name;
    Answer (*run)();
    bool actionLog = false; // the action log on: the deletion writes its line inside its unit
};

const Operation kOperations[] = {
    {"posting", posting},
    {"receipt", receipt},
    {"cancellation", cancellation},
    {"movement deletion", movementDeletion},
    {"deletion, log on", movementDeletion, true},
    {"group inclusion", groupInclusion},
    {"action-log line", logLine, true},
};

void logActions(bool on) { core::amb().AMB_LOGSN = core::amb().AMB_LOGINSN = on ? u"S"_s : u"N"_s; }

// Two products, an open order of both (000001) and a received one of A (000002), and a movement
// numbered 1 of product B.
class FullDisk : public OrderTables {
  protected:
    void SetUp() override
    {
        OrderTables::SetUp();
        core::engine().setLockTimeout(50);
        fill();
    }

    static void fill()
    {
        addProduct({u"A"_s, 15, 2, 150, 5});
        addProduct({u"B"_s, 7, 5, 20, 6});
        append("MMC", [](dbf::WorkArea &a) {
            a.setNumber("MMC_Codint", 1);
            core::setFieldStr(a, "MMC_CodPro", code10(u"B"_s));
            core::setFieldStr(a, "MMC_Oper", u"E"_s);
            a.setNumber("MMC_Quant", 2);
            a.setNumber("MMC_Valor", 10);
            core::setFieldDate(a, "MMC_Data", text::Date::fromYmd(2026, 2, 1));
        });
        Order open;
        open.codigo = u"000001"_s;
        addOrder(open);
        storeItem(open.codigo, u"001"_s, u"A"_s, 5, 4);
        storeItem(open.codigo, u"002"_s, u"B"_s, 4, 6);
        Order received;
        received.codigo = u"000002"_s;
        addOrder(received);
        storeItem(received.codigo, u"001"_s, u"A"_s, 2, 3);
        ASSERT_EQ(receiveOrder({received.codigo, text::Date::fromYmd(2026, 3, 1), u"NF-2"_s}, giveUp()).result,
                  StockRun::Done);
    }
};

} // namespace

TEST_F(FullDisk, EveryWriteOfEveryOperationMayFail)
{
    // Each operation on a data set of its own: the sweep ends with the operation done.
    for (const bool stayFull : {false, true}) {
        for (const Operation &op : kOperations) {
            SCOPED_TRACE(std::string(op.name) + (stayFull ? ", disk stays full" : ", one write fails"));
            TearDown();
            SetUp();
            logActions(op.actionLog);
            const sweep::Counts c = sweep::run(folder().toStdString(), stayFull, op.run);
            std::printf("[ sweep    ] %-18s %-16s N = 1..%d, %d refused with the box, 0 aborts\n", op.name,
                        stayFull ? "disk stays full" : "one write fails", c.runs, c.refused);
            EXPECT_GT(c.refused, 0);
            if (HasFailure())
                return;
        }
    }
}

TEST_F(FullDisk, TheOperationsRefusedAtEveryWriteStillWorkAfterwards)
{
    // After a refusal at the first and at a middle write the same operations complete and write
    // what they should.
    {
        sweep::Armed armed(1, false);
        ASSERT_TRUE(posting().has_value());
    }
    {
        sweep::Armed armed(9, true);
        ASSERT_TRUE(receipt().has_value());
    }
    EXPECT_EQ(posting(), std::nullopt);
    EXPECT_EQ(receipt(), std::nullopt);
    EXPECT_DOUBLE_EQ(stocktest::StockTables::product(u"A"_s).quant, 15 + 2 + 3 + 5);
    EXPECT_EQ(order(u"000001"_s).situ, u"R"_s);
}

namespace {

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + u'/' + name, to + u'/' + name)) << name.toStdString();
}

} // namespace

TEST_F(FullDisk, OnARealFullFileSystem)
{
    testsupport::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs was refused (the test needs root): the real full disk was not tried";
    // The prepared data set, copied in for every run; the rest of the disk is filled up to the
    // room the run leaves.
    core::engine().closeAll();
    core::engine().shutdown();
    const QString prepared = folder();
    const QString data = disk.path() + u"/dados"_s;
    const QString filler = disk.path() + u"/enchimento"_s;
    int completed = 0, refused = 0;
    for (const Operation &op : kOperations) {
        for (uint64_t room = 0; room <= 64 * 1024; room += 4096) {
            SCOPED_TRACE(std::string(op.name) + ", " + std::to_string(room / 1024) + " KB free");
            QDir(data).removeRecursively();
            QFile::remove(filler);
            copyFolder(prepared, data);
            ASSERT_FALSE(HasFailure());
            ASSERT_TRUE(disk.leaveFree(filler, room));
            QDir::setCurrent(data);
            logActions(op.actionLog);
            openTables();
            const std::map<std::string, std::string> before = sweep::folderBytes(data.toStdString());
            const Answer answer = op.run();
            if (answer) {
                ++refused;
                EXPECT_TRUE(sweep::tellsDiskFull(*answer)) << *answer;
                EXPECT_TRUE(sweep::folderBytes(data.toStdString()) == before) << "a refusal changed the files";
            } else {
                ++completed;
            }
            core::engine().closeAll();
            core::engine().shutdown();
            EXPECT_TRUE(sweep::leftovers(data.toStdString()).empty());
            QDir::setCurrent(prepared);
            if (HasFailure())
                return;
        }
    }
    std::printf("[ tmpfs    ] %zu operations x 17 free sizes: %d completed, %d refused with the box, 0 aborts\n",
                std::size(kOperations), completed, refused);
}
