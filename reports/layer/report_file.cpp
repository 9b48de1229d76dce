#include "reports/layer/report_file.h"

#include "platform/kit/boxes.h"
#include "platform/kit/files.h"

#include <QDir>
#include <QFileInfo>

namespace reports {

namespace {

const QString kInfoTitle = QStringLiteral("Infomação");

qsizetype lastSeparator(const QString &path)
{
    qsizetype at = path.lastIndexOf(u'/');
#ifdef Q_OS_WIN
    at = std::max(at, path.lastIndexOf(u'\\'));
#endif
    return at;
}

} // namespace

QString reportFileName(const QString &chosen, const QString &extension)
{
    const qsizetype cut = lastSeparator(chosen) + 1;
    const QString folder = chosen.left(cut);
    QString name = chosen.mid(cut).toLower();
    name.remove(extension.toLower());
    if (name.trimmed().isEmpty())
        name = QStringLiteral("relatorio");
    return folder + name + extension;
}

QString chooseReportFile(const ReportFileKind &kind)
{
    QDir work = QDir::current();
    work.mkpath(kind.folder);
    const QString folder = QDir::cleanPath(work.absoluteFilePath(kind.folder));
    const QString fallback = QDir(folder).filePath(QStringLiteral("relatorio"));

    QString name = kit::getSaveFileName(QStringLiteral("*") + kind.extension,
                                        QStringLiteral("Escolha o local e nome do Relatório que será gravado"), folder);
    if (name.trimmed().isEmpty()) {
        name = fallback;
        kit::msgInfo(QStringLiteral("Nenhum Nome de Relatório foi escolhido, será usado o nome default para o "
                                    "relatório gravado, o nome do arquivo que será usado é:") +
                         QDir::toNativeSeparators(name) + kind.extension,
                     kInfoTitle);
    }
    name = reportFileName(QDir::isRelativePath(name) ? work.absoluteFilePath(name) : name, kind.extension);

    if (QFileInfo::exists(name) &&
        !kit::msgNoYes(QStringLiteral("Já existe um arquivo com esse nome deseja substituir ?"),
                       QStringLiteral("Escolha uma Opção"))) {
        name = fallback + kind.extension;
        kit::msgInfo(QStringLiteral("Será usado o nome default para o relatório gravado, o nome do arquivo que será "
                                    "usado é:") +
                         QDir::toNativeSeparators(name),
                     kInfoTitle);
    }
    return name;
}

} // namespace reports
