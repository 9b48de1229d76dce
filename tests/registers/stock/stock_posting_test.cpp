// The posting routine on its own: movement numbers, the product lock checked before anything is
// written, values that do not fit, and a product gone between choosing and saving.
#include "stock_screen_fixture.h"

#include "registers/framework/new_code_lock.h"
#include "registers/stock/stock_posting.h"

using namespace Qt::StringLiterals;

using namespace registers;
using namespace stocktest;

namespace {

class StockPosting : public StockTables {
  protected:
    void SetUp() override
    {
        StockTables::SetUp();
        // Product "1" starts with 10 in stock, which the tests that write nothing check. Product
        // "2" is never added, which the missing-product test needs.
        addProduct({u"1"_s, 10, 2, 0, 3});
    }
    // An entry ('E') on a fixed date. The value defaults to 0, so only the test that passes 1e12
    // reaches the width limit of MMC_Valor.
    static MovementRow entryOf(const QString &code, double q, double value = 0)
    {
        MovementRow row;
        row.codPro = code;
        row.oper = QLatin1Char('E');
        row.quantity = q;
        row.value = value;
        row.date = text::Date::fromYmd(2024, 3, 5);
        return row;
    }
    static ProductPlan addQuantity(double q, std::optional<double> margin = std::nullopt)
    {
        // The plan reads PRO_Quant from the product row at posting time and adds q. Four postings
        // of 1 on a stock of 10 therefore end at 14. The margin stays unset unless a value is
        // passed.
        return [q, margin](const dbf::WorkArea &pro) -> std::optional<ProductChange> {
            ProductChange c;
            c.quantity = pro.getNumber("PRO_Quant") + q;
            c.margin = margin;
            return c;
        };
    }
    // Opens PRO and MMC as the screens have them, posts, and closes every table. The helpers that
    // read back the result then see only what was written.
    static Posting post(const MovementRow &row, const ProductPlan &plan, const PostOptions &options = {})
    {
        core::OPEN_FILES({"PRO", "MMC"});
        const Posting p = postMovement(row, plan, QString(), options);
        core::engine().closeAll();
        return p;
    }
    static std::vector<double> numbers()
    {
        std::vector<double> out;
        // The numbers come in the order movements() returns the rows.
        for (const Movement &m : movements())
            out.push_back(m.number);
        return out;
    }
};

} // namespace

TEST_F(StockPosting, NumbersFollowTheHighestLivingMovement)
{
    EXPECT_EQ(post(entryOf(u"1"_s, 1), addQuantity(1)).number, 1);
    EXPECT_EQ(post(entryOf(u"1"_s, 1), addQuantity(1)).number, 2);
    // A row numbered out of order counts by its number, not its place.
    append("MMC", [](dbf::WorkArea &a) { a.setNumber("MMC_Codint", 40); });
    // The row added directly with number 40 sets the next number to 41, even though only two
    // postings came before it.
    EXPECT_EQ(post(entryOf(u"1"_s, 1), addQuantity(1)).number, 41);
    // A deleted highest movement gives its number again.
    core::OPEN_FILES({"MMC"});
    dbf::WorkArea &mmc = core::areaOf("MMC");
    // In order 8 the bottom row is the 41 just posted. The final list shows 40 once and 41 once,
    // so that row is the one deleted and its number is reused. The row is locked before the delete
    // and committed before the unlock.
    mmc.setOrder(8);
    mmc.goBottom();
    ASSERT_TRUE(mmc.lock());
    mmc.deleteRecord();
    mmc.commit();
    mmc.unlock();
    core::engine().closeAll();
    EXPECT_EQ(post(entryOf(u"1"_s, 1), addQuantity(1)).number, 41);
    EXPECT_EQ(numbers(), (std::vector<double>{1, 2, 40, 41}));
    // Four postings of 1 on a stock of 10 give 14. Deleting the movement directly did not take its
    // quantity back out of the product.
    EXPECT_EQ(product(u"1"_s).quant, 14);
}

