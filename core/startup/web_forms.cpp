#include "core/startup/web_forms.h"

#include "core/records/dialog_routines.h"
#include "core/settings/settings.h"
#include "core/startup/maker.h"

#include <QUrlQuery>

namespace core {

QUrl webFormUrl(const QString &page)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QString::fromLatin1(kMakerSite));
    url.setPath(QLatin1Char('/') + page);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("versao"), amb().CVERSAO);
    query.addQueryItem(QStringLiteral("prog"), QStringLiteral("ZAM"));
    url.setQuery(query);
    return url;
}

void SUGESTAO() { ABREURL(webFormUrl(QStringLiteral("sugestao.php")).toString(QUrl::FullyEncoded)); }

void SUPORTE() { ABREURL(webFormUrl(QStringLiteral("contatoprog.php")).toString(QUrl::FullyEncoded)); }

} // namespace core
