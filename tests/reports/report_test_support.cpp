/*
 * Gives the report tests a kit seam, a scratch working folder, one shared application and a small
 * report run. RecordingSeam stores every box it is asked about and answers boxes and file dialogs
 * from queues the test fills beforehand. It hands each shown dialog to the test's onDialog, and
 * only after the dialog is active and settled. runTestReport drives the report layer in the order
 * a report procedure does: header, column header, rule, data rows with page breaks, total, finish.
 * It returns the layer's own result.
 */
#include "report_test_support.h"

#include "reports/layer/report_layer.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/translations.h"
#include "reports/preview/txt_preview.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <exception>

namespace reports_test {

std::optional<bool> RecordingSeam::answerBox(kit::BoxKind kind, const QString &text, const QString &title)
{
    boxes.append({kind, text, title});
    // With no queued answer a box is answered true, so a test that queues nothing confirms every
    // question.
    if (answers.empty())
        return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<QString> RecordingSeam::answerFileDialog(kit::FileDialogKind, const QString &, const QString &,
                                                       const QString &)
{
    // An empty queue gives an empty name, which the header treats as a cancelled dialog.
    if (fileNames.empty())
        return QString();
    const QString name = fileNames.front();
    fileNames.pop_front();
    return name;
}

void RecordingSeam::dialogShown(kit::Dialog &dialog)
{
    if (!onDialog)
        return;
    // The dialog's start (its deferred focus) is over before the test acts, as for a user.
    (void)QTest::qWaitForWindowActive(&dialog, 2000);
    kit::testing::settle();
    try {
        onDialog(dialog);
    } catch (const std::exception &e) {
        // An exception must not cross Qt's event loop (a step no user could take): it fails the
        // test here instead.
        ADD_FAILURE() << "in dialog " << dialog.templateName().toStdString() << ": " << e.what();
        dialog.end(0);
    }
}

ScratchFolder::ScratchFolder() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
ScratchFolder::~ScratchFolder() { QDir::setCurrent(m_previous); }

void ensureApp()
{
    // QApplication keeps a reference to argc and the argv pointers, so they must outlive it; hence
    // static.
    static int argc = 1;
    static char name[] = "test_reports";
    static char *argv[] = {name, nullptr};
    // The application is made once per process; later calls leave it and its locale as they are.
    if (!qApp) {
        new QApplication(argc, argv);
        kit::useBrazilianLocale(); // as the program runs
    }
}

core::Settings testSettings()
{
    core::Settings s;
    s.AMB_TG = QStringLiteral("T");
    s.AMB_PORTA = QStringLiteral("LPT1");
    s.AMB_NOMEE = QStringLiteral("Comércio São João Ltda");
    s.AMB_FONEE = QStringLiteral("(11) 5555-0101");
    s.AMB_CABEC801 = QStringLiteral("Rua das Flores, 12 - Centro");
    s.AMB_CABEC802 = QString(80, u' ');
    return s;
}

bool runTestReport(const core::Settings &settings, const QString &destination, int rows)
{
    using namespace reports;
    ReportContext ctx(settings);
    SETMTXTPREVIEW(false, 5, 2, false, true);
    const QString title = QStringLiteral("Relação de Itens â ü º");
    // A fixed date keeps the header's text the same whatever day the test runs.
    const QDate today(2026, 12, 14);
    ctx.NLIN = 0;
    ctx.NCOL = 0;
    ctx.NPAG = 1;
    ctx.CCABEC = QStringLiteral("Código     Descrição");
    CABECALHO(ctx, title, today, ctx.NPAG, destination, true);
    IDESTAQUE(ctx, ctx.CCABEC);
    ILINHA(ctx);
    int row = 1;
    while (row <= rows) {
        // Rows go on the current page until the layer reports it full. A new page is begun only
        // while rows remain, so the last row never leaves an empty page before the total.
        while (row <= rows && !ctx.pageFull()) {
            IDADOS(ctx, QStringLiteral("%1 Ação â ü º").arg(row, 6, 10, QChar(u'0')));
            ++row;
        }
        if (row <= rows)
            newReportPage(ctx, title, today, destination);
    }
    IDESTAQUE(ctx, QStringLiteral("Total: %1").arg(rows));
    // The finishing step's result is the run's result; the print-system tests expect false when a
    // job is refused or the scheduler is gone.
    return FINALIZA_RELATORIO(ctx, destination, title);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace reports_test
