#include "platform/dbf/table/dbf_file.h"

#include "platform/dbf/error.h"
#include "platform/dbf/table/dbf_layout.h"
#include "platform/text/upper.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <iterator>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbf {

namespace {

using namespace table;

// The header bytes writeHeader rewrites: the date, the count, the two lengths (as read) and the
// byte of an incomplete block.
constexpr int kWrittenHeaderSize = kHeaderIncomplete + 1 - kHeaderDate;

uint32_t le32(const unsigned char *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char *p) { return uint16_t(p[0] | p[1] << 8); }
void put32(unsigned char *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void put16(unsigned char *p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void stampToday(unsigned char *p)
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    p[0] = static_cast<unsigned char>(tm.tm_year % 256); // years since 1900
    p[1] = static_cast<unsigned char>(tm.tm_mon + 1);
    p[2] = static_cast<unsigned char>(tm.tm_mday);
}

std::string checkField(const FieldSpec &f)
{
    if (f.name.empty() || f.name.size() > 10)
        return "nome de campo inválido \"" + f.name + "\"";
    for (char c : f.name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return "nome de campo inválido \"" + f.name + "\"";
    switch (f.type) {
    case FieldType::Character:
        if (f.width < 1 || f.width > 65534)
            return "largura inválida do campo " + f.name;
        break;
    case FieldType::Numeric:
        if (f.width < 1 || f.width > 20 || f.decimals < 0 || (f.decimals > 0 && f.decimals > f.width - 2))
            return "largura ou decimais inválidos do campo " + f.name;
        break;
    case FieldType::Date:
        if (f.width != 8)
            return "campo data com largura diferente de 8: " + f.name;
        break;
    case FieldType::Memo: return "campo memo não suportado: " + f.name;
    }
    return {};
}

} // namespace

void DbfFile::writeEmpty(OsFile &file, const std::vector<FieldSpec> &fields)
{
    const std::string &path = file.path();
    if (fields.empty() || fields.size() > 1000)
        throw Error(path, "lista de campos vazia ou grande demais");
    uint32_t recLen = 1;
    for (const FieldSpec &f : fields) {
        std::string why = checkField(f);
        if (!why.empty())
            throw Error(path, why);
        recLen += static_cast<uint32_t>(f.width);
    }
    if (recLen > 65535)
        throw Error(path, "registro maior que 65535 bytes");
    uint32_t headerLen = kHeaderSize + kDescriptorSize * static_cast<uint32_t>(fields.size()) + 1;
    std::vector<unsigned char> h(headerLen + 1, 0);
    h[kHeaderVersion] = kVersionWritten;
    stampToday(&h[kHeaderDate]);
    put32(&h[kHeaderCount], 0);
    put16(&h[kHeaderLength], headerLen);
    put16(&h[kHeaderRecordLength], recLen);
    h[kHeaderLanguage] = kLanguageCp1252;
    uint32_t offset = 1;
    for (size_t i = 0; i < fields.size(); ++i) {
        unsigned char *d = &h[kHeaderSize + kDescriptorSize * i];
        const FieldSpec &f = fields[i];
        for (size_t k = 0; k < f.name.size(); ++k)
            d[kFieldName + k] = static_cast<unsigned char>(text::upperAscii(f.name[k]));
        d[kFieldType] = static_cast<unsigned char>(f.type);
        put32(&d[kFieldOffset], offset);
        // a character field wider than 255 keeps its high width byte in the decimals byte
        d[kFieldWidth] = static_cast<unsigned char>(f.width & 0xFF);
        d[kFieldDecimals] = static_cast<unsigned char>(f.type == FieldType::Character ? (f.width >> 8) : f.decimals);
        offset += static_cast<uint32_t>(f.width);
    }
    h[headerLen - 1] = kTerminator;
    h[headerLen] = kEof;
    file.writeAt(0, h.data(), h.size());
}

DbfFile::DbfFile(const std::string &path, bool readHeaderNow)
    : file_(path, OsFile::Mode::ReadWrite), identity_(file_.identity())
{
    if (readHeaderNow)
        readHeader();
}

bool DbfFile::lockOpen(OsFile::Lock kind, int timeoutMs)
{
    const auto start = std::chrono::steady_clock::now();
    if (!file_.lockRange(kOpenLock, 1, kind, timeoutMs))
        return false;
    // On NFS flock() is a byte-range lock over the whole file: a shared one would refuse every
    // record lock of the other stations. There the byte alone keeps our own programs apart.
    if (!file_.wholeLockApart())
        return true;
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    if (file_.lockWhole(kind, std::max(0, timeoutMs - static_cast<int>(spent.count()))))
        return true;
    file_.unlockRange(kOpenLock, 1);
    return false;
}

void DbfFile::readHeader()
{
    forgetRows();
    const std::string &p = file_.path();
    uint64_t size = file_.size();
    unsigned char h[kHeaderSize];
    if (size < kMinHeaderLength)
        throw Error(p, "arquivo DBF danificado: cabeçalho truncado", ErrorKind::Damaged);
    file_.readAt(0, h, kHeaderSize);
    if (std::find(std::begin(kVersionsRead), std::end(kVersionsRead), h[kHeaderVersion]) == std::end(kVersionsRead))
        throw Error(p, "arquivo DBF danificado: versão desconhecida", ErrorKind::Damaged);
    headerLength_ = le16(&h[kHeaderLength]);
    recordLength_ = le16(&h[kHeaderRecordLength]);
    count_ = le32(&h[kHeaderCount]);
    std::memcpy(lengths_, &h[kHeaderLength], sizeof lengths_);
    blockInterrupted_ = h[kHeaderIncomplete] == kIncompleteMark;
    tagged_ = (h[kHeaderFlags] & kStructuralIndex) != 0;
    marked_ = blockInterrupted_;
    if (headerLength_ < kMinHeaderLength || headerLength_ > size)
        throw Error(p, "arquivo DBF danificado: tamanho do cabeçalho errado", ErrorKind::Damaged);
    if (recordLength_ < 2)
        throw Error(p, "arquivo DBF danificado: tamanho de registro errado", ErrorKind::Damaged);
    std::vector<unsigned char> desc(headerLength_ - kHeaderSize);
    file_.readAt(kHeaderSize, desc.data(), desc.size());
    fields_.clear();
    uint32_t offset = 1;
    size_t i = 0;
    for (;; i += kDescriptorSize) {
        if (i >= desc.size())
            throw Error(p, "arquivo DBF danificado: cabeçalho sem terminador", ErrorKind::Damaged);
        if (desc[i] == static_cast<unsigned char>(kTerminator))
            break;
        if (i + kDescriptorSize > desc.size())
            throw Error(p, "arquivo DBF danificado: campos além do cabeçalho", ErrorKind::Damaged);
        const unsigned char *d = &desc[i];
        FieldLayout f;
        size_t n = 0;
        while (n < kFieldNameSize && d[kFieldName + n] != 0)
            ++n;
        f.decl.name.assign(reinterpret_cast<const char *>(d + kFieldName), n);
        while (!f.decl.name.empty() && f.decl.name.back() == ' ')
            f.decl.name.pop_back();
        if (f.decl.name.empty())
            throw Error(p, "arquivo DBF danificado: campo sem nome", ErrorKind::Damaged);
        char type = static_cast<char>(d[kFieldType]);
        f.decl.width = d[kFieldWidth];
        f.decl.decimals = d[kFieldDecimals];
        switch (type) {
        case 'C':
            f.decl.type = FieldType::Character;
            f.decl.width = d[kFieldWidth] | d[kFieldDecimals] << 8;
            f.decl.decimals = 0;
            break;
        case 'N':
        case 'F': f.decl.type = FieldType::Numeric; break;
        case 'D': f.decl.type = FieldType::Date; break;
        case 'M': f.decl.type = FieldType::Memo; break;
        default:
            throw Error(p, "arquivo DBF danificado: tipo de campo desconhecido em " + f.decl.name, ErrorKind::Damaged);
        }
        if (f.decl.width < 1 || (f.decl.type == FieldType::Date && f.decl.width != 8) ||
            (f.decl.type == FieldType::Numeric && (f.decl.width > 32 || f.decl.decimals >= f.decl.width)))
            throw Error(p, "arquivo DBF danificado: largura errada do campo " + f.decl.name, ErrorKind::Damaged);
        f.offset = static_cast<int>(offset);
        offset += static_cast<uint32_t>(f.decl.width);
        if (offset > recordLength_)
            throw Error(p, "arquivo DBF danificado: campos além do registro", ErrorKind::Damaged);
        fields_.push_back(std::move(f));
    }
    if (fields_.empty())
        throw Error(p, "arquivo DBF danificado: nenhum campo", ErrorKind::Damaged);
    if (offset != recordLength_)
        throw Error(p, "arquivo DBF danificado: tamanho de registro errado", ErrorKind::Damaged);
    // Another station may append while this header is read. Its rows reach the file before its
    // count does, so the count is held against the size taken after it, and the rows beyond the
    // count against the size taken before it: neither check then fails on a sound file.
    if (uint64_t(headerLength_) + uint64_t(count_) * recordLength_ > file_.size())
        throw Error(p, "arquivo DBF danificado: número de registros além do fim do arquivo", ErrorKind::Damaged);
    if (!blockInterrupted_)
        checkRowsBeyondCount(size);
}

void DbfFile::dropUncommittedRows()
{
    unmap();
    uint64_t end = headerLength_ + uint64_t(count_) * recordLength_;
    char eof = kEof;
    file_.writeAt(end, &eof, 1);
    if (file_.size() > end + 1)
        file_.truncate(end + 1);
    writeHeader();
    blockInterrupted_ = false;
}

void DbfFile::checkRowsBeyondCount(uint64_t size) const
{
    // One whole row past the count is what an append interrupted between its row and its header
    // leaves, and the next append takes its place; more means rows that the count hides, which
    // appends must never write over.
    uint64_t whole = (size - headerLength_) / recordLength_;
    if (whole > uint64_t(count_) + 1)
        throw Error(path(),
                    "arquivo DBF danificado: o arquivo tem " + std::to_string(whole) +
                        " registros e o cabeçalho conta " + std::to_string(count_),
                    ErrorKind::Damaged);
}

DbfFile::~DbfFile()
{
    // Only cleans up: rows still pending were never counted by a header write (a commit or a close
    // writes them), so they are lost with the process's memory, as an unwritten row would be.
    unmap();
}

uint32_t DbfFile::fromPending(uint32_t first, uint32_t n, char *buf) const
{
    if (pending_.empty() || first + n <= pendingFirst_)
        return n;
    uint32_t inFile = first < pendingFirst_ ? pendingFirst_ - first : 0;
    uint32_t from = first + inFile;
    std::memcpy(buf + size_t(inFile) * recordLength_, pending_.data() + size_t(from - pendingFirst_) * recordLength_,
                size_t(n - inFile) * recordLength_);
    return inFile;
}

void DbfFile::flushPending()
{
    if (pending_.empty())
        return;
    if (!marked_) {
        file_.writeAt(kHeaderIncomplete, &kIncompleteMark, 1);
        marked_ = true;
    }
    // The end mark goes on its own: appended to the rows, it could double the block's room.
    const uint64_t at = headerLength_ + uint64_t(pendingFirst_ - 1) * recordLength_;
    writeRows(at, pending_.data(), pending_.size());
    const char eof = kEof;
    file_.writeAt(at + pending_.size(), &eof, 1);
    pending_.clear();
}

// The page cache keeps what one write brought in a block as large as that write, and a small
// write into such a block costs time in proportion to the whole block. The header is rewritten at
// every append, so the block it lies in is kept small: a long write of rows near the start of the
// file goes out in two, the first ending where that block ends.
void DbfFile::writeRows(uint64_t at, const char *rows, size_t n)
{
    constexpr uint64_t kHeaderBlock = 65536;
    if (at < kHeaderBlock && at + n > kHeaderBlock) {
        const size_t first = size_t(kHeaderBlock - at);
        file_.writeAt(at, rows, first);
        at += first;
        rows += first;
        n -= first;
    }
    file_.writeAt(at, rows, n);
}

void DbfFile::discardPending()
{
    pending_.clear();
    unmap(); // the file was put back under it too, and may be shorter
}

void DbfFile::unmap() const
{
    if (map_)
        ::munmap(const_cast<char *>(map_), mapLen_);
    map_ = nullptr;
    mapLen_ = 0;
    forgetRows(); // unmapped at every cut of the file
}

// The mapped pages a walk has touched count as this process's memory until they are let go; a
// long walk over a large table lets them go every kResidentBytes (they stay in the page cache,
// so touching them again costs a minor fault). Only the span of chunks touched is let go: a walk
// in row order lets go one short range, not the whole mapping.
void DbfFile::noteTouched(uint64_t offset, size_t n) const
{
    if (n == 0)
        return;
    const uint64_t first = offset >> kChunkShift, last = (offset + n - 1) >> kChunkShift;
    for (uint64_t c = first; c <= last; ++c) {
        uint64_t &word = touched_[c / 64];
        const uint64_t bit = uint64_t(1) << (c % 64);
        if (word & bit)
            continue;
        if (touchedChunks_ + 1 > kResidentBytes >> kChunkShift)
            letGo();
        ++touchedChunks_;
        word |= bit;
        touchedLow_ = std::min(touchedLow_, c);
        touchedHigh_ = std::max(touchedHigh_, c);
    }
}

void DbfFile::letGo() const
{
    if (!map_ || touchedChunks_ == 0)
        return;
    const uint64_t from = touchedLow_ << kChunkShift;
    const uint64_t to = std::min<uint64_t>((touchedHigh_ + 1) << kChunkShift, mapLen_);
    if (to > from)
        ::madvise(const_cast<char *>(map_) + from, to - from, MADV_DONTNEED);
    for (uint64_t w = touchedLow_ / 64; w <= touchedHigh_ / 64; ++w)
        touched_[w] = 0;
    touchedChunks_ = 0;
    touchedLow_ = UINT64_MAX;
    touchedHigh_ = 0;
}

const char *DbfFile::mapped(uint64_t offset, size_t n) const
{
    if (offset + n <= mapLen_) {
        noteTouched(offset, n);
        return map_ + offset;
    }
    const uint64_t size = sizeUnderName();
    if (offset + n > size)
        return nullptr;
    unmap();
    map_ = file_.map(size);
    if (!map_)
        return nullptr;
    mapLen_ = size;
    touched_.assign(((size >> kChunkShift) + 64) / 64, 0);
    touchedChunks_ = 0;
    touchedLow_ = UINT64_MAX;
    touchedHigh_ = 0;
    noteTouched(offset, n);
    return map_ + offset;
}

uint64_t DbfFile::sizeUnderName() const
{
    struct stat st {};
    if (::stat(path().c_str(), &st) != 0 && errno != ENOENT && errno != ENOTDIR)
        throw Error(path(), std::string("cannot read the file's identity: ") + std::strerror(errno),
                    errorKindOfErrno(errno));
    if (uint64_t(st.st_dev) != identity_.device || uint64_t(st.st_ino) != identity_.inode)
        throw Error(path(), "o arquivo foi substituído por outro ou apagado enquanto a tabela estava aberta",
                    ErrorKind::Replaced);
    return uint64_t(st.st_size);
}

uint32_t DbfFile::refreshCount()
{
    unsigned char b[4];
    file_.readAt(kHeaderCount, b, 4);
    const uint64_t size = sizeUnderName();
    if (size < mapLen_)
        unmap(); // cut by another process: the pages beyond its end would fault
    const uint32_t n = le32(b);
    if (uint64_t(headerLength_) + uint64_t(n) * recordLength_ > size)
        throw Error(path(), "arquivo DBF danificado: número de registros além do fim do arquivo", ErrorKind::Damaged);
    count_ = n;
    return count_;
}

void DbfFile::readRecord(uint32_t recno, char *buf) const
{
    if (recno < 1 || recno > count_)
        throw Error(path(), "registro " + std::to_string(recno) + " inexistente");
    if (fromPending(recno, 1, buf) == 0)
        return;
    if (held_) // rows in the file only: those from pendingFirst_ on are in memory
        return heldRows_.read(file_, headerLength_, recordLength_, pending_.empty() ? count_ : pendingFirst_ - 1, recno,
                              buf);
    uint64_t offset = headerLength_ + uint64_t(recno - 1) * recordLength_;
    if (const char *p = mapped(offset, recordLength_))
        std::memcpy(buf, p, recordLength_);
    else
        file_.readAt(offset, buf, recordLength_);
}

uint32_t DbfFile::readRecords(uint32_t first, uint32_t n, char *buf) const
{
    if (first < 1 || first > count_)
        return 0;
    if (n > count_ - first + 1)
        n = count_ - first + 1;
    const uint32_t all = n;
    n = fromPending(first, n, buf);
    if (n == 0)
        return all;
    // a block is read straight into the caller's buffer: nothing mapped stays behind
    uint64_t offset = headerLength_ + uint64_t(first - 1) * recordLength_;
    size_t bytes = size_t(n) * recordLength_;
    size_t got = file_.readSome(offset, buf, bytes);
    if (got != bytes)
        throw Error(path(), "arquivo DBF danificado: truncado", ErrorKind::Damaged);
    return all;
}

void DbfFile::writeRecord(uint32_t recno, const char *buf)
{
    if (recno < 1 || recno > count_)
        throw Error(path(), "registro " + std::to_string(recno) + " inexistente");
    if (!pending_.empty() && recno >= pendingFirst_) {
        std::memcpy(pending_.data() + size_t(recno - pendingFirst_) * recordLength_, buf, recordLength_);
        return;
    }
    file_.writeAt(headerLength_ + uint64_t(recno - 1) * recordLength_, buf, recordLength_);
    heldRows_.wrote(recno, buf, recordLength_);
}

uint32_t DbfFile::appendRecord(const char *buf)
{
    appendRecords(buf, 1, true);
    return count_;
}

void DbfFile::appendRecords(const char *buf, uint32_t n, bool writeHeaderNow)
{
    if (held_ && !writeHeaderNow) {
        if (pending_.empty()) {
            checkRowsBeyondCount(file_.size());
            pendingFirst_ = count_ + 1;
        }
        pending_.insert(pending_.end(), buf, buf + size_t(n) * recordLength_);
        count_ += n;
        if (pending_.size() >= (size_t(8) << 20))
            flushPending();
        return;
    }
    flushPending();
    checkRowsBeyondCount(file_.size());
    if (writeHeaderNow)
        file_.announce(kHeaderDate, kWrittenHeaderSize); // one journal flush for the rows and the header
    std::vector<char> &tmp = scratch_;
    tmp.resize(size_t(n) * recordLength_ + 1);
    std::memcpy(tmp.data(), buf, size_t(n) * recordLength_);
    tmp.back() = kEof;
    // the rows and the EOF byte first, then the count: a reader never sees a count beyond the file
    writeRows(headerLength_ + uint64_t(count_) * recordLength_, tmp.data(), tmp.size());
    count_ += n;
    if (writeHeaderNow)
        writeHeader();
}

bool DbfFile::lockIn(unsigned layouts, uint32_t recno, int timeoutMs)
{
    const auto start = std::chrono::steady_clock::now();
    unsigned taken = 0;
    for (unsigned layout : {unsigned(kTagged), unsigned(kPlain)}) {
        if (!(layouts & layout))
            continue;
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        const int left = taken ? std::max(0, timeoutMs - static_cast<int>(spent)) : timeoutMs;
        const uint64_t byte = recno ? recordLockIn(layout, recno) : appendLockIn(layout);
        if (!file_.lockRange(byte, 1, OsFile::Lock::Exclusive, left)) {
            unlockIn(taken, recno);
            return false;
        }
        taken |= layout;
    }
    return true;
}

void DbfFile::unlockIn(unsigned layouts, uint32_t recno)
{
    for (unsigned layout : {unsigned(kTagged), unsigned(kPlain)})
        if (layouts & layout)
            file_.unlockRange(recno ? recordLockIn(layout, recno) : appendLockIn(layout), 1);
}

bool DbfFile::lockRecord(uint32_t recno, int timeoutMs)
{
    settleLayouts();
    if (!lockIn(layoutsNow(), recno, timeoutMs))
        return false;
    heldRecords_.insert(recno);
    return true;
}

void DbfFile::unlockRecord(uint32_t recno)
{
    unlockIn(layoutsNow(), recno);
    heldRecords_.erase(recno);
    partial_.erase(recno);
}

bool DbfFile::readHeaderIndexed()
{
    unsigned char flags = 0;
    file_.readAt(kHeaderFlags, &flags, 1);
    tagged_ = (flags & kStructuralIndex) != 0;
    return tagged_;
}

bool DbfFile::lockAppend(int timeoutMs)
{
    settleLayouts();
    if (!lockIn(layoutsNow(), 0, timeoutMs))
        return false;
    appendHeld_ = true;
    return true;
}

void DbfFile::unlockAppend()
{
    unlockIn(layoutsNow(), 0);
    appendHeld_ = false;
}

bool DbfFile::addLayouts(unsigned layouts)
{
    const unsigned added = layouts & ~layoutsNow();
    if (!added)
        return true;
    bool all = true;
    // (a lock this process holds in one layout, taken in another it did not hold)
    for (uint32_t recno : heldRecords_) {
        if (!lockIn(added, recno, 0)) {
            partial_.insert(recno);
            all = false;
        }
    }
    if (appendHeld_)
        all = lockIn(added, 0, 0) && all;
    layouts_ = layoutsNow() | added;
    return all;
}

void DbfFile::setStructuralIndex(bool on)
{
    unsigned char flags = 0;
    file_.readAt(kHeaderFlags, &flags, 1);
    const auto wanted = static_cast<unsigned char>(on ? (flags | kStructuralIndex) : (flags & ~kStructuralIndex));
    if (wanted != flags) // a reindex of an indexed table changes nothing here
        file_.writeAt(kHeaderFlags, &wanted, 1);
    tagged_ = on;
}

void DbfFile::writeHeader()
{
    checkNotReplaced();
    flushPending();
    // date and count, and, when a block of rows set it, the cleared mark in the same write
    unsigned char b[kWrittenHeaderSize];
    auto at = [&b](int offset) { return &b[offset - kHeaderDate]; };
    stampToday(at(kHeaderDate));
    put32(at(kHeaderCount), count_);
    std::memcpy(at(kHeaderLength), lengths_, sizeof lengths_);
    *at(kHeaderIncomplete) = 0;
    file_.writeAt(kHeaderDate, b, marked_ ? kWrittenHeaderSize : kHeaderLength - kHeaderDate);
    marked_ = false;
}

void DbfFile::truncateTo(uint32_t n)
{
    flushPending();
    unmap(); // pages beyond the new end would fault
    count_ = n;
    char eof = kEof;
    uint64_t end = headerLength_ + uint64_t(n) * recordLength_;
    file_.writeAt(end, &eof, 1);
    file_.truncate(end + 1);
    writeHeader();
}

void DbfFile::blankRecord(char *buf) const { std::memset(buf, ' ', recordLength_); }

} // namespace dbf
