/*
 * Writes and reads journal records: little-endian fields, a checksum seeded by the unit's salt,
 * and a parser that walks the records after the magic and salt until the first torn or foreign
 * one. headerCounts reads a table's row count from the records whose bytes cover the header's
 * count field. The name helpers pick out journal files and journals being made, and resolve puts a
 * record's name in the journal's folder.
 */
#include "platform/dbf/journal/records.h"

#include "platform/dbf/journal/layout.h"
#include "platform/dbf/table/dbf_layout.h"
#include "platform/text/upper.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace dbf::journal {

HeaderCounts headerCounts(const std::vector<const Record *> &records)
{
    auto countIn = [](const Record &r) -> std::optional<uint32_t> {
        // A record counts only when its bytes cover all four bytes of the count field; a record
        // that starts after the field or ends inside it gives nothing.
        if (r.offset > uint64_t(table::kHeaderCount) || r.offset + r.data.size() < uint64_t(table::kHeaderCount) + 4)
            return std::nullopt;
        return uint32_t(getLe(r.data.data() + (table::kHeaderCount - r.offset), 4));
    };
    HeaderCounts out;
    for (const Record *r : records) {
        // Any image starting inside the header marks the header as written; only the first such
        // image is taken as the count before the unit.
        if (r->type == 'B' && r->offset < table::kHeaderSize) {
            out.written = true;
            if (!out.before)
                out.before = countIn(*r);
        }
        if (r->type == 'A') {
            // Each later 'A' record covering the count replaces the one before it, so the unit's
            // last header write wins.
            if (std::optional<uint32_t> c = countIn(*r))
                out.unit = c;
        }
    }
    return out;
}

uint32_t checksum(const char *p, size_t n, uint64_t salt)
{
    uint32_t h = 2166136261u;
    // A zero salt (version 1) skips this loop, leaving plain FNV-1a over the record bytes.
    for (int i = 0; i < 8 && salt; ++i)
        h = (h ^ static_cast<unsigned char>(salt >> (8 * i))) * 16777619u;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ static_cast<unsigned char>(p[i])) * 16777619u;
    return h;
}

void putLe(std::string &out, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}

uint64_t getLe(const char *p, int bytes)
{
    uint64_t v = 0;
    // Walks from the highest byte down, so the first byte ends up lowest: bytes 01 02 give 0x0201.
    for (int i = bytes; i-- > 0;)
        v = v << 8 | static_cast<unsigned char>(p[i]);
    return v;
}

std::vector<Record> parse(const std::string &bytes, int *version)
{
    std::vector<Record> out;
    if (bytes.size() < sizeof kMagic)
        return out;
    size_t at = 0;
    uint64_t salt = 0;
    int v = 0;
    if (std::memcmp(bytes.data(), kMagic01, sizeof kMagic01) == 0) {
        at = sizeof kMagic01;
        v = 1;
    } else if (bytes.size() >= kHeaderSize && (std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0 ||
                                               std::memcmp(bytes.data(), kMagic02, sizeof kMagic02) == 0)) {
        salt = getLe(bytes.data() + kHeaderSalt, kSaltSize);
        at = kHeaderSize;
        v = std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0 ? 3 : 2;
    } else {
        return out; // an emptied journal
    }
    if (version)
        *version = v;
    while (at + kRecordHead <= bytes.size()) {
        const char *p = bytes.data() + at;
        size_t nameLen = getLe(p + kRecordNameLen, kNameLenSize);
        uint64_t len = getLe(p + kRecordLength, kLengthSize);
        size_t whole = kRecordHead + nameLen + len + kChecksumSize;
        // A record cut short by a crash, or one failing its checksum because it came from an
        // earlier unit, ends the list here.
        if (at + whole > bytes.size())
            break;
        if (uint32_t(getLe(p + whole - kChecksumSize, kChecksumSize)) != checksum(p, whole - kChecksumSize, salt))
            break;
        Record r;
        r.type = p[kRecordType];
        r.kind = p[kRecordKind];
        r.offset = getLe(p + kRecordOffset, kOffsetSize);
        r.name.assign(p + kRecordHead, nameLen);
        r.data.assign(p + kRecordHead + nameLen, len);
        // An unknown type also ends parsing instead of being skipped.
        if (r.type != 'F' && r.type != 'B' && r.type != 'A')
            break;
        out.push_back(std::move(r));
        at += whole;
    }
    return out;
}

std::string readAll(const OsFile &f)
{
    std::string bytes(f.size(), '\0');
    size_t got = f.readSome(0, bytes.data(), bytes.size());
    // readSome may return fewer bytes than the size if the file shrank in the meantime, so the
    // string is cut to what was read.
    bytes.resize(got);
    return bytes;
}

bool isJournalName(const char *name)
{
    size_t n = std::strlen(name);
    if (n < 5)
        return false;
    const char *ext = name + n - 4;
    return text::equalsIgnoringCase(std::string_view(ext, 4), ".jnl");
}

bool isJournalMakingName(const std::string &name)
{
    // 19 characters: "TVJ", eight hex digits and ".JNL.tmp".
    if (name.size() != 19 || !text::equalsIgnoringCase(name.substr(0, 3), "TVJ") ||
        !text::equalsIgnoringCase(name.substr(11), ".JNL.tmp"))
        return false;
    return std::all_of(name.begin() + 3, name.begin() + 11,
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::string resolve(const std::string &folder, const std::string &name)
{
    return !name.empty() && name[0] == '/' ? name : folder + "/" + name;
}

} // namespace dbf::journal
