// The built program, started in an empty folder on the offscreen platform, creates the table set,
// the version stamp and config.ini before its main window comes up. The tables it wrote are then
// read back with an independent DBF/CDX reader (Perl's XBase) when the engine's interop scripts
// and Perl are there.
#include "core/tables/table_set.h"
#include "../tables/temp_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString programPath()
{
    const QDir here(QCoreApplication::applicationDirPath());
    for (const char *candidate : {"../../app/tavrelo", "app/tavrelo", "../app/tavrelo"})
        if (QFileInfo(here.filePath(QString::fromUtf8(candidate))).isExecutable())
            return QFileInfo(here.filePath(QString::fromUtf8(candidate))).canonicalFilePath();
    return QString();
}

QString perlReader(const char *script)
{
    const QString path = QStringLiteral(TAVRELO_SOURCE_DIR "/tests/platform/dbf/interop/") + QString::fromUtf8(script);
    return QFileInfo::exists(path) && QFileInfo::exists(u"/usr/bin/perl"_s) ? path : QString();
}

QByteArray runPerl(const QString &script, const QStringList &args, const QString &folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(u"/usr/bin/perl"_s, QStringList{script} + args);
    p.waitForFinished(20000);
    return p.readAllStandardOutput();
}

TEST(ProgramRun, FirstStartInAnEmptyFolderCreatesTheDataSet)
{
    coretest::ensureApplication();
    const QString program = programPath();
    if (program.isEmpty())
        GTEST_SKIP() << "the program is not built";

    QTemporaryDir work, runtime;
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    env.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
    app.setProcessEnvironment(env);
    app.setWorkingDirectory(work.path());
    app.start(program, {});
    ASSERT_TRUE(app.waitForStarted(10000));

    // The last file CRIA_ARQUIVOS writes is ETI00.CDX; the window follows at once.
    const QDir dir(work.path());
    QElapsedTimer clock;
    clock.start();
    while (!dir.exists(u"ETI00.CDX"_s) && app.state() == QProcess::Running && clock.elapsed() < 30000)
        app.waitForFinished(50);
    app.waitForFinished(1000); // let the start-up finish its reads
    EXPECT_EQ(app.state(), QProcess::Running) << app.readAllStandardError().toStdString();
    app.kill();
    app.waitForFinished(5000);

    for (const core::TableDef &t : core::tableSet()) {
        EXPECT_TRUE(dir.exists(QString::fromUtf8(t.file))) << t.file;
        EXPECT_EQ(dir.exists(QString::fromStdString(t.indexFile())), !t.tags.empty()) << t.file;
    }
    EXPECT_TRUE(dir.exists(u"VERSAO.DBF"_s));
    EXPECT_TRUE(dir.exists(u"config.ini"_s));
    EXPECT_EQ(dir.entryList({u"*.DBF"_s}, QDir::Files).size(), 23);
    EXPECT_EQ(dir.entryList({u"*.CDX"_s}, QDir::Files).size(), 17);

    const QString rows = perlReader("dbf_rows.pl");
    const QString keys = perlReader("cdx_keys.pl");
    if (rows.isEmpty() || keys.isEmpty())
        GTEST_SKIP() << "no independent reader here";

    const QList<QByteArray> cba = runPerl(rows, {u"CBA00.DBF"_s}, work.path()).split('\n');
    ASSERT_GE(cba.size(), 9);
    EXPECT_EQ(cba[0], "fields:CBA_CODIGO:N:3:0 CBA_DESC:C:70:0 CBA_ME:N:6:3 CBA_MS:N:6:3 "
                      "CBA_DME:N:6:3 CBA_DMS:N:6:3 CBA_LIN:N:2:0 CBA_COL:N:2:0");
    EXPECT_EQ(cba[1], "1|0|1|Pimaco A4355-3 Colunas-27 etiquetas p/p\xE1gina|0.720|0.900|0.720|0.900|9|3");
    EXPECT_EQ(cba[8], "8|0|8|Pimaco 6089 4 Colunas-60 etiquetas p/p\xE1gina(Sem Pre\xE7o)|1.450|1.200|"
                      "1.450|1.200|15|4");

    // CBA002 orders by description: the two "6089" models first, then the A4351 ones.
    const QList<QByteArray> tag = runPerl(keys, {u"CBA00.CDX"_s, u"CBA002"_s, u"char"_s}, work.path()).split('\n');
    ASSERT_GE(tag.size(), 8);
    QList<QByteArray> recnos;
    for (int i = 0; i < 8; ++i)
        recnos << tag[i].split('\t').value(1);
    EXPECT_EQ(recnos, (QList<QByteArray>{"7", "8", "3", "6", "2", "5", "1", "4"}));
}

} // namespace
