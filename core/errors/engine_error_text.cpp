#include "core/errors/engine_error_text.h"

#include <iterator>

namespace core {

namespace {

struct KindText {
    dbf::ErrorKind kind;
    const char *text;
};

const KindText kTexts[] = {
    {dbf::ErrorKind::NotFound, "Arquivo não encontrado"},
    {dbf::ErrorKind::AccessDenied, "Sem permissão de acesso ao arquivo"},
    {dbf::ErrorKind::Damaged, "Arquivo danificado"},
    {dbf::ErrorKind::ReadWrite, "Erro de leitura ou gravação no arquivo"},
    {dbf::ErrorKind::DiskFull, "Não há espaço no disco para gravar o arquivo"},
    {dbf::ErrorKind::InUse, "Arquivo em uso por outro usuário"},
    {dbf::ErrorKind::Replaced, "Arquivo substituído ou apagado enquanto estava aberto"},
    {dbf::ErrorKind::Other, "Erro ao usar o arquivo"},
};

// A damaged index is rebuilt from its table by the reindexing; the user is told where to find it.
constexpr char kDamagedIndex[] = "Arquivo de índice danificado, faça a Reindexação (menu Utilitários)";

} // namespace

QString engineErrorText(dbf::ErrorKind kind, const QString &fileName)
{
    if (kind == dbf::ErrorKind::Damaged && fileName.endsWith(QLatin1String(".CDX"), Qt::CaseInsensitive))
        return QString::fromUtf8(kDamagedIndex);
    for (const KindText &t : kTexts)
        if (t.kind == kind)
            return QString::fromUtf8(t.text);
    return QString::fromUtf8(kTexts[std::size(kTexts) - 1].text);
}

QString engineErrorCause(const dbf::Error &error)
{
    auto nameOf = [](const std::string &path) {
        const QString p = QString::fromLocal8Bit(path.c_str());
        return p.mid(p.lastIndexOf(u'/') + 1);
    };
    // What failed may be the table's index, the journal or a temporary file that served its
    // write: the user is told about the table being written.
    return engineErrorText(error.kind(), nameOf(error.file())) + QStringLiteral(" (") + nameOf(error.table()) +
           QStringLiteral(")");
}

} // namespace core
