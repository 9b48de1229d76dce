#include "failing_disk.h"

#include "core/menu/main_menu.h"
#include "core/menu/menu_entries.h"
#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"
#include "core/tables/table_set.h"
#include "platform/dbf/cdx/layout.h"
#include "platform/dbf/cdx/store.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/file_io.h"
#include "reports/skeleton/report_skeleton.h"
#include "tests/support/tags_match_rows.h"
#include "tests/support/write_sweep.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <cerrno>

namespace failing_disk {

using namespace Qt::StringLiterals;

namespace {

struct Failure {
    const char *name;
    int error;
    bool forGood;
};

constexpr Failure kFailures[] = {
    {"disco cheio uma vez", ENOSPC, false},
    {"disco que fica cheio", ENOSPC, true},
    {"falha de E/S uma vez", EIO, false},
    {"falha de E/S para sempre", EIO, true},
};

void arm(const Failure &f, uint64_t n)
{
    if (f.error == EIO && f.forGood)
        dbf::testing::failWritesFrom(n, EIO);
    else
        dbf::testing::failNthWrite(n, f.forGood, f.error);
}

// Disarms the seam however the scope is left.
struct Armed {
    Armed(const Failure &f, uint64_t n) { arm(f, n); }
    ~Armed() { dbf::testing::failNthWrite(0); }
    Armed(const Armed &) = delete;
    Armed &operator=(const Armed &) = delete;
};

bool isScratchOrLog(const QString &name)
{
    static const QRegularExpression kLeftOut(u"^(TRE00|PRT00|FOT00|TPD00)\\.(DBF|CDX)$|^TVJ.*\\.JNL$|^Error\\.log$"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    return kLeftOut.match(name.mid(name.lastIndexOf(u'/') + 1)).hasMatch();
}

QStringList journalsIn(const QString &folder)
{
    return QDir(folder).entryList({u"TVJ*.JNL"_s}, QDir::Files, QDir::Name);
}

// Each table opened and closed again, as its next use would: an index whose writing was cut
// short (its mark left in its header) is rebuilt from the rows then.
void openEachTable(const QString &folder, const Files &files)
{
    for (const auto &[name, bytes] : files) {
        if (!name.endsWith(u".DBF"_s, Qt::CaseInsensitive) || isScratchOrLog(name))
            continue;
        const std::string path = QDir(folder).filePath(name).toStdString();
        if (core::engine().open(path, "NEXTUSE", dbf::OpenMode::Shared))
            core::engine().close("NEXTUSE");
        else
            ADD_FAILURE() << name.toStdString() << " could not be opened";
    }
}

// The recovery that undoes a journal left behind mends an index key by key, never by its page
// images: its bytes may differ from before while its table is as it was and every tag holds
// exactly the table's keys.
bool sameKeysAsBefore(const QString &folder, const QString &index, const Files &before, const Files &after)
{
    if (!index.endsWith(u".CDX"_s, Qt::CaseInsensitive))
        return false;
    const QString table = index.left(index.size() - 4) + u".DBF"_s;
    const auto was = before.find(table), is = after.find(table);
    if (was == before.end() || is == after.end() || was->second != is->second)
        return false;
    const QDir dir(folder);
    const std::vector<std::string> wrong =
        testdata::tagsNotMatchingRows(dir.filePath(table).toStdString(), dir.filePath(index).toStdString());
    for (const std::string &tag : wrong)
        ADD_FAILURE() << index.toStdString() << ": " << tag;
    return wrong.empty();
}

// An index left with the writing mark in its header: a unit that failed for good after writing it,
// whose undoing the next look at the folder did, mends an index key by key, never by page images
// (platform/dbf/journal/recovery.h), and leaves the mark; the next open of its table rebuilds it
// from the rows, which are as before (checked as data). Its bytes are then no data of their own.
bool markedForRebuild(const QString &name, const QByteArray &after)
{
    return name.endsWith(u".CDX"_s, Qt::CaseInsensitive) && after.size() > dbf::cdx::kHeaderMark &&
           after[dbf::cdx::kHeaderMark] == char(dbf::cdx::Store::kWritingMark);
}

std::string shownText(const QStringList &shown) { return shown.join(u" | "_s).toStdString(); }

// A clean run: what it tells, and how many writes it makes.
struct CleanRun {
    QStringList shown;
    uint64_t writes = 0;
};

CleanRun cleanRun(const Step &step)
{
    UserMessages messages;
    CleanRun run;
    dbf::testing::failNthWrite(UINT64_MAX); // counts, never fails
    step.run(messages);
    run.writes = dbf::testing::writesCounted();
    dbf::testing::failNthWrite(0);
    run.shown = messages.shown;
    EXPECT_EQ(messages.errorDialogs, 0) << step.name << ": a clean run showed "
                                        << messages.shown.join(u" | "_s).toStdString();
    EXPECT_EQ(core::engine().current(), nullptr) << step.name << ": the step leaves no table open";
    return run;
}

} // namespace

Files filesOf(const QString &folder)
{
    Files files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files[QDir(folder).relativeFilePath(path)] = f.readAll();
    }
    return files;
}

Files dataOf(const Files &files)
{
    Files data;
    for (const auto &[name, bytes] : files)
        if (!isScratchOrLog(name))
            data[name] = bytes;
    return data;
}

void putBack(const QString &folder, const Files &files)
{
    // The journals are the engine's own: the one it keeps open for its next unit stays as it is
    // (removed, it would take a failed unit's undoing out of the next look's reach).
    static const QRegularExpression kJournal(u"^TVJ.*\\.JNL"_s, QRegularExpression::CaseInsensitiveOption);
    const auto journal = [](const QString &name) {
        return kJournal.match(name.mid(name.lastIndexOf(u'/') + 1)).hasMatch();
    };
    for (const auto &[name, bytes] : filesOf(folder))
        if (!files.count(name) && !journal(name))
            QFile::remove(QDir(folder).filePath(name));
    for (const auto &[name, bytes] : files) {
        if (journal(name))
            continue;
        QFile f(QDir(folder).filePath(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            ADD_FAILURE() << "could not put back " << name.toStdString();
    }
}

void asUserAction(const std::function<void()> &work)
{
    bool over = false;
    QTimer::singleShot(0, qApp, [&] {
        struct Over {
            bool &over;
            ~Over() { over = true; }
        } end{over};
        work();
    });
    while (!over)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void fromMenu(const char *menu, const char *item)
{
    const std::vector<core::MenuNode> tree = core::mainMenuTree();
    const core::MenuNode *found = nullptr;
    for (const core::MenuNode &m : tree)
        if (m.caption == QString::fromUtf8(menu))
            for (const core::MenuNode &i : m.children)
                if (i.caption == QString::fromUtf8(item))
                    found = &i;
    ASSERT_NE(found, nullptr) << menu << " > " << item;
    asUserAction([found] { core::runMenuItem(*found); });
}

std::vector<uint64_t> spreadOf(uint64_t writes)
{
    std::vector<uint64_t> ns;
    for (uint64_t n = 1; n <= writes && n <= 16; ++n)
        ns.push_back(n);
    for (uint64_t n = 20; n < writes; n = n * 3 / 2)
        ns.push_back(n);
    if (writes > 16)
        ns.push_back(writes);
    return ns;
}

void FailingDisk::SetUp()
{
    core::Settings s;
    s.AMB_TG = u"T"_s;
    s.AMB_PORTA = u"LPT1"_s;
    s.AMB_NOMEE = u"Comércio São João Ltda"_s;
    s.AMB_RELMOVQ = u"S"_s;
    core::amb() = s;
    reports::skeleton::pinReportDate(QDate(2026, 12, 14));
}

void FailingDisk::TearDown()
{
    dbf::testing::failNthWrite(0);
    core::engine().closeAll();
    reports::skeleton::pinReportDate(std::nullopt);
    core::resetSettings();
}

void FailingDisk::sweep(const Step &step)
{
    core::engine().closeAll();
    const Files before = filesOf(dir.path());
    const CleanRun clean = cleanRun(step);
    const Files cleanAfter = filesOf(dir.path());
    ASSERT_GT(clean.writes, 0u) << step.name << " writes nothing";
    ASSERT_GE(clean.shown.size(), step.prompts) << step.name;
    const QStringList prompts = clean.shown.mid(0, step.prompts);
    // FAILING_DISK_ONLY="<failure 0-3>:<N>" runs that one case alone, to look at it closely.
    const QStringList only = qEnvironmentVariable("FAILING_DISK_ONLY").split(u':');
    int failures = 0;
    for (const Failure &failure : kFailures) {
        for (const uint64_t n : spreadOf(clean.writes)) {
            if (only.size() == 2 && (only[0].toInt() != int(&failure - kFailures) || only[1].toULongLong() != n))
                continue;
            putBack(dir.path(), before);
            std::string at = std::string(step.name) + ", " + failure.name + ", escrita " + std::to_string(n);
            UserMessages messages;
            // What the data must be after the failure: as before the step, or as the step's
            // actions done before it left them (UserMessages::kept).
            Files kept = dataOf(before);
            messages.onKept = [&] {
                if (dbf::testing::firstRefusedPath().empty())
                    kept = dataOf(filesOf(dir.path()));
            };
            std::string refused;
            uint64_t writes = 0;
            {
                const Armed armed(failure, n);
                step.run(messages);
                refused = dbf::testing::firstRefusedPath();
                writes = dbf::testing::writesCounted();
            }
            EXPECT_EQ(core::engine().current(), nullptr) << at << ": a table left open";
            core::engine().closeAll();
            // A unit whose undoing failed too left its journal: the next look at the folder (any
            // table opened, here or at another workstation) puts its files back.
            const QStringList journalsLeft = journalsIn(dir.path());
            core::engine().recoverJournals(QDir(dir.path()).filePath(u"PRO00.DBF"_s).toStdString());
            const bool undoneAtNextLook = journalsIn(dir.path()) != journalsLeft;
            if (undoneAtNextLook)
                openEachTable(dir.path(), before);
            if (writes < n) {
                // (a step that writes less on this run: nothing failed)
                EXPECT_EQ(shownText(messages.shown), shownText(clean.shown)) << at;
                continue;
            }
            ++failures;
            at += " (" + refused.substr(refused.find_last_of('/') + 1) + ")";
            const QString shown = messages.shown.join(u" | "_s);
            // The questions asked before the failing write (a step may write before its questions:
            // a screen's scratch copy), then the one message.
            int asked = 0;
            while (asked < step.prompts && asked < messages.shown.size() && messages.shownAfter[asked] < n)
                ++asked;
            EXPECT_EQ(messages.shown.size(), asked + 1)
                << at << ": " << shown.toStdString() << " [" << messages.details.join(u" | "_s).toStdString() << "]";
            EXPECT_EQ(shownText(messages.shown.mid(0, asked)), shownText(prompts.mid(0, asked))) << at;
            if (!messages.shown.isEmpty()) {
                EXPECT_TRUE(sweep::namesFailedFile(messages.shown.last().toStdString(), refused))
                    << at << ": " << messages.shown.last().toStdString() << " (falhou " << refused << ")";
            }
            const Files after = filesOf(dir.path());
            const bool broken = failure.forGood && failure.error == EIO;
            for (const auto &[name, bytes] : kept) {
                const auto it = after.find(name);
                const bool asBefore =
                    it != after.end() &&
                    (it->second == bytes || (undoneAtNextLook && sameKeysAsBefore(dir.path(), name, kept, after)) ||
                     (failure.forGood && markedForRebuild(name, it->second)));
                const bool asClean = broken && step.putBackByRename.contains(name) && it != after.end() &&
                                     cleanAfter.count(name) && it->second == cleanAfter.at(name);
                EXPECT_TRUE(asBefore || asClean) << at << ": " << name.toStdString() << " mudou";
            }
            for (const auto &[name, bytes] : dataOf(after))
                EXPECT_TRUE(kept.count(name)) << at << ": " << name.toStdString() << " apareceu";

            // The user tries again once the disk is sound.
            UserMessages again;
            step.run(again);
            core::engine().closeAll();
            EXPECT_EQ(shownText(again.shown), shownText(clean.shown))
                << at << ", de novo [" << again.details.join(u" | "_s).toStdString() << "]";
            if (HasFailure())
                return;
        }
    }
    EXPECT_TRUE(failures > 0 || only.size() == 2) << step.name;
    putBack(dir.path(), before);
}

} // namespace failing_disk
