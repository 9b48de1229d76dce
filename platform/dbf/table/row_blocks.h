// Blocks of a table's rows read once and shared by several threads that each go through all of
// them in order (the tag build: one thread per tag). A few blocks are held at a time; whichever
// thread first wants a block not read yet reads it, once every thread is done with the block its
// room held before. Rows are so read by one thread at a time, and no thread waits on a reader
// that is not running. The rows may still be coming (a build beside a fill): the reader then
// waits until the rows of its block are there, or until no more will come.
#pragma once

#include "platform/dbf/table/page_room.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace dbf {

class RowBlocks {
  public:
    // read(firstRow, count, room) puts rows [firstRow, firstRow + count) in room; rows count
    // from 1. rowsUpTo(wanted) says how many of rows 1..wanted there are: wanted, or fewer when
    // the table ends before; it may wait for rows still coming.
    using Read = std::function<void(uint64_t firstRow, uint32_t count, char *room)>;
    using RowsUpTo = std::function<uint64_t(uint64_t wanted)>;
    RowBlocks(RowsUpTo rowsUpTo, uint32_t blockRows, size_t rowBytes, size_t slots, size_t users, Read read);

    struct Block {
        const char *rows;
        uint64_t firstRow;
        uint32_t count;
    };
    // Block b (0, 1, ... in order), read now if need be; false after the last block, or when a
    // read failed (failure() then tells why). Every block taken is given back with done().
    bool take(uint64_t b, Block &out);
    void done(uint64_t b);
    std::exception_ptr failure() const { return failure_; }

  private:
    struct Slot {
        size_t users = 0;   // still to be done with the block held
        uint32_t count = 0; // rows in the block held
    };
    std::mutex mutex_;
    std::condition_variable changed_;
    PageRoom bytes_;
    std::vector<Slot> slots_;
    RowsUpTo rowsUpTo_;
    uint32_t blockRows_;
    size_t rowBytes_, users_;
    Read read_;
    uint64_t filled_ = 0; // blocks read so far
    bool reading_ = false;
    bool ended_ = false; // the block after the last one was asked for
    std::exception_ptr failure_;
};

} // namespace dbf
