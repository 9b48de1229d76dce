// Tags another xBase program added to a table's index, with the functions index expressions of
// such programs use, as keys and as FOR conditions. The index is laid out as that program leaves
// it (no mark of ours in the tag headers, the key length its runtime computed, the keys as its
// runtime made them, written here by hand from the table below). Our update of a row and our
// append keep every such tag exactly as the other runtime would: a walk of each tag finds every
// row's key as the table gives it, through our index layer and through an independent reader. A tag whose keys the engine cannot make leaves the table
// readable and every write refused, naming the table and the tag, the files as they were.
#include "platform/dbf/cdx/cdx_file.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/error.h"
#include "platform/dbf/table/dbf_file.h"
#include "platform/dbf/workarea.h"
#include "tests/platform/dbf/tags_match_rows.h"
#include "tests/platform/dbf/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <utility>

using namespace dbf;

namespace {

const std::vector<FieldSpec> kFields = {
    {"COD", FieldType::Character, 6}, {"DESC", FieldType::Character, 12}, {"VALOR", FieldType::Numeric, 8, 2},
    {"DATA", FieldType::Date, 8},     {"QTD", FieldType::Numeric, 4},
};

struct Row {
    const char *cod, *desc;
    double valor;
    const char *data;
    double qtd;
    bool deleted;
};
// Rows 1 and 2 as the other program left them; row 2 as our update leaves it (deleted); row 3 as
// our append writes it.
const Row kRow1{"000001", " Ferragens", 12.5, "20240315", 7, false};
const Row kRow2{"000002", "parafuso", 3.25, "20231201", 120, false};
const Row kRow2Updated{"000002", "Porca", -4, "        ", 0, true};
const Row kRow3{"000003", "Arruela", 1234.567, "20000229", 1, false};

std::string n(double v) { return numericKey(v); }

// A foreign tag: its key and FOR expressions, the key length its runtime computed, and the key
// each row has in it (none: the FOR condition leaves the row out).
struct Case {
    const char *key;
    const char *forExpr;
    KeyType type;
    int keyLength;
    std::optional<std::string> row1, row2, row2Updated, row3;
};
using K = std::optional<std::string>;
const K none = std::nullopt;

// clang-format off
const Case kCases[] = {
    {"SUBSTR(DESC,2,5)", "", KeyType::Character, 5, "Ferra", "arafu", "orca ", "rruel"},
    {"LEFT(DESC,3)+RIGHT(COD,2)", "", KeyType::Character, 5, " Fe01", "par02", "Por02", "Arr03"},
    {"SUBSTR(DESC,-4,2)", "", KeyType::Character, 2, "ns", "  ", "  ", "  "},
    {"LTRIM(DESC)", "", KeyType::Character, 12, "Ferragens   ", "parafuso    ", "Porca       ", "Arruela     "},
    {"RTRIM(DESC)+COD", "", KeyType::Character, 18, " Ferragens000001  ", "parafuso000002    ",
     "Porca000002       ", "Arruela000003     "},
    {"ALLTRIM(DESC)", "", KeyType::Character, 8, "Ferragen", "parafuso", "Porca   ", "Arruela "},
    {"UPPER(DESC)", "", KeyType::Character, 12, " FERRAGENS  ", "PARAFUSO    ", "PORCA       ", "ARRUELA     "},
    {"LOWER(DESC)", "", KeyType::Character, 12, " ferragens  ", "parafuso    ", "porca       ", "arruela     "},
    {"PADL(TRIM(DESC),10,'*')", "", KeyType::Character, 10, " Ferragens", "**parafuso", "*****Porca", "***Arruela"},
    {"PADL(QTD,6,'0')", "", KeyType::Character, 6, "000007", "000120", "000000", "000001"},
    {"PADR(COD,8,'-')", "", KeyType::Character, 8, "000001--", "000002--", "000002--", "000003--"},
    {"STR(VALOR)+STR(QTD)", "", KeyType::Character, 12, "   12.50   7", "    3.25 120", "   -4.00   0", " 1234.57   1"},
    {"STR(VALOR,10,1)", "", KeyType::Character, 10, "      12.5", "       3.3", "      -4.0", "    1234.6"},
    {"STRZERO(VALOR,9,2)", "", KeyType::Character, 9, "000012.50", "000003.25", "-00004.00", "001234.57"},
    {"VAL(COD)", "", KeyType::Numeric, 8, n(1), n(2), n(2), n(3)},
    {"DTOS(DATA)+COD", "", KeyType::Character, 14, "20240315000001", "20231201000002", "        000002",
     "20000229000003"},
    {"DTOC(DATA)", "", KeyType::Character, 10, "15/03/2024", "01/12/2023", "  /  /    ", "29/02/2000"},
    {"STR(YEAR(DATA),4)+STR(MONTH(DATA),2)+STR(DAY(DATA),2)", "", KeyType::Character, 8, "2024 315", "202312 1",
     "   0 0 0", "2000 229"},
    {"YEAR(DATA)", "", KeyType::Numeric, 8, n(2024), n(2023), n(0), n(2000)},
    {"IIF(QTD>100,'A','B')+COD", "", KeyType::Character, 7, "B000001", "A000002", "B000002", "B000003"},
    {"IIF(EMPTY(DATA),'sem data',DTOC(DATA))", "", KeyType::Character, 10, "15/03/2024", "01/12/2023", "sem data  ",
     "29/02/2000"},
    {"STR(RECNO(),6)", "", KeyType::Character, 6, "     1", "     2", "     2", "     3"},
    {"DESC - COD", "", KeyType::Character, 18, " Ferragens000001  ", "parafuso000002    ", "Porca000002       ",
     "Arruela000003     "},
    {"VALOR - QTD", "", KeyType::Numeric, 8, n(5.5), n(-116.75), n(-4), n(1233.57)},
    {"COD", "!DELETED()", KeyType::Character, 6, "000001", "000002", none, "000003"},
    {"COD", "'rr' $ DESC", KeyType::Character, 6, "000001", none, none, "000003"},
    {"COD", "EMPTY(DATA) .OR. QTD > 100", KeyType::Character, 6, none, "000002", "000002", none},
    {"COD", "YEAR(DATA) >= 2024 .OR. MONTH(DATA) = 2", KeyType::Character, 6, "000001", none, none, "000003"},
    {"COD", "UPPER(LEFT(LTRIM(DESC),1)) == 'P' .AND. DAY(DATA) <> 15", KeyType::Character, 6, none, "000002",
     "000002", none},
    {"COD", "RECNO() > 1 .AND. VAL(COD) - 1 > 0", KeyType::Character, 6, none, "000002", "000002", "000003"},
    {"COD", "IIF(DELETED(), .F., STRZERO(QTD,3) = '1')", KeyType::Character, 6, none, "000002", none, none},
};
// clang-format on

std::string tagName(size_t i) { return "F" + std::to_string(i + 1); }

// What an independent CDX reader (the XBase Perl module, Debian's libdbd-xbase-perl) lists for a
// character tag: "hex of the key without its trailing blanks<TAB>recno" in index order; nothing
// when the reader is not installed.
std::optional<std::vector<std::string>> readerView(const std::string &cdxPath, const std::string &tag)
{
    if (std::system("perl -MXBase::Index -e 1 >/dev/null 2>&1") != 0)
        return std::nullopt;
    const std::string cmd =
        "perl " + std::string(TAVRELO_SOURCE_DIR) + "/tests/platform/dbf/interop/cdx_keys.pl " + cdxPath + " " + tag;
    std::vector<std::string> lines;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return lines;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) {
        std::string line = buf;
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        lines.push_back(line);
    }
    pclose(p);
    return lines;
}

