#include "reports/output/report_pages.h"

namespace reports {

ReportPages::ReportPages(const QString &fileName) : fileName_(fileName) {}

void ReportPages::add(qint64 offset, const QByteArray &bytes, const QStringList &lines)
{
    Place place{offset, bytes.size()};
    if (TextPage(bytes, lines).keepsLines()) {
        place.lines = lines_.size();
        lines_.append(lines);
    }
    places_.append(place);
}

TextPage ReportPages::at(int index) const
{
    if (index < 0 || index >= places_.size())
        return TextPage();
    const Place &place = places_[index];
    if (!file_) {
        file_ = std::make_unique<QFile>(fileName_);
        if (!file_->open(QIODevice::ReadOnly))
            file_->setFileName(QString()); // tried once; every page then reads empty
    }
    QByteArray bytes;
    if (file_->isOpen() && file_->seek(place.offset))
        bytes = file_->read(place.size);
    if (place.lines >= 0)
        return TextPage(bytes, lines_[place.lines]);
    return TextPage(bytes);
}

} // namespace reports
