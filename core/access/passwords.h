// Password hashes of the user table (USU_Senha, 96 characters).
//   Stored form: 32 lower-case hex digits of a 16-byte salt from the system's secure random source,
//   then 64 of the 32-byte key PBKDF2-HMAC-SHA-256 derives from the password and that salt. The
//   password is taken as typed with its trailing blanks removed (leading blanks count), as UTF-8
//   bytes, so every character the field takes is a character of the password.
//   Hashes stored by earlier versions were derived with a lower iteration count from the CP1252
//   bytes of the password: they still check, and the check says to store the password again.
//   A stored value of the old clear-text form (1 to 10 characters that cannot be what is left of a
//   damaged hash) checks against the typed text in CP1252, as it was stored; a blank or damaged
//   value never checks. A typed text with characters CP1252 lacks never matches an old form.
//   Every check costs the same key derivations, whatever the stored value (checkNoUser too), so
//   the time taken does not tell a known login from an unknown one.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace core {

constexpr int kPasswordHashLength = 96;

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

// True when the stored value (trailing blanks ignored) is in the hash form.
bool isPasswordHash(std::string_view stored);

// The PBKDF2 iteration counts: the one used for storing, and the one of earlier versions.
int passwordIterations();
int previousPasswordIterations();

// Tests only: lower counts keep the sanitizer runs quick (the earlier count is then half the
// given one). 0 restores the real counts.
void setPasswordIterationsForTests(int iterations);

} // namespace core
