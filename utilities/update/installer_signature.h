// The check of a downloaded installer. The update server publishes beside each installer
// "<name>.sig": the Ed25519 signature, as 128 hexadecimal digits (blanks and line ends around them
// allowed), of the statement
//     "tavrelo-instalador\n" <name> "\n" <SHA-256 of the installer, 64 lowercase hex digits> "\n"
// where <name> is the installer's name on the server ("15062026.exe"). Binding the name keeps an
// older signed installer from passing for the newest one. The public key is pinned in the
// implementation settings as 64 hexadecimal digits.
//   Sha256                  the digest of the bytes given to it, block by block.
//   installerStatement      the statement for a name and a digest.
//   verifyInstallerSignature  true only when the key and the signature are well formed and the
//                           signature verifies; an empty key verifies nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace utilities {

class Sha256 {
  public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;
    void add(const char *data, std::size_t size);
    std::string hex(); // ends the digest

  private:
    struct State;
    std::unique_ptr<State> state_;
};

std::string installerStatement(std::string_view installerName, std::string_view sha256Hex);
bool verifyInstallerSignature(std::string_view statement, std::string_view signatureText,
                              std::string_view publicKeyHex);

// Hexadecimal digits to bytes; false on an odd count or a non-digit.
bool bytesFromHex(std::string_view hex, std::string &bytes);
std::string hexFromBytes(std::string_view bytes);

} // namespace utilities
