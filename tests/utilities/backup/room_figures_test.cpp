// The figures of the restore's disk-full box ("São necessários <needed> e há <free> livres"):
// around each megabyte boundary, and over every pair of sizes near them with more needed than is
// free, the need reads above the free room, never below what is needed nor above what is free;
// and the need is never made from the free room.
#include "utilities/backup/room_figures.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 KB = 1024;
constexpr qint64 MB = 1024 * KB;

std::string shown(qint64 needed, qint64 free)
{
    const utilities::RoomFigures room = utilities::roomFigures(needed, free);
    return (u"São necessários "_s + room.needed + u" e há "_s + room.free + u" livres"_s).toStdString();
}

TEST(RoomFigures, AroundEachMegabyteBoundary)
{
    const struct {
        qint64 needed, free;
        const char *text;
    } cases[] = {
        {600 * KB, 100 * KB, "São necessários 600 KB e há 100 KB livres"},
        {600 * KB + 1, 100 * KB - 1, "São necessários 601 KB e há 99 KB livres"},
        {MB - 1, MB - 10 * KB, "São necessários 1.024 KB e há 1.014 KB livres"},
        {MB, MB - 1, "São necessários 1,0 MB e há 0,9 MB livres"},
        {MB + 1, MB, "São necessários 1,1 MB e há 1,0 MB livres"},
        {MB + 1, 0, "São necessários 1,1 MB e há 0,0 MB livres"},
        {2 * MB, MB, "São necessários 2,0 MB e há 1,0 MB livres"},
        {2 * MB + 1, 2 * MB - 1, "São necessários 2,1 MB e há 1,9 MB livres"},
        {10 * MB - 1, 5 * MB, "São necessários 10,0 MB e há 5,0 MB livres"},
        {10 * MB, 9 * MB, "São necessários 10 MB e há 9 MB livres"},
        {10 * MB + 1, 10 * MB, "São necessários 10,1 MB e há 10,0 MB livres"},
        {10 * MB + 1, 9 * MB, "São necessários 11 MB e há 9 MB livres"},
        {2048 * MB + 1, 2048 * MB - 1, "São necessários 2.048,1 MB e há 2.047,9 MB livres"},
        {2048 * MB + MB / 2, 3 * MB, "São necessários 2.049 MB e há 3 MB livres"},
        {500, -1, "São necessários 1 KB e há 0 KB livres"}, // the free room unknown
        // Whatever the disk has free, the need shown is the one counted.
        {3 * MB + 200 * KB, 5 * MB, "São necessários 3,2 MB e há 5,0 MB livres"},
        {797 * KB, 796 * KB, "São necessários 797 KB e há 796 KB livres"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown(c.needed, c.free), c.text) << c.needed << " needed, " << c.free << " free";
}

// A figure as a number of bytes: its lower and upper ends ("1,1 MB": 1.1 MB exactly).
qint64 bytesOf(const QString &figure)
{
    static const QRegularExpression form(u"^([0-9.]+)(?:,([0-9]))? (KB|MB)$"_s);
    const QRegularExpressionMatch m = form.match(figure);
    EXPECT_TRUE(m.hasMatch()) << figure.toStdString();
    const qint64 unit = m.captured(3) == u"KB"_s ? KB : MB;
    const qint64 whole = m.captured(1).remove(u'.').toLongLong();
    const qint64 tenths = m.captured(2).isEmpty() ? 0 : m.captured(2).toLongLong();
    return whole * unit + tenths * unit / 10;
}

TEST(RoomFigures, NeverContradictEachOtherNorTheSizes)
{
    const qint64 boundaries[] = {0, KB, MB, 2 * MB, 10 * MB, 11 * MB};
    std::vector<qint64> sizes;
    for (const qint64 b : boundaries)
        for (const qint64 d :
             std::initializer_list<qint64>{-64 * KB, -KB - 1, -KB, -1, 0, 1, KB, KB + 1, 50 * KB, 103 * KB})
            if (b + d >= 0)
                sizes.push_back(b + d);
    int pairs = 0;
    for (const qint64 needed : sizes)
        for (const qint64 free : sizes) {
            if (needed <= free)
                continue; // a refusal for want of room: more was needed than was free
            ++pairs;
            const utilities::RoomFigures room = utilities::roomFigures(needed, free);
            EXPECT_EQ(room.needed.right(2), room.free.right(2)) << "one unit for both";
            const qint64 neededShown = bytesOf(room.needed), freeShown = bytesOf(room.free);
            EXPECT_GT(neededShown, freeShown) << shown(needed, free);
            EXPECT_GE(neededShown + (room.needed.endsWith(u"MB"_s) ? 1 : 0), needed) << shown(needed, free);
            EXPECT_LE(freeShown, free) << shown(needed, free);
        }
    EXPECT_GT(pairs, 500);
}

} // namespace
