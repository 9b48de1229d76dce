#include "utilities/backup/file_swap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <optional>
#include <system_error>

namespace utilities {

namespace {

constexpr char kJournalHeader[] = "TAVRELO TROCA DE ARQUIVOS 1";
constexpr char kPlacedLine[] = "COLOCADOS";

std::function<void(int)> beforeRename;
int renameCount = 0;

std::filesystem::path fsPath(const QString &path) { return QFile::encodeName(path).toStdString(); }

bool renameOver(const QString &from, const QString &to)
{
    if (beforeRename)
        beforeRename(++renameCount);
    std::error_code error;
    std::filesystem::rename(fsPath(from), fsPath(to), error);
    return !error;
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
    bool ok = true;
    for (size_t i = steps.size(); i-- > 0;) {
        const Step &s = steps[i];
        const bool placed = exists(s.target) && !exists(s.prepared) && (!s.existed || exists(s.aside));
        if (placed)
            ok = renameOver(s.target, s.prepared) && ok;
        if (s.existed && exists(s.aside))
            ok = renameOver(s.aside, s.target) && ok;
    }
    return ok;
}

struct Journal {
    std::vector<Step> steps;
    bool placed = false;
};

// Journal lines: the header, then per step "existed<TAB>prepared<TAB>target<TAB>aside", the
// paths relative to the journal's folder, and last "COLOCADOS" once every file is in place. The
// journal is written whole under a temporary name and renamed, so it is never found half written.
bool writeJournal(const QString &journalPath, const std::vector<Step> &steps, bool placed)
{
    const QDir base = QFileInfo(journalPath).absoluteDir();
    QByteArray text = QByteArray(kJournalHeader) + '\n';
    for (const Step &s : steps)
        text += QByteArray(s.existed ? "1" : "0") + '\t' + base.relativeFilePath(s.prepared).toUtf8() + '\t' +
                base.relativeFilePath(s.target).toUtf8() + '\t' + base.relativeFilePath(s.aside).toUtf8() + '\n';
    if (placed)
        text += QByteArray(kPlacedLine) + '\n';
    QSaveFile file(journalPath);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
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

std::optional<Journal> readJournal(const QString &journalPath)
{
    QFile file(journalPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first() != kJournalHeader)
        return std::nullopt;
    const QDir base = QFileInfo(journalPath).absoluteDir();
    Journal journal;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        if (lines[n].isEmpty())
            continue;
        if (journal.placed)
            return std::nullopt; // nothing follows the mark
        if (lines[n] == kPlacedLine) {
            journal.placed = true;
            continue;
        }
        const QList<QByteArray> fields = lines[n].split('\t');
        if (fields.size() != 4 || (fields[0] != "0" && fields[0] != "1"))
            return std::nullopt;
        Step s;
        s.existed = fields[0] == "1";
        QString *paths[] = {&s.prepared, &s.target, &s.aside};
        for (int k = 0; k < 3; ++k) {
            const QString relative = QString::fromUtf8(fields[k + 1]);
            if (!insideFolder(relative))
                return std::nullopt;
            *paths[k] = base.filePath(relative);
        }
        journal.steps.push_back(s);
    }
    return journal;
}

} // namespace

void setBeforeRenameForTests(std::function<void(int rename)> hook)
{
    beforeRename = std::move(hook);
    renameCount = 0;
}

bool replaceAllOrNothing(const std::vector<Replacement> &replacements, const QString &asideFolder,
                         const QString &journalPath)
{
    if (!QDir().mkpath(asideFolder))
        return false;
    const QDir aside(asideFolder);
    std::vector<Step> steps;
    for (size_t i = 0; i < replacements.size(); ++i)
        steps.push_back({exists(replacements[i].target), replacements[i].prepared, replacements[i].target,
                         aside.filePath(QString::number(i))});
    if (!writeJournal(journalPath, steps, false))
        return false;
    bool placed = true;
    for (const Step &s : steps)
        if ((s.existed && !renameOver(s.target, s.aside)) || !renameOver(s.prepared, s.target)) {
            placed = false;
            break;
        }
    if (placed && writeJournal(journalPath, steps, true))
        return true;
    if (undo(steps))
        QFile::remove(journalPath);
    return false;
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
    const std::optional<Journal> journal = readJournal(journalPath);
    if (!journal)
        return SwapRecovery::Failed;
    if (journal->placed)
        return SwapRecovery::Placed;
    if (!undo(journal->steps))
        return SwapRecovery::Failed;
    return QFile::remove(journalPath) ? SwapRecovery::Undone : SwapRecovery::Failed;
}

} // namespace utilities
