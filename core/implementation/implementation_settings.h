// Settings of the implementation: the built-in secrets and hosts (the access switches' cipher key,
// the support FTP server, the update server with its public key and limits) and how much a restore
// may write. They live in this one place, never in config.ini or the data folder, and are never
// logged or shown.
//
// Defaults are the system's own values. An installation may override any of them in a file of
// "name=value" lines: $TAVRELO_IMPLEMENTACAO if set, else ~/.config/tavrelo/implementacao.conf.
// Unknown names and malformed lines are ignored; a missing file leaves the defaults.
#pragma once

#include <string>

namespace core {

struct ImplementationSettings {
    std::string cipherKey;      // key of the access-switch cipher (12 characters)
    std::string supportFtpHost; // support server that receives Error.log
    std::string supportFtpUser;
    std::string supportFtpPassword;
    // The update server's base address: scheme, host, optional port and the "/zam" path; the
    // version files lie under <base>/versoes/, the installers and their signatures in <base>/.
    std::string updateBaseUrl;
    std::string updatePublicKey;             // Ed25519 public key (64 hex digits) that signs the installer;
                                             // empty: no installer is ever accepted
    long updateConnectTimeoutMs = 10000;     // every update request
    long updateRequestTimeoutMs = 20000;     // whole version-file, signature and size requests
    long updateInstallerTimeoutMs = 1800000; // whole installer transfer
    // An installer transfer slower than this many bytes a second for this many seconds in a row fails.
    long updateLowSpeedBytesPerSecond = 1024;
    long updateLowSpeedSeconds = 30;
    long long updateInstallerMaxBytes = 512LL * 1024 * 1024;
    // How many megabytes one restore may write in all (each entry has its own limit in config.ini):
    // an archive of a few megabytes may expand to far more than any real table set.
    long long restoreTotalLimitMb = 2048;
};

// The settings in force, read once on first use.
const ImplementationSettings &implementationSettings();

// Reads settings from a file over the defaults (used at first use, and by tests).
ImplementationSettings loadImplementationSettings(const std::string &path);

// Replaces the settings in force (tests only).
void setImplementationSettings(const ImplementationSettings &settings);

} // namespace core
