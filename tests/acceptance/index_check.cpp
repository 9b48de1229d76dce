#include "index_check.h"

#include "core/tables/engine_instance.h"
#include "platform/dbf/cdx/cdx_file.h"
#include "platform/dbf/expr/expression.h"
#include "tests/platform/dbf/cdx/cdx_test_util.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace acceptance {
namespace {

const QString kInterop = QStringLiteral(TAVRELO_SOURCE_DIR "/tests/platform/dbf/interop/");

using Entry = std::pair<std::string, uint32_t>;

// The DBF as it lies on disk: its fields with their offsets and its raw records.
struct RawTable {
    std::vector<dbf::FieldLayout> fields;
    std::vector<std::string> records; // record n at index n-1, deleted flag first
};

uint32_t le(const QByteArray &b, int at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | uint8_t(b[at + i]);
    return v;
}

bool readTable(const QString &path, RawTable &t)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray b = f.readAll();
    if (b.size() < 32)
        return false;
    const uint32_t count = le(b, 4, 4);
    const uint32_t headerSize = le(b, 8, 2);
    const uint32_t recordSize = le(b, 10, 2);
    int offset = 1;
    for (int at = 32; at + 32 <= int(headerSize) && b[at] != '\x0D'; at += 32) {
        dbf::FieldLayout l;
        l.decl.name = std::string(b.constData() + at, strnlen(b.constData() + at, 11));
        l.decl.type = dbf::FieldType(b[at + 11]);
        l.decl.width = int(uint8_t(b[at + 16]));
        l.decl.decimals = int(uint8_t(b[at + 17]));
        if (l.decl.type == dbf::FieldType::Character) {
            l.decl.width += l.decl.decimals * 256;
            l.decl.decimals = 0;
        }
        l.offset = offset;
        offset += l.decl.width;
        t.fields.push_back(l);
    }
    if (offset != int(recordSize) || uint64_t(headerSize) + uint64_t(count) * recordSize > uint64_t(b.size()))
        return false;
    for (uint32_t r = 0; r < count; ++r)
        t.records.emplace_back(b.constData() + headerSize + r * recordSize, recordSize);
    return true;
}

// The interop scripts run side by side: one process per tag, all of a file started at once.
std::unique_ptr<QProcess> startPerl(const QString &script, const QStringList &args)
{
    auto p = std::make_unique<QProcess>();
    p->setProperty("command", script + u" "_s + args.join(u' '));
    p->start(QStringLiteral("perl"), QStringList{kInterop + script} + args);
    return p;
}

