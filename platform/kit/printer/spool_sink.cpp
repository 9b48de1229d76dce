/*
 * Writes pages as PDF into a spool file in a new temporary folder and hands that file to the print
 * system on finish. A setup failure is kept in problem_ and leaves no writer, so later pages are
 * dropped and finish only reports it.
 */
#include "platform/kit/printer/spool_sink.h"

#include "platform/kit/printer/device_sink.h"

#include <QDir>

namespace kit {

SpoolSink::SpoolSink(const SpoolOptions &options, const PageMetrics &metrics, const QPageLayout &paper)
    : options_(options), folder_(QDir(QDir::tempPath()).filePath(QStringLiteral("tavrelo-impressao-XXXXXX")))
{
    const QString what = QStringLiteral("o arquivo de impressão");
    if (!folder_.isValid()) {
        problem_ =
            QStringLiteral("Não foi possível criar a pasta temporária da impressão: %1").arg(folder_.errorString());
        return;
    }
    file_.setFileName(folder_.filePath(QStringLiteral("trabalho.pdf")));
    // NewOnly refuses a file that already exists, and the permissions limit the file to its owner.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        problem_ = QStringLiteral("Não foi possível criar %1: %2").arg(what, file_.errorString());
        return;
    }
    pdf_ = std::make_unique<DeviceSink>(file_, what, options.title, metrics, paper);
}

SpoolSink::~SpoolSink() { removeSpool(); }

void SpoolSink::removeSpool()
{
    // The PDF writer is dropped before the file it writes into is closed.
    pdf_.reset();
    file_.close();
    // The folder goes with everything in it, the spool file included.
    if (folder_.isValid())
        folder_.remove();
}

void SpoolSink::addPage(const RecordedPage &page)
{
    if (pdf_ && problem_.isEmpty())
        pdf_->addPage(page);
}

QString SpoolSink::finish()
{
    if (pdf_ && problem_.isEmpty()) {
        // Each step runs only if the ones before it succeeded: the writer, the flush, then
        // submission. The spooler's answer replaces problem_ and sets the job number and
        // mayHavePrinted_.
        problem_ = pdf_->finish();
        pdf_.reset();
        if (problem_.isEmpty() && (!file_.flush() || file_.error() != QFileDevice::NoError))
            problem_ = QStringLiteral("Não foi possível gravar o arquivo de impressão: %1").arg(file_.errorString());
        file_.close();
        if (problem_.isEmpty()) {
            const SpoolAnswer answer = submitToSpooler(options_, file_.fileName());
            problem_ = answer.problem;
            jobId_ = answer.jobId;
            mayHavePrinted_ = answer.mayHavePrinted;
        }
    }
    // A second call to finish finds no writer and returns the same problem.
    removeSpool();
    return problem_;
}

} // namespace kit
