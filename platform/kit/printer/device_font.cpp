#include "platform/kit/printer/device_font.h"

#include "platform/kit/fonts.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace kit {

QFont deviceFont(const QString &face, int widthPixels, double heightPoints, int weight, int dpiY)
{
    QFont font(resolveFace(face));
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
