// Index keys made from rows, the work every append, update and tag build does per tag: the key
// expressions of the program's own tags (fields joined, DTOS(), UPPER(CONVERTEOEM()), a numeric
// and a date key, a FOR condition) over 1,000,000 generated movement and product rows, and for
// comparison some expressions of other programs' tags. Prints "<expression> ns_per_key=<x>".
// Usage: key_bench [--rows N]
#include "platform/dbf/engine.h"
#include "platform/dbf/expr/expression.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The first byte of each row is left free before the fields, so offsets start at 1. With the eight
// fields in main, the widths 10, 10, 1, 14, 8, 6, 50 and 1 give PRO_Desc offset 50, PRO_AI offset
// 100 and recordLength 101.
std::vector<dbf::FieldLayout> layoutOf(const std::vector<dbf::FieldSpec> &fields, size_t &recordLength)
{
    std::vector<dbf::FieldLayout> out;
    int offset = 1;
    for (const dbf::FieldSpec &f : fields) {
        out.push_back(dbf::FieldLayout{f, offset});
        offset += f.width;
    }
    recordLength = size_t(offset);
    return out;
}

// Rows of random letters, digits and dates laid end to end.
std::string makeRows(const std::vector<dbf::FieldLayout> &fields, size_t recordLength, long rows)
{
    std::mt19937_64 rng(20240101);
    // The buffer starts as spaces, so byte 0 of each row and any unwritten part of a field stay
    // blank.
    std::string out(recordLength * size_t(rows), ' ');
    for (long r = 0; r < rows; ++r) {
        char *rec = out.data() + size_t(r) * recordLength;
        for (const dbf::FieldLayout &f : fields) {
            char *p = rec + f.offset;
            char b[40];
            switch (f.decl.type) {
            case dbf::FieldType::Date:
                // Days stop at 28, so every generated date is valid in any month, with years from
                // 2000 to 2024.
                std::snprintf(b, sizeof b, "%04d%02d%02d", 2000 + int(rng() % 25), 1 + int(rng() % 12),
                              1 + int(rng() % 28));
                std::memcpy(p, b, 8);
                break;
            case dbf::FieldType::Numeric: {
                // Numbers are formatted with the field's decimals and right-aligned. A number
                // wider than its field would be left blank, but the largest value, 99999/7, fits
                // both numeric fields: 14286 and 14285.571.
                const int n = std::snprintf(b, sizeof b, "%.*f", f.decl.decimals, double(rng() % 100000) / 7.0);
                if (n <= f.decl.width)
                    std::memcpy(p + (f.decl.width - n), b, size_t(n));
                break;
            }
            default:
                // Text fields get their width minus 0 to 7 random characters, so most of them end
                // in spaces.
                for (int i = 0; i < f.decl.width - int(rng() % 8); ++i)
                    p[i] = "abcdeçãõ FGHIJ0123456789"[rng() % 24];
            }
        }
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    long rows = 1000000;
    // Unlike engine_bench, this loop steps by one, so --rows may appear anywhere and other
    // arguments are ignored.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rows") == 0)
            rows = std::atol(argv[i + 1]);
    dbf::Engine engine;
    // This CONVERTEOEM copies its input and replaces every byte of 0xC0 or above with A. That
    // gives the UPPER(CONVERTEOEM()) key a registered function to call.
    engine.registerFunction("CONVERTEOEM", [](std::string_view in, std::string &out) {
        out.assign(in);
        for (char &c : out)
            if (static_cast<unsigned char>(c) >= 0xC0)
                c = 'A';
    });
    // One layout mixes movement and product fields, so every expression reads from the same
    // generated rows.
    const std::vector<dbf::FieldSpec> fields = {
        {"MMC_Codint", dbf::FieldType::Numeric, 10}, {"MMC_CodPro", dbf::FieldType::Character, 10},
        {"MMC_Oper", dbf::FieldType::Character, 1},  {"MMC_Quant", dbf::FieldType::Numeric, 14, 3},
        {"MMC_Data", dbf::FieldType::Date, 8},       {"MMC_CodTIS", dbf::FieldType::Character, 6},
        {"PRO_Desc", dbf::FieldType::Character, 50}, {"PRO_AI", dbf::FieldType::Character, 1},
    };
    size_t recordLength = 0;
    const std::vector<dbf::FieldLayout> layout = layoutOf(fields, recordLength);
    const std::string data = makeRows(layout, recordLength, rows);
    struct Bench {
        const char *expr;
        bool condition;
    } const benches[] = {
        {"MMC_CodPro", false},
        {"MMC_CodPro+MMC_Oper+DTOS(MMC_Data)", false},
        {"MMC_CodTIS+DTOS(MMC_Data)", false},
        {"MMC_Codint", false},
        {"MMC_Data", false},
        {"UPPER(CONVERTEOEM(PRO_Desc))", false},
        {"UPPER(PRO_Desc)", false},
        {"PRO_AI = \"A\"", true},
        {"SUBSTR(PRO_Desc,2,5)+STR(MMC_Quant,14,3)", false},
        {"ALLTRIM(PRO_Desc)", false},
        {"!DELETED() .AND. YEAR(MMC_Data) >= 2010", true},
    };
    for (const Bench &b : benches) {
        std::unique_ptr<dbf::Expression> parsed;
        // An expression the parser rejects prints "not read" with the reason, and the next one
        // runs. Parsing stays outside the timing.
        try {
            parsed = std::make_unique<dbf::Expression>(b.expr, layout, &engine, "BENCH.DBF");
        } catch (const std::exception &e) {
            std::printf("%-45s not read: %s\n", b.expr, e.what());
            continue;
        }
        const dbf::Expression &x = *parsed;
        std::string key;
        size_t sink = 0;
        const auto start = std::chrono::steady_clock::now();
        for (long r = 0; r < rows; ++r) {
            const char *rec = data.data() + size_t(r) * recordLength;
            // FOR conditions are measured with test and key expressions with key. key reuses the
            // same string for every row.
            if (b.condition) {
                sink += x.test(rec) ? 1 : 0;
            } else {
                x.key(rec, key);
                // sink collects the first key byte or each test result, and its last digit is
                // printed, so the results are used. ns is the mean time per row.
                sink += size_t(key[0]);
            }
        }
        const double ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / double(rows);
        std::printf("%-45s ns_per_key=%.1f (%zu)\n", b.expr, ns, sink % 10);
    }
    return 0;
}
