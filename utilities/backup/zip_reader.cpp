/*
 * Reads a backup zip through libzip. declaredZipSizes sums what the wanted entries declare, each
 * wanted name once, and extractZipEntries writes them into a folder. Entry names match wanted
 * names in any letter case and are stored under the wanted spelling. readEntry reads every entry
 * in 64 KB chunks against the entry's bound. The first entry of a name is written whole, and a
 * later one is compared byte for byte with that file. Any result but Extracted stops the
 * extraction at once.
 */
#include "utilities/backup/zip_reader.h"

#include "platform/dbf/whole_file.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <zip.h>

#include <algorithm>
#include <memory>

namespace utilities {

namespace {

constexpr qint64 kChunk = 64 * 1024;
// keepAlive runs after each megabyte read, not after each chunk.
constexpr qint64 kKeepAliveBytes = 1 << 20;

struct ArchiveCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t *entry) const { zip_fclose(entry); }
};

// The wanted name an entry's name stands for, or an empty text.
QString wantedNameOf(const QString &entryName, const QStringList &wantedNames)
{
    for (const QString &wanted : wantedNames)
        if (entryName.compare(wanted, Qt::CaseInsensitive) == 0)
            return wanted;
    return {};
}

// Reads an entry to its end in chunks, handing each to `take`, which may stop the reading with
// its own result. libzip checks the entry's checksum as its last bytes are read.
template <class Take>
ZipExtractResult readEntry(zip_t *archive, zip_uint64_t index, qint64 maxBytes, const ZipExtractCallbacks &callbacks,
                           Take take)
{
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        return ZipExtractResult::Failed;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    qint64 total = 0;
    qint64 sinceKeepAlive = 0;
    for (;;) {
        const zip_int64_t read = zip_fread(entry.get(), buffer.data(), static_cast<zip_uint64_t>(buffer.size()));
        if (read < 0)
            return ZipExtractResult::Failed;
        // A read of zero is the entry's end: take gets an empty view with end set. A writer
        // therefore commits only after every byte, the last ones included, has come through.
        if (read == 0)
            return take(QByteArrayView(), true);
        total += read;
        // The bound is checked before take sees the chunk. An entry bound at 100 KB fails on its
        // second chunk, at 128 KB read, and only the first chunk was written.
        if (total > maxBytes)
            return ZipExtractResult::TooLarge;
        if (const ZipExtractResult r = take(QByteArrayView(buffer.constData(), read), false);
            r != ZipExtractResult::Extracted)
            return r;
        sinceKeepAlive += read;
        if (sinceKeepAlive >= kKeepAliveBytes && callbacks.keepAlive) {
            sinceKeepAlive = 0;
            callbacks.keepAlive();
        }
    }
}

// What an entry may expand to: its declared size, within the entry limit; -1 when the archive
// does not say.
qint64 entryBound(zip_t *archive, zip_uint64_t index, qint64 entryLimit)
{
    zip_stat_t st;
    if (zip_stat_index(archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return -1;
    // An entry declaring 5 GB under an entry limit of 1 GB is read only up to 1 GB. Past that,
    // readEntry returns TooLarge, whatever the archive declared.
    return static_cast<qint64>(std::min<zip_uint64_t>(st.size, static_cast<zip_uint64_t>(entryLimit)));
}

ZipExtractResult writeFailure(const dbf::Error &e)
{
    // A full disk becomes NoSpace; any other error of the file layer becomes WriteFailed.
    return e.kind() == dbf::ErrorKind::DiskFull ? ZipExtractResult::NoSpace : ZipExtractResult::WriteFailed;
}

// Writes an entry to target, whole; written counts what every entry written so far holds.
ZipExtractResult writeEntry(zip_t *archive, zip_uint64_t index, const QString &target, const ZipLimits &limits,
                            qint64 &written, const ZipExtractCallbacks &callbacks)
{
    const qint64 bound = entryBound(archive, index, limits.entryBytes);
    if (bound < 0)
        return ZipExtractResult::Failed;
    try {
        // out is committed only at the entry's end, so TooLarge or TooLargeInTotal returns without
        // a commit.
        dbf::WholeFileWriter out(QFile::encodeName(target).toStdString());
        const ZipExtractResult result =
            readEntry(archive, index, bound, callbacks, [&](QByteArrayView bytes, bool end) {
                if (end) {
                    out.commit();
                    return ZipExtractResult::Extracted;
                }
                // written runs across entries, so the total limit caps the sum of all first
                // copies; compared duplicates do not add to it.
                written += bytes.size();
                if (written > limits.totalBytes)
                    return ZipExtractResult::TooLargeInTotal;
                out.write(bytes.data(), size_t(bytes.size()));
                return ZipExtractResult::Extracted;
            });
        return result;
    } catch (const dbf::Error &e) {
        return writeFailure(e);
    }
}

// A second entry of a name already extracted must hold the same bytes.
ZipExtractResult compareEntry(zip_t *archive, zip_uint64_t index, const QString &extracted, qint64 entryLimit,
                              const ZipExtractCallbacks &callbacks)
{
    QFile first(extracted);
    const qint64 bound = entryBound(archive, index, entryLimit);
    if (bound < 0 || !first.open(QIODevice::ReadOnly))
        return ZipExtractResult::Failed;
    return readEntry(archive, index, bound, callbacks, [&first](QByteArrayView bytes, bool end) {
        if (end)
            return first.atEnd() ? ZipExtractResult::Extracted : ZipExtractResult::Conflicting;
        // read returns fewer bytes when the first copy is shorter, and the comparison then fails.
        // A longer first copy is caught by atEnd at the end.
        const QByteArray same = first.read(bytes.size());
        return QByteArrayView(same) == bytes ? ZipExtractResult::Extracted : ZipExtractResult::Conflicting;
    });
}

std::unique_ptr<zip_t, ArchiveCloser> openArchive(const QString &archivePath)
{
    int error = 0;
    // No strict consistency check: archives of earlier versions name CONFIG.DBF twice.
    return std::unique_ptr<zip_t, ArchiveCloser>(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error));
}

} // namespace

