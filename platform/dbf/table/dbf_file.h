// A DBF table file (dBASE III layout, version byte 0x03, language byte 0x03 = code page 1252):
// the header and field descriptors, fixed-length records with the deleted flag in byte 0, the
// 0x0D header terminator and the 0x1A end-of-file byte. Every header value read from disk is
// checked against the file; a damaged file throws dbf::Error naming it. The OS byte-range locks
// that share the table between processes live at the offsets below (see docs/file-formats.md).
#pragma once

#include "platform/dbf/file_io.h"
#include "platform/dbf/table/field_layout.h"
#include "platform/dbf/table/held_rows.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace dbf {

class DbfFile {
  public:
    // Lock bytes, far beyond any data. The open lock is this program's own (shared = shared open,
    // exclusive = exclusive open). The append lock, which is the header lock too, and the record
    // locks lie where other xBase runtimes take theirs, and they place them by whether the table
    // has a structural index: counting down from 0x7FFFFFFE when it has one (the tagged layout),
    // at 0x40000000 and 0x40000000 past each row's offset in the file when it has none (the plain
    // layout). A runtime may tell by header byte 28 or by the presence of the same-name CDX, and
    // the two can disagree (an index file deleted, or created by another program while the table
    // is open): the layouts in force are taken together, each lock in each of them, so that a
    // program of either reading meets ours (docs/file-formats.md, "Locks").
    static constexpr uint64_t kOpenLock = 0x7FFFFFFFull;
    enum Layout : unsigned { kTagged = 1, kPlain = 2 };
    // The layouts the files call for: the tagged one alone where byte 28 says the table has its
    // index and the index is there; both anywhere else (a table without an index may be given one
    // by another program while a lock is held, and a process of either program opening it then
    // reads the tagged layout).
    static unsigned layoutsFor(bool headerIndexed, bool indexPresent)
    {
        return headerIndexed && indexPresent ? kTagged : kTagged | kPlain;
    }
    unsigned layouts() const { return layouts_; }
    bool headerIndexed() const { return tagged_; } // byte 28 as last read
    // Sets the layouts before any lock is taken (at open; the header's alone until then).
    void setLayouts(unsigned layouts) { layouts_ = layouts; }
    // Adds layouts while locks may be held: every record and append lock held is taken in them
    // too, never waiting. false when one of those was refused (another process holds it under the
    // reading it made of the files); the rest are taken all the same.
    bool addLayouts(unsigned layouts);
    // Whether the lock of recno is had in every layout in force (addLayouts may have been refused
    // one).
    bool heldWhole(uint32_t recno) const { return !partial_.count(recno); }
    // Header byte 28 read again from the file.
    bool readHeaderIndexed();
    static uint64_t appendLockIn(unsigned layout) { return layout == kTagged ? kTaggedAppendLock : kPlainLockBase; }
    uint64_t recordLockIn(unsigned layout, uint32_t recno) const
    {
        return layout == kTagged ? kTaggedAppendLock - recno
                                 : kPlainLockBase + headerLength_ + uint64_t(recno - 1) * recordLength_;
    }
    // The record lock of recno (or the append lock) in every layout in force, the tagged one
    // first, tried for timeoutMs in all; false, holding none of them, when one is refused.
    [[nodiscard]] bool lockRecord(uint32_t recno, int timeoutMs);
    void unlockRecord(uint32_t recno);
    [[nodiscard]] bool lockAppend(int timeoutMs);
    void unlockAppend();
    // Takes the open lock of this kind: the byte kOpenLock and, where the file system keeps the
    // two apart, flock() of the same kind on the whole file, as other xBase runtimes take it when
    // they open a table. Tried for up to timeoutMs; false, holding neither, when one is refused.
    [[nodiscard]] bool lockOpen(OsFile::Lock kind, int timeoutMs);

    // Writes the header of an empty table with these fields into file, new and empty: throws
    // dbf::Error on a bad field list or I/O error.
    static void writeEmpty(OsFile &file, const std::vector<FieldSpec> &fields);
    // Header byte 28, bit 0: the table has a structural (same-name) CDX, which other DBF
    // programs then open with it.
    void setStructuralIndex(bool on);

    // Opens read-write; the header is read at once, or later by readHeader() (after the open lock).
    explicit DbfFile(const std::string &path, bool readHeaderNow = true);
    ~DbfFile();
    DbfFile(const DbfFile &) = delete;
    DbfFile &operator=(const DbfFile &) = delete;
    void readHeader();

    const std::string &path() const { return file_.path(); }
    OsFile &file() { return file_; }
    OsFile::Identity identity() const { return identity_; } // of the file opened
    const std::vector<FieldLayout> &fields() const { return fields_; }
    uint32_t recordLength() const { return recordLength_; }
    uint32_t headerLength() const { return headerLength_; }

    uint32_t recordCount() const { return count_; }
    // Re-reads the record count of the header (another process may have appended).
    uint32_t refreshCount();
    // The table's name must still lead to the file this object opened: a file put in its place
    // (another station restoring a backup renames its copy over the name) or a name removed is a
    // dbf::Error (Replaced), never its rows read nor ours written where no one else sees them.
    // Looked at by refreshCount, by the header write and when the mapping widens; writers call it
    // once they hold a row.
    void checkNotReplaced() const { static_cast<void>(sizeUnderName()); }

