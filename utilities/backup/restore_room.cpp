#include "utilities/backup/restore_room.h"

#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/initial_rows.h"
#include "core/tables/paths.h"
#include "core/tables/table_set.h"
#include "platform/dbf/index_room.h"
#include "utilities/backup/backup_files.h"
#include "utilities/backup/backup_texts.h"
#include "utilities/backup/restore_end.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace utilities {

namespace {

// The longest name a staging folder takes ("restauracao-" and six letters or digits), and what a
// temporary adds to the name of the file it becomes ("." and six letters or digits, or the
// process number, and ".tmp").
constexpr qint64 kStagingName = 18;
constexpr qint64 kTemporaryAdds = 16;

bool uncountedForTests = false;

qint64 recordBytes(const std::vector<dbf::FieldSpec> &fields)
{
    qint64 record = 1; // the deleted flag
    for (const dbf::FieldSpec &f : fields)
        record += f.width;
    return record;
}

// A table's header: 32 bytes, 32 per field and its end mark.
qint64 headerBytes(const std::vector<dbf::FieldSpec> &fields) { return 32 + 32 * qint64(fields.size()) + 1; }

// The rows a table file of that size holds at most.
qint64 rowsIn(qint64 fileBytes, const std::vector<dbf::FieldSpec> &fields)
{
    return std::max<qint64>(0, (fileBytes - headerBytes(fields)) / recordBytes(fields));
}

qint64 indexBytes(const core::TableDef &table, qint64 rows)
{
    return qint64(dbf::indexBytesBound(core::engine(), table.fields, table.tags, uint64_t(rows)));
}

const core::TableDef *tableOf(const QString &fileName)
{
    for (const core::TableDef &table : core::tableSet())
        if (fileName.compare(QLatin1String(table.file), Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

class Count {
  public:
    explicit Count(qint64 block) : block_(block) {}
    void file(qint64 bytes)
    {
        room_.bytes += up(bytes);
        ++room_.files;
    }
    // A folder holding these names, and one temporary at a time, listed one entry after the
    // other: 8 bytes and the name rounded up to 4 each, the two dot entries and a block's tail.
    void folder(const QStringList &names, bool made = true)
    {
        qint64 longest = 0, bytes = 12 + 12 + 12;
        for (const QString &name : names) {
            bytes += entry(name.size());
            longest = std::max<qint64>(longest, name.size());
        }
        bytes += entry(longest + kTemporaryAdds);
        room_.bytes += std::max(up(bytes), block_);
        if (made)
            ++room_.files;
    }
    const RestoreRoom &room() const { return room_; }

  private:
    qint64 up(qint64 bytes) const { return (bytes + block_ - 1) / block_ * block_; }
    static qint64 entry(qint64 nameBytes) { return (8 + nameBytes + 3) / 4 * 4; }
    qint64 block_;
    RestoreRoom room_;
};

// The journal's lines (file_swap.cpp): a header, one per file swapped with its three paths, the
// mark. Every path is at most the staging folder's, a folder of it, the name.
qint64 journalBytes(const QStringList &swapped)
{
    qint64 bytes = 64;
    for (const QString &name : swapped)
        bytes += 8 + 3 * (kStagingName + 1 + qint64(sizeof "anteriores") + name.size());
    return bytes;
}

} // namespace

void countNoRoomForTests(bool uncounted) { uncountedForTests = uncounted; }

RestoreRoom restoreRoom(const ZipDeclared &declared, qint64 blockBytes, bool versionFile)
{
    if (uncountedForTests)
        return {};
    Count count(blockBytes > 0 ? blockBytes : 4096);
    const QString journalName = QFileInfo(restoreJournalPath()).fileName();
    QStringList newInWorking = {journalName, journalName + QStringLiteral(".XXXXXX.tmp"),
                                QStringLiteral("restauracao-XXXXXX")};
    if (versionFile && declared.sizes.contains(QLatin1String(kVersionEntry))) {
        if (!QFileInfo::exists(QDir::current().filePath(backup_texts::kVersionFolder))) {
            count.folder({backup_texts::kVersionFile});
            newInWorking << backup_texts::kVersionFolder;
        }
        count.file(declared.sizes.value(QLatin1String(kVersionEntry)));
    }

    // The entries and the indexes built beside them, each swapped for the file in place.
    QStringList staged;
    for (auto it = declared.sizes.cbegin(); it != declared.sizes.cend(); ++it) {
        count.file(it.value());
        staged << it.key();
        const core::TableDef *table = tableOf(it.key());
        if (table && !table->tags.empty()) {
            count.file(indexBytes(*table, rowsIn(it.value(), table->fields)));
            staged << QString::fromStdString(table->indexFile());
        }
    }
    count.folder({QStringLiteral("novos"), QStringLiteral("anteriores")});
    count.folder(staged);
    QStringList aside;
    for (qsizetype n = 0; n < staged.size(); ++n)
        aside << QString::number(n);
    count.folder(aside);
    const qint64 journal = journalBytes(staged);
    count.file(journal);
    count.file(journal);

    // The restore's end, the replaced files still aside.
    for (const core::TableDef &table : core::tableSet()) {
        if (declared.sizes.contains(QLatin1String(table.file)))
            continue;
        const std::string path = core::workingPath(table.file);
        if (core::isScratchTable(table.file) || !core::fileExistsAnyCase(path)) {
            const auto rows = qint64(core::initialRows(table.alias).size());
            if (!core::fileExistsAnyCase(path))
                newInWorking << QLatin1String(table.file) << QString::fromStdString(table.indexFile());
            count.file(headerBytes(table.fields) + 1 + rows * recordBytes(table.fields));
            if (!table.tags.empty())
                count.file(indexBytes(table, rows));
        } else if (!table.tags.empty()) {
            count.file(indexBytes(table, rowsIn(QFileInfo(QFile::decodeName(path.c_str())).size(), table.fields)));
        }
    }
    for (const QString &name : staged)
        if (!core::fileExistsAnyCase(core::workingPath(name.toStdString())))
            newInWorking << name;
    count.folder(newInWorking, false);
    return count.room();
}

} // namespace utilities
