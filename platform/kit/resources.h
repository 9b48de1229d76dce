// The embedded resources (see resources/resources.cmake): dialog templates under ":/templates/",
// bitmaps under ":/bitmaps/", icons under ":/icons/". Names are looked up without their
// extension and without regard to case, as the system names them ("BMPNOVO", "bmpfornecedor").
// Bitmaps are drawn with magenta (255, 0, 255) transparent.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace kit {

// The resource path of a template, bitmap or icon, or empty when there is none.
QString templatePath(const QString &name);
QString bitmapPath(const QString &name);
QString iconPath(const QString &name);

// A bitmap by resource name or file path, magenta made transparent; null when missing.
QPixmap bitmap(const QString &name);
QIcon icon(const QString &name);

} // namespace kit
