// Every file the program writes whole, with the write-failure seam at every N (once, and with the
// disk staying full): config.ini, Error.log, a report text file, a PDF export and the backup
// archive. Each write either holds every byte or fails, saying so, with the file as it was before
// and no temporary file beside it. (The downloaded installer: installer_check_test.cpp.)
#include "core/errors/error_report.h"
#include "core/settings/config_ini.h"
#include "reports/output/dos_printer.h"
#include "reports/output/pdf_writer.h"
#include "tests/support/write_sweep.h"
#include "utilities/backup/zip_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList reportLines(int page)
{
    QStringList lines;
    for (int row = 0; row < 58; ++row)
        lines << u"Página %1, linha %2: Parafuso sextavado 3/8\" zincado"_s.arg(page).arg(row);
    return lines;
}

// One writer of a file: true when it says the file is written.
struct Writer {
    const char *name;
    QString file; // in the test's folder
    bool (*write)(const QString &path);
};

const Writer kWriters[] = {
    {"config.ini", u"config.ini"_s,
     [](const QString &) {
         return core::GRAVARINI(u"TI"_s, u"PORTA"_s, u"LPT2"_s, u"AMB_PORTA"_s);
     }},
    {"Error.log", u"Error.log"_s,
     [](const QString &path) { return core::writeErrorLog(path, QString(20000, u'x') + u"Ação"_s); }},
    {"report text file", u"relatorio.txt"_s,
     [](const QString &path) {
         const std::unique_ptr<reports::TDosPrn> prn = reports::TDosPrn::toFile(path);
         for (int page = 1; page <= 40; ++page) {
             prn->StartPage();
             const QStringList lines = reportLines(page);
             for (int row = 0; row < lines.size(); ++row)
                 prn->Say(row, 0, lines[row]);
             prn->EndPage();
         }
         return prn->End();
     }},
    {"PDF export", u"relatorio.pdf"_s,
     [](const QString &path) {
         reports::ReportPdf pdf(path);
         for (int page = 1; page <= 40; ++page)
             pdf.addPage(reportLines(page));
         return pdf.save().isEmpty();
     }},
    {"backup archive", u"copia.zip"_s,
     [](const QString &path) {
         const QString table = QFileInfo(path).dir().filePath(u"GRP00.DBF"_s);
         return utilities::writeZipArchive(path, {{table, u"GRP00.DBF"_s}}, 9);
     }},
};

} // namespace

TEST(WholeFiles, EveryWholeFileWriteAtEveryWrite)
{
    const QString previous = QDir::currentPath();
    for (const Writer &w : kWriters)
        for (const bool stayFull : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (stayFull ? ", the disk stays full" : ", one write fails"));
            QTemporaryDir dir;
            QDir::setCurrent(dir.path());
            const QString path = dir.filePath(w.file);
            {
                QFile table(dir.filePath(u"GRP00.DBF"_s));
                ASSERT_TRUE(table.open(QIODevice::WriteOnly));
                table.write(QByteArray(200000, 'g'));
                QFile old(path);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("[TI]\r\nPORTA=LPT1\r\n");
            }
            const QByteArray before = contents(path);
            int refused = 0;
            for (uint64_t n = 1;; ++n) {
                bool written = false;
                uint64_t writes = 0;
                {
                    sweep::Armed armed(n, stayFull);
                    written = w.write(path);
                    writes = dbf::testing::writesCounted();
                }
                EXPECT_TRUE(sweep::leftovers(dir.path().toStdString()).empty()) << "N = " << n;
                if (written) {
                    EXPECT_LT(writes, n) << "written although write " << n << " failed";
                    EXPECT_NE(contents(path), before);
                    break;
                }
                ++refused;
                EXPECT_EQ(contents(path), before) << "N = " << n;
                if (::testing::Test::HasFailure() || n > 200)
                    break;
            }
            EXPECT_GE(refused, 2);
            QDir::setCurrent(previous);
            if (::testing::Test::HasFailure())
                return;
        }
}
