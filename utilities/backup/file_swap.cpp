#include "utilities/backup/file_swap.h"

#include "platform/dbf/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>
#include <variant>

namespace utilities {

namespace {

constexpr char kJournalHeader[] = "TAVRELO TROCA DE ARQUIVOS 1";
constexpr char kPlacedLine[] = "COLOCADOS";

std::function<void(int)> beforeRename;
int renameCount = 0;

std::string local(const QString &path) { return QFile::encodeName(path).toStdString(); }

void beforeStep()
{
    if (beforeRename)
        beforeRename(++renameCount);
}

// One rename; a failure is kept in `failure` (the first one only) and answers false.
bool renameOver(const QString &from, const QString &to, std::optional<dbf::Error> &failure)
{
    beforeStep();
    try {
        dbf::renameFile(local(from), local(to));
        return true;
    } catch (const dbf::Error &e) {
        if (!failure)
            failure = e;
        return false;
    }
}

bool exists(const QString &path) { return QFileInfo::exists(path); }

struct Step {
    bool existed = false; // the target was there before the swap
    QString prepared, target, aside;
};

// Puts back whatever the steps moved, from the files as they are now found, so that it serves
// a swap that failed here as well as one interrupted at any rename (and an undo interrupted in
// turn). A target moved aside comes back from there; a prepared file found in a target's place
// goes back where it was prepared.
bool undo(const std::vector<Step> &steps)
{
    std::optional<dbf::Error> failure;
    bool ok = true;
    for (size_t i = steps.size(); i-- > 0;) {
        const Step &s = steps[i];
        const bool placed = exists(s.target) && !exists(s.prepared) && (!s.existed || exists(s.aside));
        if (placed)
            ok = renameOver(s.target, s.prepared, failure) && ok;
        if (s.existed && exists(s.aside))
            ok = renameOver(s.aside, s.target, failure) && ok;
    }
    return ok;
}

// The folders a swap's renames changed, flushed so that those renames are on the disk before the
// journal says every file is in place.
void syncFolders(const std::vector<Step> &steps)
{
    QSet<QString> folders;
    for (const Step &s : steps)
        for (const QString *path : {&s.prepared, &s.target, &s.aside})
            folders.insert(QFileInfo(*path).absolutePath());
    for (const QString &folder : folders)
        dbf::syncFolder(local(folder));
}

struct Journal {
    std::vector<Step> steps;
    bool placed = false;
};

// Journal lines: the header, then per step "existed<TAB>prepared<TAB>target<TAB>aside", the
// paths relative to the journal's folder, and last "COLOCADOS" once every file is in place. The
// journal is written whole under a temporary name, flushed and renamed (dbf::writeWholeFile), so it
// is never found half written. Throws dbf::Error.
void writeJournal(const QString &journalPath, const std::vector<Step> &steps, bool placed)
{
    const QDir base = QFileInfo(journalPath).absoluteDir();
    QByteArray text = QByteArray(kJournalHeader) + '\n';
    for (const Step &s : steps)
        text += QByteArray(s.existed ? "1" : "0") + '\t' + base.relativeFilePath(s.prepared).toUtf8() + '\t' +
                base.relativeFilePath(s.target).toUtf8() + '\t' + base.relativeFilePath(s.aside).toUtf8() + '\n';
    if (placed)
        text += QByteArray(kPlacedLine) + '\n';
    dbf::writeWholeFile(local(journalPath), std::string_view(text.constData(), size_t(text.size())));
}

// A journal path names a file inside the journal's folder, never one elsewhere.
bool insideFolder(const QString &relative)
{
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.contains(QLatin1Char('\\')))
        return false;
    for (const QString &part : relative.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String("."))
            return false;
    return true;
}

// A journal as read: its plan, Torn when the file holds no whole journal (empty, cut short or not
// one at all), Unreadable when it cannot be read.
enum class JournalState { Torn, Unreadable };
using ReadJournal = std::variant<Journal, JournalState>;

ReadJournal readJournalFile(const QString &journalPath)
{
    QFile file(journalPath);
    if (!file.open(QIODevice::ReadOnly))
        return JournalState::Unreadable;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return JournalState::Unreadable;
    const QList<QByteArray> lines = bytes.split('\n');
    // Every line ends with its line break: a journal cut short misses at least its last one.
    if (!bytes.endsWith('\n') || lines.first() != kJournalHeader)
        return JournalState::Torn;
    const QDir base = QFileInfo(journalPath).absoluteDir();
    Journal journal;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        if (lines[n].isEmpty())
            continue;
        if (journal.placed)
            return JournalState::Torn; // nothing follows the mark
        if (lines[n] == kPlacedLine) {
            journal.placed = true;
            continue;
        }
        const QList<QByteArray> fields = lines[n].split('\t');
        if (fields.size() != 4 || (fields[0] != "0" && fields[0] != "1"))
            return JournalState::Torn;
        Step s;
        s.existed = fields[0] == "1";
        QString *paths[] = {&s.prepared, &s.target, &s.aside};
        for (int k = 0; k < 3; ++k) {
            const QString relative = QString::fromUtf8(fields[k + 1]);
            if (!insideFolder(relative))
                return JournalState::Torn;
            *paths[k] = base.filePath(relative);
        }
        journal.steps.push_back(s);
    }
    return journal;
}

