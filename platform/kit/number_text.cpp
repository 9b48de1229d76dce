#include "platform/kit/number_text.h"

#include "platform/text/picture.h"

namespace kit {

QString formatted(double value, const QString &mask)
{
    return QString::fromStdU16String(text::formatNumber(value, mask.toStdU16String()));
}

} // namespace kit
