#include "core/errors/engine_error_text.h"

#include "platform/dbf/journal/records.h"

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

FailingFile failingFile(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    // The engine's temporaries are named after what they stand for: "<file>.<process>.tmp" (an
    // index build, a table being made) and "<file>.XXXXXX.tmp" (a file written whole).
    if (name.endsWith(QLatin1String(".tmp"), Qt::CaseInsensitive)) {
        const QString stem = name.left(name.size() - 4);
        const QString base = stem.left(stem.lastIndexOf(u'.'));
        if (dbf::journal::isJournalMakingName(name.toStdString()))
            return {QStringLiteral("de controle das alterações"), stem};
        if (base.endsWith(QLatin1String(".CDX"), Qt::CaseInsensitive))
            return {QStringLiteral("temporário do índice"), base};
        if (base.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive))
            return {QStringLiteral("temporário da tabela"), base};
        if (!base.isEmpty())
            return {QStringLiteral("temporário de"), base};
    }
    if (dbf::journal::isJournalName(name.toLatin1().constData()))
        return {QStringLiteral("de controle das alterações"), name};
    return {QString(), name};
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
    const QString failing = QString::fromLocal8Bit(error.file().c_str());
    const FailingFile file = failingFile(failing);
    QString text = engineErrorText(error.kind(), file.name);
    if (text.endsWith(QLatin1String("arquivo")))
        text += (file.words.isEmpty() ? QString() : u' ' + file.words) + u' ' + file.name;
    else
        text += QStringLiteral(": ") + (file.words.isEmpty() ? QString() : file.words + u' ') + file.name;
    // A journal serves a unit of work: the user is told which table was being written.
    if (file.words.startsWith(QLatin1String("de controle"))) {
        const QString table = QString::fromLocal8Bit(error.table().c_str());
        if (table != failing)
            text += QStringLiteral(" (") + table.mid(table.lastIndexOf(u'/') + 1) + u')';
    }
    return text;
}

} // namespace core