std::string readerLine(std::string key, uint32_t recno)
{
    while (!key.empty() && key.back() == ' ')
        key.pop_back();
    std::string hex;
    for (unsigned char c : key) {
        char b[3];
        std::snprintf(b, sizeof b, "%02x", c);
        hex += b;
    }
    return hex + "\t" + std::to_string(recno);
}

void put(WorkArea &t, const Row &r)
{
    t.setString("COD", r.cod);
    t.setString("DESC", r.desc);
    t.setNumber("VALOR", r.valor);
    t.setDate("DATA", r.data);
    t.setNumber("QTD", r.qtd);
    if (r.deleted)
        t.deleteRecord();
}

std::string bytesOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Header offset of tag i in a new index file (docs/file-formats.md, "CDX index files").
uint64_t tagHeader(size_t i) { return 1536 + 1536 * uint64_t(i); }

// An index of the table as another program leaves it: the tags (without our key-type mark in
// their headers) holding the keys `keyOf(tag, row)` of rows 1 and 2 as made elsewhere, and byte 28
// of the table set.
void writeForeignIndex(const std::string &dbfPath, const std::vector<CdxTagDef> &defs,
                       const std::function<std::optional<std::string>(size_t tag, uint32_t recno)> &keyOf)
{
    const std::string cdxPath = indexPathFor(dbfPath);
    {
        std::unique_ptr<CdxFile> cdx = CdxFile::create(cdxPath, defs);
        ASSERT_TRUE(cdx->beginWrite());
        for (size_t i = 0; i < defs.size(); ++i)
            for (uint32_t r = 1; r <= 2; ++r)
                if (std::optional<std::string> k = keyOf(i, r))
                    cdx->tag(int(i)).insert(*k, r);
        cdx->endWrite();
    }
    OsFile f(cdxPath, OsFile::Mode::ReadWrite);
    const char zeros[3] = {0, 0, 0};
    for (size_t i = 0; i < defs.size(); ++i)
        f.writeAt(tagHeader(i) + 16, zeros, 3);
    DbfFile(dbfPath).setStructuralIndex(true);
}

