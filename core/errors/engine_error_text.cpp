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
    {dbf::ErrorKind::ForeignTag, "O índice tem um tag feito por outro programa, que este programa não sabe atualizar"},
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

namespace {

QString nameOf(const std::string &path)
{
    const QString p = QString::fromLocal8Bit(path.c_str());
    return p.mid(p.lastIndexOf(u'/') + 1);
}

} // namespace

QString foreignTagText(const dbf::Error &error)
{
    return QStringLiteral("A tabela %1 tem no índice %2 o tag %3, feito por outro programa, que este programa não "
                          "sabe atualizar: a tabela pode ser consultada, mas não alterada")
        .arg(nameOf(error.table()), nameOf(error.file()), QString::fromLocal8Bit(error.tag().c_str()));
}

QString engineErrorCause(const dbf::Error &error)
{
    if (error.kind() == dbf::ErrorKind::ForeignTag)
        return foreignTagText(error);
    // What failed may be the table's index, the journal or a temporary file that served its
    // write: the user is told about the table being written.
    return engineErrorText(error.kind(), nameOf(error.file())) + QStringLiteral(" (") + nameOf(error.table()) +
           QStringLiteral(")");
}

} // namespace core
