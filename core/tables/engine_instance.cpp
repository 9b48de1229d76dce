#include "core/tables/engine_instance.h"

#include "core/errors/error_handler.h"
#include "core/records/text_codes.h"
#include "core/access/action_log.h"
#include "core/startup/main_program.h"
#include "platform/kit/main_window/main_window.h"
#include "platform/kit/main_window/message_bar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <utility>

namespace core {

namespace {

QString fileName(const std::string &path) { return QFileInfo(QString::fromLocal8Bit(path.c_str())).fileName(); }

QStringList &untold()
{
    static QStringList texts;
    return texts;
}

void tell(const QString &text)
{
    if (kit::MainWindow *window = OWND())
        window->messageBar().setMessage(text, false);
    GERA_LOG(text);
}

void tellLater(const dbf::Notice &notice) { tellMended(noticeText(notice)); }

} // namespace

void tellMended(const QString &text)
{
    if (!QCoreApplication::instance())
        return;
    QTimer::singleShot(0, QCoreApplication::instance(), [text] {
        // Before the main window the settings and the user are not read yet.
        if (OWND())
            tell(text);
        else
            untold() << text;
    });
}

void tellMendedSoFar()
{
    const QStringList texts = std::exchange(untold(), {});
    for (const QString &text : texts)
        tell(text);
}

QString noticeText(const dbf::Notice &notice)
{
    if (notice.kind == dbf::Notice::Kind::IndexRebuilt)
        return QStringLiteral("Índice %1 reconstruído (gravação interrompida)").arg(fileName(notice.file));
    QStringList files;
    for (const std::string &table : notice.tables)
        files << fileName(table);
    return QStringLiteral("Operação interrompida desfeita em %1").arg(files.join(QStringLiteral(", ")));
}

dbf::Engine &engine()
{
    static dbf::Engine *instance = [] {
        auto *e = new dbf::Engine;
        e->registerFunction("CONVERTEOEM", &convertOemBytes);
        // A refused shared open or append lock fails quietly; callers read the flag.
        e->setNetworkErrorHook([](const std::string &) { ErrorHandler::instance().setNetworkError(true); });
        e->setNoticeHook(&tellLater);
        return e;
    }();
    return *instance;
}

} // namespace core