// Every (key, record number) tag i lists, read through the index file alone.
std::vector<std::pair<std::string, uint32_t>> entriesOf(const std::string &cdxPath, size_t i, KeyType type)
{
    std::unique_ptr<CdxFile> cdx = CdxFile::open(cdxPath, true);
    CdxTag &tag = cdx->tag(int(i));
    tag.setKeyType(type);
    std::vector<std::pair<std::string, uint32_t>> out;
    EXPECT_TRUE(cdx->beginRead());
    for (CdxTag::Cursor c = tag.first(); c.valid(); c.next())
        out.emplace_back(std::string(c.key()), c.recno());
    cdx->endRead();
    return out;
}

// The table with rows 1 and 2, written by the engine before any index was there.
std::string makeRows(const dbftest::TempDir &dir)
{
    const std::string path = dir.file("GRP00.DBF");
    Engine e;
    EXPECT_TRUE(e.create(path, kFields));
    EXPECT_TRUE(e.open(path, "T", OpenMode::Shared));
    WorkArea &t = *e.area("T");
    for (const Row &r : {kRow1, kRow2}) {
        EXPECT_TRUE(t.append());
        put(t, r);
        t.commit();
        t.unlock();
    }
    return path;
}

} // namespace

TEST(ForeignTags, KeptAsTheOtherRuntimeKeepsThemOnOurUpdateAndAppend)
{
    dbftest::TempDir dir;
    const std::string path = makeRows(dir);
    std::vector<CdxTagDef> defs;
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case &c = kCases[i];
        defs.push_back(CdxTagDef{tagName(i), c.key, c.forExpr, false, c.type, c.keyLength});
    }
    writeForeignIndex(path, defs, [](size_t i, uint32_t r) { return r == 1 ? kCases[i].row1 : kCases[i].row2; });

    {
        Engine e;
        ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
        WorkArea &t = *e.area("T");
        t.goTo(2);
        ASSERT_TRUE(t.lock());
        put(t, kRow2Updated);
        t.commit();
        t.unlock();
        ASSERT_TRUE(t.append());
        put(t, kRow3);
        t.commit();
        t.unlock();
    }

    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case &c = kCases[i];
        SCOPED_TRACE(std::string(c.key) + (*c.forExpr ? std::string(" FOR ") + c.forExpr : std::string()));
        std::vector<std::pair<std::string, uint32_t>> wanted;
        for (auto [key, recno] : {std::pair{c.row1, 1u}, std::pair{c.row2Updated, 2u}, std::pair{c.row3, 3u}})
            if (key)
                wanted.emplace_back(*key, recno);
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(entriesOf(indexPathFor(path), i, c.type), wanted);
        if (c.type != KeyType::Character)
            continue;
        if (std::optional<std::vector<std::string>> seen = readerView(indexPathFor(path), tagName(i))) {
            std::vector<std::string> lines;
            for (const auto &[key, recno] : wanted)
                lines.push_back(readerLine(key, recno));
            EXPECT_EQ(*seen, lines) << "as the independent reader walks it";
        }
    }
}

