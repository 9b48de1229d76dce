#include "core/startup/web_forms.h"

#include "core/settings/settings.h"
#include "../tables/url_catcher.h"

#include <gtest/gtest.h>

namespace {

TEST(WebForms, PagesWithVersionAndProgram)
{
    core::resetSettings();
    EXPECT_EQ(core::webFormUrl("sugestao.php").toString(),
              "http://www.tavrelo.com.br/sugestao.php?versao=2.0.0-23052011&prog=ZAM");

    coretest::UrlCatcher catcher;
    core::SUGESTAO();
    EXPECT_EQ(catcher.last().toString(), "http://www.tavrelo.com.br/sugestao.php?versao=2.0.0-23052011&prog=ZAM");
    core::SUPORTE();
    EXPECT_EQ(catcher.last().toString(), "http://www.tavrelo.com.br/contatoprog.php?versao=2.0.0-23052011&prog=ZAM");
}

TEST(WebForms, QueryValuesAreEncoded)
{
    core::resetSettings();
    core::amb().CVERSAO = "2.0 &x=1#";
    const QUrl url = core::webFormUrl("contatoprog.php");
    EXPECT_EQ(url.toString(QUrl::FullyEncoded),
              "http://www.tavrelo.com.br/contatoprog.php?versao=2.0%20%26x%3D1%23&prog=ZAM");
    core::resetSettings();
}

} // namespace
