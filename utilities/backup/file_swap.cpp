#include "utilities/backup/file_swap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace utilities {

namespace {

std::filesystem::path fsPath(const QString &path) { return QFile::encodeName(path).toStdString(); }

bool renameOver(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(fsPath(from), fsPath(to), error);
    return !error;
}

struct Step {
    QString aside;      // where the current file went; empty when there was none
    bool placed = false;
};

void undo(const std::vector<Replacement> &replacements, const std::vector<Step> &steps)
{
    for (size_t i = steps.size(); i-- > 0;) {
        const Replacement &r = replacements[i];
        if (steps[i].placed)
            renameOver(r.target, r.prepared);   // the new file goes back where it came from
        if (!steps[i].aside.isEmpty())
            renameOver(steps[i].aside, r.target);
    }
}

} // namespace

bool replaceAllOrNothing(const std::vector<Replacement> &replacements, const QString &asideFolder)
{
    if (!QDir().mkpath(asideFolder))
        return false;
    const QDir aside(asideFolder);
    std::vector<Step> steps;
    for (size_t i = 0; i < replacements.size(); ++i) {
        const Replacement &r = replacements[i];
        steps.emplace_back();
        Step &step = steps.back();
        if (QFileInfo::exists(r.target)) {
            const QString parked = aside.filePath(QString::number(i));
            if (!renameOver(r.target, parked)) {
                steps.pop_back();
                undo(replacements, steps);
                return false;
            }
            step.aside = parked;
        }
        if (!renameOver(r.prepared, r.target)) {
            undo(replacements, steps);
            return false;
        }
        step.placed = true;
    }
    return true;
}

} // namespace utilities
