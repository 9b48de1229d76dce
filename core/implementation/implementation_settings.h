// Settings of the implementation: the built-in secrets and hosts (the access switches' cipher key,
// the support FTP server, the update server and its public key). They live in this one place,
// never in config.ini or the data folder, and are never logged or shown.
//
// Defaults are the system's own values. An installation may override any of them in a file of
// "name=value" lines: $TAVRELO_IMPLEMENTACAO if set, else ~/.config/tavrelo/implementacao.conf.
// Unknown names and malformed lines are ignored; a missing file leaves the defaults.
#pragma once

#include <string>

namespace core {

struct ImplementationSettings {
    std::string cipherKey;           // key of the access-switch cipher (12 characters)
    std::string supportFtpHost;      // support server that receives Error.log
    std::string supportFtpUser;
    std::string supportFtpPassword;
    std::string updateHost;          // web server with versao.txt, requer.txt and the installer
    std::string updatePublicKey;     // Ed25519 public key (hex) that signs the installer
};

// The settings in force, read once on first use.
const ImplementationSettings &implementationSettings();

// Reads settings from a file over the defaults (used at first use, and by tests).
ImplementationSettings loadImplementationSettings(const std::string &path);

// Replaces the settings in force (tests only).
void setImplementationSettings(const ImplementationSettings &settings);

} // namespace core
