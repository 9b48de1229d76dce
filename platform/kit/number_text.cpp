#include "platform/kit/number_text.h"

#include "platform/text/picture.h"

#include <cmath>

namespace kit {

QString formatted(double value, const QString &mask)
{
    return QString::fromStdU16String(text::formatNumber(value, mask.toStdU16String()));
}

QString widestFormatted(const QString &mask)
{
    // The largest value that still fits, all nines, fills every digit position the mask has.
    const text::NumberPicture picture(mask.toStdU16String());
    const double fraction = 1 - std::pow(10.0, -picture.decimals());
    std::u16string widest = picture.format(fraction);
    for (int digits = 1; digits <= 15; ++digits) {
        const std::u16string shown = picture.format(std::pow(10.0, digits) - 1 + fraction);
        if (shown.find(u'*') != std::u16string::npos)
            break;
        widest = shown;
    }
    return QString::fromStdU16String(widest);
}

} // namespace kit
