#include "reports/layer/report_progress.h"

namespace reports {

namespace {

QString boxText(const QString &destination)
{
    if (destination == u"I")
        return QStringLiteral("Imprimindo...");
    if (destination == u"X")
        return QStringLiteral("Gerando Arquivo...");
    if (destination == u"P")
        return QStringLiteral("Gerando PDF...");
    return QStringLiteral("Gerando Previsão...");
}

} // namespace

ReportProgress::ReportProgress(const QString &destination)
    : outer_(running_),
      box_(boxText(destination), QStringLiteral("Registros lidos: %1"), QStringLiteral("bmpImprimir"))
{
    running_ = this;
}

ReportProgress::~ReportProgress() { running_ = outer_; }

void ReportProgress::page(int number)
{
    if (ReportProgress *r = running_) {
        if (r->page_ == 0)
            r->box_.setCountText(QStringLiteral("Página %1"));
        r->page_ = number;
        r->box_.step(number);
    }
}

void ReportProgress::done()
{
    if (running_)
        running_->box_.finish();
}

} // namespace reports
