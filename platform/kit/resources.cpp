#include "platform/kit/resources.h"

#include <QBitmap>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>

namespace kit {

namespace {

QString find(const QString &folder, const QString &name)
{
    if (name.isEmpty())
        return {};
    // Resources are fixed for the run, but tests add their own later, so the folder is read
    // at each look-up (a few dozen entries).
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).completeBaseName().compare(name, Qt::CaseInsensitive) == 0)
            return path;
    }
    return {};
}

} // namespace

QString templatePath(const QString &name) { return find(QStringLiteral(":/templates"), name); }
QString bitmapPath(const QString &name) { return find(QStringLiteral(":/bitmaps"), name); }
QString iconPath(const QString &name) { return find(QStringLiteral(":/icons"), name); }

QPixmap bitmap(const QString &name)
{
    QString path = bitmapPath(name);
    if (path.isEmpty() && QFileInfo::exists(name))
        path = name;
    if (path.isEmpty())
        return {};
    QPixmap pixmap(path);
    if (pixmap.isNull())
        return pixmap;
    pixmap.setMask(pixmap.createMaskFromColor(QColor(255, 0, 255), Qt::MaskInColor));
    return pixmap;
}

QIcon icon(const QString &name)
{
    const QString path = iconPath(name);
    if (!path.isEmpty())
        return QIcon(path);
    return QIcon(bitmap(name));
}

} // namespace kit
