// Where each field of a CDX file lies, named after docs/file-formats.md ("CDX index files"): the
// 1024-byte file and tag headers, and the 512-byte pages (fields both kinds share, then those of the
// compact leaf). Offsets are from the start of the header or page; numbers are little-endian unless
// the field says otherwise.
#pragma once

#include <cstdint>

namespace dbf::cdx {

constexpr uint32_t kPageSize = 512;
constexpr uint32_t kHeaderSize = 1024;
constexpr uint32_t kNoPage = 0xFFFFFFFFu; // no sibling, end of the free list

// File header and tag headers.
constexpr int kHeaderRoot = 0;         // 4: root page of the tag directory / of the tag
constexpr int kHeaderFreeList = 4;     // 4: file header: first free page
constexpr int kHeaderCounter = 8;      // 4: file header: change counter
constexpr int kHeaderKeyLen = 12;      // 2: key length
constexpr int kHeaderOptions = 14;     // 1
constexpr int kHeaderSignature = 15;   // 1: always 1
constexpr int kHeaderMark = 16;        // 3: file header: writing mark; tag header: 'T' 'V' key type
constexpr int kHeaderDescending = 502; // 2: 1 descending
constexpr int kHeaderForAt = 504;      // 2: offset of the FOR expression in the pool
constexpr int kHeaderForLen = 506;     // 2: FOR expression length + 1
constexpr int kHeaderKeyExprAt = 508;  // 2: offset of the key expression in the pool
constexpr int kHeaderKeyExprLen = 510; // 2: key expression length + 1
constexpr int kHeaderPool = 512;       // the expressions, to the end of the header
constexpr int kPoolSize = int(kHeaderSize) - kHeaderPool;

constexpr uint8_t kHeaderSignatureValue = 1;
constexpr int kMaxKeyLen = 240;
constexpr uint8_t kDirectoryOptions = 0xE0; // compact, compound header
constexpr uint8_t kTagOptions = 0x60;       // compact, compound
constexpr uint8_t kForOption = 0x08;        // the tag has a FOR condition

// Both page kinds.
constexpr int kFreePageNext = 0;   // 4: a free page: the next free page (kNoPage at the end)
constexpr int kPageAttributes = 0; // 2: kAttrRoot | kAttrLeaf
constexpr int kPageCount = 2;      // 2: number of entries
constexpr int kPageLeft = 4;       // 4: left sibling
constexpr int kPageRight = 8;      // 4: right sibling
constexpr uint16_t kAttrRoot = 1;
constexpr uint16_t kAttrLeaf = 2;

// Interior page: entries from kInteriorHeader on, each the key (full width), then the record
// number and the child page, both 4 bytes big-endian.
constexpr int kInteriorHeader = 12;
constexpr int kInteriorRecnoAfterKey = 0;
constexpr int kInteriorChildAfterKey = 4;
constexpr int kInteriorEntryExtra = 8; // entry size = key length + this

// Compact leaf page: entries from kLeafHeader on, key bytes from the end of the page backwards.
constexpr int kLeafFreeBytes = 12; // 2
constexpr int kLeafRecnoMask = 14; // 4
constexpr int kLeafDupMask = 18;   // 1
constexpr int kLeafTrailMask = 19; // 1
constexpr int kLeafRecnoBits = 20; // 1
constexpr int kLeafDupBits = 21;   // 1
constexpr int kLeafTrailBits = 22; // 1
constexpr int kLeafEntrySize = 23; // 1
constexpr int kLeafHeader = 24;

} // namespace dbf::cdx
