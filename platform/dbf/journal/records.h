// The records of a journal file as written (docs/file-formats.md, "Journal"), read back by the
// unit's own rollback and by the recovery of a dead process's journal.
#pragma once

#include "platform/dbf/file_io.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dbf::journal {

struct Record {
    char type = 0; // 'F' a file and its size before the unit, 'B' bytes before it, 'A' bytes a write put
    char kind = 0; // 'D' table, 'X' index
    std::string name;
    uint64_t offset = 0;
    std::string data;
};

// What one table's records ('B' and 'A', in the journal's order) say of its row count: whether
// the unit wrote its header (only a unit that appended rows does), the count before the unit (the
// first image of it) and the count the unit's last header write put (its last 'A' record of it).
struct HeaderCounts {
    bool written = false;
    std::optional<uint32_t> before, unit;
};
HeaderCounts headerCounts(const std::vector<const Record *> &records);

// FNV-1a over the salt's 8 bytes (little-endian) and then the record's bytes.
uint32_t checksum(const char *p, size_t n, uint64_t salt);
void putLe(std::string &out, uint64_t v, int bytes);
uint64_t getLe(const char *p, int bytes);

// Every whole record with a good checksum, up to the first that is not (a record being written
// when its writer died: the change it announces never began). Nothing for an emptied journal.
// version: 1, 2 or 3 as the magic says (3: the unit's table writes have 'A' records).
std::vector<Record> parse(const std::string &bytes, int *version = nullptr);
std::string readAll(const OsFile &f);
// A journal's file name (*.jnl in any letter case).
bool isJournalName(const char *name);
// TVJ<8 hex digits>.JNL.tmp: a journal being made (journal.cpp), under the journal's lock byte.
bool isJournalMakingName(const std::string &name);
// The file a record names: relative names are in the journal's folder.
std::string resolve(const std::string &folder, const std::string &name);

} // namespace dbf::journal
