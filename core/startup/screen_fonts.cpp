#include "core/startup/screen_fonts.h"

#include "platform/kit/fonts.h"

namespace core {

const QFont &OFONTEPADRAO()
{
    static const QFont font = kit::dialogFont();
    return font;
}

const QFont &OFONTETITULO()
{
    static const QFont font = kit::makeFont(QStringLiteral("ARIAL"), -16, true);
    return font;
}

const QFont &OFONTEGETS()
{
    static const QFont font = kit::editFont();
    return font;
}

const QFont &OFONTEGETGRANDE()
{
    static const QFont font = kit::makeFont(QStringLiteral("ARIAL"), -22, true);
    return font;
}

} // namespace core
