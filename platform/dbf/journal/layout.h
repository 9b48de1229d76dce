// Where each field of a journal file lies, named after docs/file-formats.md ("Journal"): the
// 16-byte header, then records, each a fixed head, the file name, the bytes and a checksum.
// Offsets are from the start of the file or of the record; numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dbf::journal {

// 01: records right after the magic. 02: an 8-byte salt of the unit follows the magic and seeds
// every record's checksum, so that records of an earlier unit left further on in a journal used
// again never pass for this unit's. 03: as 02, with 'A' records (what the unit's writes put in its
// tables), by which the recovery tells the unit's rows from rows another program wrote since.
constexpr char kMagic01[8] = {'T', 'V', 'J', 'N', 'L', '0', '1', '\n'};
constexpr char kMagic02[8] = {'T', 'V', 'J', 'N', 'L', '0', '2', '\n'};
constexpr char kMagic[8] = {'T', 'V', 'J', 'N', 'L', '0', '3', '\n'};
constexpr size_t kHeaderSalt = sizeof kMagic; // 8
constexpr size_t kSaltSize = 8;
constexpr size_t kHeaderSize = kHeaderSalt + kSaltSize;

// The byte its writer keeps locked for the journal's whole life: one that can be locked belongs
// to a dead process.
constexpr uint64_t kJournalLock = 0x7FFFFFFFull;

// Record.
constexpr size_t kRecordType = 0;    // 1: 'F' a file first touched, 'B' bytes before the unit,
                                     //    'A' bytes a write of a table put
constexpr size_t kRecordKind = 1;    // 1: 'D' table, 'X' index
constexpr size_t kRecordNameLen = 2; // 2: n, length of the file name
constexpr size_t kRecordOffset = 4;  // 8
constexpr size_t kRecordLength = 12; // 4: m, length of the bytes
constexpr size_t kRecordHead = 16;   // then the name (n), the bytes (m) and the checksum
constexpr size_t kChecksumSize = 4;

constexpr size_t kNameLenSize = 2;
constexpr size_t kOffsetSize = 8;
constexpr size_t kLengthSize = 4;

} // namespace dbf::journal
