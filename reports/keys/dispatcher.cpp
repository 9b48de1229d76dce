#include "reports/keys/dispatcher.h"

#include "reports/layer/report_progress.h"

#include <QHash>

namespace reports {

namespace {

QHash<QString, ReportProcedure> &procedures()
{
    static QHash<QString, ReportProcedure> table;
    return table;
}

} // namespace

void registerReportProcedure(const QString &name, ReportProcedure procedure)
{
    procedures().insert(name, std::move(procedure));
}

bool isReportProcedureRegistered(const QString &name) { return procedures().contains(name); }

QVariantList reportArguments(const ReportKeyRow &row, const QVariantList &params)
{
    QVariantList args;
    for (int i = 0; i < row.argCount; ++i) {
        const ReportArg &arg = row.args[i];
        if (arg.kind == ReportArg::Fixed)
            args.append(QString::fromUtf16(arg.text));
        else
            args.append(arg.index < params.size() ? params.at(arg.index) : QVariant());
    }
    return args;
}

bool RELATORIOS(const QString &destination, const QString &key, const QVariantList &params)
{
    const ReportKeyRow *row = findReportKey(key);
    if (!row)
        return false;
    const auto it = procedures().constFind(QString::fromLatin1(row->procedure));
    if (it == procedures().constEnd() || !*it)
        return false;
    // Take a copy: a procedure may register others while it runs.
    const ReportProcedure procedure = *it;
    const ReportProgress progress(destination);
    procedure(destination, reportArguments(*row, params.mid(0, 4)));
    return true;
}

} // namespace reports
