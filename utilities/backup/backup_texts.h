// The words of the backup, the restore and the reindexing, in one place.
#pragma once

#include <QString>

namespace utilities::backup_texts {

inline QString u(const char *utf8) { return QString::fromUtf8(utf8); }

inline constexpr char kAviso[] = "Aviso";
inline constexpr char kInformacao[] = "Informação";
inline constexpr char kConfirme[] = "Confirme";
inline constexpr char kAtencao[] = "Atenção";
inline constexpr char kZipMask[] = "*.zip";

// Backup
inline constexpr char kBackupQuestion[] =
    "Essa máquina que está fazendo o Backup é o Servidor, e todas as outras máquinas estão fechadas ?";
inline constexpr char kBackupRefused[] =
    "O backup sempre deve ser feito no servidor, com todas as outras máquinas fechadas, caso esse "
    "procedimento não seja feito o backup poderá não ser feito corretamente";
inline constexpr char kBackupSaveTitle[] = "Escolha um local para Gravar o Backup";
inline constexpr char kBackupWait[] = "Aguarde Fazendo Backup....";
inline constexpr char kBackupDone[] = "Backup realizado com sucesso.";
inline constexpr char kBackupFailed[] = "Backup não pode ser realizado";
inline constexpr char kBackupDateLocked[] =
    "A data do último backup está em uso em outro computador e não foi gravada.";

// Restore
inline constexpr char kRestoreQuestion[] =
    "Essa máquina que está fazendo a Restauração do Backup é o Servidor, e todas as outras máquinas "
    "estão fechadas ?";
inline constexpr char kRestoreRefused[] =
    "A Restauração do backup sempre deve ser feito no servidor, com todas as outras máquinas fechadas, "
    "caso esse procedimento não seja feito a restauração do backup poderá não ser feita corretamente";
inline constexpr char kRestoreOpenTitle[] = "Escolha o Arquivo onde o Backup foi Gravado";
inline constexpr char kNotABackup[] =
    "Não foi possível restaurar o backup, verifique se o arquivo escolhido é mesmo um backup do "
    "programa e tente novamente, qualquer dúvida entre em contato com o suporte, explique a situação e "
    "envie o backup por email.";
inline constexpr char kVersionDiffers1[] =
    "A versão instalada do programa é diferente da versão dos dados que tem no backup, a versão do "
    "backup é:";
inline constexpr char kVersionDiffers2[] = " e a versão do programa é:";
inline constexpr char kVersionDiffers3[] = " para restaurar esse backup é necessário ter a versão ";
inline constexpr char kVersionDiffers4[] = " instalada.";
inline constexpr char kRestoreWait[] = "Aguarde Restaurando o Backup....";
inline constexpr char kRestoreDone[] = "Restauração Realizada com Sucesso";
inline constexpr char kRestoreFailed[] = "Restauração não pode ser realizado";
inline constexpr char kRestoreInUse[] =
    "A Restauração do backup não foi feita, nada foi alterado: as tabelas abaixo estão abertas em outra "
    "máquina. Feche o programa nas outras máquinas e tente novamente.";
inline constexpr char kRestoreUndone[] =
    "A última Restauração do backup foi interrompida antes de terminar. Os arquivos que ela já havia "
    "trocado foram recolocados: os dados estão como estavam antes dela. Faça a Restauração novamente.";
inline constexpr char kRestoreUndoFailed[] =
    "A última Restauração do backup foi interrompida antes de terminar e os arquivos anteriores não puderam "
    "ser recolocados. O programa será fechado para não alterar os dados: entre em contato com o suporte. "
    "Os arquivos estão na pasta ";
inline constexpr char kVersionFolder[] = "versaob";
inline constexpr char kVersionFile[] = "versao.dbf";
inline constexpr char kNoVersion[] = "erro";

// Reindexing
inline constexpr char kReindexQuestion[] =
    "Essa máquina que está fazendo a Reeindexação é o Servidor, e todas as outras máquinas estão fechadas ?";
inline constexpr char kReindexRefused[] =
    "A Reeindexação sempre deve ser feita no servidor, com todas as outras máquinas fechadas, caso esse "
    "procedimento não seja feito a Reeindexação não será feita corretamente";
inline constexpr char kReindexInUse[] =
    "A Reeindexação não foi feita, nenhum índice foi alterado: as tabelas abaixo estão abertas em outra "
    "máquina. Feche o programa nas outras máquinas e tente novamente.";
inline constexpr char kAfterRestore[] = "Restaura";
inline constexpr char kCreatingTitle[] = "Criando Arquivos... Aguarde !";
inline constexpr char kCreatingText[] = "Criando Arquivos";
inline constexpr char kCreatingFile[] = "Criando Arquivo ";

} // namespace utilities::backup_texts