TEST_F(StockPosting, AProductLockedElsewhereWritesNothing)
{
    OtherStation station;
    dbf::WorkArea &other = station.open("PRO00.DBF", "PRO");
    other.setOrder(1);
    // The row is found in order 1 by its code10 key, the same lookup that
    // OtherStation::lockProduct uses.
    ASSERT_TRUE(other.seek(core::toKey(code10(u"1"_s))));
    ASSERT_TRUE(other.lock());
    // While the other holder has the row, the posting returns ProductLocked. Neither MMC nor PRO
    // changes, which the next two checks confirm.
    EXPECT_EQ(post(entryOf(u"1"_s, 5), addQuantity(5)).result, PostResult::ProductLocked);
    other.unlock();
    EXPECT_TRUE(movements().empty());
    EXPECT_EQ(product(u"1"_s).quant, 10);
}

TEST_F(StockPosting, ANumberLockHeldElsewhereWritesNothingAndFreesTheProduct)
{
    OtherStation station;
    core::OPEN_FILES({"PRO", "MMC"});
    {
        // The other station's NewCodeLock on MMC lives only inside this block, so it is released
        // before the product check that follows.
        NewCodeLock elsewhere(station.open("MMC00.DBF", "MMC"));
        ASSERT_TRUE(elsewhere.held());
        // postMovement is called directly because the tables opened above must stay open while the
        // other lock is held.
        EXPECT_EQ(postMovement(entryOf(u"1"_s, 5), addQuantity(5), QString()).result, PostResult::MovementNotWritten);
    }
    // The product's lock was given back: another holder can take it at once.
    dbf::WorkArea &other = station.open("PRO00.DBF", "PRO");
    other.setOrder(1);
    ASSERT_TRUE(other.seek(core::toKey(code10(u"1"_s))));
    // This lock succeeds only if the failed posting released the product row it had locked.
    EXPECT_TRUE(other.lock());
    core::engine().closeAll();
    EXPECT_TRUE(movements().empty());
    EXPECT_EQ(product(u"1"_s).quant, 10);
}

TEST_F(StockPosting, AValueTooWideForItsFieldWritesNothing)
{
    // A margin of 100000.0 does not fit PRO_Margem and a value of 1e12 does not fit MMC_Valor.
    // Each failure names the field and writes nothing. 99999.99 fits, so only the last posting is
    // written and the stock goes from 10 to 11.
    const Posting margin = post(entryOf(u"1"_s, 1), addQuantity(1, 100000.0));
    EXPECT_EQ(margin.result, PostResult::ValueTooLarge);
    EXPECT_EQ(margin.field, u"PRO_Margem"_s);
    const Posting value = post(entryOf(u"1"_s, 1, 1e12), addQuantity(1));
    EXPECT_EQ(value.result, PostResult::ValueTooLarge);
    EXPECT_EQ(value.field, u"MMC_Valor"_s);
    EXPECT_EQ(post(entryOf(u"1"_s, 1), addQuantity(1, 99999.99)).result, PostResult::Posted);
    EXPECT_EQ(movements().size(), 1u);
    EXPECT_EQ(product(u"1"_s).quant, 11);
}

TEST_F(StockPosting, AMissingProductWritesNothingUnlessTheCallerRecordsTheMovementAnyway)
{
    // Without the option, a missing product stops the posting. With movementWithoutProduct the
    // result is still ProductMissing, but the movement is written under the code10 form of the
    // code.
    EXPECT_EQ(post(entryOf(u"2"_s, 1), addQuantity(1)).result, PostResult::ProductMissing);
    EXPECT_TRUE(movements().empty());
    PostOptions receipt;
    receipt.movementWithoutProduct = true;
    EXPECT_EQ(post(entryOf(u"2"_s, 1), addQuantity(1), receipt).result, PostResult::ProductMissing);
    ASSERT_EQ(movements().size(), 1u);
    EXPECT_EQ(movements()[0].codPro, code10(u"2"_s));
}

TEST_F(StockPosting, APlanThatRefusesWritesNothing)
{
    // A plan that returns nullopt refuses the posting, as the worker does for an exit beyond the
    // stock.
    const auto refuse = [](const dbf::WorkArea &) -> std::optional<ProductChange> { return std::nullopt; };
    EXPECT_EQ(post(entryOf(u"1"_s, 1), refuse).result, PostResult::Refused);
    EXPECT_TRUE(movements().empty());
}
