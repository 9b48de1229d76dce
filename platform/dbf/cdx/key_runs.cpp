/*
 * Spills index entries to a temporary file as prefix-compressed runs and merges the runs back into
 * one stream in (key, record number) order. RunFile hands out fixed-size chunks by number.
 * ChunkWriter and ChunkReader turn a run into a byte stream over a list of those chunks. RunWriter
 * encodes each entry against the key before it, and RunMerge.Reader decodes it again. RunMerge
 * picks the next entry across several runs with a loser tree, and mergeDown folds runs together
 * until few enough remain. The merged output is only in index order if each run was written in
 * that order.
 */
#include "platform/dbf/cdx/key_runs.h"

#include "platform/dbf/cdx/node.h"
#include "platform/dbf/error.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace dbf::cdx {

namespace {

// An entry as a run holds it: the bytes shared with the key before, the bytes that follow (the
// rest is pad), the record number (4 bytes, low first), then those bytes.
constexpr size_t kEntryHead = 6;
// Sizes the stack entry in add and the extra room of a reader's buffer, since no entry carries
// more than a whole key after its head.
constexpr size_t kLargestEntry = kEntryHead + size_t(kMaxKeyLen);

std::string temporaryFolder()
{
    std::error_code ec;
    std::string where = std::filesystem::temp_directory_path(ec).string();
    // Falls back to /tmp when the system gives no temporary folder.
    return ec || where.empty() ? std::string("/tmp") : where;
}
} // namespace

RunFile::RunFile() : file_(temporaryFolder(), OsFile::Mode::Temporary) {}

uint32_t RunFile::writeChunk(const uint8_t *data, size_t n)
{
    // Chunks are numbered in the order written and never reused, and chunk n sits at n * kChunk.
    // Runs from several writers can therefore interleave in one file, each keeping its own chunk
    // list.
    const uint32_t chunk = chunks_++;
    file_.writeAt(uint64_t(chunk) * kChunk, data, n);
    return chunk;
}

void RunFile::readChunk(uint32_t chunk, uint8_t *data, size_t n) const
{
    file_.readAt(uint64_t(chunk) * kChunk, data, n);
}

// ---- writing ---------------------------------------------------------------------------------

ChunkWriter::ChunkWriter(RunFile &file) : file_(file), buffer_(RunFile::kChunk) {}

void ChunkWriter::put(const uint8_t *data, size_t n)
{
    // Counted before the loop, so bytes is the run's exact stored size even when its last chunk is
    // only partly full.
    run_.bytes += n;
    while (n > 0) {
        const size_t part = std::min(n, buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, data, part);
        used_ += part;
        data += part;
        n -= part;
        if (used_ == buffer_.size()) {
            run_.chunks.push_back(file_.writeChunk(buffer_.data(), used_));
            used_ = 0;
        }
    }
}

Run ChunkWriter::finish()
{
    // The last chunk is written short; readers take its real length from the run's byte count.
    if (used_ > 0)
        run_.chunks.push_back(file_.writeChunk(buffer_.data(), used_));
    used_ = 0;
    Run done = std::move(run_);
    // Reset so the same writer can start another run.
    run_ = Run{};
    return done;
}

ChunkReader::ChunkReader(const RunFile &file, const Run &run)
    : file_(file), run_(run), buffer_(RunFile::kChunk), left_(run.bytes)
{
}

void ChunkReader::get(uint8_t *data, size_t n)
{
    while (n > 0) {
        if (pos_ == end_) {
            if (left_ == 0 || nextChunk_ == run_.chunks.size())
                throw Error("", "temporary stream read past its end");
            // Reads a whole chunk, or only the run's remaining bytes for the last one.
            end_ = size_t(std::min<uint64_t>(RunFile::kChunk, left_));
            file_.readChunk(run_.chunks[nextChunk_++], buffer_.data(), end_);
            left_ -= end_;
            pos_ = 0;
        }
        const size_t part = std::min(n, end_ - pos_);
        std::memcpy(data, buffer_.data() + pos_, part);
        pos_ += part;
        data += part;
        n -= part;
    }
}

