// A fresh data set in a temporary working folder (inside an outer folder, so a test can see that
// nothing lands beside it): every table and the version stamp created, a config.ini, a few rows,
// and helpers to read every file's bytes, build archives by hand and hold a table open as
// another workstation would.
#pragma once

#include "core/records/text_codes.h"
#include "core/settings/settings.h"
#include "core/tables/data_version.h"
#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "core/tables/paths.h"
#include "core/tables/table_set.h"
#include "platform/dbf/engine.h"
#include "platform/kit/seam.h"
#include "platform/kit/testing/script.h"
#include "tests/support/data_folder.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zip.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace backuptest {

using namespace Qt::StringLiterals;

using Snapshot = std::map<QString, QByteArray>; // every file under a folder, by relative path
using Entry = std::pair<QString, QByteArray>;   // a hand-made archive entry: name, bytes

// Answers every box Yes and keeps its text, as a user would read them; a file dialog gets
// fileName.
class BoxesSeen : public kit::Seam {
  public:
    explicit BoxesSeen(QString fileName = QString()) : fileName_(std::move(fileName)), previous_(kit::seam())
    {
        kit::installSeam(this);
    }
    ~BoxesSeen() override { kit::installSeam(previous_); }
    std::optional<bool> answerBox(kit::BoxKind, const QString &text, const QString &) override
    {
        texts << text;
        return true;
    }
    std::optional<QString> answerFileDialog(kit::FileDialogKind, const QString &, const QString &,
                                            const QString &) override
    {
        return fileName_;
    }
    void dialogShown(kit::Dialog &) override {}
    QStringList texts;

  private:
    QString fileName_;
    kit::Seam *previous_;
};

class BackupFolder : public ::testing::Test {
  protected:
    void SetUp() override
    {
        previous_ = QDir::currentPath();
        core::engine().closeAll();
        core::resetSettings();
        ASSERT_TRUE(outer_.isValid());
        ASSERT_TRUE(QDir(outer_.path()).mkpath(QStringLiteral("dados")));
        working_ = QDir(outer_.path()).filePath(QStringLiteral("dados"));
        QDir::setCurrent(working_);
        core::CHECA_VERSAO();
        core::CRIA_ARQUIVOS([](const QString &) {});
        core::engine().closeAll();
        core::engine().setLockTimeout(100);
        writeFile(QStringLiteral("config.ini"), "[DADOS]\r\nPATH=\r\n");
        addRow("GRP", {{"GRP_Codigo", u"000001"_s}, {"GRP_Desc", u"Ferragens"_s}});
        addRow("PRO", {{"PRO_Codigo", u"0000000001"_s}, {"PRO_Desc", u"Parafuso"_s}, {"PRO_CodGRU", u"000001"_s}});
        addRow("PRO", {{"PRO_Codigo", u"0000000002"_s}, {"PRO_Desc", u"Porca"_s}, {"PRO_CodGRU", u"000001"_s}});
    }
    void TearDown() override
    {
        core::engine().closeAll();
        core::engine().setLockTimeout(2000);
        QDir::setCurrent(previous_);
        core::resetSettings();
    }

    QString working() const { return working_; }
    QString outer() const { return outer_.path(); }
    QString inWorking(const QString &name) const { return QDir(working_).filePath(name); }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void addRow(const char *alias, const std::vector<std::pair<const char *, QString>> &values)
    {
        testdata::Row row(alias);
        for (const auto &[field, value] : values)
            row.text(field, value);
        row.add();
    }

    // Movements numbered from `first`, over products 1 to 50, straight into the table held alone.
    static void addMovements(int first, int count)
    {
        dbf::Engine &engine = core::engine();
        ASSERT_TRUE(engine.open(core::workingPath("MMC00.DBF"), "MMC", dbf::OpenMode::Exclusive));
        dbf::WorkArea &mmc = *engine.area("MMC");
        for (int n = first; n < first + count; ++n) {
            ASSERT_TRUE(mmc.append());
            mmc.setNumber("MMC_Codint", n);
            core::setFieldStr(mmc, "MMC_CodPro", QString::number(1 + n % 50).rightJustified(10, u' '));
            core::setFieldStr(mmc, "MMC_Oper", n % 3 ? u"E"_s : u"S"_s);
            core::setFieldDate(mmc, "MMC_Data", text::Date::fromText(u"15/03/2024"_s.toStdU16String()));
            mmc.setNumber("MMC_Quant", n % 17 + 1);
        }
        mmc.commit();
        engine.close("MMC");
    }

