// Where each field of a DBF table file lies, named after docs/file-formats.md ("DBF tables"): the
// 32-byte header, the 32-byte field descriptors after it, and the byte values the engine writes.
// Offsets are from the start of the header or of the descriptor; numbers are little-endian.
#pragma once

#include <cstdint>

namespace dbf::table {

constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kDescriptorSize = 32;
constexpr uint32_t kMinHeaderLength = kHeaderSize + kDescriptorSize + 1; // one field and the terminator

// Header.
constexpr int kHeaderVersion = 0;       // 1
constexpr int kHeaderDate = 1;          // 3: year - 1900, month, day of the last change
constexpr int kHeaderCount = 4;         // 4: record count
constexpr int kHeaderLength = 8;        // 2: header length = 32 + 32 x fields + 1
constexpr int kHeaderRecordLength = 10; // 2: record length = 1 + sum of the widths
constexpr int kHeaderIncomplete = 14;   // 1: 1 while a block of rows is being written (see Crashes)
constexpr int kHeaderFlags = 28;        // 1: kStructuralIndex
constexpr int kHeaderLanguage = 29;     // 1: language driver

constexpr unsigned char kVersionWritten = 0x03; // dBASE III, no memo
constexpr unsigned char kVersionsRead[] = {0x03, 0x30, 0x31, 0x83, 0xF5, 0x8B};
constexpr unsigned char kLanguageCp1252 = 0x03;
constexpr unsigned char kIncompleteMark = 0x01;
constexpr unsigned char kStructuralIndex = 0x01; // the table has a CDX of the same name

// Field descriptor.
constexpr int kFieldName = 0; // 11: upper case, NUL-padded
constexpr int kFieldNameSize = 11;
constexpr int kFieldType = 11;     // 1: C, N, D (F read as N, M read only)
constexpr int kFieldOffset = 12;   // 4: offset of the field inside the record
constexpr int kFieldWidth = 16;    // 1: width; for C its low byte
constexpr int kFieldDecimals = 17; // 1: decimals; for C the high byte of the width

constexpr char kTerminator = 0x0D; // after the last descriptor
constexpr char kEof = 0x1A;        // after the last record

} // namespace dbf::table
