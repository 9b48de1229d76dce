#include "reports/layer/formats.h"

namespace reports {

QString RETORNA_MMCOPER(const QString &operation)
{
    if (operation == u"E")
        return QStringLiteral("Entra.");
    if (operation == u"S")
        return QStringLiteral("Saída ");
    if (operation == u"T")
        return QStringLiteral("E.Ent.");
    if (operation == u"R")
        return QStringLiteral("E.Saí.");
    return QStringLiteral("      ");
}

QString RETORNAPICTURE(int width, const QString &operation, const core::Settings &s)
{
    const bool atCost = operation == u"E" || operation == u"T";
    switch (width) {
    case 9: return atCost ? s.AMB_PICTUREPC09 : s.AMB_PICTUREPV09;
    case 10: return atCost ? s.AMB_PICTUREPC10 : s.AMB_PICTUREPV10;
    case 11: return atCost ? s.AMB_PICTUREPC11 : s.AMB_PICTUREPV11;
    case 12: return atCost ? s.AMB_PICTUREPC12 : s.AMB_PICTUREPV12;
    case 13: return atCost ? s.AMB_PICTUREPC13 : s.AMB_PICTUREPV13;
    default: return atCost ? s.AMB_PICTUREPC14 : s.AMB_PICTUREPV14;
    }
}

} // namespace reports
