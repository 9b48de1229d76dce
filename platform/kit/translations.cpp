#include "platform/kit/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kit {

namespace {
const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
}

void useBrazilianLocale() { QLocale::setDefault(brazil); }

bool installQtTranslations()
{
    static bool installed = false;
    if (installed)
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt" is the meta catalogue that pulls in qtbase and the other modules' files.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(brazil, QStringLiteral("qt"), QStringLiteral("_"), folder) &&
        !translator->load(brazil, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = true;
    return true;
}

} // namespace kit
