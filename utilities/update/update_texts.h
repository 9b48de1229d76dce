// The texts of the update check, as the user reads them.
#pragma once

#include <QString>

namespace utilities::update_texts {

using namespace Qt::StringLiterals;

// These three are the box titles: kInformacao for most alerts and notices, kConfirmacao for the
// backup question and kInformacoes for the second question.
inline const QString kInformacao = u"Informação"_s;
inline const QString kConfirmacao = u"Confirmação"_s;
inline const QString kInformacoes = u"Informações"_s;

// Shown in the wait box while PEGA_VERSOES runs.
inline const QString kWaitTitle = u"Aguarde...."_s;
inline const QString kWaitText = u"Aguarde verificando se existe uma nova versão disponível"_s;

inline const QString kVersionsCaption = u"Versão Atual"_s;
inline const QString kNewestLabel = u"Última Versão:"_s;
inline const QString kDownloadButton = u"Fazer Download"_s;
inline const QString kSiteButton = u"Ir Para Página de Atualizações na Internet"_s;
inline const QString kCloseButton = u"Fechar"_s;

inline const QString kNoVersionInfo =
    u"Não consegui pegar as informações sobre a última versão disponível, verifique sua conexão com a internet, "
    "caso o problema persista entre em contato com nosso suporte técnico."_s;
// Asked with msgNoYes; a no answer shows kBackupFirst and the download stops.
inline const QString kBackupQuestion = u"Já fez o backup dos dados e gravou em um local seguro ?"_s;
inline const QString kBackupFirst =
    u"Faça o backup dos dados antes de atualizar o programa, e não se esqueça de fazer o backup todos os dias."_s;
inline const QString kSureQuestion = u"Tem certeza que deseja fazer o download e  instalar essa nova versão ?"_s;
inline const QString kNoRequirementInfo =
    u"Não consegui pegar as informações sobre o requerimento da versão a ser instalada, tente novamente mais tarde, "
    "caso o problema persista entre em contato com nosso suporte técnico."_s;
// DOWNLOADVERSAO joins kRequires1 through kRequires4 around the newest version's text and then the
// required version's text twice.
inline const QString kRequires1 = u"Para instalar a versão "_s;
inline const QString kRequires2 = u" é necessário ter instalado pelo menos a versão "_s;
inline const QString kRequires3 = u" primeiro você deverá atualizar o sistema para a versão "_s;
inline const QString kRequires4 = u" essa atualização deve ser feita pela nossa página de atualizações."_s;
inline const QString kSaveTitle = u"Escolha um local para gravar o instalador."_s;
// The filter passed to the save dialog.
inline const QString kSaveMask = u"*.exe"_s;

inline const QString kDownloadCaption = u"Aguarde a finalização do download"_s;
// GET_FILE_SIZE follows this with a line break and the Portuguese text for the libcurl error code.
inline const QString kSocketError = u"Socket error:"_s;
// Shown once the installer has verified and been committed, before the desktop is asked to start
// it.
inline const QString kDownloaded =
    u"Download efetuado com sucesso, agora o programa vai ser fechado e o instalador da atualização será aberto "
    "para fazer a instalação da atualização."_s;
// Shown for any failure of receiveVerifiedInstaller: the file, the download, the signature, its
// verification, a cancel or the commit.
inline const QString kDownloadFailed =
    u"Não foi possível fazer o download, tente novamente, caso o problema venha a persistir, entre em contato com "
    "o suporte técnico."_s;
// The installer is in place but the desktop could not start it: the program keeps running and
// says where the file is.
inline const QString kNotStarted1 = u"Não foi possível abrir o instalador da atualização. Ele foi gravado em "_s;
// Shown as kNotStarted1 followed by the saved path and then this text.
inline const QString kNotStarted2 = u" ; abra esse arquivo para fazer a instalação da atualização."_s;

} // namespace utilities::update_texts