// A tag the engine cannot keep (a function it does not know, or a key length the expression
// cannot have been sized to): the table opens, reads through its other tags, and every write is
// refused before anything is written.
TEST(ForeignTags, OneTheEngineCannotKeepLeavesTheTableReadableAndRefusesWrites)
{
    struct Unkept {
        const char *why;
        CdxTagDef tag;
    } const unkept[] = {
        {"an unknown function", {"HARBOUR", "HB_ASCIIUPPER(DESC)", "", false, KeyType::Character, 12}},
        {"a key of another length", {"CURTO", "COD", "", false, KeyType::Character, 4}},
        {"an unknown FOR", {"ATIVOS", "COD", "!HB_ISNULL(DESC)", false, KeyType::Character, 6}},
    };
    for (const Unkept &u : unkept) {
        SCOPED_TRACE(u.why);
        dbftest::TempDir dir;
        const std::string path = makeRows(dir);
        const std::vector<CdxTagDef> defs = {{"COD", "COD", "", false, KeyType::Character, 6}, u.tag};
        writeForeignIndex(path, defs, [&](size_t i, uint32_t r) {
            std::string key = r == 1 ? "000001" : "000002";
            key.resize(size_t(defs[i].keyLength), ' ');
            return std::optional<std::string>(key);
        });
        const std::string cdxPath = indexPathFor(path);
        const std::string dbfBefore = bytesOf(path), cdxBefore = bytesOf(cdxPath);

        for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
            Engine e;
            ASSERT_TRUE(e.open(path, "T", mode));
            WorkArea &t = *e.area("T");
            EXPECT_EQ(t.tagCount(), 2);
            t.setOrder(1);
            EXPECT_TRUE(t.seek("000002"));
            EXPECT_EQ(t.getString("DESC"), "parafuso    ");
            EXPECT_THROW(t.setOrder(2), Error) << "not an order to read by";

            std::vector<std::function<void()>> writes = {
                [&] { static_cast<void>(t.append()); },
                [&] {
                    t.goTo(1);
                    ASSERT_TRUE(t.lock());
                    t.setString("DESC", "Outra");
                },
                [&] {
                    t.goTo(2);
                    ASSERT_TRUE(t.lock());
                    t.deleteRecord();
                },
            };
            if (mode == OpenMode::Exclusive)
                writes.insert(writes.end(), {[&] { t.pack(); }, [&] { t.zap(); }, [&] { t.reindex(); }});
            for (const auto &write : writes) {
                try {
                    write();
                    t.commit();
                    ADD_FAILURE() << "written";
                } catch (const Error &err) {
                    EXPECT_EQ(err.kind(), ErrorKind::ForeignTag) << err.what();
                    EXPECT_EQ(err.tag(), u.tag.name);
                    EXPECT_EQ(err.table(), path);
                }
                t.unlock();
            }
            e.closeAll();
            EXPECT_TRUE(bytesOf(path) == dbfBefore) << "the table as it was";
            EXPECT_TRUE(bytesOf(cdxPath) == cdxBefore) << "its index as it was";
        }
    }
}

// Another program gives the table an index while ours has it open without one, even while ours
// holds a row: the row's write and the next append keep that index.
TEST(ForeignTags, AnIndexMadeWhileTheTableIsOpenIsKeptByOurWrites)
{
    dbftest::TempDir dir;
    const std::string path = makeRows(dir);
    Engine e;
    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    WorkArea &t = *e.area("T");
    t.goTo(1);
    ASSERT_TRUE(t.lock());

    const std::vector<CdxTagDef> defs = {{"DESC", "UPPER(DESC)", "", false, KeyType::Character, 12},
                                         {"ANO", "YEAR(DATA)", "QTD > 0", false, KeyType::Numeric, 8}};
    writeForeignIndex(path, defs, [](size_t i, uint32_t r) {
        const Row &row = r == 1 ? kRow1 : kRow2;
        if (i == 1)
            return std::optional<std::string>(n(r == 1 ? 2024 : 2023));
        std::string key = row.desc;
        for (char &c : key)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        key.resize(12, ' ');
        return std::optional<std::string>(key);
    });
    EXPECT_EQ(dbftest::tagsNotMatchingRows(path, indexPathFor(path), e), std::vector<std::string>{});

    t.setString("DESC", "Martelo");
    t.setNumber("QTD", 0);
    t.commit();
    t.unlock();
    ASSERT_TRUE(t.append());
    put(t, kRow3);
    t.commit();
    t.unlock();
    e.closeAll();
    EXPECT_EQ(dbftest::tagsNotMatchingRows(path, indexPathFor(path), e), std::vector<std::string>{});
}
