#include "platform/kit/files.h"

#include "platform/kit/progress_box.h"
#include "platform/kit/seam.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace kit {

QString qtFileFilter(const QString &mask)
{
    if (!mask.contains(QLatin1Char('|')))
        return mask;
    QStringList parts = mask.split(QLatin1Char('|'));
    for (QString &p : parts)
        p = p.trimmed();
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString &description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that already shows its patterns keeps them; Qt reads them from there.
        filters << (description.contains(QLatin1Char('('))
                        ? description
                        : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {

QString ask(FileDialogKind kind, const QString &mask, const QString &title, const QString &folder)
{
    if (Seam *s = seam()) {
        if (std::optional<QString> answer = s->answerFileDialog(kind, mask, title, folder))
            return *answer;
    }
    const ProgressBox::Aside aside; // the dialog, not a wait box, is what the user sees
    QWidget *parent = aside.owner() ? aside.owner() : QApplication::activeWindow();
    const QString filter = qtFileFilter(mask);
    return kind == FileDialogKind::Save ? QFileDialog::getSaveFileName(parent, title, folder, filter)
                                        : QFileDialog::getOpenFileName(parent, title, folder, filter);
}

} // namespace

QString getSaveFileName(const QString &mask, const QString &title, const QString &folder)
{
    return ask(FileDialogKind::Save, mask, title, folder);
}

QString getOpenFileName(const QString &mask, const QString &title, const QString &folder)
{
    return ask(FileDialogKind::Open, mask, title, folder);
}

} // namespace kit
