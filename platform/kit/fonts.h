// Fonts by the system's face names. "ARIAL" and "COURIER NEW" resolve to their metric-compatible
// Liberation faces, so texts measure the same on every machine. A negative height is the
// character height in pixels, a positive one the cell height (the character height is then
// about four fifths of it).
#pragma once

#include <QFont>
#include <QString>

namespace kit {

QString resolveFace(const QString &face);
QFont makeFont(const QString &face, int height, bool bold = false, bool italic = false);

} // namespace kit
