// Second process of the sharing tests. Usage:
//   dbf_worker append   <dbf> <id> <rows>      append rows (ID, SEQ) committing each
//   dbf_worker replace  <dbf> <id> <rounds>    lock rows of its own and rewrite their keys
//   dbf_worker holdlock <dbf> <recno> [<ms>]   lock one row (trying for <ms>), print "ready", wait for
//                                              stdin to close
//   dbf_worker holdexcl <dbf>                  open exclusive, print "ready", wait for stdin to close
//   dbf_worker holdshared <dbf>                open shared, print "ready", wait for stdin to close
//   dbf_worker holdrange <dbf> <offset> <length>  a process-owned write lock (F_SETLK) on the bytes,
//                                              as another runtime locks rows or the whole file; "ready", wait
//   dbf_worker flock <dbf> sh|ex               only flock() the file, never blocking, as another xBase
//                                              runtime opens a table (shared|exclusive); "ready", wait
//   dbf_worker theirlock <dbf> record <r>|append|header|file
//                                              opens the table as another xBase runtime (flock shared)
//                                              and takes that lock at its offsets, never blocking (a
//                                              process-owned write lock, F_SETLK); "ready", wait
//   dbf_worker layoutlock <dbf> cdx|header record <r>|append|header|file
//                                              the same, its layout read as the other runtime reads it
//                                              (whether the same-name CDX is there) or from header
//                                              byte 28, as a process of a reading of that kind would
//   dbf_worker peer <dbf> <row> <name> <from> <to> <cod> <n>
//                                              as another xBase program that knows nothing of our
//                                              journal (Engine::actAsOtherRuntime): locks <row> (0:
//                                              none) and sets its NOME, prints "ready", waits for a
//                                              line, writes it; then writes NOME of rows <from>..<to>
//                                              and appends <n> rows (COD <cod>+1.., NOME, AI "A")
// Exit code 0 on success; 2 when a lock or open was refused; 3 on an error.
#include "platform/dbf/engine.h"
#include "platform/dbf/error.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <unistd.h>

using namespace dbf;

namespace {
void waitForParent()
{
    std::puts("ready");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
}

// Opens the file as another runtime would, without the engine, takes a lock with take(fd) and
// holds it until the parent lets go; the worker's exit code.
template <class Take> int holdBare(const std::string &path, Take take)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return 3;
    if (!take(fd))
        return 2;
    waitForParent();
    ::close(fd);
    return 0;
}
// A process-owned write lock on the bytes, never waiting, as another runtime locks them.
bool writeLock(int fd, uint64_t start, uint64_t length)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(start);
    fl.l_len = static_cast<off_t>(length);
    return ::fcntl(fd, F_SETLK, &fl) == 0;
}

// Where another xBase runtime locks a table, as measured on it: its layout for tables with tags,
// counting down from 0x7FFFFFFE, and its layout for tables without from 0x40000000. The header
// lock is the append lock's byte. Which one it takes for a table: by whether the same-name CDX is
// there (`byIndexFile`), or by header byte 28. Nothing when the header cannot be read or the lock
// is not one of these.
std::optional<std::pair<uint64_t, uint64_t>> theirRange(int fd, const std::string &dbf, bool byIndexFile,
                                                        const std::string &lock, uint64_t recno)
{
    unsigned char h[32];
    if (::pread(fd, h, sizeof h, 0) != ssize_t(sizeof h))
        return std::nullopt;
    const bool tagged = byIndexFile ? ::access(indexPathFor(dbf).c_str(), F_OK) == 0 : (h[28] & 0x01) != 0;
    const uint64_t headerLength = h[8] | h[9] << 8, recordLength = h[10] | h[11] << 8;
    if (lock == "record" && recno > 0)
        return std::pair(tagged ? 0x7FFFFFFEull - recno : 0x40000000ull + headerLength + (recno - 1) * recordLength,
                         uint64_t(1));
    if (lock == "append" || lock == "header")
        return std::pair(tagged ? 0x7FFFFFFEull : 0x40000000ull, uint64_t(1));
    if (lock == "file")
        return tagged ? std::pair(0x7FFFFFFEull - 0x07FFFFFFull, 0x07FFFFFFull)
                      : std::pair(0x40000001ull, 0x3FFFFFFDull);
    return std::nullopt;
}

std::string readLine()
{
    std::string line;
    for (int c; (c = std::getchar()) != EOF && c != '\n';)
        line += static_cast<char>(c);
    return line;
}

