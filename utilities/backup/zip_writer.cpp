#include "utilities/backup/zip_writer.h"

#include "platform/dbf/whole_file.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <cerrno>
#include <unistd.h>

namespace utilities {

namespace {

// How much is read between two keep-alive calls.
constexpr qint64 kKeepAliveBytes = 1 << 20;

// A file read only when libzip stores it, so that the caller hears of each file as it is
// actually being compressed rather than all at once before the work starts.
struct FileSource {
    QString path;
    int position = 0;
    const ZipWriteCallbacks *callbacks = nullptr;
    QFile file;
    qint64 sinceKeepAlive = 0;
    zip_error_t error;
};

zip_int64_t fileSourceCallback(void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *source = static_cast<FileSource *>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        if (source->callbacks->beforeFile)
            source->callbacks->beforeFile(source->position);
        source->file.setFileName(source->path);
        if (!source->file.open(QIODevice::ReadOnly)) {
            zip_error_set(&source->error, ZIP_ER_OPEN, EACCES);
            return -1;
        }
        return 0;
    case ZIP_SOURCE_READ: {
        const qint64 read = source->file.read(static_cast<char *>(data), static_cast<qint64>(length));
        if (read < 0) {
            zip_error_set(&source->error, ZIP_ER_READ, EIO);
            return -1;
        }
        source->sinceKeepAlive += read;
        if (source->sinceKeepAlive >= kKeepAliveBytes && source->callbacks->keepAlive) {
            source->sinceKeepAlive = 0;
            source->callbacks->keepAlive();
        }
        return read;
    }
    case ZIP_SOURCE_CLOSE: source->file.close(); return 0;
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t)) {
            zip_error_set(&source->error, ZIP_ER_INVAL, 0);
            return -1;
        }
        const QFileInfo info(source->path);
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->size = static_cast<zip_uint64_t>(info.size());
        stat->mtime = static_cast<time_t>(info.lastModified().toSecsSinceEpoch());
        stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&source->error);
        delete source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

bool addFile(zip_t *archive, const ZipSourceFile &file, int position, int level, const ZipWriteCallbacks &callbacks)
{
    auto *state = new FileSource;
    state->path = file.path;
    state->position = position;
    state->callbacks = &callbacks;
    zip_error_init(&state->error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_function_create(fileSourceCallback, state, &error);
    zip_error_fini(&error);
    if (!source) {
        zip_error_fini(&state->error);
        delete state;
        return false;
    }
    const QByteArray name = file.entryName.toUtf8();
    const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    return zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                    static_cast<zip_uint32_t>(level)) == 0;
}

} // namespace

bool writeZipArchive(const QString &archivePath, const std::vector<ZipSourceFile> &files, int compressionLevel,
                     const ZipWriteCallbacks &callbacks, std::optional<dbf::Error> *why)
{
    const std::string archive = QFile::encodeName(archivePath).toStdString();
    // libzip's failure to write the archive, told of it: its system error (a full disk) when it has
    // one. A listed file that could not be read (the sources' own errors) is no failure of the
    // archive's disk and is not told as one.
    const auto libzipFailed = [&](zip_error_t *error, const char *what) {
        const int code = zip_error_code_zip(error);
        if (why && code != ZIP_ER_OPEN && code != ZIP_ER_READ) {
            const int system = zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
            *why = dbf::Error(archive, std::string(what) + ": " + zip_error_strerror(error),
                              system ? dbf::errorKindOfErrno(system) : dbf::ErrorKind::ReadWrite);
        }
        return false;
    };
    try {
        // The temporary is named as the engine names a file written whole, in the archive's own
        // folder, so the final rename stays on one file system and replaces the earlier archive
        // in one step; it is made through the engine's write seam, like every file it writes.
        std::string temporary;
        {
            dbf::OsFile made = dbf::OsFile::createUnique(archive + ".", ".tmp");
            temporary = made.path();
        }
        // (removed however this ends, unless it took the archive's name)
        struct Temporary {
            std::string path;
            ~Temporary() { ::unlink(path.c_str()); }
        } left{temporary};

        int code = 0;
        zip_t *zip = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        if (!zip) {
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            if (why)
                *why = dbf::Error(archive, std::string("cannot open the archive: ") + zip_error_strerror(&error),
                                  dbf::ErrorKind::ReadWrite);
            zip_error_fini(&error);
            return false;
        }
        int position = 0;
        bool any = false;
        for (const ZipSourceFile &file : files) {
            ++position;
            if (!QFileInfo::exists(file.path))
                continue;
            // A ZIP archive names each entry once; a name listed again is stored the first time only.
            if (zip_name_locate(zip, file.entryName.toUtf8().constData(), 0) >= 0)
                continue;
            if (!addFile(zip, file, position, compressionLevel, callbacks)) {
                libzipFailed(zip_get_error(zip), "cannot add a file");
                zip_discard(zip);
                return false;
            }
            any = true;
        }
        // An archive without entries is never written by libzip; there is nothing to back up then.
        if (!any) {
            zip_discard(zip);
            return false;
        }
        if (zip_close(zip) != 0) {
            libzipFailed(zip_get_error(zip), "cannot write the archive");
            zip_discard(zip);
            return false;
        }
        // On the disk before it takes the archive's name: a backup said to be made is whole.
        dbf::placeWholeFile(temporary, archive);
        left.path.clear();
        return true;
    } catch (const dbf::Error &e) {
        if (why)
            *why = dbf::Error(archive, e.what(), e.kind());
        return false;
    }
}

} // namespace utilities
