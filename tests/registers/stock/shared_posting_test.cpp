// Several workstations posting entries, exits and reversals to one shared data folder at once:
// every product's quantity stays the sum of its movements, no movement is lost and no movement
// number is given twice.
#include "stock_fixture.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

using namespace stocktest;

namespace {

// Adds nothing to StockTables; each run gets a fresh folder.
class SharedPosting : public StockTables {};

// Entries "E" and reversals "R" add, and any other operation subtracts: an exit of 2 counts as −2.
double direction(const QString &oper) { return oper == u"E"_s || oper == u"R"_s ? 1 : -1; }

} // namespace

TEST_F(SharedPosting, WorkstationsPostingAtOnceLoseNothing)
{
    // Four workstations, each asked for 40 postings spread over products 1 to 3.
    constexpr int kWorkers = 4, kPostings = 40, kProducts = 3;
    for (int p = 1; p <= kProducts; ++p)
        addProduct({QString::number(p), 0, 0, 0, 0});

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int w = 0; w < kWorkers; ++w) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        // Worker arguments: data folder, worker index, postings wanted and product count.
        process->start(QString::fromUtf8(STOCK_POSTING_WORKER),
                       {folder(), QString::number(w), QString::number(kPostings), QString::number(kProducts)});
        workers.push_back(std::move(process));
    }
    int posted = 0;
    for (auto &process : workers) {
        // A worker that hangs past 120 s or exits non-zero fails the test, and its error output is
        // shown.
        ASSERT_TRUE(process->waitForFinished(120000));
        ASSERT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        // Each worker prints three space-separated counts; the first is its postings done, summed
        // into posted.
        const QStringList counts = QString::fromLatin1(process->readAllStandardOutput()).split(u' ');
        ASSERT_EQ(counts.size(), 3);
        posted += counts[0].toInt();
    }
    // More than 80 of the 160 postings asked for must get through.
    ASSERT_GT(posted, kWorkers * kPostings / 2);

    const std::vector<Movement> rows = movements();
    EXPECT_EQ(int(rows.size()), posted) << "every posting counted by its workstation is there";
    std::vector<double> numbers;
    std::map<QString, double> sums;
    for (const Movement &m : rows) {
        numbers.push_back(m.number);
        sums[m.codPro] += direction(m.oper) * m.quant;
    }
    std::sort(numbers.begin(), numbers.end());
    // After sorting, the numbers must read 1, 2, …, n; {1, 2, 2} fails at the third.
    for (size_t i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i], double(i + 1)) << "numbers run from 1 without a gap or a repeat";
    for (int p = 1; p <= kProducts; ++p) {
        const QString code = QString::number(p);
        // Movements store the code right-aligned to 10, so the sums are keyed by code10.
        EXPECT_EQ(product(code).quant, sums[code10(code)]) << "product " << p;
        EXPECT_GE(product(code).quant, 0) << "no exit took more than the stock";
    }
}
