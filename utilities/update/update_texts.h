// The texts of the update check, as the user reads them.
#pragma once

namespace utilities::update_texts {

inline constexpr char kInformacao[] = "Informação";
inline constexpr char kConfirmacao[] = "Confirmação";
inline constexpr char kInformacoes[] = "Informações";

inline constexpr char kWaitTitle[] = "Aguarde....";
inline constexpr char kWaitText[] = "Aguarde verificando se existe uma nova versão disponível";

inline constexpr char kVersionsCaption[] = "Versão Atual";
inline constexpr char kNewestLabel[] = "Última Versão:";
inline constexpr char kDownloadButton[] = "Fazer Download";
inline constexpr char kSiteButton[] = "Ir Para Página de Atualizações na Internet";
inline constexpr char kCloseButton[] = "Fechar";

inline constexpr char kNoVersionInfo[] =
    "Não consegui pegar as informações sobre a última versão disponível, verifique sua conexão com a internet, "
    "caso o problema persista entre em contato com nosso suporte técnico.";
inline constexpr char kBackupQuestion[] = "Já fez o backup dos dados e gravou em um local seguro ?";
inline constexpr char kBackupFirst[] =
    "Faça o backup dos dados antes de atualizar o programa, e não se esqueça de fazer o backup todos os dias.";
inline constexpr char kSureQuestion[] = "Tem certeza que deseja fazer o download e  instalar essa nova versão ?";
inline constexpr char kNoRequirementInfo[] =
    "Não consegui pegar as informações sobre o requerimento da versão a ser instalada, tente novamente mais tarde, "
    "caso o problema persista entre em contato com nosso suporte técnico.";
inline constexpr char kRequires1[] = "Para instalar a versão ";
inline constexpr char kRequires2[] = " é necessário ter instalado pelo menos a versão ";
inline constexpr char kRequires3[] = " primeiro você deverá atualizar o sistema para a versão ";
inline constexpr char kRequires4[] = " essa atualização deve ser feita pela nossa página de atualizações.";
inline constexpr char kSaveTitle[] = "Escolha um local para gravar o instalador.";
inline constexpr char kSaveMask[] = "*.exe";

inline constexpr char kDownloadCaption[] = "Aguarde a finalização do download";
inline constexpr char kSocketError[] = "Socket error:";
inline constexpr char kDownloaded[] =
    "Download efetuado com sucesso, agora o programa vai ser fechado e o instalador da atualização será aberto "
    "para fazer a instalação da atualização.";
inline constexpr char kDownloadFailed[] =
    "Não foi possível fazer o download, tente novamente, caso o problema venha a persistir, entre em contato com "
    "o suporte técnico.";
// The installer is in place but the desktop could not start it: the program keeps running and
// says where the file is.
inline constexpr char kNotStarted1[] = "Não foi possível abrir o instalador da atualização. Ele foi gravado em ";
inline constexpr char kNotStarted2[] = " ; abra esse arquivo para fazer a instalação da atualização.";

} // namespace utilities::update_texts
