/*
 * Checks core::webFormUrl, which builds the address of a form page on the program's site with the
 * version from the settings and the program code as query values. It also checks that SUGESTAO and
 * SUPORTE open those addresses, as recorded by UrlCatcher. resetSettings before and after keeps a
 * changed version from reaching other tests.
 */
#include "core/startup/web_forms.h"

#include "core/settings/settings.h"
#include "../tables/url_catcher.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(WebForms, PagesWithVersionAndProgram)
{
    core::resetSettings();
    EXPECT_EQ(core::webFormUrl(u"sugestao.php"_s).toString(),
              u"http://www.tavrelo.com.br/sugestao.php?versao=2.0.0-23052011&prog=ZAM"_s);

    coretest::UrlCatcher catcher;
    core::SUGESTAO();
    EXPECT_EQ(catcher.last().toString(), u"http://www.tavrelo.com.br/sugestao.php?versao=2.0.0-23052011&prog=ZAM"_s);
    core::SUPORTE();
    EXPECT_EQ(catcher.last().toString(), u"http://www.tavrelo.com.br/contatoprog.php?versao=2.0.0-23052011&prog=ZAM"_s);
}

TEST(WebForms, QueryValuesAreEncoded)
{
    core::resetSettings();
    // A space, "&", "=" and "#" in the version are percent-encoded, so none of them can split the
    // query or start a fragment.
    core::amb().CVERSAO = u"2.0 &x=1#"_s;
    const QUrl url = core::webFormUrl(u"contatoprog.php"_s);
    EXPECT_EQ(url.toString(QUrl::FullyEncoded),
              u"http://www.tavrelo.com.br/contatoprog.php?versao=2.0%20%26x%3D1%23&prog=ZAM"_s);
    core::resetSettings();
}

} // namespace
