// Multi-row writes stopped half-way, not by a crash: a product another workstation locks after the
// first items of a receipt or a cancellation and a user who gives up, an index held elsewhere
// between the movement and the product, a disk that is full in the middle of a unit. Each leaves
// every file of the data folder exactly as it was, byte for byte, and says so.
#include "order_fixture.h"

#include "registers/movements/movement_reversal.h"
#include "registers/orders/order_receipt.h"
#include "registers/orders/order_texts.h"

#include "core/tables/paths.h"
#include "platform/dbf/file_io.h"

#include <QDirIterator>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;

using namespace ordertest;
using namespace registers;

namespace {

using Files = std::map<QString, QByteArray>;

// Every file of the folder but the journals, which belong to the processes that keep them.
Files folderFiles(const QString &folder)
{
    Files out;
    for (QDirIterator it(folder, QDir::Files); it.hasNext();) {
        const QString path = it.next();
        if (path.endsWith(u".JNL"_s, Qt::CaseInsensitive))
            continue;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        out[it.fileName()] = f.readAll();
    }
    return out;
}

void putBack(const QString &folder, const Files &files)
{
    for (const auto &[name, bytes] : files) {
        QFile f(folder + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
        f.write(bytes);
    }
}

// The names of the files whose bytes differ (or that came or went).
QStringList changed(const Files &before, const Files &after)
{
    QStringList out;
    for (const auto &[name, bytes] : after) {
        auto b = before.find(name);
        if (b == before.end() || b->second != bytes)
            out << name;
    }
    for (const auto &[name, bytes] : before)
        if (!after.count(name))
            out << name;
    return out;
}

constexpr int kGateMs = 1000;
constexpr int kLockTimeoutMs = 2500; // the wait for the movement numbers

uint32_t le16(const QByteArray &b, int at) { return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8; }

class StoppedMidway : public OrderTables {
  protected:
    // Five products last bought from 000007, and order 000001 from it with 30 items: product 5
    // in the six oldest, products 1 to 4 in the others, so that a receipt (newest item first)
    // posts 24 items before it comes to product 5.
    void SetUp() override
    {
        OrderTables::SetUp();
        addSupplier(u"000007"_s, u"Fornecedor Sete"_s);
        for (int p = 1; p <= 5; ++p)
            addProduct({QString::number(p), 10, 2, 150, 5, u"A"_s, QString(), u"000007"_s});
        Order o;
        o.codigo = u"000001"_s;
        o.codFor = u"000007"_s;
        addOrder(o);
        for (int i = 1; i <= 30; ++i)
            storeItem(o.codigo, QString::number(i).rightJustified(3, u'0'),
                      QString::number(i <= 6 ? 5 : (i - 7) % 4 + 1), 1 + i % 3, 2 + i % 5);
    }

    static LockedProductHandler answering(QStringList &asked)
    {
        return {[&asked](const QString &codPro) {
            asked << codPro;
            return false; // "Não"
        }};
    }

    // When a file was last written: bytes put back as they were still change it.
    QDateTime lastWritten(const QString &name) const
    {
        return QFileInfo(folder() + u'/' + name).fileTime(QFileDevice::FileModificationTime);
    }

    // Another workstation that holds the movement numbers for `ms` and then product 5: the run
    // here waits for the numbers after its check of the products' locks, posts its first items
    // and then finds product 5 held.
    static std::unique_ptr<QProcess> lockProduct5Later(int ms)
    {
        std::unique_ptr<QProcess> p = startWorker({QDir::currentPath(), u"gate"_s, u"5"_s, QString::number(ms)});
        EXPECT_TRUE(p->waitForReadyRead(30000));
        EXPECT_EQ(p->readLine().trimmed(), "pronto");
        return p;
    }

    // Runs a receipt or a cancellation while another workstation takes product 5 once the run
    // has written its first items (lockProduct5Later).
    void runUntilProduct5IsTaken(const std::function<StockRunOutcome()> &run, StockRunOutcome &outcome) const
    {
        core::engine().setLockTimeout(kLockTimeoutMs);
        const QDateTime written = lastWritten(u"MMC00.DBF"_s);
        std::unique_ptr<QProcess> holder = lockProduct5Later(kGateMs);
        outcome = run();
        holder->closeWriteChannel();
        ASSERT_TRUE(holder->waitForFinished(30000));
        EXPECT_NE(lastWritten(u"MMC00.DBF"_s), written) << "rows were written before product 5 was met";
    }
};

} // namespace

TEST_F(StoppedMidway, AReceiptGivenUpAfterItsFirstItemsLeavesEveryFileAsItWas)
{
    const Files before = folderFiles(folder());
    QStringList asked;
    StockRunOutcome o;
    ASSERT_NO_FATAL_FAILURE(runUntilProduct5IsTaken(
        [&] {
            return receiveOrder({u"1"_s, text::Date::fromYmd(2026, 3, 9), u"NF-77"_s}, answering(asked));
        },
        o));

    EXPECT_EQ(o.result, StockRun::GivenUp);
    EXPECT_EQ(o.message, order_texts::kRecebimentoDesfeito);
    EXPECT_EQ(asked, QStringList{u"5"_s});
    EXPECT_EQ(changed(before, folderFiles(folder())), QStringList());
    EXPECT_TRUE(movements().empty());
    EXPECT_EQ(product(u"1"_s).lastSupplier, u"000007"_s);
    EXPECT_EQ(order(u"000001"_s).situ, u"A"_s);

    // Nothing stays locked: the same receipt goes through at once.
    core::engine().setLockTimeout(200);
    ASSERT_EQ(receiveOrder({u"1"_s, text::Date::fromYmd(2026, 3, 9), u"NF-77"_s}, answering(asked)).result,
              StockRun::Done);
    EXPECT_EQ(movements().size(), 30u);
}

TEST_F(StoppedMidway, ACancellationGivenUpAfterItsFirstItemsLeavesEveryFileAsItWas)
{
    QStringList asked;
    ASSERT_EQ(receiveOrder({u"1"_s, text::Date::today(), u"NF-77"_s}, answering(asked)).result, StockRun::Done);
    const Files before = folderFiles(folder());
    StockRunOutcome o;
    ASSERT_NO_FATAL_FAILURE(
        runUntilProduct5IsTaken([&] { return cancelOrder(u"000001"_s, u"Desistimos"_s, answering(asked)); }, o));

    EXPECT_EQ(o.result, StockRun::GivenUp);
    EXPECT_EQ(o.message, order_texts::kCancelamentoDesfeito);
    EXPECT_EQ(asked, QStringList{u"5"_s});
    EXPECT_EQ(changed(before, folderFiles(folder())), QStringList());
    EXPECT_EQ(movements().size(), 30u) << "the receipt's entries only";
    EXPECT_EQ(order(u"000001"_s).situ, u"R"_s);
}

// An index that another workstation reads at length refuses the write session that follows the
// first write of a unit; what was written is put back and the caller says why, naming the table
// whose index it was.
TEST_F(StoppedMidway, AnIndexHeldElsewhereAfterTheFirstWriteLeavesEveryFileAsItWas)
{
    testdata::movement(1, u"1"_s, u"E"_s, "01/03/2026").number("MMC_Quant", 1).number("MMC_Valor", 2).add();
    const Files before = folderFiles(folder());
    dbf::OsFile reader(core::dataPath("MMC00.CDX"), dbf::OsFile::Mode::ReadOnly);
    ASSERT_TRUE(reader.lockRange(0x7FFFFFFEull, 1, dbf::OsFile::Lock::Shared));

    MovementRow row;
    row.codPro = u"2"_s;
    row.oper = QLatin1Char('E');
    row.quantity = 3;
    row.value = 6;
    row.date = text::Date::today();
    auto addingTo = [](double q) {
        return [q](const dbf::WorkArea &pro) {
            ProductChange c;
            c.quantity = pro.getNumber("PRO_Quant") + q;
            return std::optional<ProductChange>(c);
        };
    };
    const Posting posted = postMovement(row, addingTo(3), QString());
    EXPECT_EQ(posted.result, PostResult::NotWritten);
    EXPECT_EQ(posted.reason.toStdString(), "Arquivo em uso por outro usuário: MMC00.CDX");
    EXPECT_EQ(changed(before, folderFiles(folder())), QStringList()) << "the movement row appended is cut off";

    // Deleting a movement writes its product first, then the movement's row.
    dbf::WorkArea &mmc = core::areaOf("MMC");
    mmc.setOrder(0);
    mmc.goTop();
    const Reversal reverted = revertMovement();
    EXPECT_EQ(reverted.result, RevertResult::NotWritten);
    EXPECT_EQ(reverted.reason.toStdString(), "Arquivo em uso por outro usuário: MMC00.CDX");
    EXPECT_EQ(changed(before, folderFiles(folder())), QStringList()) << "the product written is put back";
    EXPECT_DOUBLE_EQ(product(u"1"_s).quant, 10);

    reader.unlockRange(0x7FFFFFFEull, 1);
    mmc.goTop();
    EXPECT_EQ(revertMovement().result, RevertResult::Reverted);
    EXPECT_EQ(postMovement(row, addingTo(3), QString()).result, PostResult::Posted);
}

// A disk full at a given offset in the middle of a unit (a file-size limit in the workstation
// that does the work): the write that reaches it fails after others of the unit went through.
TEST_F(StoppedMidway, ADiskFullInTheMiddleOfAUnitLeavesEveryFileAsItWas)
{
    // A larger data set: 600 products and 1,500 movements, so that the offsets the cases aim at
    // lie beyond every other write of their unit.
    {
        testdata::Rows pro("PRO");
        for (int p = 6; p <= 600; ++p)
            pro.add(testdata::product(QString::number(p)).text("PRO_CodFor", u"000007"_s).number("PRO_Quant", 1));
        testdata::Rows mmc("MMC");
        for (int m = 1; m <= 1500; ++m)
            mmc.add(testdata::movement(m, QString::number(m % 5 + 1), u"E"_s, "01/03/2026")
                        .number("MMC_Quant", 1)
                        .number("MMC_Valor", 2));
    }
    core::engine().closeAll();
    const Files pristine = folderFiles(folder());
    auto sizeOf = [&](const char *name) { return qint64(pristine.at(QString::fromLatin1(name)).size()); };
    // Where row n of a table starts: header length and record length from its header.
    auto rowAt = [&](const char *name, int n) {
        const QByteArray &b = pristine.at(QString::fromLatin1(name));
        return qint64(le16(b, 8)) + qint64(n - 1) * le16(b, 10);
    };
    const qint64 mmcRow = le16(pristine.at(u"MMC00.DBF"_s), 10);
    // Every other file a case writes beyond its header stays below its limit.
    for (const char *index : {"MMC00.CDX", "PRO00.CDX", "PDC00.CDX"})
        ASSERT_LT(sizeOf(index) + 16 * 512, sizeOf("MMC00.DBF")) << index;

    struct Case {
        const char *what;
        QStringList work;
        qint64 limit;
        QString says;
    } cases[] = {
        // The fourth item's movement row: three items are in.
        {"receipt",
         {u"receive"_s, u"000001"_s},
         sizeOf("MMC00.DBF") + 3 * mmcRow + mmcRow / 2,
         u"Não há espaço no disco para gravar o arquivo MMC00.DBF. "_s + order_texts::kRecebimentoDesfeito},
        // The product's row, after the movement row and its index.
        {"posting",
         {u"post"_s, u"600"_s},
         rowAt("PRO00.DBF", 600) + 10,
         u"Não há espaço no disco para gravar o arquivo PRO00.DBF. Nada foi gravado"_s},
        // The movement's row, after its product's.
        {"deletion",
         {u"revert"_s, u"1500"_s},
         rowAt("MMC00.DBF", 1500),
         u"Não há espaço no disco para gravar o arquivo MMC00.DBF. Nada foi alterado"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        putBack(folder(), pristine);
        std::unique_ptr<QProcess> station =
            startWorker(QStringList{folder(), u"limited"_s, QString::number(c.limit)} + c.work);
        ASSERT_TRUE(station->waitForFinished(60000));
        ASSERT_EQ(station->exitCode(), 0) << station->readAllStandardError().toStdString();
        const QString said = QString::fromUtf8(station->readAllStandardOutput()).trimmed();
        EXPECT_TRUE(said.startsWith(u"nada: "_s + c.says)) << said.toStdString();
        EXPECT_EQ(changed(pristine, folderFiles(folder())), QStringList());
    }

    // A cancellation whose reversal rows meet the limit after the first two.
    putBack(folder(), pristine);
    openTables();
    QStringList asked;
    ASSERT_EQ(receiveOrder({u"1"_s, text::Date::today(), u"NF-77"_s}, answering(asked)).result, StockRun::Done);
    core::engine().closeAll();
    const Files received = folderFiles(folder());
    const qint64 limit = received.at(u"MMC00.DBF"_s).size() + 2 * mmcRow + mmcRow / 2;
    std::unique_ptr<QProcess> station =
        startWorker({folder(), u"limited"_s, QString::number(limit), u"cancel"_s, u"000001"_s});
    ASSERT_TRUE(station->waitForFinished(60000));
    const QString said = QString::fromUtf8(station->readAllStandardOutput()).trimmed();
    EXPECT_EQ(said,
              u"nada: Não há espaço no disco para gravar o arquivo MMC00.DBF. "_s + order_texts::kCancelamentoDesfeito);
    EXPECT_EQ(changed(received, folderFiles(folder())), QStringList());
}
