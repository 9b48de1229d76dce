// Fonts by the system's face names. "ARIAL" and "COURIER NEW" resolve to their metric-compatible
// Liberation faces, so texts measure the same on every machine. A negative height is the
// character height in pixels, a positive one the cell height (the character height is then
// about four fifths of it).
//
// The screens' everyday fonts: dialogFont() "ARIAL" -12 bold, editFont() "COURIER NEW" -13.
// installScreenFonts() (once the QApplication exists) makes them the font of every Dialog and of
// every QLineEdit; a dialog that sets a font of its own passes it on to its edit fields instead.
#pragma once

#include <QFont>
#include <QString>

namespace kit {

QString resolveFace(const QString &face);
QFont makeFont(const QString &face, int height, bool bold = false, bool italic = false);

QFont dialogFont();
QFont editFont();
void installScreenFonts();

} // namespace kit
