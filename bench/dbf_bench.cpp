// The table engine against its physical limits and against SQLite.
//   dbf_bench RECORDS FOLDER
// Leaves the tables and indexes it made in FOLDER and prints `name value unit` lines,
// each comparison also as `name_ratio value` (ours divided by the reference).
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dbf/filelock.h"
#include "dbf/fileops.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "syncs.h"
#include "xb/date.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Cuts at the last dot, so "x/ARTIKEL.DBF" becomes "x/ARTIKEL", to which the callers add ".NTX". A
// path without a dot comes back whole.
std::string withoutExtension(const std::string& path) { return path.substr(0, path.rfind('.')); }

void print(const char* name, double value, const char* unit) { std::printf("%s %.3f %s\n", name, value, unit); }
void printSyncs(const char* name, std::uint64_t n) {
    std::printf("%s_syncs %llu\n", name, static_cast<unsigned long long>(n));
}
// The figure with the syncs of its step beside it.
void print(const char* name, double value, const char* unit, const SyncsSince& syncs) {
    print(name, value, unit);
    syncs.print(name);
}
// Above 1 the engine is slower than its reference: 3 s against 2 s prints 1.500.
void ratio(const char* name, double ours, double theirs) { std::printf("%s_ratio %.3f\n", name, ours / theirs); }

// A realistic article record: 16 fields, 244 bytes.
const dbf::Structure kArticle = {
    {"ARTSCH", 'C', 15, 0},  {"LIEFERER", 'C', 2, 0}, {"ARTTEXT1", 'C', 40, 0}, {"ARTTEXT2", 'C', 40, 0},
    {"ME", 'C', 5, 0},       {"LPREIS", 'N', 10, 2},  {"NPREIS", 'N', 10, 2},   {"PE", 'N', 5, 0},
    {"RG", 'C', 6, 0},       {"WG", 'C', 6, 0},       {"KG", 'C', 4, 0},        {"MIN", 'N', 8, 3},
    {"SA", 'C', 1, 0},       {"EAN", 'C', 13, 0},     {"DATUM", 'D', 8, 0},     {"MATCH", 'C', 20, 0},
    {"BEMERK", 'C', 50, 0},
};

// One record held in memory. The engine and SQLite are both fed from the same vector of these, so
// they store the same data, and making it falls outside every measured time.
struct Article {
    std::string artsch, lieferer, text1, text2, me, rg, wg, kg, sa, ean, match, bemerk;
    double lpreis, npreis, pe, min;
    xb::Date datum;
};

// A xorshift generator with a fixed start value, so that each run draws the same sequence and the
// figures of two runs can be compared. The state must never be 0, because the shifts would then
// yield 0 forever; from any other state they don't reach it.
struct Rng {
    std::uint64_t s = 0x9E3779B97F4A7C15ULL;
    std::uint64_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    // Gives 0 to n - 1 for a positive n. The remainder is taken unsigned and only then cast, so it
    // can't turn negative.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
};

const char* kWords[] = {"Kabel", "NYM-J", "3x1,5", "Schalter", "Steckdose", "Rohr", "Muffe", "Bogen",
                        "Ventil", "Heizkörper", "Thermostat", "Klemme", "Dübel", "Schraube", "Abzweigdose",
                        "Leuchte", "LED", "Kupfer", "verzinkt", "grau", "weiß", "Unterputz", "Aufputz"};

// Joins count drawn words with single spaces and cuts the result to width, which counts bytes and
// not letters. The number of draws depends on count alone, so a cut doesn't shift the values drawn
// later.
std::string words(Rng& r, int count, std::size_t width) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        if (i) s += ' ';
        s += kWords[r.below(static_cast<int>(std::size(kWords)))];
    }
    if (s.size() > width) s.resize(width);
    return s;
}

