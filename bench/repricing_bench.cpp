// The runs that bring prices and minutes up to date, over 1,000,000 articles of two
// suppliers and 20,000 discount and calculation groups: the repricing, the minute update
// and the uniform factors of a document of 5,000 lines, the factor of every calculation
// group, and a labour-time catalogue of 100,000 entries, each from its lines computed to
// its change written.
//   repricing_bench [ARTICLES]      (1000000 when not given)
// Prints `neupreis_5000_lines`, `neumin_5000_lines`, `efaktkor_5000_lines`,
// `kfaktkor_20000_groups`, `minuten_100000_entries`, and the analysis's costing walk and
// price change over the same document, `anamask_5000` and `price_change_5000`, each in ms.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "offer_installation.h"
#include "dbf/filelock.h"
#include "dbf/workspace.h"
#include "editor/vorerf1.h"
#include "common/progress.h"
#include "jobtools/anamask.h"
#include "jobtools/efaktkor.h"
#include "jobtools/kfaktkor.h"
#include "jobtools/minuten.h"
#include "jobtools/neumin.h"
#include "jobtools/neupreis.h"
#include "jobtools/pricechange.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "tables/artikellayouts.h"
#include "tables/catalogue.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "xb/number.h"
#include "xb/text.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;
using Row = testsupport::NamedRow;
using namespace veq;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The fixed width makes text order equal to number order: 97 becomes A0000097, which sorts before
// A0000100.
std::string number(int i) { return "A" + xb::strzero(i, 7); }
// Wraps after 20,000 codes, so i = 20001 gives G00001 again. makeGroups counts to the same limit;
// the two must change together, or articles would name groups that have no record.
std::string groupCode(int i) { return "G" + xb::strzero(i % 20000, 5); }

// Makes n records but only half as many article numbers: records 10 and 11 are both A0000005, the
// first from RX, the second from SO. This is why document and catalogue take their numbers modulo
// articles / 2.
void makeArticles(const std::string& folder, int n) {
    const std::string file = os::native(folder + "ARTIKEL.DBF");
    dbf::Table::create(file, artikelstruct(40));
    dbf::WorkArea& a = dbf::workspace().area(200);
    a.open(file, "ARTIKEL", dbf::OpenMode::Exclusive);
    for (int i = 0; i < n; ++i) {
        a.appendBlank();
        a.fieldPut("ARTSCH", xb::Value(number(i / 2)));
        a.fieldPut("LIEFERER", xb::Value(i % 2 ? "SO" : "RX"));
        a.fieldPut("ARTTEXT1", xb::Value("Artikel " + std::to_string(i)));
        a.fieldPut("PE", xb::Value(i % 3 ? 1.0 : 100.0, 0));
        a.fieldPut("LPREIS", xb::Value(10.0 + i % 1000, 2));
        a.fieldPut("MIN", xb::Value(1.5 + i % 7, 3));
        // The group follows the record, not the article number, so the two suppliers' records of
        // A0000005 lie in G00010 and G00011. With 1,000,000 records a group has 50 articles.
        a.fieldPut("RG", xb::Value(groupCode(i)));
        a.fieldPut("KG", xb::Value(groupCode(i)));
    }
    for (const IndexDef& ix : findTable("ARTIKEL")->indexes)
        a.createIndex(os::native(folder + std::string(ix.file) + ".NTX"), ix.key);
    a.close();
}

// The name serves as file name, alias, code field and index key at once, so this works only for a
// table whose code field is called like the table itself. All groups get the same factor, satz.
void makeGroups(const std::string& folder, const char* name, const char* factor, double satz) {
    const std::string file = os::native(folder + name + ".DBF");
    dbf::Table::create(file, std::string(name) == "KG" ? kgstruct() : rgstruct());
    dbf::WorkArea& a = dbf::workspace().area(200);
    a.open(file, name, dbf::OpenMode::Exclusive);
    for (int i = 0; i < 20000; ++i) {
        a.appendBlank();
        a.fieldPut(name, xb::Value(groupCode(i)));
        a.fieldPut(factor, xb::Value(satz, 4));
    }
    a.createIndex(os::native(folder + name + ".NTX"), name);
    a.close();
}

std::vector<Row> document(int lines, int articles) {
    std::vector<Row> rows;
    for (int n = 0; n < lines; ++n)
        rows.push_back({{"APOS", xb::Value((n + 1) * 10.0, 0)},
                        {"ARTSCH", xb::Value(number(n * 97 % (articles / 2)))},
                        {"LIEFERER", xb::Value(n % 2 ? "SO" : "")},
                        {"MENGE", xb::Value(1.0, 2)},
                        {"GA", xb::Value("N")},
                        {"BPREIS", xb::Value(12.5, 2)},
                        {"PMIN", xb::Value(n % 5 ? 0.0 : 1.2, 4)},
                        {"TEIL", xb::Value("1")}});
    return rows;
}

