// Makes the program's dialog templates (resources/templates) available under ":/templates/" for
// the core tests, whose executable does not embed the program's resources: Qt's own resource
// compiler packs them into a binary resource once per run, which is then registered.
#pragma once

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>

namespace coretest {

inline bool registerProgramTemplates()
{
    static const bool done = [] {
        static QTemporaryDir dir;
        const QDir templates(QStringLiteral(TAVRELO_SOURCE_DIR "/resources/templates"));
        QString qrc = QStringLiteral("<RCC><qresource prefix=\"/templates\">\n");
        for (const QString &name : templates.entryList({QStringLiteral("*.ui")}, QDir::Files))
            qrc += QStringLiteral("<file alias=\"%1\">%2</file>\n").arg(name, templates.filePath(name));
        qrc += QStringLiteral("</qresource></RCC>\n");
        QFile file(dir.filePath(QStringLiteral("templates.qrc")));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(qrc.toUtf8());
        file.close();
        const QString rcc = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/rcc");
        const QString out = dir.filePath(QStringLiteral("templates.rcc"));
        if (QProcess::execute(rcc, {QStringLiteral("--binary"), QStringLiteral("-o"), out, file.fileName()}) != 0)
            return false;
        return QResource::registerResource(out);
    }();
    return done;
}

} // namespace coretest
