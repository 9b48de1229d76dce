// The table engine against SQLite on the stock-movement table (MMC00 and its 10 tags):
//   fill    the rows appended to an empty table, its tags built afterwards
//                                                    vs INSERT into the indexed table in one transaction
//   build   building the 10 tags over the rows       vs CREATE INDEX x 10
//   append  100,000 movements with every tag kept    vs INSERT in one transaction
//   seek    100,000 random seeks on the product tag  vs a prepared point query
//   scan    reading one month through a date scope   vs an indexed range query
//   append_shared, scan_shared: the same on the table opened shared (as workstations open it),
//           against the same SQLite figures; the shared scan walks in read batches, as reports do
//           (the walk step by step, without a batch, is printed on stderr)
//   append_unit  2,000 shared appends, each a unit of work with its journal
//                                                    vs 2,000 INSERTs, each its own durable transaction
//           (on stderr: the same appends without units, and 1,000 postings, each a product row
//           rewritten and a movement appended, with and without a unit)
// Usage: engine_bench [--rows N] [--dir DIR]. Prints "<name> engine_s=<x> sqlite_s=<y> ratio=<x/y>"
// and leaves MMC00.DBF/.CDX in DIR.
#include "platform/dbf/engine.h"
#include "platform/dbf/read_batch.h"
#include "platform/dbf/row_lock.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The movement table as the system lays it out (the engine itself knows no table).
const std::vector<dbf::FieldSpec> kMovementFields = {
    {"MMC_Codint", dbf::FieldType::Numeric, 10},   {"MMC_CodPro", dbf::FieldType::Character, 10},
    {"MMC_Doc", dbf::FieldType::Character, 10},    {"MMC_Oper", dbf::FieldType::Character, 1},
    {"MMC_Quant", dbf::FieldType::Numeric, 14, 3}, {"MMC_Data", dbf::FieldType::Date, 8},
    {"MMC_Valor", dbf::FieldType::Numeric, 14, 4}, {"MMC_CodTIS", dbf::FieldType::Character, 6},
    {"MMC_CodFor", dbf::FieldType::Character, 6},  {"MMC_Mod", dbf::FieldType::Character, 1},
};
// Each tag has a SQLite index over the same columns in kSqlIndexes, listed in the same order.
// DTOS(MMC_Data) maps to the plain data column because the dates are YYYYMMDD text on the SQLite
// side as well.
const std::vector<dbf::TagSpec> kMovementTags = {
    {"MMC001", "MMC_Data", "", false},
    {"MMC002", "MMC_CodPro", "", false},
    {"MMC003", "MMC_CodPro+DTOS(MMC_Data)", "", false},
    {"MMC004", "MMC_Doc", "", false},
    {"MMC005", "MMC_Oper+DTOS(MMC_Data)", "", false},
    {"MMC006", "MMC_CodTIS", "", false},
    {"MMC007", "MMC_CodFor", "", false},
    {"MMC008", "MMC_Codint", "", false},
    {"MMC009", "MMC_CodPro+MMC_Oper+DTOS(MMC_Data)", "", false},
    {"MMC010", "MMC_CodTIS+DTOS(MMC_Data)", "", false},
};
const char *kSqlIndexes[] = {
    "CREATE INDEX mmc001 ON mmc(data)",
    "CREATE INDEX mmc002 ON mmc(codpro)",
    "CREATE INDEX mmc003 ON mmc(codpro, data)",
    "CREATE INDEX mmc004 ON mmc(doc)",
    "CREATE INDEX mmc005 ON mmc(oper, data)",
    "CREATE INDEX mmc006 ON mmc(codtis)",
    "CREATE INDEX mmc007 ON mmc(codfor)",
    "CREATE INDEX mmc008 ON mmc(codint)",
    "CREATE INDEX mmc009 ON mmc(codpro, oper, data)",
    "CREATE INDEX mmc010 ON mmc(codtis, data)",
};

