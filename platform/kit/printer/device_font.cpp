#include "platform/kit/printer/device_font.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {
struct FaceAlias {
    const char *system;
    const char *here;
};
constexpr FaceAlias kFaceAliases[] = {
    {"ARIAL", "Liberation Sans"},
    {"COURIER NEW", "Liberation Mono"},
    {"COURIER", "Liberation Mono"},
    {"TIMES NEW ROMAN", "Liberation Serif"},
};
} // namespace

QString resolvedFontFace(const QString &face)
{
    const QString key = face.trimmed().toUpper();
    for (const auto &alias : kFaceAliases)
        if (key == QLatin1String(alias.system))
            return QString::fromLatin1(alias.here);
    return face.trimmed();
}

QFont deviceFont(const QString &face, int widthPixels, double heightPoints, int weight, int dpiY)
{
    QFont font(resolvedFontFace(face));
    // Printer text must measure the same on screen, in the preview and on paper.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setPixelSize(std::max(1, int(std::lround(heightPoints * dpiY / 72.0))));
    font.setWeight(QFont::Weight(std::clamp(weight <= 0 ? 400 : weight, 1, 1000)));
    if (widthPixels > 0) {
        const double natural = QFontMetricsF(font).averageCharWidth();
        if (natural > 0)
            font.setStretch(std::clamp(int(std::lround(100.0 * widthPixels / natural)), 1, 4000));
    }
    return font;
}

} // namespace kit
