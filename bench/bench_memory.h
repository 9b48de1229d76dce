// Memory figures of a benchmark, read from /proc/self (Linux).
//   restartPeakMemory  frees what earlier steps left to the allocator and restarts the peak, so
//                      the next VmHWM is what the step after it needed
//   memoryMb           one figure of /proc/self/status in MB ("VmHWM:" peak, "VmRSS:" now,
//                      "RssAnon:", "RssFile:")
//   MemorySampler      the highest anonymous and file-backed resident memory while it lives,
//                      looked at every 10 ms (so it may miss a short peak)
#pragma once

#include <atomic>
#include <thread>

namespace bench {

void restartPeakMemory();
double memoryMb(const char *figure);

class MemorySampler {
  public:
    MemorySampler();
    ~MemorySampler();
    void finish();
    double heapMb() const { return heap_; }
    double mappedMb() const { return mapped_; }

  private:
    void sample();
    std::atomic<bool> stop_{false};
    double heap_ = 0, mapped_ = 0;
    std::thread thread_;
};

} // namespace bench
