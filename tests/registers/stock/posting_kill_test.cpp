// A workstation killed at a random instant while it posts: after each kill, once the tables are
// opened again, every tag holds exactly what the rows call for, each product's stock is the sum
// of its movements, no movement row is blank and no movement number is given twice.
#include "stock_fixture.h"

#include "tests/support/tags_match_rows.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <map>
#include <random>
#include <thread>

using namespace Qt::StringLiterals;

using namespace stocktest;

namespace {

class PostingKill : public StockTables {};

double direction(const QString &oper) { return oper == u"E"_s || oper == u"R"_s ? 1 : -1; }

// Each tag of the table against its rows, read straight from the files.
void expectTagsMatchRows(const QString &folder, const char *table)
{
    const QString base = folder + u"/"_s + QString::fromUtf8(table);
    EXPECT_EQ(testdata::tagsNotMatchingRows((base + u".DBF"_s).toStdString(), (base + u".CDX"_s).toStdString()),
              std::vector<std::string>())
        << table;
}

} // namespace

TEST_F(PostingKill, KilledPosterLeavesWholePostings)
{
    constexpr int kProducts = 3, kKills = 30;
    for (int p = 1; p <= kProducts; ++p)
        addProduct({QString::number(p), 0, 0, 0, 0});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
    std::mt19937 rng(std::random_device{}());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(150);
    int kills = 0, rows = 0;
    for (; kills < kKills && std::chrono::steady_clock::now() < deadline; ++kills) {
        QProcess worker;
        worker.setProcessEnvironment(env);
        worker.start(QString::fromUtf8(STOCK_POSTING_WORKER),
                     {folder(), QString::number(kills), QStringLiteral("1000000"), QString::number(kProducts)});
        ASSERT_TRUE(worker.waitForStarted());
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + rng() % 1200));
        ::kill(pid_t(worker.processId()), SIGKILL);
        ASSERT_TRUE(worker.waitForFinished(10000));
        SCOPED_TRACE("kill " + std::to_string(kills + 1));

        // Opening the tables rolls back what the killed posting had begun.
        core::OPEN_FILES({QStringLiteral("PRO"), QStringLiteral("MMC")});
        ASSERT_TRUE(core::engine().isOpen("MMC"));
        const std::vector<Movement> moves = movements();
        std::vector<double> numbers;
        std::map<QString, double> sums;
        for (const Movement &m : moves) {
            ASSERT_FALSE(m.codPro.trimmed().isEmpty()) << "blank movement row, number " << m.number;
            numbers.push_back(m.number);
            sums[m.codPro] += direction(m.oper) * m.quant;
        }
        std::sort(numbers.begin(), numbers.end());
        for (size_t i = 0; i < numbers.size(); ++i)
            ASSERT_EQ(numbers[i], double(i + 1)) << "numbers run from 1 without a gap or a repeat";
        for (int p = 1; p <= kProducts; ++p)
            ASSERT_EQ(product(QString::number(p)).quant, sums[code10(QString::number(p))]) << "product " << p;
        core::engine().closeAll();
        expectTagsMatchRows(folder(), "MMC00");
        expectTagsMatchRows(folder(), "PRO00");
        if (HasFatalFailure())
            return;
        rows = int(moves.size());
    }
    EXPECT_GE(kills, 10);
    EXPECT_GT(rows, 0) << "the poster got some postings through";
}
