// The sums of the movement reports against the exact integer model (tests/support/exact_model.h)
// on random movements: a summary's sums, rounded to TRE's two decimals at every addition and
// written to TRE, and the running totals with their net lines, exact until printed.
#include "movement_fixture.h"

#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "movement_reports/skeleton/operation_totals.h"
#include "movement_reports/skeleton/scratch_report.h"
#include "reports/skeleton/line_layout.h"

#include "tests/support/exact_model.h"

#include <map>
#include <random>
#include <string>

using namespace movement_test;
using namespace movement_reports;
using namespace Qt::Literals::StringLiterals;
namespace model = exact_model;

namespace {

// A movement's value (4 decimals) or quantity (3), as often short as long, either sign.
model::Int movementUnits(std::mt19937_64 &rng, int digits)
{
    if (rng() % 2)
        return model::draw(rng, 2, true) * model::pow10(int(rng() % 4));
    return model::draw(rng, digits, true);
}

text::Decimal stored(model::Int units, int scale) { return text::Decimal::of(model::toDouble(units, scale)); }

// A count of units as an "@E 999,999,..." mask of `width` shows it: "." between thousands, ","
// before the decimals, right-aligned.
std::string shown(model::Int units, int decimals, int width)
{
    std::string digits = model::text(units < 0 ? -units : units, decimals);
    std::string out = "," + digits.substr(digits.size() - size_t(decimals));
    std::string integer = digits.substr(0, digits.size() - size_t(decimals) - 1);
    for (int n = 0; !integer.empty(); ++n) {
        if (n > 0 && n % 3 == 0)
            out.insert(out.begin(), '.');
        out.insert(out.begin(), integer.back());
        integer.pop_back();
    }
    if (units < 0)
        out.insert(out.begin(), '-');
    return std::string(size_t(width) - out.size(), ' ') + out;
}

} // namespace

TEST_F(MovementReports, SummarySumsAgreeWithTheExactModelRoundedAtEveryAddition)
{
    core::OPEN_FILES({u"TRE"_s});
    dbf::WorkArea &tre = core::areaOf("TRE");
    emptyScratch(tre);
    ScratchSums sums;
    sums.writeColumnsWith([](dbf::WorkArea &t, std::string_view key) { t.setString("TRE_Codigo", key); });

    std::mt19937_64 rng(20261207);
    struct Sum {
        model::Int cents = 0, thousandths = 0;
    };
    std::map<std::string, Sum> expected;
    int ties = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::string key = std::to_string(rng() % 300);
        const model::Int value = movementUnits(rng, 9), quantity = movementUnits(rng, 8);
        Sum &s = expected[key];
        // The stored sum in hundredths plus the value in ten-thousandths, rounded to hundredths.
        ties += model::isTie(s.cents * 100 + value, 100);
        s.cents = model::roundedDivision(s.cents * 100 + value, 100);
        s.thousandths += quantity;
        sums.add(key, stored(quantity, 3), stored(value, 4), [&key](std::string &columns) { columns += key; });
    }
    sums.write(tre);
    tre.commit();

    int rows = 0, differences = 0;
    const int val = tre.fieldIndex("TRE_Val1"), qty = tre.fieldIndex("TRE_Quant1");
    for (tre.setOrder(0), tre.goTop(); !tre.eof(); tre.skip(), ++rows) {
        const Sum &s = expected[core::fieldStr(tre, "TRE_Codigo").trimmed().toStdString()];
        text::Decimal::Units cents = 0, thousandths = 0;
        if (!reports::skeleton::storedDecimal(tre, val).unitsAt(2, cents) || cents != s.cents ||
            !reports::skeleton::storedDecimal(tre, qty).unitsAt(3, thousandths) || thousandths != s.thousandths)
            ++differences;
    }
    EXPECT_EQ(rows, int(expected.size()));
    EXPECT_EQ(differences, 0);
    EXPECT_GT(ties, 1000) << "the random movements must meet halves";
}

TEST(OperationSums, RunningTotalsAndNetLinesAgreeWithTheExactModel)
{
    std::mt19937_64 rng(20261208);
    OperationSums sums;
    model::Int values[4] = {}, quantities[4] = {};
    static const char kOperations[] = "ESTR";
    for (int i = 0; i < 100000; ++i) {
        const int op = int(rng() % 4);
        const model::Int value = movementUnits(rng, 9), quantity = movementUnits(rng, 8);
        values[op] += value;
        quantities[op] += quantity;
        sums.add(QString(QChar::fromLatin1(kOperations[op])), stored(value, 4), stored(quantity, 3));
    }
    int differences = 0;
    for (int op = 0; op < 4; ++op) {
        text::Decimal::Units v = 0, q = 0;
        if (!sums.value(kOperations[op]).unitsAt(4, v) || v != values[op] ||
            !sums.quantity(kOperations[op]).unitsAt(3, q) || q != quantities[op])
            ++differences;
    }
    EXPECT_EQ(differences, 0);

    // The net line is the difference of the exact sums, rounded once where it is printed.
    core::Settings settings;
    settings.AMB_RELMOVQ = u"S"_s;
    settings.AMB_PICTUREQ14 = u"@E 999,999,999.999"_s;
    const QStringList lines = totalTexts(pairTotals('S'), sums, settings);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1].right(14).toStdString(), shown(model::roundedDivision(values[1] - values[3], 100), 2, 14));
    EXPECT_EQ(lines[3].right(15).toStdString(), shown(quantities[1] - quantities[3], 3, 15));
}
