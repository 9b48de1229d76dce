// The file a text-file ("X") or PDF ("P") report is written to.
//
// reportFileName: the chosen name in lower case with its extension made right: every occurrence of
// the extension in the file's own name is removed and the extension appended once. Folders stay
// exactly as typed (paths are case-sensitive here); a name with nothing left becomes "relatorio".
//
// chooseReportFile: the save dialog, starting in the folder ("texto" or "pdf") of the working
// folder, created when missing; no name chosen, or an existing file the user does not want
// replaced, gives the default "relatorio" file of that folder, and the user is told which file is
// used. The default file is overwritten without a further question.
#pragma once

#include <QString>

namespace reports {

QString reportFileName(const QString &chosen, const QString &extension);

struct ReportFileKind {
    QString extension; // ".txt" / ".pdf"
    QString folder;    // "texto" / "pdf", in the working folder
};

inline ReportFileKind textFileKind() { return {QStringLiteral(".txt"), QStringLiteral("texto")}; }
inline ReportFileKind pdfFileKind() { return {QStringLiteral(".pdf"), QStringLiteral("pdf")}; }

QString chooseReportFile(const ReportFileKind &kind);

} // namespace reports