// The other program's writes to a table of COD, NOME and AI, each row committed under its lock.
int actAsPeer(char **argv)
{
    Engine e;
    e.actAsOtherRuntime();
    e.setLockTimeout(10000);
    if (!e.open(argv[2], "T", OpenMode::Shared))
        return 2;
    WorkArea &t = *e.current();
    const uint32_t row = static_cast<uint32_t>(std::atol(argv[3]));
    const std::string name = argv[4];
    auto rewrite = [&](uint32_t r) {
        t.goTo(r);
        if (!t.lock())
            return false;
        t.setString("NOME", name);
        return true;
    };
    if (row > 0 && !rewrite(row))
        return 2;
    std::puts("ready");
    std::fflush(stdout);
    readLine();
    t.commit();
    t.unlock();
    for (uint32_t r = static_cast<uint32_t>(std::atol(argv[5])); r > 0 && r <= uint32_t(std::atol(argv[6])); ++r) {
        if (!rewrite(r))
            return 2;
        t.commit();
        t.unlock();
    }
    const long cod = std::atol(argv[7]);
    for (long i = 1; i <= std::atol(argv[8]); ++i) {
        if (!t.append())
            return 2;
        t.setNumber("COD", double(cod + i));
        t.setString("NOME", name);
        t.setString("AI", "A");
        t.commit();
        t.unlock();
    }
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return 3;
    std::string cmd = argv[1], path = argv[2];
    if (cmd == "holdrange" && argc == 5)
        return holdBare(
            path, [&](int fd) { return writeLock(fd, uint64_t(std::atoll(argv[3])), uint64_t(std::atoll(argv[4]))); });
    if (cmd == "theirlock" && (argc == 4 || argc == 5))
        return holdBare(path, [&](int fd) {
            const auto range = theirRange(fd, path, false, argv[3], argc == 5 ? uint64_t(std::atoll(argv[4])) : 0);
            return range && ::flock(fd, LOCK_SH | LOCK_NB) == 0 && writeLock(fd, range->first, range->second);
        });
    if (cmd == "layoutlock" && (argc == 5 || argc == 6))
        return holdBare(path, [&](int fd) {
            const auto range = theirRange(fd, path, std::string(argv[3]) == "cdx", argv[4],
                                          argc == 6 ? uint64_t(std::atoll(argv[5])) : 0);
            return range && ::flock(fd, LOCK_SH | LOCK_NB) == 0 && writeLock(fd, range->first, range->second);
        });
    if (cmd == "flock" && argc == 4)
        return holdBare(path, [&](int fd) {
            return ::flock(fd, (std::string(argv[3]) == "ex" ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
        });
    try {
        if (cmd == "peer" && argc == 9)
            return actAsPeer(argv);
        Engine e;
        e.setLockTimeout(5000);
        if (cmd == "holdexcl") {
            e.setLockTimeout(200);
            if (!e.open(path, "T", OpenMode::Exclusive))
                return 2;
            waitForParent();
            return 0;
        }
        if (cmd == "holdshared")
            e.setLockTimeout(200);
        if (cmd == "holdlock" && argc == 5)
            e.setLockTimeout(std::atoi(argv[4]));
        if (!e.open(path, "T", OpenMode::Shared))
            return 2;
        WorkArea &t = *e.current();
        if (cmd == "holdshared") {
            waitForParent();
            return 0;
        }
        if (cmd == "holdlock" && (argc == 4 || argc == 5)) {
            t.goTo(static_cast<uint32_t>(std::atol(argv[3])));
            if (!t.lock())
                return 2;
            waitForParent();
            return 0;
        }
        if (argc != 5)
            return 3;
        std::string id = argv[3];
        int n = std::atoi(argv[4]);
        if (cmd == "append") {
            for (int i = 1; i <= n; ++i) {
                if (!t.append())
                    return 2;
                t.setString("ID", id);
                t.setNumber("SEQ", i);
                t.setDate("DAT", "2024010" + std::to_string(1 + i % 9));
                t.commit();
                t.unlock();
            }
            return 0;
        }
        if (cmd == "replace") {
            // rewrites the SEQ of its own rows (found through the ID tag) round after round
            t.setOrder(1);
            for (int round = 1; round <= n; ++round) {
                for (t.seek(id); !t.eof() && t.getString("ID").rfind(id, 0) == 0; t.skip()) {
                    uint32_t r = t.recNo();
                    if (!t.lock())
                        return 2;
                    t.setNumber("SEQ", t.getNumber("SEQ") + 1000);
                    t.commit();
                    t.unlock();
                    t.goTo(r);
                }
            }
            return 0;
        }
    } catch (const Error &err) {
        std::fprintf(stderr, "%s\n", err.what());
        return 3;
    }
    return 3;
}
