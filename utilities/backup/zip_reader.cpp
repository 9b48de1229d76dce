#include "utilities/backup/zip_reader.h"

#include <QDir>
#include <QFile>

#include <zip.h>

#include <memory>

namespace utilities {

namespace {

constexpr qint64 kChunk = 64 * 1024;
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

bool extractEntry(zip_t *archive, zip_uint64_t index, const QString &target, const ZipExtractCallbacks &callbacks)
{
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        return false;
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    qint64 sinceKeepAlive = 0;
    for (;;) {
        // libzip checks the entry's checksum as its last bytes are read and fails the read then.
        const zip_int64_t read = zip_fread(entry.get(), buffer.data(), static_cast<zip_uint64_t>(buffer.size()));
        if (read < 0)
            return false;
        if (read == 0)
            break;
        if (out.write(buffer.constData(), read) != read)
            return false;
        sinceKeepAlive += read;
        if (sinceKeepAlive >= kKeepAliveBytes && callbacks.keepAlive) {
            sinceKeepAlive = 0;
            callbacks.keepAlive();
        }
    }
    return out.flush() && out.error() == QFileDevice::NoError;
}

} // namespace

bool extractZipEntries(const QString &archivePath, const QStringList &wantedNames, const QString &folder,
                       const ZipExtractCallbacks &callbacks)
{
    int error = 0;
    // No strict consistency check: archives of earlier versions name CONFIG.DBF twice.
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error));
    if (!archive)
        return false;
    if (!QDir().mkpath(folder))
        return false;
    const QDir into(folder);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    int position = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            return false;
        const QString wanted = wantedNameOf(QString::fromUtf8(raw), wantedNames);
        if (wanted.isEmpty())
            continue;
        if (!extractEntry(archive.get(), static_cast<zip_uint64_t>(i), into.filePath(wanted), callbacks))
            return false;
        if (callbacks.onEntry)
            callbacks.onEntry(++position);
    }
    return true;
}

} // namespace utilities
