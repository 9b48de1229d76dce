/*
 * Builds the Portuguese messages shown when a report file cannot be created or written, giving the
 * full path first and then the engine's text for the error's kind.
 */
#include "reports/output/file_failure.h"

#include "core/errors/engine_error_text.h"

#include <QFileInfo>

namespace reports {

namespace {

QString reason(const QString &fileName, const dbf::Error &error)
{
    // The reason names only the file's last path component.
    return core::engineErrorText(error.kind(), QFileInfo(fileName).fileName());
}

} // namespace

QString fileCreateFailure(const QString &fileName, const dbf::Error &error)
{
    return QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(fileName, reason(fileName, error));
}

QString fileWriteFailure(const QString &fileName, const dbf::Error &error)
{
    return QStringLiteral("Falha ao gravar o arquivo %1: %2").arg(fileName, reason(fileName, error));
}

} // namespace reports