// Product codes are drawn from 1 to kProducts, and dates from the first kDays days after
// 2022-01-01. The last day drawn is 1094: 2022 and 2023 take 730 days, which leaves day 364 of the
// leap year 2024, that is 20241230.
constexpr int kProducts = 5000;
constexpr int kDays = 3 * 365;

// Each text field is one byte wider than its column so snprintf can end it with a NUL. put and
// sqlInsert read the same buffers, so both stores receive identical text.
struct Movement {
    long codint;
    char codpro[11], doc[11], oper[2], data[9], codtis[7], codfor[7];
    double quant, valor;
};

// %10d pads on the left to ten characters, so product 42 becomes eight spaces followed by 42, the
// width of MMC_CodPro and PRO_Codigo. The seek keys are built the same way, so they compare equal
// to the stored codes.
std::string productCode(int p)
{
    char b[16];
    std::snprintf(b, sizeof b, "%10d", p); // codes are stored right-aligned
    return b;
}

// Whole years are subtracted first, then months, and years divisible by 4 get 366 days and a
// 29-day February. For example, day 59 stays in 2022; January takes 31, leaving 28, and February's
// 28 leaves 0, so the result is 20220301.
std::string dayText(int day)
{ // day 0 = 2022-01-01
    static const int mdays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int y = 2022;
    for (;;) {
        int len = (y % 4 == 0) ? 366 : 365;
        if (day < len)
            break;
        day -= len;
        ++y;
    }
    int m = 0;
    for (;; ++m) {
        int len = mdays[m] + (m == 1 && y % 4 == 0 ? 1 : 0);
        if (day < len)
            break;
        day -= len;
    }
    char b[40];
    std::snprintf(b, sizeof b, "%04d%02d%02d", y, m + 1, day + 1);
    return b;
}

// The fixed seed gives the same movements on every run, so the engine and SQLite load identical
// rows. next draws its values in a fixed order, so adding or removing a draw changes every later
// row.
class Generator {
  public:
    Movement next(long codint)
    {
        Movement m{};
        m.codint = codint;
        std::snprintf(m.codpro, sizeof m.codpro, "%s", productCode(1 + int(rng_() % kProducts)).c_str());
        int r = int(rng_() % 100);
        // r runs from 0 to 99, which splits the operations into 40% E, 50% S, 5% T and 5% R.
        const char *oper = r < 40 ? "E" : r < 90 ? "S" : r < 95 ? "T" : "R";
        std::snprintf(m.oper, sizeof m.oper, "%s", oper);
        std::snprintf(m.doc, sizeof m.doc, "NF%06d", int(rng_() % 200000));
        std::snprintf(m.data, sizeof m.data, "%s", dayText(int(rng_() % kDays)).c_str());
        // E and R rows get a supplier code and a blank TIS code, while S and T rows get the
        // reverse. As a result, 45% of rows carry a blank MMC_CodTIS and 55% a blank MMC_CodFor.
        bool entry = oper[0] == 'E' || oper[0] == 'R';
        if (!entry)
            std::snprintf(m.codtis, sizeof m.codtis, "%06d", int(1 + rng_() % 8));
        else
            std::snprintf(m.codtis, sizeof m.codtis, "      ");
        if (entry)
            std::snprintf(m.codfor, sizeof m.codfor, "%06d", int(1 + rng_() % 300));
        else
            std::snprintf(m.codfor, sizeof m.codfor, "      ");
        // quant runs from 0.001 to 100.000 in thousandths, and valor is quant times a factor from
        // 1.00 to 1000.99.
        m.quant = double(1 + rng_() % 100000) / 1000.0;
        m.valor = m.quant * double(100 + rng_() % 100000) / 100.0;
        return m;
    }

  private:
    std::mt19937_64 rng_{20240101};
};

