// What the user reads about a request that libcurl could not complete: its error code (CURLcode,
// HttpReply::curlCode) in Portuguese. libcurl's own text is English and stays in HttpReply::error.
// A code without a text of its own gets a general one that names the code.
#pragma once

#include <QString>

namespace utilities {

QString transferErrorText(int curlCode);

} // namespace utilities