// Builds records of 130 bytes: six entries of 15 characters for the number and 5 digits for the
// time, then 10 blanks. Only whole records are written, so 100,000 entries become 16,667 records
// with 100,002 entries. The times run from 1 to 900 and are never zero.
std::string catalogue(int entries, int articles) {
    std::string bytes;
    for (int n = 0; n < entries; n += 6) {
        for (int k = 0; k < 6; ++k)
            bytes += xb::padr(number((n + k) * 7 % (articles / 2)), 15) + xb::strzero((n + k) % 900 + 1, 5);
        bytes += std::string(10, ' ');
    }
    return bytes;
}

// Prints a figure only when run returns true, so a step that did too little work leaves no
// misleading time. The checks inside run are part of the time measured.
bool timed(const char* name, const std::function<bool()>& run) {
    const auto t0 = Clock::now();
    restartStepSyncs();
    if (!run()) {
        std::fprintf(stderr, "%s failed\n", name);
        return false;
    }
    std::printf("%s %.1f ms\n", name, msSince(t0));
    stepSyncs().print(name);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int articles = argc > 1 ? std::atoi(argv[1]) : 1000000;
    test::Installation inst;
    test::makeMasterSet(inst.root() / "f");
    test::makeCatalogueTable(inst.root() / "f" / "STAMM", "FIKONST7", {{}});
    const std::string folder = g<Folders>().pfad;
    // The masters are made without waiting for the disk; the runs measured write durably.
    dbf::setSyncedChanges(false);
    makeArticles(folder, articles);
    makeGroups(folder, "KG", "KGSATZ", 1.25);
    makeGroups(folder, "RG", "RGSATZ", 0.8);
    dbf::setSyncedChanges(true);
    if (!datopen("S").ok) return 1;
    // Folder, letter and number together stand for the document a1234.dbf made below, and have to
    // be set before vorerf1 is called.
    g<Session>().uverz = inst.driveFolder("ANG");
    g<DocumentContext>().vor = "A";
    g<Session>().nummerdf = 1234;
    g<FirmSettings>().pmin = 0.95;
    g<FirmSettings>().kgfiko = 1.1;
    ui::headless::Script script;
    testsupport::makeTableByName(inst.folder("ANG") / "a1234.dbf", SATZAUF(40), document(5000, articles),
                                 {{"a1234.ntx", "APOS"}});
    vorerf1();
    dbf::WorkArea& doc = dbf::workspace().area(area::DOCUMENT);
    if (g<DialogState>().esca || !doc.used()) return 1;

    // The results are joined with &=, which does not short-circuit: after a failed step the later
    // ones still run and print their figures. The document steps share one table, so each works on
    // what those before it wrote.
    bool ok = true;
    script.window();
    ok &= timed("neupreis_5000_lines", [&] {
        const Repricing r = repriceLines(doc);
        // The count is tested first, so nothing is written unless all 5,000 lines have a change.
        return r.changes.size() == 5000 && repricing::writeChanges(doc, r.changes, "H1041");
    });
    script.window();
    ok &= timed("neumin_5000_lines", [&] {
        const MinuteUpdate u = minuteLines(doc, 1.1);
        return !u.changes.empty() && repricing::writeChanges(doc, u.changes, "H1061");
    });
    script.window();
    ok &= timed("efaktkor_5000_lines", [&] {
        const auto changes = factorLines(doc, 1.25, 0.6);
        return changes.size() == 5000 && repricing::writeChanges(doc, changes, "H1105");
    });
    // Declared outside the step because the price change below works on the lines counted here.
    // This step writes nothing to the document, so no window is laid down for it.
    CostingSums sums;
    ok &= timed("anamask_5000", [&] {
        CostingRules rules;
        rules.ausschluss = repricing::nonArticleList();
        rules.lkfiko = 40;
        sums = anamask1(doc, rules);
        return sums.counted.size() == 5000 && sums.matsumme1 > 0;
    });
    script.window();
    ok &= timed("price_change_5000", [&] {
        const PriceChange c = priceChanges(doc, sums.counted, 1.1, 1.05);
        return c.refused.empty() && c.changes.size() == 5000 && repricing::writeChanges(doc, c.changes, "H1035");
    });
    doc.close();

    // The answers have to be laid down before kfaktkor starts, in the order it asks, which is not
    // the order of the numbers: H0331 comes last.
    script.dialog("H0330").type("antwort", "N").press("OK");
    script.dialog("H0332").type("antwort1", "J").press("OK");
    script.message("H0331");
    ok &= timed("kfaktkor_20000_groups", [&] {
        kfaktkor();
        // The script is the same one as for the steps above, so what they left unanswered would
        // also count as a failure here.
        return script.done();
    });
    if (!datopen("S").ok) return 1;

    // Built before the clock starts, so the figure covers reading the catalogue and writing the
    // minutes, not making the bytes.
    const std::string bytes = catalogue(100000, articles);
    script.window();
    ok &= timed("minuten_100000_entries", [&] {
        const Catalogue c = readCatalogue(bytes);
        // The total comes from the entries read, so the bar can only be set up after
        // readCatalogue; the call with 2 follows once writeMinutes is through.
        ProgressBar(0, 0, static_cast<double>(c.entries.size()));
        const MinutesRun r = writeMinutes(c, 0, [](std::uint64_t) {});
        ProgressBar(2);
        return c.fault.empty() && r.xmin > 0;
    });
    return ok ? 0 : 1;
}
