#include "reports/output/pdf_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

using namespace reports;
using namespace Qt::Literals::StringLiterals;

namespace {

struct ToolOutput {
    QString out;
    QString err;
};

ToolOutput runPoppler(const QString &tool, const QStringList &arguments)
{
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(120000))
        ADD_FAILURE() << tool.toStdString() << " did not finish";
    return {QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The text of one page, each line as the PDF holds it.
QString pageText(const QString &pdf, int page)
{
    const QString number = QString::number(page);
    return runPoppler(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, u"-raw"_s, u"-f"_s, number, u"-l"_s, number, pdf, u"-"_s})
        .out;
}

// A report page as the text printer hands it over: the empty row 0, then its rows.
QStringList reportPage(int page, int rows)
{
    QStringList lines{QString()};
    for (int row = 1; row <= rows; ++row)
        lines << u"Página %1 linha %2 Ação ü º"_s.arg(page).arg(row);
    return lines;
}

QStringList filesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

} // namespace

// A report of thousands of pages reads back whole, with a cross-reference table poppler takes
// without a word; page 3 runs past the bottom and continues on a page of its own, whose first row
// stands where the first row of any later page stands.
TEST(ReportPdf, ALongReportReadsBackWholeWithoutWarnings)
{
    constexpr int kPages = 2500;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"longo.pdf"_s);
    ReportPdf writer(pdf);
    for (int page = 1; page <= kPages; ++page)
        writer.addPage(reportPage(page, page == 3 ? 75 : 58));
    ASSERT_EQ(writer.save(), QString());

    const ToolOutput info = runPoppler(u"pdfinfo"_s, {pdf});
    EXPECT_EQ(info.err.toStdString(), "");
    EXPECT_TRUE(info.out.contains(QRegularExpression(u"Pages:\\s+%1\\n"_s.arg(kPages + 1)))) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression(u"Page size:\\s+595 x 842 pts \\(A4\\)"_s)));

    const QString first = pageText(pdf, 1);
    EXPECT_TRUE(first.startsWith(u"Página 1 linha 1 Ação ü º\n"_s)) << first.left(200).toStdString();
    EXPECT_TRUE(first.contains(u"Página 1 linha 58 Ação ü º\n"_s));
    const QString last = pageText(pdf, kPages + 1);
    EXPECT_TRUE(last.startsWith(u"Página 2500 linha 1 Ação ü º\n"_s)) << last.left(200).toStdString();
    EXPECT_TRUE(last.contains(u"Página 2500 linha 58 Ação ü º\n"_s));
    EXPECT_FALSE(last.contains(u"Página 2499"_s));

    EXPECT_TRUE(pageText(pdf, 3).endsWith(u"Página 3 linha 71 Ação ü º\n\f"_s));
    EXPECT_TRUE(pageText(pdf, 4).startsWith(u"Página 3 linha 72 Ação ü º\n"_s));
    const QString boxes = runPoppler(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, u"1"_s, u"-l"_s, u"4"_s, pdf, u"-"_s}).out;
    static const QRegularExpression firstWord(u"<page[^>]*>\\s*<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\""_s);
    QList<double> tops;
    for (auto it = firstWord.globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        EXPECT_EQ(m.captured(1).toDouble(), 10.0);
        tops << m.captured(2).toDouble();
    }
    ASSERT_EQ(tops.size(), 4);
    EXPECT_NEAR(tops[0] - tops[1], 11.0, 0.01); // later pages have no empty row 0 to skip
    EXPECT_NEAR(tops[3], tops[1], 0.01);
}

