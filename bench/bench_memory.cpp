/*
 * Reads memory figures from Linux /proc/self files through QFile. memoryMb finds the first status
 * line that starts with the given label and divides its kB number by 1024, so "VmHWM:  204800 kB"
 * gives 200.0. An unreadable file or a missing label gives 0. MemorySampler's thread keeps the
 * maxima in heap_ and mapped_ until finish stops it, joins it and takes one last sample.
 */
#include "bench/bench_memory.h"

#include <QByteArray>
#include <QFile>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace bench {

void restartPeakMemory()
{
    malloc_trim(0); // what earlier steps freed goes back to the system first
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double memoryMb(const char *figure)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(figure))
            return line.mid(qsizetype(std::strlen(figure))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

MemorySampler::MemorySampler()
    : thread_([this] {
          while (!stop_) {
              sample();
              std::this_thread::sleep_for(std::chrono::milliseconds(10));
          }
      })
{
}

MemorySampler::~MemorySampler() { finish(); }

void MemorySampler::finish()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    sample();
}

void MemorySampler::sample()
{
    heap_ = std::max(heap_, memoryMb("RssAnon:"));
    mapped_ = std::max(mapped_, memoryMb("RssFile:"));
}

} // namespace bench