// Builds record i partly from i and partly from the generator. The draws follow one another
// through all the records, so one more or one fewer changes everything drawn after it.
Article makeArticle(Rng& r, std::uint32_t i) {
    char no[32];
    // Scatters the keys so that appends hit the index in no sorted order. The product wraps at 32
    // bits: i = 0, 1, 2 give 0000000000, 2654435761 and 1013904226. The remainder stays below
    // 4,000,000,000 and so fits the ten digits. The seek step in main() computes the same
    // expression to find these keys again, so both must change together.
    std::snprintf(no, sizeof no, "%010u", static_cast<unsigned>((i * 2654435761u) % 4000000000u));
    Article a;
    a.artsch = no;
    // Every third record, from i = 0 on, gets "AB", the others "EI".
    a.lieferer = i % 3 ? "EI" : "AB";
    a.text1 = words(r, 3, 40);
    a.text2 = words(r, 2, 40);
    a.me = "Stck";
    // Four digits from 1000 to 9999 after the two letters fill the six characters of RG exactly.
    a.rg = std::string("EI").append(std::to_string(1000 + r.below(9000)));
    a.wg = std::string("W").append(std::to_string(r.below(99999)));
    a.kg = std::to_string(r.below(100));
    a.sa.assign(1, 'A');
    a.ean = std::string("40").append(std::to_string(1000000000 + r.below(999999999)));
    a.match = words(r, 2, 20);
    a.bemerk = words(r, 4, 50);
    a.lpreis = r.below(100000) / 100.0;
    a.npreis = a.lpreis * 0.7;
    a.pe = 1;
    a.min = r.below(10000) / 1000.0;
    // Days stop at 28, so the date exists in every month; the years run from 2000 to 2024.
    a.datum = xb::Date::fromYmd(2000 + r.below(25), 1 + r.below(12), 1 + r.below(28));
    return a;
}

// Writes by field position, so the numbers 1 to 17 must follow the order of kArticle. A field
// inserted there shifts all those behind it, here and in the scan, which reads fields 1, 3 and 6
// by number.
void put(dbf::WorkArea& w, const Article& a) {
    w.fieldPut(1, xb::Value(a.artsch));
    w.fieldPut(2, xb::Value(a.lieferer));
    w.fieldPut(3, xb::Value(a.text1));
    w.fieldPut(4, xb::Value(a.text2));
    w.fieldPut(5, xb::Value(a.me));
    w.fieldPut(6, xb::Value(a.lpreis, 2));
    w.fieldPut(7, xb::Value(a.npreis, 2));
    w.fieldPut(8, xb::Value(a.pe, 0));
    w.fieldPut(9, xb::Value(a.rg));
    w.fieldPut(10, xb::Value(a.wg));
    w.fieldPut(11, xb::Value(a.kg));
    w.fieldPut(12, xb::Value(a.min, 3));
    w.fieldPut(13, xb::Value(a.sa));
    w.fieldPut(14, xb::Value(a.ean));
    w.fieldPut(15, xb::Value(a.datum));
    w.fieldPut(16, xb::Value(a.match));
    w.fieldPut(17, xb::Value(a.bemerk));
}

// Lets pass the three codes that mean success: OK from most calls, DONE from a finished statement
// such as an INSERT, ROW from one that has a result. Anything else ends the whole program with
// exit code 1.
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

double sqliteAppend(const std::vector<Article>& rows, const std::string& path) {
    // Without this a second run in the same folder would find the table already there, and CREATE
    // TABLE would fail.
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    check(sqlite3_open(path.c_str(), &db), db);
    // The index exists before the first row, so SQLite maintains it during the inserts just as the
    // engine does in bulkAppend. Creating the schema isn't timed.
    check(sqlite3_exec(db,
                       "CREATE TABLE artikel(artsch TEXT, lieferer TEXT, arttext1 TEXT, arttext2 TEXT, me TEXT,"
                       " lpreis REAL, npreis REAL, pe REAL, rg TEXT, wg TEXT, kg TEXT, min REAL, sa TEXT, ean TEXT,"
                       " datum TEXT, match TEXT, bemerk TEXT);"
                       "CREATE INDEX artikel_key ON artikel(artsch, lieferer);",
                       nullptr, nullptr, nullptr),
          db);
    auto start = Clock::now();
    // One transaction around all the rows; otherwise SQLite would commit each INSERT on its own.
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO artikel VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &st, nullptr),
          db);
    for (const Article& a : rows) {
        // SQLITE_STATIC means that SQLite keeps the pointer and makes no copy, so the string must
        // stay alive and unchanged until the step has run.
        auto text = [&](int i, const std::string& s) { sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_STATIC); };
        text(1, a.artsch);
        text(2, a.lieferer);
        text(3, a.text1);
        text(4, a.text2);
        text(5, a.me);
        sqlite3_bind_double(st, 6, a.lpreis);
        sqlite3_bind_double(st, 7, a.npreis);
        sqlite3_bind_double(st, 8, a.pe);
        text(9, a.rg);
        text(10, a.wg);
        text(11, a.kg);
        sqlite3_bind_double(st, 12, a.min);
        text(13, a.sa);
        text(14, a.ean);
        // Needs a name because of SQLITE_STATIC: declared in the loop body, it lives until after
        // the step and the reset.
        std::string d = xb::dtos(a.datum);
        text(15, d);
        text(16, a.match);
        text(17, a.bemerk);
        check(sqlite3_step(st), db);
        // Makes the statement ready for the next row. The old bindings remain, but all 17 are set
        // anew each time.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    // Taken after COMMIT, which is part of what a durable append costs, and before the database is
    // closed.
    double t = seconds(start);
    sqlite3_close(db);
    return t;
}

