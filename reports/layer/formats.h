// Small formatting routines of the movement reports and the movement browse.
//   RETORNA_MMCOPER  six-character label of a movement operation (codes compared exactly).
//   RETORNAPICTURE   display mask of a value column of `width` characters: the cost masks for the
//                    operations valued at cost ("E", "T"), the sale-price masks for any other;
//                    widths 9..13 have their own mask, any other width takes the 14 one.
#pragma once

#include "core/settings/settings.h"

#include <QString>

namespace reports {

QString RETORNA_MMCOPER(const QString &operation);
QString RETORNAPICTURE(int width, const QString &operation, const core::Settings &settings = core::amb());

} // namespace reports
