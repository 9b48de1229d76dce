#include "platform/dbf/table/held_rows.h"

#include <algorithm>
#include <cstring>

namespace dbf {

namespace {
constexpr uint32_t kBlockBytes = 64u << 10;
constexpr uint32_t kCacheBytes = 1u << 20;
constexpr uint32_t kMinSets = 64;
} // namespace

char *HeldRows::cached(uint32_t recno, uint32_t recLen)
{
    if (sets_ == 0)
        return nullptr;
    const size_t first = size_t(recno % sets_) * 2;
    for (size_t place = first; place < first + 2; ++place)
        if (recnos_[place] == recno) {
            newer_[first / 2] = uint8_t(place - first);
            return rows_.data() + place * recLen;
        }
    return nullptr;
}

bool HeldRows::fromCopies(uint32_t recno, char *buf, uint32_t recLen)
{
    const char *copy =
        recno - blockFirst_ < blockRows_ ? block_.data() + size_t(recno - blockFirst_) * recLen : cached(recno, recLen);
    if (!copy)
        return false;
    std::memcpy(buf, copy, recLen);
    last_ = recno;
    return true;
}

void HeldRows::read(const OsFile &file, uint32_t headerLen, uint32_t recLen, uint32_t inFile, uint32_t recno, char *buf)
{
    const bool up = last_ != 0 && recno == last_ + 1, down = last_ != 0 && recno + 1 == last_;
    const uint32_t lastRun = run_; // rows read one after the other up to the last one
    run_ = up ? run_ + 1 : 1;
    if (fromCopies(recno, buf, recLen))
        return;
    last_ = recno;
    const auto offsetOf = [&](uint32_t r) { return uint64_t(headerLen) + uint64_t(r - 1) * recLen; };
    const uint32_t maxRows = std::max<uint32_t>(1, kBlockBytes / recLen);
    // A walk that jumped after a run of rows (a tag whose rows lie in runs, as a fill in its order
    // leaves them) likely starts another: it reads a block as long as the last run.
    const bool afterRun = !up && !down && lastRun >= 4 && recno < inFile;
    if (!up && !down && !afterRun) {
        // on its own: into the older place of its set
        ahead_ = 1;
        if (sets_ == 0) {
            sets_ = std::max(kMinSets, kCacheBytes / recLen / 2);
            recnos_.assign(size_t(sets_) * 2, 0);
            rows_.resize(size_t(sets_) * 2 * recLen);
            newer_.assign(sets_, 0);
        }
        const uint32_t set = recno % sets_;
        const size_t place = size_t(set) * 2 + (newer_[set] ^ 1u);
        recnos_[place] = 0; // until the read succeeds
        file.readAt(offsetOf(recno), rows_.data() + place * recLen, recLen);
        recnos_[place] = recno;
        newer_[set] = uint8_t(place - size_t(set) * 2);
        std::memcpy(buf, rows_.data() + place * recLen, recLen);
        return;
    }
    // row after row: a block ahead, twice as long each time
    ahead_ = afterRun ? std::min(lastRun, maxRows) : std::min(ahead_ * 2, maxRows);
    const uint32_t first = !down ? recno : (recno > ahead_ ? recno - ahead_ + 1 : 1);
    const uint32_t rows = !down ? std::min(ahead_, inFile - recno + 1) : recno - first + 1;
    block_.resize(size_t(maxRows) * recLen);
    blockRows_ = 0; // until the read succeeds
    file.readAt(offsetOf(first), block_.data(), size_t(rows) * recLen);
    blockFirst_ = first;
    blockRows_ = rows;
    std::memcpy(buf, block_.data() + size_t(recno - first) * recLen, recLen);
}

void HeldRows::wrote(uint32_t recno, const char *buf, uint32_t recLen)
{
    if (recno - blockFirst_ < blockRows_)
        std::memcpy(block_.data() + size_t(recno - blockFirst_) * recLen, buf, recLen);
    if (char *copy = cached(recno, recLen))
        std::memcpy(copy, buf, recLen);
}

void HeldRows::forget()
{
    blockRows_ = 0;
    last_ = 0;
    run_ = 0;
    ahead_ = 1;
    std::fill(recnos_.begin(), recnos_.end(), 0);
}

} // namespace dbf
