// Password hashes of the user table (USU_Senha, 96 characters).
//   Stored form: 32 lower-case hex digits of a 16-byte salt from the system's secure random source,
//   then 64 of the 32-byte key PBKDF2-HMAC-SHA-256 derives from the password and that salt.
//   The password is the typed CP1252 bytes with trailing blanks removed (leading blanks count).
//   Checking compares in constant time. A stored value not in the hash form is a password kept in
//   the clear by an older data set; it still checks, and the caller re-stores it as a hash.
#pragma once

#include <string>
#include <string_view>

namespace core {

constexpr int kPasswordHashLength = 96;

// The hash to store for a password. Throws std::runtime_error when no random bytes can be had.
std::string hashPassword(std::string_view password);

// True when the typed password matches the stored value (hash form or legacy clear text).
bool checkPassword(std::string_view typed, std::string_view stored);

// True when the stored value (trailing blanks ignored) is in the hash form.
bool isPasswordHash(std::string_view stored);

// The PBKDF2 iteration count used for storing and checking.
int passwordIterations();

// Tests only: a lower count keeps the sanitizer runs quick. 0 restores the real count.
void setPasswordIterationsForTests(int iterations);

} // namespace core
