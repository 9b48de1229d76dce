// A number shown under a picture mask (text/picture.h) as a QString, for screens and grids that
// hold their masks as QStrings. The mask is read anew on each call; a column showing many values
// under one mask keeps a text::NumberPicture instead.
#pragma once

#include <QString>

namespace kit {

QString formatted(double value, const QString &mask);
// The widest text the mask shows: every digit position filled (what a grid column sizes for).
QString widestFormatted(const QString &mask);

} // namespace kit