// Writes nine of the ten fields into the row the work area is on, so each call follows an append
// or the lock of an appended row.
void put(dbf::WorkArea &t, const Movement &m)
{
    t.setNumber("MMC_Codint", double(m.codint));
    t.setString("MMC_CodPro", m.codpro);
    t.setString("MMC_Doc", m.doc);
    t.setString("MMC_Oper", m.oper);
    t.setNumber("MMC_Quant", m.quant);
    t.setDate("MMC_Data", m.data);
    t.setNumber("MMC_Valor", m.valor);
    t.setString("MMC_CodTIS", m.codtis);
    t.setString("MMC_CodFor", m.codfor);
}

// A failing statement throws with the SQL text and SQLite's message. The message buffer is freed
// first because sqlite3_exec allocates it.
void sqlExec(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error(std::string(sql) + ": " + msg);
    }
}

sqlite3_stmt *prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return st;
}

// SQLITE_STATIC tells SQLite not to copy the text, so the Movement's buffers must outlive the
// step. They do, because the step runs inside this call.
void sqlInsert(sqlite3_stmt *st, const Movement &m)
{
    sqlite3_bind_int64(st, 1, m.codint);
    sqlite3_bind_text(st, 2, m.codpro, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, m.doc, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 4, m.oper, -1, SQLITE_STATIC);
    sqlite3_bind_double(st, 5, m.quant);
    sqlite3_bind_text(st, 6, m.data, -1, SQLITE_STATIC);
    sqlite3_bind_double(st, 7, m.valor);
    sqlite3_bind_text(st, 8, m.codtis, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 9, m.codfor, -1, SQLITE_STATIC);
    // The mod column always receives a single space.
    sqlite3_bind_text(st, 10, " ", -1, SQLITE_STATIC);
    if (sqlite3_step(st) != SQLITE_DONE)
        throw std::runtime_error("insert failed");
    // reset keeps the bindings, but the next call rebinds all ten, so nothing from the previous
    // row carries over.
    sqlite3_reset(st);
}

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// A SQLite time of zero prints ratio 0 rather than dividing by it. The flush makes each line
// appear while the later steps are still running.
void report(const char *name, double engine, double sqlite)
{
    std::printf("%s engine_s=%.3f sqlite_s=%.3f ratio=%.2f\n", name, engine, sqlite,
                sqlite > 0 ? engine / sqlite : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    long rows = 1000000;
    std::string dir = ".";
    // Options come in name-value pairs. An unknown name prints the usage and exits with 2, and a
    // lone trailing argument is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rows"))
            rows = std::atol(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--dir"))
            dir = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: engine_bench [--rows N] [--dir DIR]\n");
            return 2;
        }
    }
    // Old files are removed first, so create starts from nothing and CREATE TABLE does not meet an
    // existing table.
    const std::string dbfPath = dir + "/MMC00.DBF", cdxPath = dir + "/MMC00.CDX",
                      sqlPath = dir + "/engine_bench.sqlite";
    ::unlink(dbfPath.c_str());
    ::unlink(cdxPath.c_str());
    ::unlink(sqlPath.c_str());
    const long appends = 100000, seeks = 100000;

    // Every movement is generated before any timer starts, so generation cost appears in no
    // figure. The appended movements continue codint after the base rows.
    try {
        Generator gen;
        std::vector<Movement> base;
        base.reserve(size_t(rows));
        for (long i = 1; i <= rows; ++i)
            base.push_back(gen.next(i));
        std::vector<Movement> more;
        for (long i = 1; i <= appends; ++i)
            more.push_back(gen.next(rows + i));

        // the rows, without tags (timed as the first part of fill)
        auto t0 = Clock::now();
        // eFillRows covers create, open, the appends without tags and closeAll, which together
        // make the first half of the engine's fill.
        dbf::Engine engine;
        if (!engine.create(dbfPath, kMovementFields))
            throw std::runtime_error("create failed");
        if (!engine.open(dbfPath, "MMC", dbf::OpenMode::Exclusive))
            throw std::runtime_error("open failed");
        dbf::WorkArea &t = *engine.current();
        for (const Movement &m : base) {
            if (!t.append())
                throw std::runtime_error("append failed");
            put(t, m);
        }
        // The table is closed here. createIndex then builds the tags from the file path, and the
        // area is reopened for the append step.
        engine.closeAll();
        const double eFillRows = seconds(t0);

        // The same base rows go into an unindexed SQLite table without timing. That way the timed
        // CREATE INDEX below works over exactly the rows the tag build sees.
        sqlite3 *db = nullptr;
        if (sqlite3_open(sqlPath.c_str(), &db) != SQLITE_OK)
            throw std::runtime_error("sqlite open failed");
        // WAL with synchronous OFF skips the sync on each commit. append_unit later switches to
        // FULL for its durable comparison.
        sqlExec(db, "PRAGMA journal_mode=WAL");
        sqlExec(db, "PRAGMA synchronous=OFF");
        sqlExec(db, "PRAGMA cache_size=-262144"); // 256 MB: the indexes stay in memory, as the engine's pages do
        sqlExec(db, "CREATE TABLE mmc(codint INTEGER, codpro TEXT, doc TEXT, oper TEXT, quant REAL, data TEXT, "
                    "valor REAL, codtis TEXT, codfor TEXT, mod TEXT)");
        sqlite3_stmt *ins = prepare(db, "INSERT INTO mmc VALUES(?,?,?,?,?,?,?,?,?,?)");
        sqlExec(db, "BEGIN");
        for (const Movement &m : base)
            sqlInsert(ins, m);
        sqlExec(db, "COMMIT");

        // build
        t0 = Clock::now();
        // This compares ten tags built in one call with ten CREATE INDEX statements run in a
        // single transaction.
        engine.createIndex(dbfPath, kMovementTags);
        double eBuild = seconds(t0);
        t0 = Clock::now();
        sqlExec(db, "BEGIN");
        for (const char *sql : kSqlIndexes)
            sqlExec(db, sql);
        sqlExec(db, "COMMIT");
        const double sBuild = seconds(t0);

        // fill: SQLite's counterpart is a second database, indexed first and filled in one transaction
        {
            // Here the indexes exist before the inserts, so SQLite maintains them row by row. The
            // database and its -wal and -shm files are removed afterwards.
            const std::string fillPath = sqlPath + "-fill";
            ::unlink(fillPath.c_str());
            sqlite3 *fdb = nullptr;
            if (sqlite3_open(fillPath.c_str(), &fdb) != SQLITE_OK)
                throw std::runtime_error("sqlite open failed");
            sqlExec(fdb, "PRAGMA journal_mode=WAL");
            sqlExec(fdb, "PRAGMA synchronous=OFF");
            sqlExec(fdb, "PRAGMA cache_size=-262144");
            t0 = Clock::now();
            sqlExec(fdb, "CREATE TABLE mmc(codint INTEGER, codpro TEXT, doc TEXT, oper TEXT, quant REAL, data TEXT, "
                         "valor REAL, codtis TEXT, codfor TEXT, mod TEXT)");
            for (const char *sql : kSqlIndexes)
                sqlExec(fdb, sql);
            sqlite3_stmt *fins = prepare(fdb, "INSERT INTO mmc VALUES(?,?,?,?,?,?,?,?,?,?)");
            sqlExec(fdb, "BEGIN");
            for (const Movement &m : base)
                sqlInsert(fins, m);
            sqlExec(fdb, "COMMIT");
            const double sFill = seconds(t0);
            sqlite3_finalize(fins);
            sqlite3_close(fdb);
            ::unlink(fillPath.c_str());
            ::unlink((fillPath + "-wal").c_str());
            ::unlink((fillPath + "-shm").c_str());
            // The engine's fill is rows then tags, eFillRows + eBuild, set against SQLite's
            // indexed insert of the same rows.
            report("fill", eFillRows + eBuild, sFill);
        }
        report("build", eBuild, sBuild);

        // append
        t0 = Clock::now();
        // The timer includes the reopen. The 100,000 appends maintain all ten tags and are
        // committed once at the end, like SQLite's single transaction below.
        if (!engine.open(dbfPath, "MMC", dbf::OpenMode::Exclusive))
            throw std::runtime_error("open failed");
        dbf::WorkArea &a = *engine.current();
        for (const Movement &m : more) {
            if (!a.append())
                throw std::runtime_error("append failed");
            put(a, m);
        }
        a.commit();
        double eAppend = seconds(t0);
        t0 = Clock::now();
        // SQLite's appends reuse the prepared insert on the first database, which is now indexed.
        sqlExec(db, "BEGIN");
        for (const Movement &m : more)
            sqlInsert(ins, m);
        sqlExec(db, "COMMIT");
        const double sAppend = seconds(t0);
        report("append", eAppend, sAppend);

        // seek
        std::mt19937 rng(7);
        // Codes go up to kProducts + 50, so about 1% of the keys name no product and both sides
        // must miss them. The seeded rng gives the same keys on every run.
        std::vector<std::string> keys;
        for (long i = 0; i < seeks; ++i)
            keys.push_back(productCode(1 + int(rng() % (kProducts + 50)))); // some miss
        // In kMovementTags order, 2 is MMC002, the tag on MMC_CodPro.
        a.setOrder(2);
        long eFound = 0, sFound = 0;
        double sum = 0;
        t0 = Clock::now();
        for (const std::string &k : keys) {
            if (a.seek(k)) {
                ++eFound;
                sum += a.getNumber("MMC_Quant");
            }
        }
        double eSeek = seconds(t0);
        // LIMIT 1 with ORDER BY codpro, rowid returns one row per hit, the first by rowid, so the
        // found counts of the two sides are comparable.
        sqlite3_stmt *point = prepare(db, "SELECT quant FROM mmc WHERE codpro = ? ORDER BY codpro, rowid LIMIT 1");
        t0 = Clock::now();
        for (const std::string &k : keys) {
            sqlite3_bind_text(point, 1, k.c_str(), -1, SQLITE_STATIC);
            if (sqlite3_step(point) == SQLITE_ROW) {
                ++sFound;
                sum += sqlite3_column_double(point, 0);
            }
            sqlite3_reset(point);
        }
        report("seek", eSeek, seconds(t0));
        // A difference in hit counts is written to stderr and does not stop the run.
        if (eFound != sFound)
            std::fprintf(stderr, "seek: engine found %ld, sqlite %ld\n", eFound, sFound);

        // scan: one month through the date tag's scope
        a.setOrder(1);
        long eRows = 0, sRows = 0;
        t0 = Clock::now();
        // setScope is inside the timed span. On the SQLite side, BETWEEN is inclusive at both
        // ends, so rows of March 1 and March 31 are counted, and the two row counts are compared
        // afterwards.
        a.setScope(std::string("20230301"), std::string("20230331"));
        for (a.goTop(); !a.eof(); a.skip()) {
            ++eRows;
            sum += a.getNumber("MMC_Quant");
        }
        double eScan = seconds(t0);
        sqlite3_stmt *range = prepare(db, "SELECT quant FROM mmc WHERE data BETWEEN ? AND ? ORDER BY data, rowid");
        t0 = Clock::now();
        sqlite3_bind_text(range, 1, "20230301", -1, SQLITE_STATIC);
        sqlite3_bind_text(range, 2, "20230331", -1, SQLITE_STATIC);
        while (sqlite3_step(range) == SQLITE_ROW) {
            ++sRows;
            sum += sqlite3_column_double(range, 0);
        }
        const double sScan = seconds(t0);
        report("scan", eScan, sScan);
        if (eRows != sRows)
            std::fprintf(stderr, "scan: engine read %ld rows, sqlite %ld\n", eRows, sRows);
        // sum mixes every value read on both sides into one printed checksum, so no read goes
        // unused.
        std::fprintf(stderr, "(checksum %.1f, month rows %ld)\n", sum, eRows);

        // the same appends and scan on a shared open, each append under its lock as workstations write
        engine.closeAll();
        // The table is reopened shared, and the open is timed together with the appends. The
        // SQLite figure reused is the exclusive sAppend, not a new measurement.
        t0 = Clock::now();
        if (!engine.open(dbfPath, "MMC", dbf::OpenMode::Shared))
            throw std::runtime_error("shared open failed");
        dbf::WorkArea &sh = *engine.current();
        for (const Movement &m : more) {
            // Each of the same 100,000 movements is appended again under its own lock and
            // committed while the lock is held. The RowLock's destructor releases the lock at the
            // end of the iteration.
            dbf::RowLock row = dbf::RowLock::appended(sh);
            if (!row.held())
                throw std::runtime_error("append lock refused");
            put(sh, m);
            sh.commit();
        }
        report("append_shared", seconds(t0), sAppend);
        sh.setOrder(1);
        sh.setScope(std::string("20230301"), std::string("20230331"));
        long shRows = 0, stepRows = 0;
        t0 = Clock::now();
        // The first walk runs without a batch and is timed only for stderr. The second walk,
        // inside the ReadBatch, gives the reported figure.
        for (sh.goTop(); !sh.eof(); sh.skip()) {
            ++stepRows;
            sum += sh.getNumber("MMC_Quant");
        }
        const double stepByStep = seconds(t0);
        t0 = Clock::now();
        {
            // The batch lives only for this block, so its end falls inside the timed span.
            dbf::ReadBatch batch(sh);
            for (sh.goTop(); !sh.eof(); sh.skip()) {
                ++shRows;
                sum += sh.getNumber("MMC_Quant");
            }
        }
        report("scan_shared", seconds(t0), sScan);
        std::fprintf(stderr, "(scan_shared without read batches: %.3f s, ratio %.2f)\n", stepByStep,
                     stepByStep / sScan);
        // (the shared appends added rows to the month, so the exclusive count is no measure here)
        if (shRows != stepRows)
            std::fprintf(stderr, "scan_shared: read %ld rows in batches, %ld step by step\n", shRows, stepRows);

        // the journal's cost: appends on the shared table each as a unit of work (journal made,
        // flushed, files made durable, journal removed), against SQLite committing each INSERT
        // in its own durable transaction; and the same appends without units, for the difference
        const long units = 2000;
        sh.setOrder(0);
        t0 = Clock::now();
        // The first 2,000 movements are appended once more, each under its lock but outside any
        // unit, to give the baseline printed on stderr.
        for (long i = 0; i < units; ++i) {
            dbf::RowLock row = dbf::RowLock::appended(sh);
            if (!row.held())
                throw std::runtime_error("append lock refused");
            put(sh, more[size_t(i)]);
            sh.commit();
        }
        const double plain = seconds(t0);
        t0 = Clock::now();
        for (long i = 0; i < units; ++i) {
            // The WorkUnit is declared before the RowLock, so if an exception leaves the loop, the
            // lock is destroyed before the unit.
            dbf::WorkUnit unit(engine);
            dbf::RowLock row = dbf::RowLock::appended(sh);
            if (!row.held())
                throw std::runtime_error("append lock refused");
            put(sh, more[size_t(i)]);
            sh.commit();
            // The lock is released before unit.commit(), so the commit runs with no row lock held.
            // Without this unlock, the RowLock would be released only after the commit, at the end
            // of the iteration.
            row.unlock();
            unit.commit();
        }
        const double journaled = seconds(t0);
        // From here on, each SQLite commit is synced to disk.
        sqlExec(db, "PRAGMA synchronous=FULL");
        t0 = Clock::now();
        // There is no BEGIN, so each INSERT is its own autocommit transaction, now durable. This
        // is the counterpart of one unit per append.
        for (long i = 0; i < units; ++i)
            sqlInsert(ins, more[size_t(i)]);
        report("append_unit", journaled, seconds(t0));
        // Costs are printed per append in ms; for example, 2 s over 2,000 units prints 1.000.
        std::fprintf(stderr, "(append_unit: %ld appends, %.3f ms each in a unit, %.3f ms without)\n", units,
                     journaled * 1000 / double(units), plain * 1000 / double(units));

        // a posting's shape: the product row locked and rewritten, the movement appended
        {
            const std::string proPath = dir + "/PRO00.DBF";
            ::unlink(proPath.c_str());
            ::unlink((dir + "/PRO00.CDX").c_str());
            // Creates a product table with one tag, PROCOD, on PRO_Codigo, then opens it shared
            // beside the movements and fetches it by its alias.
            if (!engine.create(
                    proPath,
                    {{"PRO_Codigo", dbf::FieldType::Character, 10}, {"PRO_Quant", dbf::FieldType::Numeric, 12, 3}},
                    {{"PROCOD", "PRO_Codigo", "", false}}))
                throw std::runtime_error("create failed");
            if (!engine.open(proPath, "PRO", dbf::OpenMode::Shared))
                throw std::runtime_error("shared open failed");
            dbf::WorkArea &pro = *engine.area("PRO");
            // Appends products 1 to 100, each under its lock and committed.
            for (int p = 1; p <= 100; ++p) {
                dbf::RowLock row = dbf::RowLock::appended(pro);
                if (!row.held())
                    throw std::runtime_error("append failed");
                pro.setString("PRO_Codigo", productCode(p));
                pro.commit();
            }
            // Order 1 is the single tag PROCOD, so the seeks below find products by code.
            pro.setOrder(1);
            auto post = [&](long i) {
                // A missed seek leaves a default RowLock, which is not held, so the post throws
                // just as it does for a refused lock.
                dbf::RowLock product = pro.seek(productCode(1 + int(i % 100))) ? dbf::RowLock(pro) : dbf::RowLock();
                if (!product.held())
                    throw std::runtime_error("product lock refused");
                // PRO_Quant grows by 1 per post. Over both loops of 1,000 posts, each of the 100
                // products is posted 20 times.
                pro.setNumber("PRO_Quant", pro.getNumber("PRO_Quant") + 1);
                pro.commit();
                // The product lock is released before the movement lock is taken, so a post never
                // holds two row locks at once. The movement lock ends when the lambda returns,
                // still inside any unit.
                product.unlock();
                dbf::RowLock movement = dbf::RowLock::appended(sh);
                if (!movement.held())
                    throw std::runtime_error("append lock refused");
                put(sh, more[size_t(i)]);
                sh.commit();
            };
            const long postings = 1000;
            t0 = Clock::now();
            for (long i = 0; i < postings; ++i)
                post(i);
            const double bare = seconds(t0);
            t0 = Clock::now();
            for (long i = 0; i < postings; ++i) {
                // Each post in this loop runs in its own unit, which commits after the lambda has
                // released both locks.
                dbf::WorkUnit unit(engine);
                post(i);
                unit.commit();
            }
            const double inUnits = seconds(t0);
            std::fprintf(stderr, "(posting: %ld postings, %.3f ms each in a unit, %.3f ms without)\n", postings,
                         inUnits * 1000 / double(postings), bare * 1000 / double(postings));
            // Only PRO is closed here. The PRO00 files stay in DIR, as the movement files do.
            engine.close("PRO");
        }

        // The statements are finalized before sqlite3_close. The SQLite files are then removed,
        // while MMC00.DBF and MMC00.CDX stay in DIR.
        sqlite3_finalize(ins);
        sqlite3_finalize(point);
        sqlite3_finalize(range);
        sqlite3_close(db);
        engine.closeAll();
        ::unlink(sqlPath.c_str());
        ::unlink((sqlPath + "-wal").c_str());
        ::unlink((sqlPath + "-shm").c_str());
    } catch (const std::exception &e) {
        // Any thrown failure ends the run with its message and exit code 1.
        std::fprintf(stderr, "engine_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