    // The files of a folder (not its sub-folders) copied into another, made anew.
    static void copyFiles(const QString &from, const QString &to)
    {
        QDir(to).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(to));
        for (const QString &name : QDir(from).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name))) << name.toStdString();
    }
    // The working folder emptied and filled with the files of pristine.
    void resetWorking(const QString &pristine)
    {
        for (const QString &name : QDir(working()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString path = inWorking(name);
            if (QFileInfo(path).isDir())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
        for (const QString &name : QDir(pristine).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::copy(QDir(pristine).filePath(name), inWorking(name)));
    }

    // Whether PRO's first tag finds the product of this code.
    static bool hasProduct(const QString &code)
    {
        core::OPEN_FILES({QStringLiteral("PRO")});
        dbf::WorkArea &pro = core::areaOf("PRO");
        pro.setOrder(1);
        const bool found = pro.seek(core::toKey(code.rightJustified(10, u' ')));
        core::engine().close("PRO");
        return found;
    }

    // Every file under a folder with its bytes; index files left out on request, since a rebuilt
    // index need not be byte for byte the one it replaces.
    static Snapshot snapshot(const QString &folder, bool withIndexes = true)
    {
        Snapshot files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!withIndexes && path.endsWith(QStringLiteral(".CDX"), Qt::CaseInsensitive))
                continue;
            files[QDir(folder).relativeFilePath(path)] = readFile(path);
        }
        return files;
    }

    // The names of the files that differ between two snapshots (missing on either side included).
    static std::vector<std::string> differences(const Snapshot &a, const Snapshot &b)
    {
        std::vector<std::string> out;
        for (const auto &[name, bytes] : a)
            if (auto it = b.find(name); it == b.end() || it->second != bytes)
                out.push_back(name.toStdString());
        for (const auto &[name, bytes] : b)
            if (!a.count(name))
                out.push_back(name.toStdString());
        return out;
    }

    // The working folder's own files, the version folder of the restore left aside.
    Snapshot dataFiles(bool withIndexes = true) const
    {
        Snapshot files = snapshot(working_, withIndexes);
        for (auto it = files.begin(); it != files.end();)
            it = it->first.startsWith(QStringLiteral("versaob/")) ? files.erase(it) : std::next(it);
        return files;
    }

    // An archive written entry by entry, names taken as they are.
    static void writeArchive(const QString &path, const std::vector<Entry> &entries)
    {
        int error = 0;
        zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        for (const auto &[name, bytes] : entries) {
            void *copy = malloc(static_cast<size_t>(bytes.size()) + 1);
            memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()));
            zip_source_t *source = zip_source_buffer(archive, copy, static_cast<zip_uint64_t>(bytes.size()), 1);
            ASSERT_GE(zip_file_add(archive, name.toUtf8().constData(), source, 0), 0);
        }
        ASSERT_EQ(zip_close(archive), 0);
    }

    // Gives two entries of an archive one name: libzip never writes a name twice, so they are
    // written under names of the same length and renamed in the bytes.
    static void renameEntries(const QString &archive, const QByteArray &from, const QByteArray &to)
    {
        QByteArray bytes = readFile(archive);
        bytes.replace(from, to);
        writeFile(archive, bytes);
    }

    // The working folder's files as a backup of this version holds them, one entry per name.
    std::vector<Entry> liveEntries() const
    {
        std::vector<Entry> entries;
        for (const char *name :
             {"GRP00.DBF", "C000.DBF",  "CONFIG.INI", "PRO00.DBF", "MMC00.DBF", "TIS00.DBF", "GRF00.DBF",
              "FOR00.DBF", "USU00.DBF", "EMP00.DBF",  "PER00.DBF", "LOG00.DBF", "CAB00.DBF", "CONFIG.DBF",
              "PDC00.DBF", "IPC00.DBF", "VERSAO.DBF", "UBA00.DBF", "CBA00.DBF", "ETI00.DBF"}) {
            const QString file =
                QString::fromLatin1(name).compare(u"CONFIG.INI"_s) == 0 ? u"config.ini"_s : QString::fromLatin1(name);
            entries.emplace_back(QString::fromLatin1(name), readFile(inWorking(file)));
        }
        return entries;
    }
    // The same entries with one replaced (or left out when bytes is null).
    static std::vector<Entry> replaced(std::vector<Entry> entries, const QString &name, const QByteArray &bytes)
    {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->first == name) {
                if (bytes.isNull())
                    entries.erase(it);
                else
                    it->second = bytes;
                return entries;
            }
        entries.emplace_back(name, bytes);
        return entries;
    }

    // Entry names in archive order, with their compression methods.
    static std::vector<std::pair<QString, int>> archiveEntries(const QString &path)
    {
        std::vector<std::pair<QString, int>> out;
        int error = 0;
        zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!archive)
            return out;
        for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
            zip_stat_t st;
            zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
            out.emplace_back(QString::fromUtf8(st.name), st.comp_method);
        }
        zip_discard(archive);
        return out;
    }

    // A version stamp holding this text, as its bytes.
    QByteArray versionStamp(const QString &version) const
    {
        const QString folder = QDir(outer()).filePath(QStringLiteral("stamp"));
        QDir().mkpath(folder);
        const std::string path = QFile::encodeName(QDir(folder).filePath(QStringLiteral("VERSAO.DBF"))).toStdString();
        QFile::remove(QString::fromStdString(path));
        dbf::Engine e;
        EXPECT_TRUE(e.create(path, core::versaoFields()));
        EXPECT_TRUE(e.open(path, "V", dbf::OpenMode::Exclusive));
        EXPECT_TRUE(e.area("V")->append());
        core::setFieldStr(*e.area("V"), "VERSAO", version);
        e.area("V")->commit();
        e.closeAll();
        return readFile(QString::fromStdString(path));
    }

    // Another workstation holding a table open (its own engine, so its own locks).
    std::unique_ptr<dbf::Engine> holdOpen(const QString &file)
    {
        auto other = std::make_unique<dbf::Engine>();
        other->registerFunction("CONVERTEOEM", &core::convertOemBytes);
        EXPECT_TRUE(other->open(QFile::encodeName(inWorking(file)).toStdString(), "OUTRA", dbf::OpenMode::Shared));
        return other;
    }

  private:
    QString previous_;
    QTemporaryDir outer_;
    QString working_;
};

} // namespace backuptest
