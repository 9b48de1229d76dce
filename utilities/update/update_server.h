// The addresses and limits of the update server, from the implementation settings: the version
// file <base>/versoes/versao.txt, the required version <base>/versoes/requer.txt, the installer
// <base>/<ddmmyyyy>.exe with its signature beside it, and the updates page <base> itself. The
// installer's address and name are made from a validated date only, never from the server's text.
#pragma once

#include "core/implementation/implementation_settings.h"
#include "platform/text/date.h"
#include "utilities/update/http_client.h"

#include <string>

namespace utilities {

struct UpdateServer {
    std::string base; // without a trailing "/"

    explicit UpdateServer(const core::ImplementationSettings &settings);

    std::string versionFileUrl() const { return base + "/versoes/versao.txt"; }
    std::string requiredFileUrl() const { return base + "/versoes/requer.txt"; }
    std::string updatesPageUrl() const { return base; }
    std::string installerUrl(text::Date newest) const;
    static std::string signatureUrl(const std::string &installerUrl) { return installerUrl + ".sig"; }
    static std::string installerName(text::Date newest); // "ddmmyyyy.exe"
};

// The version texts and signatures are a few bytes; the limits keep an error page or a stalled
// server from being read for long.
HttpLimits smallTextLimits(const core::ImplementationSettings &settings);
HttpLimits installerLimits(const core::ImplementationSettings &settings);

} // namespace utilities
