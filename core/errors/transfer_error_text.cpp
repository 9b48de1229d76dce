#include "core/errors/transfer_error_text.h"

#include <curl/curl.h>

namespace core {
namespace {

struct CodeText {
    CURLcode code;
    const char *text;
};

// The failures the program's transfers can meet: the update check's http and https requests (a
// proxy from the environment included) and the upload of Error.log to the support's FTP server.
const CodeText kTexts[] = {
    {CURLE_UNSUPPORTED_PROTOCOL, "O endereço do servidor usa um protocolo que o programa não aceita."},
    {CURLE_FAILED_INIT, "Não foi possível iniciar a comunicação com o servidor."},
    {CURLE_URL_MALFORMAT, "O endereço do servidor é inválido."},
    {CURLE_NOT_BUILT_IN, "Este computador não tem o recurso de comunicação necessário."},
    {CURLE_COULDNT_RESOLVE_PROXY, "Não foi possível encontrar o servidor proxy."},
    {CURLE_COULDNT_RESOLVE_HOST, "Não foi possível encontrar o servidor, verifique sua conexão com a internet."},
    {CURLE_COULDNT_CONNECT, "Não foi possível conectar ao servidor."},
    {CURLE_WEIRD_SERVER_REPLY, "O servidor deu uma resposta inválida."},
    {CURLE_HTTP2, "Falha na comunicação HTTP/2 com o servidor."},
    {CURLE_PARTIAL_FILE, "A conexão terminou antes de o arquivo chegar inteiro."},
    {CURLE_WRITE_ERROR, "Não foi possível gravar os dados recebidos."},
    {CURLE_OUT_OF_MEMORY, "Não há memória suficiente para receber os dados."},
    {CURLE_OPERATION_TIMEDOUT, "O servidor demorou demais para responder ou para enviar os dados."},
    {CURLE_SSL_CONNECT_ERROR, "Não foi possível estabelecer a conexão segura com o servidor."},
    {CURLE_ABORTED_BY_CALLBACK, "A transferência foi interrompida."},
    {CURLE_GOT_NOTHING, "O servidor fechou a conexão sem responder."},
    {CURLE_SEND_ERROR, "Falha ao enviar dados ao servidor."},
    {CURLE_RECV_ERROR, "Falha ao receber dados do servidor."},
    {CURLE_SSL_CIPHER, "O servidor não aceitou nenhuma forma de criptografia conhecida."},
    {CURLE_PEER_FAILED_VERIFICATION, "O certificado de segurança do servidor não é válido."},
    {CURLE_BAD_CONTENT_ENCODING, "O servidor enviou os dados numa codificação desconhecida."},
    {CURLE_FILESIZE_EXCEEDED, "O arquivo é maior que o tamanho máximo permitido."},
    {CURLE_SSL_CACERT_BADFILE, "Não foi possível ler os certificados de segurança deste computador."},
    {CURLE_SSL_SHUTDOWN_FAILED, "Falha ao encerrar a conexão segura com o servidor."},
    {CURLE_HTTP2_STREAM, "O servidor interrompeu a transmissão HTTP/2."},
    {CURLE_PROXY, "O servidor proxy recusou a conexão."},
    {CURLE_UNRECOVERABLE_POLL, "O sistema falhou ao aguardar os dados do servidor."},
    {CURLE_LOGIN_DENIED, "O servidor recusou o usuário ou a senha."},
    {CURLE_REMOTE_ACCESS_DENIED, "O servidor recusou o acesso ao arquivo ou à pasta."},
    {CURLE_UPLOAD_FAILED, "O servidor recusou o arquivo enviado."},
    {CURLE_READ_ERROR, "Não foi possível ler o arquivo a enviar."},
    {CURLE_REMOTE_DISK_FULL, "Não há espaço no disco do servidor."},
    {CURLE_FTP_WEIRD_PASS_REPLY, "O servidor FTP deu uma resposta inválida à senha."},
    {CURLE_FTP_WEIRD_PASV_REPLY, "O servidor FTP não abriu a conexão de dados."},
    {CURLE_FTP_WEIRD_227_FORMAT, "O servidor FTP indicou a conexão de dados de forma inválida."},
    {CURLE_FTP_CANT_GET_HOST, "Não foi possível conectar à conexão de dados do servidor FTP."},
    {CURLE_FTP_COULDNT_SET_TYPE, "O servidor FTP não aceitou a transferência em modo binário."},
    {CURLE_FTP_PORT_FAILED, "O servidor FTP não aceitou a conexão de dados ativa."},
    {CURLE_FTP_ACCEPT_FAILED, "O servidor FTP não se conectou para a transferência dos dados."},
    {CURLE_FTP_ACCEPT_TIMEOUT, "O servidor FTP demorou demais para abrir a conexão de dados."},
    {CURLE_FTP_PRET_FAILED, "O servidor FTP não aceitou preparar a transferência."},
    {CURLE_QUOTE_ERROR, "O servidor FTP recusou um comando."},
    {CURLE_USE_SSL_FAILED, "O servidor não aceitou a conexão segura pedida."},
};

} // namespace

QString transferErrorText(int curlCode)
{
    for (const CodeText &t : kTexts)
        if (t.code == curlCode)
            return QString::fromUtf8(t.text);
    return QStringLiteral("Erro de comunicação não identificado (código %1).").arg(curlCode);
}

} // namespace core
