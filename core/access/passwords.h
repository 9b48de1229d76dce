// Password hashes of the user table (USU_Senha, C 96).
//   Stored form: the byte 0x01, "pbkdf2-sha256$", the iteration count, "$", the 16-byte salt from
//   the system's secure random source in base64 without padding (22 characters), "$" and the
//   32-byte key PBKDF2-HMAC-SHA-256 derives from the password and that salt, in the same base64
//   (43): 88 characters, blanks to the field's end. The password is taken as typed with its
//   trailing blanks removed (leading blanks count), as UTF-8 bytes, so every character the field
//   takes is a character of the password.
//   No password typed into the old 10-character field can hold the first byte, so a stored value
//   is one of: a value that begins with it, which is a hash (whole and of the current count, or it
//   never checks: a hash cut short or altered is no password); the hexadecimal form of earlier
//   versions (96 lower-case hex digits, salt then key, whole; the current count or, from the
//   CP1252 bytes of the password, the one before it), which checks and says to store the
//   password again in today's form; a password of an older data set kept in the clear (1 to 10
//   characters), checked against the typed text in CP1252 as it was stored, and stored again
//   too. Anything else (blank, or longer than 10 without being a whole hash) never checks. A typed
//   text with characters CP1252 lacks never matches an old form.
//   Every check costs the same key derivations, whatever the stored value (checkNoUser too), so
//   the time taken does not tell a known login from an unknown one.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace core {

// The hash to store for a password. Throws std::runtime_error when no random bytes can be had.
std::string hashPassword(const QString &password);

struct PasswordCheck {
    bool matches = false;
    bool storeAgain = false; // right, but in an old form: store hashPassword(typed) in its place
    explicit operator bool() const { return matches; }
};
PasswordCheck checkPassword(const QString &typed, std::string_view stored);
// The same work as a check, for a login that has no user: never matches.
void checkNoUser(const QString &typed);

// True when the stored value (trailing blanks ignored) is a whole hash in today's stored form.
bool isPasswordHash(std::string_view stored);

// The PBKDF2 iteration counts: the one used for storing, and the one of earlier versions.
int passwordIterations();
int previousPasswordIterations();

// Tests only: lower counts keep the sanitizer runs quick (the earlier count is then half the
// given one). 0 restores the real counts.
void setPasswordIterationsForTests(int iterations);

} // namespace core