    void readRecord(uint32_t recno, char *buf) const; // recno 1..recordCount()
    // Reads up to n records from first on, straight from the file; returns how many (fewer at the end).
    uint32_t readRecords(uint32_t first, uint32_t n, char *buf) const;
    void writeRecord(uint32_t recno, const char *buf);
    // Writes buf as record recordCount()+1 (after refreshCount() by the caller when shared), the EOF
    // byte and the header's count and date. Returns the new record number.
    uint32_t appendRecord(const char *buf);
    // Appends several records at once (exclusive use); the header is written by writeHeader().
    // While the file is held (setHeld), appended rows stay in memory, rows written over them
    // change them there, and all go out in one write at writeHeader(), flushPending(), a cut or
    // the end of the file object; reads see them.
    // Both refuse (dbf::Error, damaged) a file holding more than one whole row beyond the count.
    // Before a block of held rows goes out, header byte 14 (dBASE's "incomplete transaction") is
    // set; the header write that counts the rows clears it. A file found with the byte set was
    // left by a process that died in between: the rows beyond its count were never committed.
    void appendRecords(const char *buf, uint32_t n, bool writeHeaderNow);
    bool blockInterrupted() const { return blockInterrupted_; }
    // Cuts the uncommitted rows of an interrupted block and clears the byte (the caller holds the
    // table exclusive or its append lock).
    void dropUncommittedRows();
    // Cuts the file to n records (zap, pack) and writes the header.
    void truncateTo(uint32_t n);
    void writeHeader();
    // Held = this process has the file to itself (an exclusive open), so what it last read cannot
    // change under it but by its own hand.
    void setHeld(bool held)
    {
        held_ = held;
        forgetRows();
    }
    // A walk ended: the mapped pages it touched are let go.
    void letGo() const;
    void flushPending();
    void discardPending(); // the rows in memory and the mapping go (the file was put back under them)
    // The rows appended while held and not yet written: pendingFirst() .. recordCount(), laid end to
    // end in pendingRows(); none when pendingFirst() is 0. The caller may rearrange them in place.
    uint32_t pendingFirst() const { return pending_.empty() ? 0 : pendingFirst_; }
    char *pendingRows() { return pending_.data(); }

    void blankRecord(char *buf) const;

  private:
    // Throws (damaged file) when the file holds more than one whole row beyond the count.
    void checkRowsBeyondCount(uint64_t size) const;
    void writeRows(uint64_t at, const char *rows, size_t n);
    // The size of the file under the table's name, after checkNotReplaced's test.
    uint64_t sizeUnderName() const;
    // Rows of a shared file are read one at a time through a read-only mapping of the open file
    // (pwrite keeps it current: one page cache), so that every read sees the file as it is; it is
    // widened when the file grew and dropped when the file is cut, here or by another process (the
    // header's count then says so). The pages a walk touched are let go
    // after every kResidentBytes of the file and at letGo(), so a long walk stays small in memory.
    const char *mapped(uint64_t offset, size_t n) const;
    void unmap() const;
    void noteTouched(uint64_t offset, size_t n) const;
    mutable const char *map_ = nullptr;
    mutable size_t mapLen_ = 0;
    static constexpr int kChunkShift = 20; // 1 MB
    static constexpr uint64_t kResidentBytes = uint64_t(16) << 20;
    mutable std::vector<uint64_t> touched_; // chunks touched since the last let-go
    mutable uint64_t touchedChunks_ = 0;
    mutable uint64_t touchedLow_ = UINT64_MAX, touchedHigh_ = 0; // their span, in chunks

    // A held file's rows as this process last read them (held_rows.h).
    void forgetRows() const { heldRows_.forget(); }
    mutable HeldRows heldRows_;

    static constexpr uint64_t kTaggedAppendLock = 0x7FFFFFFEull;
    static constexpr uint64_t kPlainLockBase = 0x40000000ull;
    bool tagged_ = true;   // header byte 28: the table has a structural index
    unsigned layouts_ = 0; // lock layouts in force; 0: by byte 28 alone, until set
    unsigned layoutsNow() const { return layouts_ ? layouts_ : (tagged_ ? kTagged : kPlain); }
    void settleLayouts() { layouts_ = layoutsNow(); }             // from the first lock on, whatever the header says
    bool lockIn(unsigned layouts, uint32_t recno, int timeoutMs); // recno 0: the append lock
    void unlockIn(unsigned layouts, uint32_t recno);
    std::set<uint32_t> heldRecords_; // record locks held, to take them in layouts added later
    bool appendHeld_ = false;
    std::set<uint32_t> partial_; // held records whose lock a layout added later refused

    std::vector<char> scratch_;
    bool held_ = false;
    bool blockInterrupted_ = false; // byte 14 found set at readHeader
    bool marked_ = false;           // byte 14 set by us, cleared by writeHeader
    unsigned char lengths_[6] = {}; // header bytes 8..13, rewritten with the count and the byte
    std::vector<char> pending_;     // rows pendingFirst_ .. count_, not yet in the file
    uint32_t pendingFirst_ = 0;
    // Copies rows [first, first + n) that are in memory into buf (laid out from first); returns
    // how many leading rows of the range are in the file.
    uint32_t fromPending(uint32_t first, uint32_t n, char *buf) const;

    OsFile file_;
    OsFile::Identity identity_; // of the file opened
    std::vector<FieldLayout> fields_;
    uint32_t headerLength_ = 0;
    uint32_t recordLength_ = 0;
    uint32_t count_ = 0;
};

} // namespace dbf
