#include "platform/kit/fonts.h"

#include <QApplication>

#include <algorithm>

namespace kit {

QString resolveFace(const QString &face)
{
    const QString key = face.trimmed().toUpper();
    if (key == QLatin1String("ARIAL"))
        return QStringLiteral("Liberation Sans");
    if (key == QLatin1String("COURIER NEW"))
        return QStringLiteral("Liberation Mono");
    if (key == QLatin1String("TIMES NEW ROMAN"))
        return QStringLiteral("Liberation Serif");
    return face.trimmed();
}

QFont makeFont(const QString &face, int height, bool bold, bool italic)
{
    QFont font(resolveFace(face));
    const bool mono = font.family() == QLatin1String("Liberation Mono");
    font.setStyleHint(mono ? QFont::TypeWriter : QFont::SansSerif);
    if (height != 0)
        font.setPixelSize(height < 0 ? -height : std::max(1, height * 4 / 5));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont dialogFont() { return makeFont(QStringLiteral("ARIAL"), -12, true); }

QFont editFont() { return makeFont(QStringLiteral("COURIER NEW"), -13); }

void installScreenFonts()
{
    QApplication::setFont(dialogFont(), "kit::Dialog");
    QApplication::setFont(editFont(), "QLineEdit");
}

} // namespace kit
