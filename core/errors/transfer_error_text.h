// What the user reads about a transfer that libcurl could not complete: its error code (CURLcode)
// in Portuguese. libcurl's own text is English and never reaches the user.
// A code without a text of its own gets a general one that names the code.
#pragma once

#include <QString>

namespace core {

QString transferErrorText(int curlCode);

} // namespace core
