// Catches the addresses handed to the desktop for "http" while it lives, instead of starting a
// browser. A text browser serves as the handler because its setSource slot takes a QUrl.
#pragma once

#include "temp_folder.h"

#include <QDesktopServices>
#include <QTextBrowser>

namespace coretest {

class UrlCatcher {
  public:
    UrlCatcher()
    {
        ensureApplication();
        browser_ = new QTextBrowser;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), browser_, "setSource");
    }
    ~UrlCatcher()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        delete browser_;
    }
    QUrl last() const { return browser_->source(); }

  private:
    QTextBrowser *browser_;
};

} // namespace coretest
