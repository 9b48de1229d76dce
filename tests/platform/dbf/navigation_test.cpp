// Orders, seeks, scopes, wildcard seeks and key positions, checked against a plain model of the
// table (rows sorted by key, then record number) on enough rows for several levels of pages.
#include "platform/dbf/cdx/cdx_file.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/error.h"
#include "platform/dbf/expr/expression.h"
#include "platform/dbf/table/wildcard.h"
#include "tests/platform/dbf/temp_dir.h"

#include <gtest/gtest.h>

#include <tuple>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

using namespace dbf;

namespace {

// One record of the model kept beside the table, its strings in the form the fields hold them (COD
// as six digits, DESC blank-padded to 20, DAT as YYYYMMDD or eight blanks); deleted is set
// together with each deleteRecord so model() can skip the row.
struct Row {
    std::string cod, desc, ai, dat;
    double num = 0;
    bool deleted = false;
};

const std::vector<FieldSpec> kFields = {
    {"COD", FieldType::Character, 6}, {"DESC", FieldType::Character, 20}, {"AI", FieldType::Character, 1},
    {"DAT", FieldType::Date, 8},      {"NUM", FieldType::Numeric, 8, 2},
};
// Tests refer to these tags by position, 1 to 5, with 0 for record order. T_DESC keeps only rows
// whose AI is "A", which model() repeats for tag 2, and T_CODDAT is the one descending tag, its
// key 6 + 8 = 14 bytes.
const std::vector<TagSpec> kTags = {
    {"T_COD", "COD", "", false}, {"T_DESC", "UPPER(DESC)", "AI = \"A\"", false}, {"T_DAT", "DAT", "", false},
    {"T_NUM", "NUM", "", false}, {"T_CODDAT", "COD+DTOS(DAT)", "", true},
};

std::string date(int day)
{ // day 0 = 2023-01-01, months of 28 days keep it simple and valid
    char b[16];
    // Day 400 gives year 2023 + 400/336 = 2024, month 1 + 64/28 = 3 and day 1 + 400%28 = 9, so
    // "20240309"; the month stays within 1..12 and the day within 1..28.
    std::snprintf(b, sizeof b, "%04d%02d%02d", 2023 + day / 336, 1 + day % 336 / 28, 1 + day % 28);
    return b;
}

std::string upper(std::string s)
{
    // The cast to unsigned char keeps bytes above 127 out of toupper's undefined negative range;
    // this mirrors UPPER(DESC) for the tag 2 keys.
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string pad(std::string s, size_t w)
{
    // Fills with blanks up to w and cuts anything longer, as a character field stores it.
    s.resize(w, ' ');
    return s;
}

// Each test gets a new table of 4,000 rows opened exclusive, and rows holds the same data so every
// expected order is computed without the engine.
class Navigation : public ::testing::Test {
  protected:
    static constexpr int kRows = 4000;
    dbftest::TempDir dir;
    Engine engine;
    std::vector<Row> rows; // rows[recno - 1]
    WorkArea *t = nullptr;

    void SetUp() override
    {
        static const char *words[] = {"parafuso", "porca", "arruela", "prego", "bucha", "broca", "lixa", "cola"};
        ASSERT_TRUE(engine.create(dir.file("NAV.DBF"), kFields, kTags));
        ASSERT_TRUE(engine.open(dir.file("NAV.DBF"), "NAV", OpenMode::Exclusive));
        t = engine.current();
        for (int i = 1; i <= kRows; ++i) {
            Row r;
            char cod[8];
            // 7919 shares no factor with 1000, so i maps onto the 1,000 codes evenly: each code
            // appears exactly four times, giving many equal keys. For example, i = 1 gives
            // "000919".
            std::snprintf(cod, sizeof cod, "%06d", (i * 7919) % 1000);
            r.cod = cod;
            r.desc = pad(std::string(words[i % 8]) + " " + std::to_string(i % 37), 20);
            r.ai = i % 3 == 0 ? "I" : "A";
            // Every 50th row gets an empty date, which the date tags must place first.
            r.dat = i % 50 == 0 ? "        " : date((i * 31) % 900);
            r.num = (i % 201) - 100 + 0.25;
            ASSERT_TRUE(t->append());
            t->setString("COD", r.cod);
            t->setString("DESC", r.desc);
            t->setString("AI", r.ai);
            t->setDate("DAT", r.dat);
            t->setNumber("NUM", r.num);
            rows.push_back(r);
        }
        t->commit();
    }

    // The expected index key of a row for a tag, built with the engine's dateKey and numericKey so
    // that bytes compare as the tag compares them; tag 5 joins COD with the raw YYYYMMDD string,
    // which is what DTOS yields.
    std::string key(int tag, const Row &r) const
    {
        switch (tag) {
        case 1: return r.cod;
        case 2: return upper(r.desc);
        case 3: return dateKey(julianDay(r.dat));
        case 4: return numericKey(r.num);
        case 5: return r.cod + r.dat;
        }
        return {};
    }
    // Valid only for tags 1 to 5: tag 0 would index before kTags.
    bool descending(int tag) const { return kTags[size_t(tag - 1)].descending; }
    // index order compare of a key with a limit over the limit's length
    int cmp(int tag, const std::string &k, const std::string &lim) const
    {
        // Only the shorter length is compared, so a short limit works as a prefix: "0002" against
        // "000250" compares equal, and a scope of "0002" to "0002" takes every code 000200 to
        // 000299. Negating for a descending tag makes "less" mean "earlier in index order".
        int c = std::memcmp(k.data(), lim.data(), std::min(k.size(), lim.size()));
        c = c < 0 ? -1 : c > 0;
        return descending(tag) ? -c : c;
    }
    // recnos of the visible rows of a tag in index order, within [top, bottom] (key form)
    std::vector<uint32_t> model(int tag, std::optional<std::string> top = {},
                                std::optional<std::string> bottom = {}) const
    {
        std::vector<uint32_t> out;
        for (uint32_t i = 1; i <= rows.size(); ++i) {
            const Row &r = rows[i - 1];
            // Mirrors the FOR condition of T_DESC.
            if (r.deleted || (tag == 2 && r.ai != "A"))
                continue;
            std::string k = key(tag, r);
            if (top && cmp(tag, k, *top) < 0)
                continue;
            if (bottom && cmp(tag, k, *bottom) > 0)
                continue;
            out.push_back(i);
        }
        // equal keys oldest first, or newest first on a descending tag
        std::stable_sort(out.begin(), out.end(), [&](uint32_t a, uint32_t b) {
            std::string ka = key(tag, rows[a - 1]), kb = key(tag, rows[b - 1]);
            // Ascending compares keys alone: stable_sort keeps the rising record numbers it was
            // given, so equal keys stay oldest first. Descending needs the record number in the
            // tuple to reverse that order.
            return descending(tag) ? std::tie(ka, a) > std::tie(kb, b) : ka < kb;
        });
        return out;
    }
    std::vector<uint32_t> forward()
    {
        std::vector<uint32_t> out;
        for (t->goTop(); !t->eof(); t->skip())
            out.push_back(t->recNo());
        return out;
    }
    std::vector<uint32_t> backward()
    {
        std::vector<uint32_t> out;
        // The size check stops a walk that would never reach bof; the reverse puts the result in
        // forward order so both walks can be compared with the same model.
        for (t->goBottom(); !t->bof(); t->skip(-1)) {
            out.push_back(t->recNo());
            if (out.size() > rows.size())
                break;
        }
        std::reverse(out.begin(), out.end());
        return out;
    }
    void deleteEvery(int n)
    {
        // Marks rows 1, 1+n, 1+2n and so on; n = 10 deletes 400 of the 4,000 rows. A single commit
        // covers them all.
        for (uint32_t r = 1; r <= rows.size(); r += static_cast<uint32_t>(n)) {
            t->goTo(r);
            t->deleteRecord();
            rows[r - 1].deleted = true;
        }
        t->commit();
    }
};

TEST_F(Navigation, EveryOrderWalksLikeTheModel)
{
    // without deleted rows the counts come from the tag itself
    for (int tag = 0; tag <= 5; ++tag) {
        t->setOrder(tag);
        // With nothing deleted and no FOR on tag 1, model(1) sorted gives every record number,
        // which is record order.
        std::vector<uint32_t> want = tag ? model(tag) : model(1);
        if (tag == 0)
            std::sort(want.begin(), want.end());
        EXPECT_EQ(t->keyCount(), want.size()) << tag;
        // The positions include size - 2, so every tag needs at least two keys; keyPosition is
        // 1-based.
        for (size_t pos : {size_t(0), size_t(1), want.size() / 3, want.size() - 2, want.size() - 1}) {
            t->goTo(want[pos]);
            EXPECT_EQ(t->keyPosition(), pos + 1) << "tag " << tag << " pos " << pos;
        }
    }
    deleteEvery(10);
    for (int tag = 0; tag <= 5; ++tag) {
        t->setOrder(tag);
        std::vector<uint32_t> want;
        if (tag == 0) {
            for (uint32_t r = 1; r <= rows.size(); ++r)
                if (!rows[r - 1].deleted)
                    want.push_back(r);
        } else {
            want = model(tag);
        }
        EXPECT_EQ(forward(), want) << "tag " << tag;
        EXPECT_EQ(backward(), want) << "tag " << tag;
        EXPECT_EQ(t->keyCount(), want.size()) << "tag " << tag;
        size_t mid = want.size() / 2;
        t->goTo(want[mid]);
        EXPECT_EQ(t->keyPosition(), mid + 1) << "tag " << tag;
        // The skips chain from mid: +5, then -7 gives mid - 2, +100 gives mid + 98, and -150 gives
        // mid - 52.
        t->skip(5);
        EXPECT_EQ(t->recNo(), want[mid + 5]);
        t->skip(-7);
        EXPECT_EQ(t->recNo(), want[mid - 2]);
        // long skips pass rows by their flags alone
        t->skip(100);
        EXPECT_EQ(t->recNo(), want[mid + 98]);
        t->skip(-150);
        EXPECT_EQ(t->recNo(), want[mid - 52]);
        // From mid - 52 this runs past the top: bof is set and the row stays on the first key.
        t->skip(-long(want.size()));
        EXPECT_TRUE(t->bof());
        EXPECT_EQ(t->recNo(), want.front());
        t->skip(long(want.size()) - 1);
        EXPECT_EQ(t->recNo(), want.back());
        t->goTop();
        t->skip(long(want.size()));
        EXPECT_TRUE(t->eof());
    }
}

TEST_F(Navigation, Seeks)
{
    // Expected result: the first row whose key is at or after the sought key in index order, with
    // found true when that key begins with it. An empty key compares equal to every key, so it
    // finds the first row. "A" sorts after every digit code, so it ends at eof.
    deleteEvery(7);
    struct Case {
        int tag;
        std::string key;
        bool soft;
    };
    const Case cases[] = {
        {1, "000500", false},  {1, "0005", false},     {1, "0009999", false},  {1, "000", false},
        {1, "9", true},        {1, "0005005", true},   {1, "A", false},        {1, "", false},
        {2, "PREGO 1", false}, {2, "PREGO 1 ", false}, {2, "PREGO 1  ", true}, {2, "ZZ", true},
        {2, "PARA", false},    {5, "000123", false},   {5, "00012320", false}, {5, "000124", true},
        {5, "0001", false},
    };
    const size_t keyLength[] = {0, 6, 20, 8, 8, 14};
    for (const Case &c : cases) {
        t->setOrder(c.tag);
        bool ok = t->seek(c.key, c.soft);
        std::vector<uint32_t> order = model(c.tag);
        std::string k = c.key.substr(0, keyLength[c.tag]); // a longer key is cut to the tag's length
        auto it = std::find_if(order.begin(), order.end(),
                               [&](uint32_t r) { return cmp(c.tag, key(c.tag, rows[r - 1]), k) >= 0; });
        bool want = it != order.end() && key(c.tag, rows[*it - 1]).compare(0, k.size(), k) == 0;
        EXPECT_EQ(ok, want) << c.tag << " '" << c.key << "'";
        EXPECT_EQ(t->found(), want);
        // A soft seek that misses still stops on the next key in order; a hard miss, or a soft one
        // past the last key, leaves eof.
        if (want || (c.soft && it != order.end())) {
            ASSERT_FALSE(t->eof()) << c.tag << " '" << c.key << "'";
            EXPECT_EQ(t->recNo(), *it) << c.tag << " '" << c.key << "'";
        } else {
            EXPECT_TRUE(t->eof()) << c.tag << " '" << c.key << "'";
        }
    }
    // numbers and dates
    t->setOrder(4);
    EXPECT_TRUE(t->seek(-99.75));
    EXPECT_DOUBLE_EQ(t->getNumber("NUM"), -99.75);
    // NUM values all end in .25, so 0.3 is missing; the soft seek lands on the next greater value,
    // 1.25.
    EXPECT_FALSE(t->seek(0.3));
    EXPECT_TRUE(t->eof());
    EXPECT_FALSE(t->seek(0.3, true));
    EXPECT_DOUBLE_EQ(t->getNumber("NUM"), 1.25);
    t->setOrder(3);
    std::string d = rows[100].dat;
    EXPECT_TRUE(t->seek(d));
    EXPECT_EQ(t->getDate("DAT"), d);
    // Of the rows sharing this date, the seek must stop on the first one in index order.
    EXPECT_EQ(t->recNo(), model(3, dateKey(julianDay(d)))[0]);
    EXPECT_TRUE(t->seek("        ")); // the empty date sorts first
    EXPECT_EQ(t->getDate("DAT"), "        ");
}

TEST_F(Navigation, ScopesInIndexOrder)
{
    deleteEvery(9);
    struct Case {
        int tag;
        std::optional<std::string> top, bottom;
    };
    // A top limit after the bottom limit gives an empty scope; on tag 5 the limits are given in
    // its descending order, so "000199" comes before "000100".
    const Case cases[] = {
        {1, "000100", "000199"},     {1, "0002", "0002"},
        {1, std::nullopt, "000010"}, {1, "000990", std::nullopt},
        {1, "000300", "000200"}, // empty
        {5, "000199", "000100"}, // descending: limits in index order
        {5, "0005", "0005"},         {5, "000010", std::nullopt},
        {2, "PORCA", "PREGO 2"},     {3, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        t->setOrder(c.tag);
        t->setScope(c.top, c.bottom);
        std::vector<uint32_t> want = model(c.tag, c.top, c.bottom);
        EXPECT_EQ(forward(), want) << c.tag << " " << c.top.value_or("-") << ".." << c.bottom.value_or("-");
        EXPECT_EQ(backward(), want) << c.tag << " " << c.top.value_or("-") << ".." << c.bottom.value_or("-");
        EXPECT_EQ(t->keyCount(), want.size());
        // In an empty scope, goTop and goBottom must both report eof and bof together.
        if (want.empty()) {
            t->goTop();
            EXPECT_TRUE(t->eof() && t->bof());
            t->goBottom();
            EXPECT_TRUE(t->eof() && t->bof());
        } else {
            t->goBottom();
            EXPECT_EQ(t->keyPosition(), want.size());
            t->goTop();
            t->skip(long(want.size()) - 1);
            EXPECT_EQ(t->recNo(), want.back());
            t->skip(-long(want.size()) - 5);
            EXPECT_TRUE(t->bof());
            EXPECT_EQ(t->recNo(), want.front());
        }
        // a seek outside the scope finds nothing
        if (c.tag != 3) {
            EXPECT_FALSE(t->seek("ZZZZZZ"));
        }
        t->clearScope();
    }
    // a date scope given as dates
    t->setOrder(3);
    // These limits are given as YYYYMMDD strings, while the model gets the same dates as date
    // keys.
    t->setScope(date(100), date(130));
    EXPECT_EQ(forward(), model(3, dateKey(julianDay(date(100))), dateKey(julianDay(date(130)))));
}

TEST_F(Navigation, WildcardSeek)
{
    deleteEvery(11);
    struct Case {
        int tag;
        const char *pattern;
    };
    const Case cases[] = {{2, "*REGO 1*"},
                          {2, "P?RCA*"},
                          {2, "*"},
                          {1, "00?7*"},
                          {1, "*99"},
                          {2, "NADA*"},
                          {2, "*A*A*A*A*A*A*A*A*A*A*A*A*B"}};
    for (const Case &c : cases) {
        t->setOrder(c.tag);
        std::vector<uint32_t> want;
        for (uint32_t r : model(c.tag)) {
            std::string k = key(c.tag, rows[r - 1]);
            // Trailing blanks are cut before matching, so "*99" can match a code ending in 99. An
            // all-blank key becomes empty, because npos + 1 wraps to 0.
            k.erase(k.find_last_not_of(' ') + 1);
            if (wildcardMatch(c.pattern, k))
                want.push_back(r);
        }
        std::vector<uint32_t> got;
        // The first call searches from the top and each later call continues past the current row,
        // until a false return leaves eof.
        for (bool ok = t->wildSeek(c.pattern); ok; ok = t->wildSeek(c.pattern, true))
            got.push_back(t->recNo());
        EXPECT_EQ(got, want) << c.pattern;
        EXPECT_TRUE(t->eof());
    }
    struct Match {
        const char *p, *s;
        bool m;
    } matches[] = {
        {"a*b", "axxb", true},       {"a*b", "axxbc", false}, {"*", "", true}, {"?", "", false}, {"a?c", "abc", true},
        {"*ab*ab*", "xabyab", true}, {"a**b", "ab", true},    {"", "", true},  {"", "a", false},
    };
    for (const Match &m : matches)
        EXPECT_EQ(wildcardMatch(m.p, m.s), m.m) << m.p << " / " << m.s;
}

TEST_F(Navigation, ChangedKeysMoveAndEqualKeysKeepRecordOrder)
{
    t->setOrder(1);
    ASSERT_TRUE(t->seek("000007"));
    uint32_t r = t->recNo();
    // "ZZZZZZ" sorts after every digit code, so the changed row must move to the bottom of tag 1.
    t->setString("COD", "ZZZZZZ");
    rows[r - 1].cod = "ZZZZZZ";
    t->goBottom();
    EXPECT_EQ(t->recNo(), r);
    ASSERT_TRUE(t->append());
    t->setString("COD", "ZZZZZZ");
    t->commit();
    // The appended row set only COD, so its model copy takes blank DESC, DAT and AI values and NUM
    // 0. Its blank AI keeps it out of tag 2, and on tag 1 it follows the older ZZZZZZ row.
    Row nr = rows.back();
    nr.cod = "ZZZZZZ";
    nr.desc = pad("", 20);
    nr.ai = " ";
    nr.dat = "        ";
    nr.num = 0;
    rows.push_back(nr);
    EXPECT_EQ(forward(), model(1));
    for (int tag = 1; tag <= 5; ++tag) {
        t->setOrder(tag);
        EXPECT_EQ(forward(), model(tag)) << tag;
    }
    t->reindex();
    for (int tag = 1; tag <= 5; ++tag) {
        t->setOrder(tag);
        EXPECT_EQ(forward(), model(tag)) << tag;
    }
    deleteEvery(2);
    // pack renumbers the rows that are kept, so the model is rebuilt from them: each row's new
    // record number is its place in kept.
    t->pack();
    std::vector<Row> kept;
    for (const Row &x : rows)
        if (!x.deleted)
            kept.push_back(x);
    rows = kept;
    for (int tag = 1; tag <= 5; ++tag) {
        t->setOrder(tag);
        EXPECT_EQ(forward(), model(tag)) << tag;
    }
    // After zap, even the FOR-filtered tag must be empty, with eof and bof both set.
    t->zap();
    rows.clear();
    t->setOrder(2);
    t->goTop();
    EXPECT_TRUE(t->eof() && t->bof());
    EXPECT_EQ(t->keyCount(), 0u);
}

} // namespace
