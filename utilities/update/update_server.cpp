/*
 * Builds the update server's addresses from updateBaseUrl and the HTTP limits for its two kinds of
 * request: small texts under a fixed byte cap, and the installer under caps and speed rules taken
 * from the settings.
 */
#include "utilities/update/update_server.h"

#include "utilities/update/version_file.h"

namespace utilities {

UpdateServer::UpdateServer(const core::ImplementationSettings &settings) : base(settings.updateBaseUrl)
{
    // Every trailing slash is removed, so a base such as "x/" or "x//" joins each path with a
    // single "/".
    while (!base.empty() && base.back() == '/')
        base.pop_back();
}

// The name is static and depends only on the date; dateName gives an empty string for the empty
// date, leaving just ".exe".
std::string UpdateServer::installerName(text::Date newest) { return dateName(newest).toStdString() + ".exe"; }

std::string UpdateServer::installerUrl(text::Date newest) const { return base + "/" + installerName(newest); }

HttpLimits smallTextLimits(const core::ImplementationSettings &settings)
{
    HttpLimits l;
    l.connectTimeoutMs = settings.updateConnectTimeoutMs;
    l.totalTimeoutMs = settings.updateRequestTimeoutMs;
    // 4096 bytes holds a 128-digit signature with its surrounding blanks, and also the version
    // texts.
    l.maxBytes = 4096;
    return l;
}

HttpLimits installerLimits(const core::ImplementationSettings &settings)
{
    HttpLimits l;
    l.connectTimeoutMs = settings.updateConnectTimeoutMs;
    l.totalTimeoutMs = settings.updateInstallerTimeoutMs;
    l.lowSpeedBytesPerSecond = settings.updateLowSpeedBytesPerSecond;
    l.lowSpeedSeconds = settings.updateLowSpeedSeconds;
    // The settings' maximum is converted to the unsigned type of maxBytes.
    l.maxBytes = static_cast<std::uint64_t>(settings.updateInstallerMaxBytes);
    return l;
}

} // namespace utilities
