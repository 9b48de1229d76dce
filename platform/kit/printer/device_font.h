// Fonts for a page-printer device, given as the system gives them: a face, an average character
// width and a height in points, a weight (400 normal, 700 bold). Faces resolve as the kit's
// screen fonts do ("ARIAL", "COURIER NEW" to the metric-compatible Liberation faces, fonts.h), so
// that text laid out in their metrics keeps its place. The result is sized in device pixels.
#pragma once

#include <QFont>
#include <QString>

namespace kit {

// heightPoints at dpiY gives the pixel size; widthPixels 0 keeps the face's own proportions,
// otherwise the font is stretched so that its average character is that wide.
QFont deviceFont(const QString &face, int widthPixels, double heightPoints, int weight, int dpiY);

} // namespace kit
