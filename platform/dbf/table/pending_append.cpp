#include "platform/dbf/table/pending_append.h"

#include "platform/dbf/table/dbf_layout.h"
#include "platform/dbf/table/workarea_state.h"

#include <algorithm>
#include <iterator>

namespace dbf {

PendingAppend::PendingAppend(WorkAreaState &s, uint32_t recno) : s_(s), recno_(recno)
{
    // The append writes the row over the end-of-file byte (and over a row an append cut short may
    // have left beyond the count), then the header's date and count.
    DbfFile &dbf = *s.dbf;
    OsFile &file = dbf.file();
    keep(file, 0, table::kHeaderSize);
    const uint64_t rowsEnd = dbf.headerLength() + uint64_t(dbf.recordCount()) * dbf.recordLength();
    const uint64_t size = imagesOf(file).sizeBefore;
    if (size > rowsEnd)
        keep(file, rowsEnd, size - rowsEnd);
}

PendingAppend::~PendingAppend()
{
    if (watching_ && s_.cdx)
        s_.cdx->file().setGuard(nullptr, 0);
}

void PendingAppend::appended()
{
    if (!s_.cdx)
        return;
    s_.cdx->file().setGuard(this, 'X');
    s_.cdx->keepWritersOut(true);
    watching_ = true;
}

void PendingAppend::done()
{
    files_.clear();
    letGo();
}

void PendingAppend::giveUp() noexcept
{
    // Drops the mapping first: the table may become shorter under it.
    s_.dbf->discardPending();
    try {
        for (size_t i = 1; i < files_.size(); ++i)
            putBack(files_[i]); // the index, still kept from everyone else
        if (watching_)
            s_.cdx->file().setGuard(nullptr, 0);
        watching_ = false;
        if (s_.dbf->refreshCount() <= recno_)
            putBack(files_.front());
        else
            markDeleted();
    } catch (...) {
        // Left as they are: the caller's error stands.
    }
    try {
        s_.dbf->refreshCount();
    } catch (...) {
    }
    s_.dbf->unlockRecord(recno_);
    s_.locks.erase(recno_);
    files_.clear();
    letGo();
}

void PendingAppend::letGo() noexcept
{
    if (watching_) {
        s_.cdx->file().setGuard(nullptr, 0);
        watching_ = false;
    }
    if (s_.cdx)
        s_.cdx->keepWritersOut(false);
    if (held_) {
        s_.dbf->unlockAppend();
        held_ = false;
    }
}

// Rows were appended after this one by a program that ignored the append lock: they are theirs,
// and so is the count. The row stays, deleted, and every tag holds the key its bytes call for.
void PendingAppend::markDeleted()
{
    std::vector<char> row(s_.dbf->recordLength());
    s_.dbf->readRecord(recno_, row.data());
    row[0] = '*';
    s_.dbf->writeRecord(recno_, row.data());
    static_cast<void>(keyRowsLeft(s_, recno_, recno_));
}

void PendingAppend::beforeWrite(OsFile &file, uint64_t offset, uint64_t n, bool now, const void *)
{
    // Only the writes themselves: an announcement comes before its write, which keeps the same
    // bytes (side by side pages go out in one write, read back in one go).
    if (now)
        keep(file, offset, n);
}

PendingAppend::Images &PendingAppend::imagesOf(OsFile &file)
{
    for (Images &i : files_)
        if (i.file == &file)
            return i;
    files_.push_back(Images{&file, file.size(), {}});
    return files_.back();
}

void PendingAppend::keep(OsFile &file, uint64_t offset, uint64_t n)
{
    Images &f = imagesOf(file);
    // Bytes beyond the size before are cut off again, and need no image.
    const uint64_t end = std::min(offset + n, f.sizeBefore);
    for (uint64_t a = offset; a < end;) {
        auto next = f.kept.upper_bound(a);
        if (next != f.kept.begin()) {
            auto prev = std::prev(next);
            const uint64_t prevEnd = prev->first + prev->second.size();
            if (prevEnd > a) {
                a = prevEnd;
                continue;
            }
        }
        const uint64_t b = next == f.kept.end() ? end : std::min(end, next->first);
        std::string bytes(size_t(b - a), '\0');
        // An index page is copied from the view (a dozen pages per commit, a read each would cost
        // more than the append); the bytes lie within the size the file had when first kept.
        if (&file == &s_.dbf->file() || !s_.indexView.copy(file, a, bytes.size(), bytes.data()))
            file.readAt(a, bytes.data(), bytes.size());
        f.kept.emplace(a, std::move(bytes));
        a = b;
    }
}

void PendingAppend::putBack(const Images &images)
{
    std::string now;
    for (const auto &[offset, bytes] : images.kept) {
        // Bytes that hold their image already are left: the write may never have happened.
        now.resize(bytes.size());
        now.resize(images.file->readSome(offset, now.data(), now.size()));
        if (now != bytes)
            images.file->writeAt(offset, bytes.data(), bytes.size());
    }
    if (images.file->size() > images.sizeBefore)
        images.file->truncate(images.sizeBefore);
}

} // namespace dbf