// The text is written as string literals: parentheses (balanced or not), backslashes and bytes
// outside printable ASCII must come back as they were; a character the fonts' code page lacks
// becomes "?".
TEST(ReportPdf, LinesWithParenthesesBackslashesAndAccentsReadBackAsWritten)
{
    const QStringList rows = {
        u"Total (geral): 1.234,56"_s,
        u")) aberto (( \\ fim"_s,
        u"C:\\DADOS\\(novo)\\rel.txt \\\\ \\( \\)"_s,
        u"Ação São João ÇÃÕÉÍÓÚ àèìòù âêô ü ñ º ª ° € ± ½"_s,
        u"0123456789 !\"#$%&'*+,-./:;<=>?@[]^_`{|}~"_s,
        u"seta → fora"_s,
    };
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"texto.pdf"_s);
    ReportPdf writer(pdf);
    writer.addPage(QStringList{QString()} + rows);
    ASSERT_EQ(writer.save(), QString());

    QStringList expected = rows;
    expected.last() = u"seta ? fora"_s;
    const ToolOutput text = runPoppler(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, u"-raw"_s, pdf, u"-"_s});
    EXPECT_EQ(text.err.toStdString(), "");
    EXPECT_EQ(text.out.toStdString(), (expected.join(u'\n') + u"\n\f"_s).toStdString());
}

// The pages go to a file beside the chosen one as the report makes them; the chosen file appears
// only when the document is complete.
TEST(ReportPdf, PagesGoToDiskAsTheyAreMadeAndTheFileAppearsAtTheEnd)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"relatorio.pdf"_s);
    ReportPdf writer(pdf);
    // The file being written is found among the open files, whatever its name.
    const auto temporarySize = [&] {
        EXPECT_FALSE(filesIn(dir.path()).contains(u"relatorio.pdf"_s));
        qint64 size = 0;
        const QDir open(u"/proc/self/fd"_s);
        for (const QFileInfo &fd : open.entryInfoList(QDir::Files | QDir::System))
            if (fd.symLinkTarget().startsWith(dir.path()))
                size = std::max(size, fd.size());
        return size;
    };
    for (int page = 1; page <= 200; ++page)
        writer.addPage(reportPage(page, 58));
    const qint64 after200 = temporarySize();
    for (int page = 201; page <= 400; ++page)
        writer.addPage(reportPage(page, 58));
    const qint64 after400 = temporarySize();
    // Even compressed, a page of 58 rows takes some 400 bytes.
    EXPECT_GT(after200, 200 * 200);
    EXPECT_GT(after400, after200 + 200 * 200);

    ASSERT_EQ(writer.save(), QString());
    EXPECT_EQ(filesIn(dir.path()), QStringList{u"relatorio.pdf"_s});
}

// The chosen file is replaced by a complete document or not at all, and no temporary file stays:
// a folder that does not exist, a disk that fills up while the pages are written (a file size
// limit stands in for it), a report dropped before its end.
TEST(ReportPdf, TheChosenFileIsWrittenWholeOrLeftAsItWas)
{
    struct Case {
        const char *name;
        const char16_t *folder;
        bool fullDisk;
        bool saved;
        const char16_t *message; // how the message begins, when there is one
    };
    const Case cases[] = {
        {"missing folder", u"nao/existe", false, true, u"Não foi possível criar o arquivo "},
        {"full disk", u"", true, true, u"Falha ao gravar o arquivo "},
        {"dropped", u"", false, false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString pdf = QDir(dir.filePath(QString::fromUtf16(c.folder))).filePath(u"relatorio.pdf"_s);
        {
            QFile old(dir.filePath(u"relatorio.pdf"_s));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("o relatório anterior");
        }
        rlimit saved{};
        if (c.fullDisk) {
            std::signal(SIGXFSZ, SIG_IGN);
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
            rlimit limited = saved;
            limited.rlim_cur = 8 * 1024;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        }
        QString message;
        {
            ReportPdf writer(pdf);
            for (int page = 1; page <= 100; ++page)
                writer.addPage(reportPage(page, 58));
            if (c.saved)
                message = writer.save();
        }
        if (c.fullDisk) {
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, SIG_DFL);
        }
        if (c.message) {
            EXPECT_TRUE(message.startsWith(QString::fromUtf16(c.message) + pdf + u": "_s)) << message.toStdString();
            EXPECT_GT(message.size(), QString::fromUtf16(c.message).size() + pdf.size() + 2); // the system's reason
        }
        EXPECT_EQ(filesIn(dir.path()), QStringList{u"relatorio.pdf"_s});
        QFile old(dir.filePath(u"relatorio.pdf"_s));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "o relatório anterior");
    }
}