ZipDeclared declaredZipSizes(const QString &archivePath, const QStringList &wantedNames)
{
    const std::unique_ptr<zip_t, ArchiveCloser> archive = openArchive(archivePath);
    if (!archive)
        return {};
    QSet<QString> counted;
    ZipDeclared declared{0, 0, {}};
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // An entry whose name or size libzip cannot give makes the whole answer {}, just as an
        // archive that does not open does.
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            return {};
        const QString wanted = wantedNameOf(QString::fromUtf8(st.name), wantedNames);
        // Only the first entry of a name is counted. A duplicate is compared, not written, during
        // extraction, so its size adds nothing.
        if (wanted.isEmpty() || counted.contains(wanted))
            continue;
        counted.insert(wanted);
        // Sizes beyond what a qint64 holds are simply too large.
        const auto size = static_cast<qint64>(std::min<zip_uint64_t>(st.size, zip_uint64_t(1) << 62));
        declared.sizes.insert(wanted, size);
        declared.largest = std::max(declared.largest, size);
        // total is capped at 2^62 like each size, so the sum of several huge entries cannot
        // overflow qint64.
        declared.total = std::min(declared.total + size, qint64(1) << 62);
    }
    return declared;
}

ZipExtractResult extractZipEntries(const QString &archivePath, const QStringList &wantedNames, const QString &folder,
                                   const ZipLimits &limits, const ZipExtractCallbacks &callbacks)
{
    const std::unique_ptr<zip_t, ArchiveCloser> archive = openArchive(archivePath);
    if (!archive)
        return ZipExtractResult::Failed;
    try {
        // The folder is made before any entry is looked at, so an archive with no wanted entry
        // still leaves it behind, empty, and returns Extracted.
        dbf::makeFolder(QFile::encodeName(folder).toStdString());
    } catch (const dbf::Error &e) {
        return writeFailure(e);
    }
    const QDir into(folder);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    QSet<QString> extracted;
    int position = 0;
    qint64 written = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            return ZipExtractResult::Failed;
        const QString wanted = wantedNameOf(QString::fromUtf8(raw), wantedNames);
        if (wanted.isEmpty())
            continue;
        const QString target = into.filePath(wanted);
        const auto index = static_cast<zip_uint64_t>(i);
        // A name is recorded only after its entry fully succeeded, and every failure returns at
        // once, so again means the target file is complete.
        const bool again = extracted.contains(wanted);
        const ZipExtractResult result = again ? compareEntry(archive.get(), index, target, limits.entryBytes, callbacks)
                                              : writeEntry(archive.get(), index, target, limits, written, callbacks);
        if (result != ZipExtractResult::Extracted)
            return result;
        extracted.insert(wanted);
        if (callbacks.onEntry)
            callbacks.onEntry(++position);
    }
    return ZipExtractResult::Extracted;
}

} // namespace utilities