QList<QByteArray> finish(QProcess &p)
{
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << p.property("command").toString().toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

QList<QByteArray> runPerl(const QString &script, const QStringList &args) { return finish(*startPerl(script, args)); }

std::string hex(std::string_view s)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string rtrim(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// The tag as the independent reader lists it: physical order (a descending tag's walk
// reversed), character keys in hex without their trailing blanks, others as numbers.
std::vector<std::string> readerView(std::vector<Entry> walk, bool descending, dbf::Expression::Type type)
{
    if (descending)
        std::reverse(walk.begin(), walk.end());
    std::vector<std::string> out;
    for (const Entry &e : walk) {
        if (type == dbf::Expression::Type::Character) {
            out.push_back(hex(rtrim(e.first)) + "\t" + std::to_string(e.second));
        } else {
            char number[64];
            std::snprintf(number, sizeof number, "%.17g", dbf::numberFromKey(e.first));
            out.push_back(std::string(number) + "\t" + std::to_string(e.second));
        }
    }
    return out;
}

// The reader prints numbers with Perl's default format: read them back as doubles.
std::vector<std::string> normalised(const QList<QByteArray> &lines, dbf::Expression::Type type)
{
    std::vector<std::string> out;
    for (const QByteArray &line : lines) {
        if (type == dbf::Expression::Type::Character) {
            out.push_back(line.toStdString());
            continue;
        }
        const QList<QByteArray> parts = line.split('\t');
        char number[64];
        std::snprintf(number, sizeof number, "%.17g", parts.value(0).toDouble());
        out.push_back(std::string(number) + "\t" + parts.value(1).toStdString());
    }
    return out;
}

void checkFile(const QDir &dir, const QString &cdxName, int &tags, int &nonEmpty)
{
    const QString base = cdxName.left(cdxName.size() - 4);
    const QString dbfName = dir.entryList({base + u".DBF"_s, base + u".dbf"_s}, QDir::Files).value(0);
    SCOPED_TRACE(cdxName.toStdString());
    RawTable table;
    ASSERT_FALSE(dbfName.isEmpty()) << "no table for the index";
    ASSERT_TRUE(readTable(dir.filePath(dbfName), table)) << "unreadable table " << dbfName.toStdString();

    // The independent reader sees the same rows.
    const QList<QByteArray> rows = runPerl(QStringLiteral("dbf_rows.pl"), {dir.filePath(dbfName)});
    ASSERT_EQ(size_t(rows.size()), table.records.size() + 1) << "rows as the reader lists them";
    for (size_t r = 0; r < table.records.size(); ++r)
        EXPECT_EQ(rows[int(r) + 1].split('|').value(1), table.records[r][0] == '*' ? "1" : "0") << "row " << r + 1;

    const std::unique_ptr<dbf::CdxFile> cdx = dbf::CdxFile::open(dir.filePath(cdxName).toStdString(), true);
    QList<QByteArray> readerTags = runPerl(QStringLiteral("cdx_keys.pl"), {dir.filePath(cdxName)});
    QList<QByteArray> ourTags;
    for (int i = 0; i < cdx->tagCount(); ++i)
        ourTags << QByteArray::fromStdString(cdx->tag(i).def().name);
    std::sort(readerTags.begin(), readerTags.end());
    std::sort(ourTags.begin(), ourTags.end());
    EXPECT_EQ(readerTags, ourTags) << "tag names";

    // The key type each listing needs is the key expression's; the listings start before the
    // checks so that they run while the engine's side is computed.
    std::vector<std::unique_ptr<QProcess>> listings;
    for (int i = 0; i < cdx->tagCount(); ++i) {
        const dbf::CdxTagDef &def = cdx->tag(i).def();
        const dbf::Expression key(def.keyExpr, table.fields, &core::engine(), dir.filePath(dbfName).toStdString());
        const char *type = key.type() == dbf::Expression::Type::Character ? "char"
                           : key.type() == dbf::Expression::Type::Date    ? "date"
                                                                          : "num";
        listings.push_back(
            startPerl(QStringLiteral("cdx_keys.pl"),
                      {dir.filePath(cdxName), QString::fromStdString(def.name), QString::fromLatin1(type)}));
    }

    for (int i = 0; i < cdx->tagCount(); ++i) {
        dbf::CdxTag &tag = cdx->tag(i);
        const dbf::CdxTagDef def = tag.def();
        SCOPED_TRACE(def.name + " = " + def.keyExpr + (def.forExpr.empty() ? "" : " FOR " + def.forExpr));
        const std::string file = dir.filePath(dbfName).toStdString();
        const dbf::Expression key(def.keyExpr, table.fields, &core::engine(), file);
        std::optional<dbf::Expression> condition;
        if (!def.forExpr.empty())
            condition.emplace(def.forExpr, table.fields, &core::engine(), file);
        EXPECT_EQ(key.keyLength(), def.keyLength);

        // The keys the rows call for, in index order (equal keys by record number, falling in a
        // descending tag).
        std::vector<Entry> expected;
        std::string k;
        for (size_t r = 0; r < table.records.size(); ++r) {
            const char *record = table.records[r].data();
            if (condition && !condition->test(record))
                continue;
            key.key(record, k);
            expected.emplace_back(k, uint32_t(r + 1));
        }
        std::stable_sort(expected.begin(), expected.end(),
                         [&](const Entry &a, const Entry &b) { return def.descending ? a > b : a.first < b.first; });

        std::vector<Entry> walk;
        for (auto c = tag.first(); c.valid(); c.next())
            walk.emplace_back(std::string(c.key()), c.recno());
        EXPECT_EQ(walk.size(), expected.size()) << "keys in the tag";
        for (size_t n = 0; n < std::min(walk.size(), expected.size()); ++n) {
            if (walk[n] != expected[n]) {
                ADD_FAILURE() << "entry " << n + 1 << ": the tag holds " << hex(walk[n].first) << " / "
                              << walk[n].second << ", the rows call for " << hex(expected[n].first) << " / "
                              << expected[n].second;
                break;
            }
        }

        const std::vector<std::string> theirs = normalised(finish(*listings[size_t(i)]), key.type());
        EXPECT_EQ(theirs, readerView(walk, def.descending, key.type())) << "the independent reader's listing";
        ++tags;
        if (!walk.empty())
            ++nonEmpty;
    }
}

} // namespace

bool independentReaderAvailable()
{
    return QProcess::execute(u"perl"_s, {u"-MXBase"_s, u"-MXBase::Index"_s, u"-e"_s, u"1"_s}) == 0 &&
           QFile::exists(kInterop + u"cdx_keys.pl"_s) && QFile::exists(kInterop + u"dbf_rows.pl"_s);
}

int checkEveryTag(const QString &folder, int *nonEmpty)
{
    const QDir dir(folder);
    int tags = 0, filled = 0;
    for (const QString &cdx : dir.entryList({u"*.CDX"_s, u"*.cdx"_s}, QDir::Files, QDir::Name)) {
        checkFile(dir, cdx, tags, filled);
        // Every leaf, the tag directory's too, as wide as the other xBase runtimes make it.
        SCOPED_TRACE(cdx.toStdString());
        for (const cdxtest::LeafOnDisk &leaf : cdxtest::leavesOnDisk(dir.filePath(cdx).toStdString()))
            cdxtest::expectRuleWidth(leaf);
    }
    if (nonEmpty)
        *nonEmpty = filled;
    return tags;
}

} // namespace acceptance
