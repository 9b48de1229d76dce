#include "core/errors/transfer_error_text.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <map>
#include <string>

using namespace core;

// Over every code libcurl has: never its English text; a code without a text of its own is named
// by its number; no two codes share a text by mistake.
TEST(TransferErrorText, EveryCodeReadsInPortuguese)
{
    std::map<std::string, int> seen;
    for (int code = 1; code < CURL_LAST; ++code) {
        const std::string text = transferErrorText(code).toStdString();
        EXPECT_NE(text, curl_easy_strerror(CURLcode(code))) << code;
        EXPECT_FALSE(text.empty()) << code;
        if (text.starts_with("Erro de comunicação não identificado")) {
            EXPECT_EQ(text, "Erro de comunicação não identificado (código " + std::to_string(code) + ").");
            continue;
        }
        const auto [it, fresh] = seen.emplace(text, code);
        EXPECT_TRUE(fresh) << code << " and " << it->second << ": " << text;
    }
    EXPECT_EQ(transferErrorText(CURL_LAST + 7).toStdString(),
              "Erro de comunicação não identificado (código " + std::to_string(CURL_LAST + 7) + ").");
    // The failures of the update's requests and of the error log's upload all have a text of their own.
    for (CURLcode code :
         {CURLE_COULDNT_RESOLVE_HOST, CURLE_COULDNT_RESOLVE_PROXY, CURLE_COULDNT_CONNECT, CURLE_OPERATION_TIMEDOUT,
          CURLE_GOT_NOTHING, CURLE_SEND_ERROR, CURLE_RECV_ERROR, CURLE_PARTIAL_FILE, CURLE_WEIRD_SERVER_REPLY,
          CURLE_SSL_CONNECT_ERROR, CURLE_PEER_FAILED_VERIFICATION, CURLE_LOGIN_DENIED, CURLE_REMOTE_ACCESS_DENIED,
          CURLE_UPLOAD_FAILED, CURLE_REMOTE_DISK_FULL})
        EXPECT_EQ(seen.count(transferErrorText(code).toStdString()), 1u) << code;
}