std::optional<Journal> readJournal(const QString &journalPath)
{
    ReadJournal read = readJournalFile(journalPath);
    if (auto *journal = std::get_if<Journal>(&read))
        return std::move(*journal);
    return std::nullopt;
}

} // namespace

void setBeforeRenameForTests(std::function<void(int rename)> hook)
{
    beforeRename = std::move(hook);
    renameCount = 0;
}

SwapResult replaceAllOrNothing(const std::vector<Replacement> &replacements, const QString &asideFolder,
                               const QString &journalPath)
{
    SwapResult result;
    try {
        dbf::makeFolder(local(asideFolder));
    } catch (const dbf::Error &e) {
        result.failure = e;
        return result;
    }
    const QDir aside(asideFolder);
    std::vector<Step> steps;
    for (size_t i = 0; i < replacements.size(); ++i)
        steps.push_back({exists(replacements[i].target), replacements[i].prepared, replacements[i].target,
                         aside.filePath(QString::number(i))});
    try {
        writeJournal(journalPath, steps, false);
    } catch (const dbf::Error &e) {
        // Nothing renamed. A journal that took its name before its folder's flush failed goes too:
        // it would have the next start undo a swap that never began.
        QFile::remove(journalPath);
        result.failure = e;
        return result;
    }
    bool placed = true;
    for (const Step &s : steps)
        if ((s.existed && !renameOver(s.target, s.aside, result.failure)) ||
            !renameOver(s.prepared, s.target, result.failure)) {
            placed = false;
            break;
        }
    if (placed) {
        beforeStep();
        try {
            syncFolders(steps);
            writeJournal(journalPath, steps, true);
            result.placed = true;
            return result;
        } catch (const dbf::Error &e) {
            result.failure = e;
        }
        // The mark took its name and only its folder's flush failed: every file is in place and the
        // journal says so, which an undo would contradict should it stop halfway.
        if (!placedFiles(journalPath).isEmpty()) {
            result.failure.reset();
            result.placed = true;
            return result;
        }
    }
    if (undo(steps))
        QFile::remove(journalPath);
    return result;
}

QStringList placedFiles(const QString &journalPath)
{
    QStringList targets;
    if (const std::optional<Journal> journal = readJournal(journalPath); journal && journal->placed)
        for (const Step &s : journal->steps)
            targets << s.target;
    return targets;
}

std::vector<SetAside> setAsideFiles(const QString &journalPath)
{
    std::vector<SetAside> files;
    if (const std::optional<Journal> journal = readJournal(journalPath))
        for (const Step &s : journal->steps)
            if (s.existed)
                files.push_back({s.target, s.aside});
    return files;
}

bool endSwap(const QString &journalPath) { return QFile::remove(journalPath) || !exists(journalPath); }

SwapRecovery undoInterruptedSwap(const QString &journalPath)
{
    if (!exists(journalPath))
        return SwapRecovery::NoneInterrupted;
    const ReadJournal read = readJournalFile(journalPath);
    if (const auto *state = std::get_if<JournalState>(&read)) {
        if (*state == JournalState::Unreadable)
            return SwapRecovery::Failed;
        // No file is renamed before its journal is whole on the disk.
        return QFile::remove(journalPath) ? SwapRecovery::NeverBegan : SwapRecovery::Failed;
    }
    const Journal *journal = &std::get<Journal>(read);
    if (journal->placed)
        return SwapRecovery::Placed;
    if (!undo(journal->steps))
        return SwapRecovery::Failed;
    return QFile::remove(journalPath) ? SwapRecovery::Undone : SwapRecovery::Failed;
}

} // namespace utilities
