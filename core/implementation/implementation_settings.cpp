#include "core/implementation/implementation_settings.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace core {
namespace {

ImplementationSettings defaults()
{
    ImplementationSettings s;
    s.cipherKey = "tavrelo chav";
    s.supportFtpHost = "ftp.tavrelo.com.br";
    s.supportFtpUser = "suporte";
    s.supportFtpPassword = "suporte";
    s.updateBaseUrl = "http://www.tavrelo.com.br/zam";
    s.updatePublicKey = "";
    return s;
}

std::string trim(const std::string &s)
{
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string defaultPath()
{
    if (const char *p = std::getenv("TAVRELO_IMPLEMENTACAO"); p && *p)
        return p;
    if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/tavrelo/implementacao.conf";
    if (const char *home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/tavrelo/implementacao.conf";
    return {};
}

std::optional<ImplementationSettings> &current()
{
    static std::optional<ImplementationSettings> s;
    return s;
}

// A positive whole number replaces the default; anything else leaves it.
template <class N> void readPositive(const std::string &value, N &into)
{
    N n = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec == std::errc() && end == value.data() + value.size() && n > 0)
        into = n;
}

} // namespace

ImplementationSettings loadImplementationSettings(const std::string &path)
{
    ImplementationSettings s = defaults();
    if (path.empty())
        return s;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        auto eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos)
            continue;
        const std::string name = trim(line.substr(0, eq));
        const std::string value = trim(line.substr(eq + 1));
        if (name == "cipherKey" && !value.empty())
            s.cipherKey = value;
        else if (name == "supportFtpHost")
            s.supportFtpHost = value;
        else if (name == "supportFtpUser")
            s.supportFtpUser = value;
        else if (name == "supportFtpPassword")
            s.supportFtpPassword = value;
        else if (name == "updateBaseUrl")
            s.updateBaseUrl = value;
        else if (name == "updatePublicKey")
            s.updatePublicKey = value;
        else if (name == "updateConnectTimeoutMs")
            readPositive(value, s.updateConnectTimeoutMs);
        else if (name == "updateRequestTimeoutMs")
            readPositive(value, s.updateRequestTimeoutMs);
        else if (name == "updateInstallerTimeoutMs")
            readPositive(value, s.updateInstallerTimeoutMs);
        else if (name == "updateLowSpeedBytesPerSecond")
            readPositive(value, s.updateLowSpeedBytesPerSecond);
        else if (name == "updateLowSpeedSeconds")
            readPositive(value, s.updateLowSpeedSeconds);
        else if (name == "updateInstallerMaxBytes")
            readPositive(value, s.updateInstallerMaxBytes);
        else if (name == "restoreTotalLimitMb")
            readPositive(value, s.restoreTotalLimitMb);
    }
    return s;
}

const ImplementationSettings &implementationSettings()
{
    if (!current())
        current() = loadImplementationSettings(defaultPath());
    return *current();
}

void setImplementationSettings(const ImplementationSettings &settings) { current() = settings; }

} // namespace core
