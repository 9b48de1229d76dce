// The suggestion and contact forms of the maker's web site, opened in the default browser:
// SUGESTAO "sugestao.php", SUPORTE "contatoprog.php", each with the query versao=<CVERSAO> and
// prog=ZAM, in that order, encoded by QUrlQuery.
#pragma once

#include <QString>
#include <QUrl>

namespace core {

QUrl webFormUrl(const QString &page);

void SUGESTAO();
void SUPORTE();

} // namespace core