// Reads a line such as "VmRSS:   5120 kB" and answers 5120: strtol skips the blanks after the six
// characters of the label and stops before the unit. Answers 0 if there is no such line.
long residentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// Opens and scans the table in a fresh process, so that memory of earlier runs can't
// hide what opening and scanning take. Answers the added resident memory in MB.
double scanMemoryMb(const std::string& table) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        // Measured inside the child, so that what it already holds at the start is subtracted and
        // only the growth counts.
        long before = residentKb();
        {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            a.open(table, "", dbf::OpenMode::Shared);
            xb::Value v;
            for (a.goTop(); !a.eof(); a.skip()) a.fieldGet(3, v);
            // Taken while the table is still open, so that memory the engine holds for an open
            // table is included. The division turns kB into MB.
            double mb = (residentKb() - before) / 1024.0;
            if (::write(fds[1], &mb, sizeof mb) != sizeof mb) ::_exit(1);
        }
        ::_exit(0);
    }
    double mb = -1;
    if (::read(fds[0], &mb, sizeof mb) != sizeof mb) mb = -1;
    ::waitpid(pid, nullptr, 0);
    ::close(fds[0]);
    ::close(fds[1]);
    return mb;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dbf_bench RECORDS FOLDER\n");
        return 2;
    }
    const auto n = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const std::string folder = argv[2];
    std::filesystem::create_directories(folder);
    const std::string table = folder + "/ARTIKEL.DBF";

    Rng rng;
    // Made once, before any clock starts, and shared by the appends on both sides, the edits and
    // the sort.
    std::vector<Article> rows;
    rows.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) rows.push_back(makeArticle(rng, i));

    // Bulk append with one index maintained, durable (the default) and with the syncs off.
    double ours = 0, theirs = 0;
    std::uint64_t bulkSyncs = 0;
    // Creates the table and its index untimed, then times the appends together with commit and
    // close, so that work put off until then counts too. Returns the seconds and leaves the syncs
    // in bulkSyncs, which the next call overwrites; the caller has to copy them first.
    auto bulkAppend = [&](const std::string& path) {
        dbf::Table::create(path, kArticle);
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        a.open(path, "", dbf::OpenMode::Exclusive);
        a.createIndex(withoutExtension(path) + ".NTX", "ARTSCH+LIEFERER");
        const SyncsSince syncs;
        auto start = Clock::now();
        for (const Article& r : rows) {
            a.appendBlank();
            put(a, r);
        }
        a.commit();
        a.close();
        bulkSyncs = syncs.count();
        return seconds(start);
    };
    // The switch is a global one and stays as set, so it is turned on again before the table that
    // the later steps use is written.
    dbf::setSyncedChanges(false);
    const double bulkFast = bulkAppend(folder + "/ARTFAST.DBF");
    const std::uint64_t bulkFastSyncs = bulkSyncs;
    dbf::setSyncedChanges(true);
    ours = bulkAppend(table);
    const std::uint64_t appendSyncs = bulkSyncs;
    theirs = sqliteAppend(rows, folder + "/artikel.sqlite");
    print("append_dbf", ours, "s");
    printSyncs("append_dbf", appendSyncs);
    print("append_dbf_nosync", bulkFast, "s");
    printSyncs("append_dbf_nosync", bulkFastSyncs);
    print("append_sqlite", theirs, "s");  // its syncs are SQLite's own, not counted here
    ratio("append", ours, theirs);

    // Appends as a workstation makes them, each locked and committed (shared open, change
    // lock, record lock, index update) into a table of its own; then edits of a key.
    // Durable ones wait for the disk: fewer of them.
    for (const bool synced : {true, false}) {
        dbf::setSyncedChanges(synced);
        const char* mode = synced ? "" : "_nosync";
        const std::string shared = folder + (synced ? "/ARTSHARE.DBF" : "/ARTSHFST.DBF");
        dbf::Table::create(shared, kArticle);
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        // The index is created under an exclusive open; the table is then closed, opened shared
        // and given the finished index with addIndex, so that the timed part runs in shared mode.
        a.open(shared, "", dbf::OpenMode::Exclusive);
        a.createIndex(withoutExtension(shared) + ".NTX", "ARTSCH+LIEFERER");
        a.close();
        a.open(shared, "", dbf::OpenMode::Shared);
        a.addIndex(withoutExtension(shared) + ".NTX");
        // The syncs printed are those of one record (of the whole run divided by its records);
        // the folder syncs those of the whole run: one for the journal file.
        const std::size_t m = std::min<std::size_t>(rows.size(), synced ? 2000 : 100000);
        auto perRecord = [m](const char* name, const SyncsSince& syncs) {
            std::printf("%s_syncs %.1f\n", name, static_cast<double>(syncs.count()) / static_cast<double>(m));
            printFolderSyncs(name, syncs.folderCount());
        };
        const std::string append = std::string("append_shared") + mode, edit = std::string("edit_shared") + mode;
        SyncsSince syncs;
        auto start = Clock::now();
        for (std::size_t i = 0; i < m; ++i) {
            a.appendBlank();
            put(a, rows[i]);
            a.unlock();
        }
        // Seconds for the whole loop become microseconds for one record: 4 s for 2,000 records
        // print as 2000 us.
        print(append.c_str(), seconds(start) / static_cast<double>(m) * 1e6, "us");
        perRecord(append.c_str(), syncs);
        // Starts the count afresh, so that the syncs of the appends aren't charged to the edits.
        syncs = SyncsSince();
        start = Clock::now();
        for (std::size_t i = 0; i < m; ++i) {
            // Record numbers start at 1, while rows starts at 0.
            a.goTo(static_cast<std::uint32_t>(i + 1));
            if (!a.lockRecord()) continue;
            // Gives each record the ARTSCH of its mirror image, so that its index entry has to
            // move: with m = 2000, record 1 gets the key of rows[1999] and record 2000 that of
            // rows[0].
            a.fieldPut("ARTSCH", xb::Value(rows[m - 1 - i].artsch));
            a.unlock();
        }
        print(edit.c_str(), seconds(start) / static_cast<double>(m) * 1e6, "us");
        perRecord(edit.c_str(), syncs);
    }
    dbf::setSyncedChanges(true);

    // Index build over a C20 key against sorting the same keys in memory.
    std::uint64_t oursSyncs = 0;
    {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        a.open(table, "", dbf::OpenMode::Exclusive);
        const SyncsSince syncs;
        auto start = Clock::now();
        a.createIndex(folder + "/ARTMATCH.NTX", "MATCH");
        ours = seconds(start);
        oursSyncs = syncs.count();
    }
    {
        std::vector<std::string> keys;
        keys.reserve(n);
        for (const Article& r : rows) {
            std::string k = r.match;
            // Pads to the 20 characters of MATCH, so that the sort compares keys of the same width
            // as the index holds. This is done before the clock starts.
            k.resize(20, ' ');
            keys.push_back(std::move(k));
        }
        auto start = Clock::now();
        std::sort(keys.begin(), keys.end());
        theirs = seconds(start);
    }
    print("index_build", ours, "s");
    printSyncs("index_build", oursSyncs);
    print("index_sort", theirs, "s");
    ratio("index_build", ours, theirs);
    // Gives back the memory of the records before the scans and the memory measurement. From here
    // on rows is empty, which is why the seek step computes its keys anew.
    rows.clear();
    rows.shrink_to_fit();

    // Full scan reading three fields against plain read() of the file.
    {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        a.open(table, "", dbf::OpenMode::Shared);
        // As a search does: the key compared as stored, the text converted where the
        // key matches, the number read from every record.
        std::string text;
        // sum and matches are tested after the loop, so the compiler can't drop the reads as
        // unused.
        double sum = 0;
        std::size_t matches = 0;
        const SyncsSince syncs;
        auto start = Clock::now();
        for (a.goTop(); !a.eof(); a.skip()) {
            // True for keys below 100,000,000, as they have two leading zeros in ten digits. The
            // first record, with key 0000000000, is one of them, so a table with records always
            // has a match.
            if (a.fieldView(1).raw().starts_with("00")) {
                a.fieldView(3).text(text);
                matches += text.size();
            }
            sum += a.fieldView(6).number();
        }
        ours = seconds(start);
        oursSyncs = syncs.count();
        int fd = ::open(table.c_str(), O_RDONLY);
        std::vector<char> buf(256 * 1024);
        std::size_t total = 0;
        start = Clock::now();
        // Adds the first byte of each block as well, so that the data is touched; total is
        // therefore no exact byte count and serves only for the test against 0 below.
        for (ssize_t got; (got = ::read(fd, buf.data(), buf.size())) > 0;) total += static_cast<std::size_t>(got) + buf[0];
        theirs = seconds(start);
        ::close(fd);
        if (sum < 0 || total == 0 || matches == 0) std::printf("# unexpected\n");
    }
    print("scan_dbf", ours, "s");
    printSyncs("scan_dbf", oursSyncs);
    print("scan_read", theirs, "s");
    ratio("scan", ours, theirs);

    // An exclusive open of the table with an index changed since the engine last walked
    // it (its stamp moved): the walk reads every entry and compares it with its record's
    // key.
    {
        const std::string index = folder + "/ARTIKEL.NTX";
        // Moves only the time stamp and leaves the content as bulkAppend wrote it, so the walk
        // goes over an intact index.
        std::filesystem::last_write_time(index, std::filesystem::file_time_type::clock::now());
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        a.open(table, "", dbf::OpenMode::Exclusive);
        const SyncsSince syncs;
        auto start = Clock::now();
        // Only attaching the index is timed; the table itself is already open.
        a.addIndex(index);
        print("open_exclusive_walk", seconds(start), "s");
        printSyncs("open_exclusive_walk", syncs.count());
        a.close();
    }

    // Random seeks on a warm index, shared (as the workstations open) and exclusive.
    {
        const int seeks = 100000;
        std::vector<xb::Value> keys;
        Rng r2;
        for (int i = 0; i < seeks; ++i) {
            // Picks the index of a record that exists, so every seek should succeed. The same k
            // can be drawn more than once.
            auto k = static_cast<std::uint32_t>(r2.next() % n);
            char no[32];
            std::snprintf(no, sizeof no, "%010u", static_cast<unsigned>((k * 2654435761u) % 4000000000u));
            // Only the ten digits, while the index key is ARTSCH+LIEFERER, 15 and 2 characters
            // wide. The seek thus has to match on the leading part of a key.
            keys.emplace_back(std::string(no));
        }
        for (auto [mode, name] : {std::pair{dbf::OpenMode::Shared, "seek_shared"},
                                  std::pair{dbf::OpenMode::Exclusive, "seek_exclusive"}}) {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            a.open(table, "", mode);
            a.addIndex(folder + "/ARTIKEL.NTX");
            for (const xb::Value& k : keys) a.seek(k);  // warm: every page met once
            int found = 0;
            const SyncsSince syncs;
            auto start = Clock::now();
            // Adds 1 for each hit; the total is compared with the number of seeks after the time
            // is taken. 0.5 s for the 100,000 seeks would print as 5 us.
            for (const xb::Value& k : keys) found += a.seek(k);
            double t = seconds(start);
            print(name, t / seeks * 1e6, "us", syncs);
            if (found != seeks) std::printf("# only %d of %d seeks found their key\n", found, seeks);
        }
    }

    print("scan_memory", scanMemoryMb(table), "MB");
    return 0;
}