RunWriter::RunWriter(RunFile &file, int keyLength, uint8_t pad)
    : out_(file), keyLength_(keyLength), pad_(pad), prev_(size_t(keyLength))
{
}

void RunWriter::add(const uint8_t *key, uint32_t recno)
{
    const int kl = keyLength_;
    const int rest = kl - trailOf(key, kl, pad_);
    // The first entry of a run shares nothing. Example: keyLength 10, pad blank, previous "ABCD"
    // and key "ABXY", both blank-padded: rest 4, dup 2, len 2, so the entry is 2, 2, the recno,
    // then "XY".
    const int dup = entries_ == 0 ? 0 : commonPrefix(key, prev_.data(), rest);
    const int len = rest - dup;
    uint8_t entry[kLargestEntry];
    entry[0] = uint8_t(dup);
    entry[1] = uint8_t(len);
    for (int b = 0; b < 4; ++b)
        entry[2 + b] = uint8_t(recno >> (8 * b));
    std::memcpy(entry + kEntryHead, key + dup, size_t(len));
    out_.put(entry, kEntryHead + size_t(len));
    // Copies through the pad as well, so prev_ always holds the full key for the next comparison.
    std::memcpy(prev_.data() + dup, key + dup, size_t(kl - dup));
    ++entries_;
}

Run RunWriter::finish()
{
    Run done = out_.finish();
    done.entries = entries_;
    entries_ = 0;
    return done;
}

// ---- merging ---------------------------------------------------------------------------------

struct RunMerge::Reader {
    const RunFile &file;
    const Run &run;
    int keyLength;
    uint8_t pad;
    // The extra kLargestEntry bytes let a partial entry moved to the front sit beside a whole
    // fresh chunk.
    std::vector<uint8_t> buffer; // a chunk, after what is left of the one before
    size_t pos = 0, end = 0, nextChunk = 0;
    uint64_t bytesLeft, entriesLeft; // not yet in the buffer / not yet read
    std::vector<uint8_t> key;
    uint64_t head = 0; // the key's first eight bytes as a number that compares as they do
    uint32_t recno = 0;
    bool done = false; // no entry left

    Reader(const RunFile &f, const Run &r, int kl, uint8_t p)
        : file(f), run(r), keyLength(kl), pad(p), buffer(RunFile::kChunk + kLargestEntry), bytesLeft(r.bytes),
          entriesLeft(r.entries), key(size_t(kl), p)
    {
    }

    // At least n bytes from pos on in the buffer.
    void want(size_t n)
    {
        if (end - pos >= n)
            return;
        // The unread tail goes to the front first, so the entry asked for ends up contiguous.
        std::memmove(buffer.data(), buffer.data() + pos, end - pos);
        end -= pos;
        pos = 0;
        while (end < n) {
            if (bytesLeft == 0 || nextChunk == run.chunks.size())
                throw Error("", "run of keys cut short");
            const size_t part = size_t(std::min<uint64_t>(RunFile::kChunk, bytesLeft));
            file.readChunk(run.chunks[nextChunk++], buffer.data() + end, part);
            end += part;
            bytesLeft -= part;
        }
    }

    bool advance()
    {
        if (entriesLeft == 0) {
            done = true;
            return false;
        }
        --entriesLeft;
        want(kEntryHead);
        const uint8_t *e = buffer.data() + pos;
        const size_t dup = e[0], len = e[1];
        // Keeps the copies below inside the key.
        if (dup + len > size_t(keyLength))
            throw Error("", "run of keys damaged");
        recno = uint32_t(e[2]) | uint32_t(e[3]) << 8 | uint32_t(e[4]) << 16 | uint32_t(e[5]) << 24;
        want(kEntryHead + len);
        std::memcpy(key.data() + dup, buffer.data() + pos + kEntryHead, len);
        // Restores the trailing pad that the writer left out.
        std::memset(key.data() + dup + len, pad, size_t(keyLength) - dup - len);
        pos += kEntryHead + len;
        // Bytes past a short key count as zero, so comparing heads orders keys as memcmp does over
        // their first eight bytes.
        head = 0;
        for (size_t b = 0; b < 8; ++b)
            head = head << 8 | (b < key.size() ? key[b] : 0);
        return true;
    }
};

