#include "core/errors/error_environment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QWidget>

#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <dirent.h>

namespace core {
namespace {

struct State {
    QString version;
    std::function<QList<OpenTableInfo>()> tables;
    bool loopRunning = false;
    QElapsedTimer sinceStart;
    State() { sinceStart.start(); }
};

State &state()
{
    static State s;
    return s;
}

void readCpu(ErrorEnvironment &env)
{
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const int colon = raw.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = raw.left(colon).trimmed();
        const QByteArray value = raw.mid(colon + 1).trimmed();
        if (key == "model name" && env.cpuName.isEmpty())
            env.cpuName = QString::fromUtf8(value);
        else if (key == "cpu MHz" && env.cpuMhz == 0)
            env.cpuMhz = static_cast<int>(value.toDouble());
    }
}

int openFileCount()
{
    int n = 0;
    if (DIR *d = opendir("/proc/self/fd")) {
        while (readdir(d))
            ++n;
        closedir(d);
    }
    return n > 2 ? n - 2 : n;
}

int freePercent(double used, double limit)
{
    if (limit <= 0)
        return 100;
    const double free = 100.0 * (1.0 - used / limit);
    return free < 0 ? 0 : static_cast<int>(free);
}

qint64 statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

} // namespace

void setErrorProgramVersion(const QString &version) { state().version = version; }
void setOpenTablesProvider(std::function<QList<OpenTableInfo>()> provider) { state().tables = std::move(provider); }
void setMessageLoopRunning(bool running) { state().loopRunning = running; }
bool messageLoopRunning() { return state().loopRunning; }

ErrorEnvironment collectErrorEnvironment()
{
    ErrorEnvironment env;
    env.version = state().version;
    env.programPath = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    env.programSize = QFileInfo(env.programPath).size();
    env.secondsSinceStart = state().sinceStart.elapsed() / 1000;
    env.now = QDateTime::currentDateTime();
    readCpu(env);

    struct sysinfo si {};
    if (sysinfo(&si) == 0) {
        env.totalMemoryBytes = static_cast<qint64>(si.totalram) * si.mem_unit;
        env.freeSystemPercent = freePercent(double(si.totalram - si.freeram - si.bufferram), double(si.totalram));
    }
    struct rlimit files {};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0)
        env.freeGdiPercent = freePercent(openFileCount(), double(files.rlim_cur));
    struct rlimit procs {};
    if (getrlimit(RLIMIT_NPROC, &procs) == 0 && procs.rlim_cur != RLIM_INFINITY)
        env.freeUserPercent = freePercent(si.procs, double(procs.rlim_cur));
    else
        env.freeUserPercent = 100;

    env.compilerVersion = QStringLiteral("GCC/Clang " __VERSION__ ", Qt ") + QString::fromLatin1(qVersion());
    const QStringList kernel = QSysInfo::kernelVersion().split(QRegularExpression(QStringLiteral("[.-]")));
    env.osMajor = kernel.value(0).toInt();
    env.osMinor = kernel.value(1).toInt();
    env.osBuild = kernel.value(2).toInt();
    env.osServicePack = QSysInfo::prettyProductName();

    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->windowTitle().isEmpty() && !env.windowTitles.contains(w->windowTitle()))
                env.windowTitles << w->windowTitle();

    env.drivers << QStringLiteral("DBFCDX");
    if (state().tables)
        env.tables = state().tables();
    env.memoryActual = statusKb("VmRSS:") * 1024;
    env.memoryHighest = statusKb("VmHWM:") * 1024;
    return env;
}

} // namespace core
