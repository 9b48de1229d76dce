#include "utilities/settings/data_folder.h"

#include "utilities/settings/settings_dialog.h"

#include "core/settings/settings.h"
#include "core/tables/fields.h"
#include "core/tables/paths.h"
#include "core/tables/table_set.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/error.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/focus.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <optional>
#include <string>

using namespace Qt::StringLiterals;

namespace utilities {
namespace {

const QString kInformacao = u"Informação"_s;

std::string inFolder(const QString &folder, const char *file) { return QFile::encodeName(folder).toStdString() + file; }

bool holdsTheTables(const QString &folder) { return core::fileExistsAnyCase(inFolder(folder, "GRP00.DBF")); }

bool letsCreateFiles(const QString &folder)
{
    QFile test(QFile::decodeName(dbf::findFileAnyCase(inFolder(folder, "TESTE.TXT")).c_str()));
    if (!test.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    test.close();
    return true;
}

// The version stamp of the folder, trimmed; nothing when the stamp is there but cannot be read.
std::optional<QString> storedVersion(const std::string &path)
{
    try {
        // An engine of its own, so the program's open tables and aliases are left alone.
        dbf::Engine stamp;
        if (!stamp.open(path, core::kVersaoAlias, dbf::OpenMode::Exclusive))
            return std::nullopt;
        dbf::WorkArea &ver = *stamp.area(core::kVersaoAlias);
        ver.goTop();
        const QString stored = core::fieldStr(ver, "VERSAO").trimmed();
        stamp.closeAll();
        return stored;
    } catch (const dbf::Error &) {
        return std::nullopt;
    }
}

bool sameVersion(const QString &folder)
{
    const std::string path = inFolder(folder, core::kVersaoFile);
    if (!core::fileExistsAnyCase(path))
        return true;
    const std::optional<QString> stored = storedVersion(dbf::findFileAnyCase(path));
    if (!stored) {
        kit::msgAlert(u"Não foi possível ler a versão do sistema do servidor (o arquivo "
                      "VERSAO.DBF está em uso ou danificado). Tente novamente."_s,
                      kInformacao);
        return false;
    }
    const QString &program = core::amb().CVERSAO;
    if (program.startsWith(*stored))
        return true;
    kit::msgAlert(u"A versão do sistema na estação deve ser igual a versão do sistema do "
                  "servidor, a versão do servidor é:"_s +
                      *stored + u" e a versão da estação é:"_s + program +
                      u" para utilizar o programa em rede as versões dos programas deve ser iguais"_s,
                  kInformacao);
    return false;
}

} // namespace

QString withFolderSeparator(const QString &folder)
{
    const QString trimmed = folder.trimmed();
    const QString separator = QDir::separator();
    if (trimmed.isEmpty() || trimmed.endsWith(separator))
        return trimmed;
    return trimmed + separator;
}

bool TESTA_PATH(kit::Edit &folderField, const QString &mode)
{
    const QString folder = withFolderSeparator(folderField.value());
    if (!folder.isEmpty() && folder != folderField.value().trimmed())
        folderField.setValue(folder.leftJustified(std::max<int>(kDataFolderWidth, folder.size()), QLatin1Char(' ')));

    if (!holdsTheTables(folder)) {
        kit::msgAlert(u"Caminho Não Encontrado, Verifique se o Caminho para a Base de Dados "
                      "está correto !"_s,
                      kInformacao);
        return false;
    }
    if (mode != QLatin1String(kGravaPath))
        kit::msgInfo(QStringLiteral("Caminho Encontrado !"), kInformacao);

    if (!letsCreateFiles(folder)) {
        kit::msgAlert(u"O Caminho foi encontrado, mas o campartilhamento não está deixando que "
                      "os usuários alterem os Arquivos do Compartilhamento, o Compartilhamento "
                      "deve estar setado para que os usuários possam alterar os arquivos"_s,
                      kInformacao);
        return false;
    }
    return sameVersion(folder);
}

void CAMINHO_DADOS()
{
    using namespace data_folder_ids;
    kit::Dialog dialog(QStringLiteral("fCaminho_Dados"));
    kit::Edit &folder = dialog.edit(kFolder);
    const QString current = core::amb().AMB_CPATH;
    // A longer folder than the field's 80 characters widens the field instead of losing its end.
    folder.setValue(current.leftJustified(std::max<int>(kDataFolderWidth, current.size()), QLatin1Char(' ')));

    shapeSettingsDialog(dialog,
                        {QStringLiteral("fCaminho_Dados"), QStringLiteral("Caminho da Base de Dados"), kTitle,
                         u"Configuração para o caminho da base de dados"_s, kGravar, kFechar},
                        [&folder] {
                            if (!TESTA_PATH(folder, QLatin1String(kGravaPath)))
                                return false;
                            IniWrites ini;
                            ini.write(QStringLiteral("DADOS"), QStringLiteral("PATH"), folder.value(),
                                      QStringLiteral("AMB_CPATH"));
                            if (!ini.report())
                                return false;
                            kit::msgInfo(QStringLiteral("Dados Alterados com Sucesso"));
                            return true;
                        });
    kit::Button &testar = dialog.button(kTestar);
    testar.setCaption(QStringLiteral("Testar"));
    testar.setBitmap(QStringLiteral("BMPTESTAR"));
    testar.onClick([&folder] { TESTA_PATH(folder); });
    dialog.onInit([&folder] { kit::setFocusLater(folder.widget()); });
    runSettingsDialog(dialog);
}

} // namespace utilities
