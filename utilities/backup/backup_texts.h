// The words of the backup, the restore and the reindexing, in one place.
#pragma once

#include <QString>

namespace utilities::backup_texts {

using namespace Qt::StringLiterals;

inline const QString kAviso = u"Aviso"_s;
inline const QString kInformacao = u"Informação"_s;
inline const QString kConfirme = u"Confirme"_s;
inline const QString kAtencao = u"Atenção"_s;
inline const QString kZipMask = u"*.zip"_s;

// Backup
inline const QString kBackupQuestion =
    u"Essa máquina que está fazendo o Backup é o Servidor, e todas as outras máquinas estão fechadas ?"_s;
inline const QString kBackupRefused =
    u"O backup sempre deve ser feito no servidor, com todas as outras máquinas fechadas, caso esse "
    "procedimento não seja feito o backup poderá não ser feito corretamente"_s;
inline const QString kBackupSaveTitle = u"Escolha um local para Gravar o Backup"_s;
inline const QString kBackupWait = u"Aguarde Fazendo Backup...."_s;
inline const QString kBackupDone = u"Backup realizado com sucesso."_s;
inline const QString kBackupFailed = u"Backup não pode ser realizado"_s;
// After "Backup realizado com sucesso.", when the date could not be stored (%1 what failed, naming
// the file).
inline const QString kBackupDateNotStored = u"A data do último backup não foi gravada: %1."_s;
inline const QString kBackupDateLocked =
    u"A data do último backup está em uso em outro computador e não foi gravada."_s;

// Restore
inline const QString kRestoreQuestion =
    u"Essa máquina que está fazendo a Restauração do Backup é o Servidor, e todas as outras máquinas "
    "estão fechadas ?"_s;
inline const QString kRestoreRefused =
    u"A Restauração do backup sempre deve ser feito no servidor, com todas as outras máquinas fechadas, "
    "caso esse procedimento não seja feito a restauração do backup poderá não ser feita corretamente"_s;
inline const QString kRestoreOpenTitle = u"Escolha o Arquivo onde o Backup foi Gravado"_s;
inline const QString kNotABackup =
    u"Não foi possível restaurar o backup, verifique se o arquivo escolhido é mesmo um backup do "
    "programa e tente novamente, qualquer dúvida entre em contato com o suporte, explique a situação e "
    "envie o backup por email."_s;
inline const QString kVersionDiffers1 =
    u"A versão instalada do programa é diferente da versão dos dados que tem no backup, a versão do "
    "backup é:"_s;
inline const QString kVersionDiffers2 = u" e a versão do programa é:"_s;
inline const QString kVersionDiffers3 = u" para restaurar esse backup é necessário ter a versão "_s;
inline const QString kVersionDiffers4 = u" instalada."_s;
inline const QString kRestoreWait = u"Aguarde Restaurando o Backup...."_s;
inline const QString kRestoreDone = u"Restauração Realizada com Sucesso"_s;
inline const QString kRestoreFailed = u"Restauração não pode ser realizado"_s;
// The ending of a restore done whose scratch tables could not be made anew; their names follow.
inline const QString kRestoreDoneScratchMissing =
    u"Restauração Realizada com Sucesso: os dados do backup estão todos no lugar. Mas as tabelas de trabalho "
    "abaixo, que os relatórios e as buscas usam, não puderam ser criadas de novo por falta de espaço ou por erro "
    "no disco. Libere espaço no disco da pasta %1: elas serão criadas quando forem usadas ou na próxima vez "
    "que o programa for aberto."_s;
inline const QString kRestoreInUse =
    u"A Restauração do backup não foi feita, nada foi alterado: as tabelas abaixo estão abertas em outra "
    "máquina. Feche o programa nas outras máquinas e tente novamente."_s;
inline const QString kRestoreUndone =
    u"A última Restauração do backup foi interrompida antes de terminar. Os arquivos que ela já havia "
    "trocado foram recolocados: os dados estão como estavam antes dela. Faça a Restauração novamente."_s;
// A start that finds the journal of a restore that stopped before it moved any file.
inline const QString kRestoreNotDone =
    u"A última Restauração do backup foi interrompida antes de trocar qualquer arquivo e não foi feita: os dados "
    "estão como estavam antes dela. Faça a Restauração novamente."_s;
inline const QString kRestoreTooLarge =
    u"A Restauração do backup não foi feita, nada foi alterado: descompactados, os arquivos deste backup "
    "passariam de %1 MB, o máximo que uma restauração pode gravar."_s;
inline const QString kRestoreNoSpace =
    u"A Restauração do backup não foi feita, nada foi alterado: não há espaço livre suficiente no disco da "
    "pasta %1. São necessários %2 e há %3 livres. Libere espaço no disco e tente novamente."_s;
// A disk that refused a write for want of room although it had what the restore counted by then
// (another program freed room meanwhile, or the disk keeps room back): no figure can be backed.
inline const QString kRestoreNoRoomLeft =
    u"A Restauração do backup não foi feita, nada foi alterado: não há espaço livre suficiente no disco da "
    "pasta %1, que recusou uma gravação por falta de espaço. Libere espaço no disco e tente novamente."_s;
// A disk that has room but can take no more files (its files and folders are all used up).
inline const QString kRestoreNoFiles =
    u"A Restauração do backup não foi feita, nada foi alterado: não é possível criar mais arquivos no disco da "
    "pasta %1, embora ainda haja espaço livre nele. A restauração precisa criar %2 arquivos e pastas e o disco "
    "só permite criar mais %3. Apague arquivos desnecessários desse disco e tente novamente."_s;
inline const QString kRestoreNoFilesLeft =
    u"A Restauração do backup não foi feita, nada foi alterado: não é possível criar mais arquivos no disco da "
    "pasta %1, embora ainda haja espaço livre nele. Apague arquivos desnecessários desse disco e tente "
    "novamente."_s;
// After "Restauração não pode ser realizado", when the reindexing that follows it met the disk's
// failure too (%1 what failed, naming the file).
inline const QString kRestoreFailedIndexesLeft =
    u"Os índices também não puderam ser refeitos depois dela: %1. Os dados continuam como estavam antes da "
    "restauração. Quando o disco da pasta %2 voltar a funcionar, faça a Reindexação (menu Utilitários)."_s;
inline const QString kRestoreFinished =
    u"A última Restauração do backup foi interrompida depois de colocar os arquivos do backup no lugar. "
    "Ela foi concluída agora, com os índices refeitos: os dados são os do backup."_s;
// A start that cannot undo or finish a restore cut short while its tables are open elsewhere.
inline const QString kRestoreUndoBlocked =
    u"A última Restauração do backup foi interrompida antes de terminar e não pôde ser desfeita agora"_s;
inline const QString kRestoreFinishBlocked =
    u"A última Restauração do backup foi interrompida depois de colocar os arquivos do backup no lugar e não pôde "
    "ser concluída agora"_s;
inline const QString kRestoreBlockedInUse =
    u", nada foi alterado: as tabelas abaixo estão abertas em outra máquina. O programa será fechado: feche o "
    "programa nas outras máquinas e abra-o novamente nesta."_s;
// The action-log lines of a restore that a start undid or finished.
inline const QString kRestoreUndoneLog = u"Restauração interrompida desfeita"_s;
inline const QString kRestoreFinishedLog = u"Restauração interrompida concluída, índices refeitos"_s;
inline const QString kRestoreNotDoneLog = u"Restauração interrompida antes de trocar arquivos"_s;
inline const QString kRestoreUndoFailed =
    u"A última Restauração do backup foi interrompida antes de terminar e os arquivos anteriores não puderam "
    "ser recolocados. O programa será fechado para não alterar os dados: entre em contato com o suporte. "
    "Os arquivos estão na pasta "_s;
inline const QString kVersionFolder = u"versaob"_s;
inline const QString kVersionFile = u"versao.dbf"_s;
inline const QString kNoVersion = u"erro"_s;

// Reindexing
inline const QString kReindexQuestion =
    u"Essa máquina que está fazendo a Reeindexação é o Servidor, e todas as outras máquinas estão fechadas ?"_s;
inline const QString kReindexRefused =
    u"A Reeindexação sempre deve ser feita no servidor, com todas as outras máquinas fechadas, caso esse "
    "procedimento não seja feito a Reeindexação não será feita corretamente"_s;
inline const QString kReindexInUse =
    u"A Reeindexação não foi feita, nenhum índice foi alterado: as tabelas abaixo estão abertas em outra "
    "máquina. Feche o programa nas outras máquinas e tente novamente."_s;
inline const QString kAfterRestore = u"Restaura"_s;
inline const QString kCreatingTitle = u"Criando Arquivos... Aguarde !"_s;
inline const QString kCreatingText = u"Criando Arquivos"_s;
inline const QString kCreatingFile = u"Criando Arquivo "_s;

} // namespace utilities::backup_texts
