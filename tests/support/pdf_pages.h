// The number of pages of a PDF file as poppler's pdfinfo reads it; -1 when it cannot tell.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace testdata {

inline int pdfPages(const QString &file)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    if (!info.waitForFinished())
        return -1;
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(info.readAllStandardOutput()));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

} // namespace testdata
