#include "platform/kit/printer/driver_options.h"

#include <QFile>
#include <QStringList>

// The PPD interface is the only one that tells a driver's options; libcups marks it deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

namespace kit::cups {

namespace {

// Offered by the printer dialog in its own parts, from the print system's attributes.
const QStringList kDialogsOwn = {QStringLiteral("PageSize"), QStringLiteral("PageRegion"), QStringLiteral("Duplex")};

void addGroup(const ppd_group_t &group, QList<PrinterOption> &out)
{
    for (int i = 0; i < group.num_options; ++i) {
        const ppd_option_t &o = group.options[i];
        const QString keyword = QString::fromUtf8(o.keyword);
        if (kDialogsOwn.contains(keyword) || o.num_choices < 2)
            continue;
        PrinterOption option{keyword, QString::fromUtf8(o.text).trimmed(), {}, QString::fromUtf8(o.defchoice)};
        if (option.text.isEmpty())
            option.text = keyword;
        for (int c = 0; c < o.num_choices; ++c)
            option.choices.append({QString::fromUtf8(o.choices[c].choice), QString::fromUtf8(o.choices[c].text)});
        out.append(option);
    }
    for (int i = 0; i < group.num_subgroups; ++i)
        addGroup(group.subgroups[i], out);
}

} // namespace

QList<PrinterOption> driverOptions(http_t *http, const QByteArray &queue)
{
    char file[1024] = "";
    time_t modified = 0;
    if (cupsGetPPD3(http, queue.constData(), &modified, file, sizeof file) != HTTP_STATUS_OK)
        return {};
    QList<PrinterOption> out;
    if (ppd_file_t *ppd = ppdOpenFile(file)) {
        ppdLocalize(ppd);
        for (int i = 0; i < ppd->num_groups; ++i)
            addGroup(ppd->groups[i], out);
        ppdClose(ppd);
    }
    QFile::remove(QString::fromLocal8Bit(file));
    return out;
}

} // namespace kit::cups

#pragma GCC diagnostic pop