RunMerge::RunMerge(const RunFile &file, const std::vector<Run> &runs, int keyLength, uint8_t pad)
    : keyLength_(keyLength)
{
    for (const Run &r : runs)
        readers_.push_back(std::make_unique<Reader>(file, r, keyLength, pad));
}

RunMerge::~RunMerge() = default;

bool RunMerge::before(uint32_t a, uint32_t b) const
{
    const Reader &x = *readers_[a], &y = *readers_[b];
    // A finished reader loses to any live one, so exhausted runs sink below every real entry.
    if (x.done || y.done)
        return !x.done;
    if (x.head != y.head)
        return x.head < y.head;
    // The head already settled the first eight bytes, so only the rest is compared.
    if (keyLength_ > 8) {
        const int c = std::memcmp(x.key.data() + 8, y.key.data() + 8, size_t(keyLength_ - 8));
        if (c != 0)
            return c < 0;
    }
    return x.recno < y.recno;
}

bool RunMerge::next(const uint8_t *&key, uint32_t &recno)
{
    const uint32_t k = uint32_t(readers_.size());
    if (k == 0)
        return false;
    // Node n's children are 2n and 2n + 1, and reader i is leaf k + i. Each internal node keeps
    // the loser of its match, and losers_[0] holds the overall winner. With k = 1 there is no
    // match and reader 0 wins.
    if (losers_.empty()) { // the first matches, leaves at k .. 2k - 1
        for (const std::unique_ptr<Reader> &r : readers_)
            r->advance();
        losers_.resize(k);
        std::vector<uint32_t> winners(2 * size_t(k));
        for (uint32_t i = 0; i < k; ++i)
            winners[k + i] = i;
        for (uint32_t node = k - 1; node >= 1; --node) {
            const uint32_t l = winners[2 * node], r = winners[2 * node + 1];
            const bool leftWins = before(l, r);
            winners[node] = leftWins ? l : r;
            losers_[node] = leftWins ? r : l;
        }
        losers_[0] = k == 1 ? 0 : winners[1];
    } else { // the last winner's reader moves on and plays its way up again
        uint32_t winner = losers_[0];
        readers_[winner]->advance();
        // Only the path from the advanced reader's leaf to the root is replayed. At each node a
        // better stored loser swaps with the one climbing. Example: k = 4 and winner 2 give leaf
        // 6, then nodes 3 and 1.
        for (uint32_t node = (winner + k) / 2; node >= 1; node /= 2)
            if (before(losers_[node], winner))
                std::swap(losers_[node], winner);
        losers_[0] = winner;
    }
    const Reader &top = *readers_[losers_[0]];
    // Since finished readers always lose, a finished top means every run is spent.
    if (top.done)
        return false;
    key = top.key.data();
    recno = top.recno;
    return true;
}

void mergeDown(RunFile &file, std::vector<Run> &runs, int keyLength, uint8_t pad, size_t most)
{
    // Merging one run at a time would never shrink the list.
    most = std::max<size_t>(most, 2);
    while (runs.size() > most) {
        // Copied so the readers' Run references stay valid while runs is erased below.
        const std::vector<Run> first(runs.begin(), runs.begin() + ptrdiff_t(most));
        RunMerge merged(file, first, keyLength, pad);
        RunWriter longer(file, keyLength, pad);
        const uint8_t *key;
        uint32_t recno;
        while (merged.next(key, recno))
            longer.add(key, recno);
        runs.erase(runs.begin(), runs.begin() + ptrdiff_t(most));
        // Each pass replaces most runs with one at the back, so older runs are merged first. The
        // merged runs' chunks stay in the file unused.
        runs.push_back(longer.finish());
    }
}

} // namespace dbf::cdx
