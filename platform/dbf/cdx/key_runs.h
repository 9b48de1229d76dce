// Sorted runs of index entries kept outside memory, for building tags larger than the memory a
// build may hold: a run is written once in index order, compressed as sorted keys compress (the
// bytes shared with the key before, trailing pad left out), and read back once by a merge that
// hands all runs of a tag over as one ordered stream.
//
// The runs live in one temporary file that no directory lists (it goes when it is closed), cut in
// chunks that writers on several threads take as they fill them.
#pragma once

#include "platform/dbf/cdx/tree.h"
#include "platform/dbf/file_io.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dbf::cdx {

class RunFile {
  public:
    static constexpr size_t kChunk = size_t(16) << 10;
    RunFile(); // in the system's temporary folder; throws dbf::Error

    // Thread-safe: a new chunk, its bytes written, its number returned.
    uint32_t writeChunk(const uint8_t *data, size_t n);
    void readChunk(uint32_t chunk, uint8_t *data, size_t n) const;

  private:
    OsFile file_;
    std::atomic<uint32_t> chunks_{0};
};

struct Run {
    std::vector<uint32_t> chunks;
    uint64_t bytes = 0;
    uint64_t entries = 0;
};

// Bytes written to a file's chunks as one stream (`entries` is left to the caller), and read
// back in the same order.
class ChunkWriter {
  public:
    explicit ChunkWriter(RunFile &file);
    void put(const uint8_t *data, size_t n);
    Run finish(); // what was written, and the writer ready for the next stream

  private:
    RunFile &file_;
    std::vector<uint8_t> buffer_;
    size_t used_ = 0;
    Run run_;
};

class ChunkReader {
  public:
    ChunkReader(const RunFile &file, const Run &run);
    void get(uint8_t *data, size_t n); // throws dbf::Error past the end

  private:
    const RunFile &file_;
    const Run &run_;
    std::vector<uint8_t> buffer_;
    size_t pos_ = 0, end_ = 0, nextChunk_ = 0;
    uint64_t left_; // bytes not yet read from the file
};

// Writes one run; entries come in index order.
class RunWriter {
  public:
    RunWriter(RunFile &file, int keyLength, uint8_t pad);
    void add(const uint8_t *key, uint32_t recno);
    Run finish(); // the run written, and the writer ready for the next one

  private:
    ChunkWriter out_;
    int keyLength_;
    uint8_t pad_;
    std::vector<uint8_t> prev_;
    uint64_t entries_ = 0;
};

// The runs of one tag merged into index order.
class RunMerge : public EntrySource {
  public:
    RunMerge(const RunFile &file, const std::vector<Run> &runs, int keyLength, uint8_t pad);
    ~RunMerge() override;
    bool next(const uint8_t *&key, uint32_t &recno) override;

  private:
    struct Reader;
    bool before(uint32_t a, uint32_t b) const;
    std::vector<std::unique_ptr<Reader>> readers_;
    // A tree of losers over the readers: [0] the reader whose entry is next, [1 .. k - 1] the
    // loser of the match at each node (node i's children are 2i and 2i + 1, reader j the leaf
    // k + j). A reader with no entry left loses every match.
    std::vector<uint32_t> losers_;
    int keyLength_;
};

// Merges the first runs into longer ones until no more than `most` are left (a merge reads that
// many at once, each through a chunk).
void mergeDown(RunFile &file, std::vector<Run> &runs, int keyLength, uint8_t pad, size_t most);

} // namespace dbf::cdx
