#include "core/errors/error_send.h"

#include "core/errors/error_upload.h"

namespace core {

const QString kErrorSendQuestionTitle = QStringLiteral("Ocorreu um Erro no Sistema");
const QString kErrorSendQuestion =
    QStringLiteral("Deseja enviar o arquivo de erro para o suporte técnico ?\n"
                   "Para enviar essas informações é necessário estar conectado a internet,"
                   "ao receber o arquivo vamos analisar os dados e se for necessário vamos fazer as devidas correções. "
                   "Qualquer dúvida entre em contato com o suporte técnico.");
const QString kErrorSentText =
    QStringLiteral("Informações sobre o erro enviados com sucesso, vamos verificar o que pode estar ocorrendo, se for "
                   "necessário vamos lançar uma nova versão o mais breve possível, caso tenha alguma dúvida entre em "
                   "contato com o suporte técnico.");
const QString kErrorNotSentText = QStringLiteral(
    "Não foi possível enviar as informações sobre o erro para o suporte técnico. Verifique a conexão com a "
    "internet e tente novamente, ou entre em contato com o suporte técnico.\nMotivo: ");

bool ENVIARLOGDEERRO(const QString &logPath, const ErrorSendBoxes &boxes, const ImplementationSettings &settings,
                     const QDateTime &now)
{
    if (!boxes.askYesDefaultYes || !boxes.askYesDefaultYes(kErrorSendQuestionTitle, kErrorSendQuestion))
        return false;
    const UploadResult r = runUploadKeepingUiAlive(logPath, errorUploadName(now), settings);
    if (boxes.information)
        boxes.information(QStringLiteral("Informação"), r.ok ? kErrorSentText : kErrorNotSentText + r.error);
    return r.ok;
}

} // namespace core
