// print_bench FOLDER: the document print walk over tables in FOLDER.
//   print_1000_seconds     a 1,000-line document read, walked into print lines, the
//                          lines and header written and the shared document form run
//                          to a PDF (FOLDER/bench.pdf)
//   analysis_10000_seconds the analysis pass over a 10,000-line document, reading it
//                          from its table included
//   offer_1000_seconds     the same 1,000 lines through the offer form (euro1)
//   lv_1000_seconds        the same 1,000 lines through the bill-of-quantities form (euro9)
//   delivery_1000_seconds  the same 1,000 lines as a delivery note: the line rules, the
//                          lines table written and the form "LS" run to a PDF
//   measure_1000_seconds   a measurement list of 1,000 positions with 5 measurements
//                          each: the lines formed, written and the form "aufmlist" run
// Each result is printed as "name value unit", its syncs beside it as "name_syncs N". The
// print work tables are opened as the program opens them: work tables, without journal.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "dbf/workspace.h"
#include "print/anmaske1.h"
#include "print/aufmlist.h"
#include "print/liefmask.h"
#include "print/walk.h"
#include "report/measure.h"
#include "report/run.h"
#include "syncs.h"
#include "tables/listlayouts.h"
#include "tables/printlayouts.h"
#include "tables/stamsatz.h"

namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void put(dbf::WorkArea& a, const char* field, xb::Value v) { a.fieldPut(field, v); }

// A print work table opened into area `no` as the program opens it.
dbf::WorkArea& workTable(int no, const fs::path& file, const char* alias) {
    dbf::WorkArea& a = dbf::workspace().area(no);
    a.open(file.string(), alias, dbf::OpenMode::Exclusive, true);
    return a;
}

// A document of `lines` lines: titles of 48 positions, a group article in each title,
// text lines and positions with material and wage.
void makeDocument(const fs::path& file, int lines) {
    dbf::Table::create(file.string(), veq::SATZAUF(40));
    dbf::WorkArea& a = dbf::workspace().area(200);
    a.open(file.string(), "DOC", dbf::OpenMode::Exclusive);
    for (int i = 1; i <= lines; ++i) {
        a.appendBlank();
        put(a, "APOS", xb::Value(i));
        put(a, "EPOS", xb::Value(std::to_string(i)));
        put(a, "TEIL", xb::Value(std::to_string(i / 50 + 1)));
        const int k = i % 50;
        if (k == 1 || k == 0) {
            put(a, "ARTSCH", xb::Value(k == 1 ? "TITELANFANG" : "TITELENDE"));
            put(a, "ARTTEXT1", xb::Value("Titel"));
            continue;
        }
        if (k == 10) {
            put(a, "ARTSCH", xb::Value("GRUPPENARTIKEL"));
            put(a, "GA", xb::Value("G"));
            put(a, "MENGE", xb::Value(2.0, 2));
            continue;
        }
        if (k == 20) {
            put(a, "ARTSCH", xb::Value("TEXTZEILE"));
            put(a, "ARTTEXT1", xb::Value("Hinweis"));
            continue;
        }
        put(a, "ARTSCH", xb::Value("A" + std::to_string(i)));
        put(a, "GA", xb::Value(k == 11 || k == 12 ? "J" : "N"));
        put(a, "MENGE", xb::Value(1.0 + i % 7, 2));
        put(a, "BPREIS", xb::Value(12.34 + i % 13, 2));
        put(a, "LOHN", xb::Value(4.5, 2));
        put(a, "MIN", xb::Value(6.0, 3));
        put(a, "ME", xb::Value("Stk"));
        put(a, "ARTTEXT1", xb::Value("Installationsmaterial Sorte " + std::to_string(i)));
    }
    a.close();
}

veq::Document readAt(const fs::path& file) {
    dbf::WorkArea& a = dbf::workspace().area(200);
    a.open(file.string(), "DOC", dbf::OpenMode::Shared);
    veq::Document d = veq::readDocument(a);
    a.close();
    return d;
}

// The 1,000-line document walked into print lines, the lines and header written and
// the shipped form `form` run to a PDF; reported under `name`.
void printThrough(const fs::path& folder, const std::string& form, const std::string& name) {
    const SyncsSince syncs;
    const auto start = Clock::now();
    veq::PassVars c;
    c.ustzdf = 19;
    veq::LineSink sink;
    c.sink = &sink;
    veq::walkDocument(c, readAt(folder / "r1000.dbf"));
    dbf::WorkArea& lines = workTable(201, folder / "pdruck.dbf", "PDRUCK");
    lines.zap();
    veq::writePrintLines(lines, sink);
    lines.close();
    dbf::WorkArea& header = workTable(202, folder / "psdruck.dbf", "PSDRUCK");
    header.zap();
    header.appendBlank();
    put(header, "LINK", xb::Value("1"));
    put(header, "SNETTO", xb::Value(c.al_snetto, 2));
    put(header, "SUST", xb::Value(c.al_sust, 2));
    put(header, "SBRUTTO", xb::Value(c.al_sbrutto, 2));
    put(header, "LVTEXT", xb::Value(std::string("_________.___")));
    header.close();
    report::Run run;
    if (!run.open(std::string(VEQ_SOURCE_DIR) + "/reports/" + form + ".rrw")) throw std::runtime_error(run.lastError().text);
    run.setDataDir(folder.string());
    run.setOutputFile((folder / "bench.pdf").string());
    run.setDisplayErrors(0);
    const report::Run::Result r = run.execute();
    if (r.status != 'N') throw std::runtime_error(run.lastError().text);
    std::printf("%s_seconds %.3f s\n", name.c_str(), since(start));
    syncs.print((name + "_seconds").c_str());
    std::printf("%s_pages %d pages\n", name.c_str(), r.pages);
    std::printf("%s_lines %zu lines\n", name.c_str(), sink.lines.size());
}

// The form `form` over the tables of `folder` to FOLDER/bench.pdf; answers the pages.
int runForm(const fs::path& folder, const std::string& form) {
    report::Run run;
    if (!run.open(std::string(VEQ_SOURCE_DIR) + "/reports/" + form + ".rrw")) throw std::runtime_error(run.lastError().text);
    run.setDataDir(folder.string());
    run.setOutputFile((folder / "bench.pdf").string());
    run.setDisplayErrors(0);
    const report::Run::Result r = run.execute();
    if (r.status != 'N') throw std::runtime_error(run.lastError().text);
    return r.pages;
}

// A header table `name` of `layout` with its one record.
void oneHeader(const fs::path& folder, const char* name, dbf::Structure layout) {
    const fs::path file = folder / (std::string(name) + ".dbf");
    fs::remove(file);
    dbf::Table::create(file.string(), layout);
    dbf::WorkArea& header = workTable(202, file, name);
    header.appendBlank();
    put(header, "LINK", xb::Value("1"));
    header.close();
}

void deliveryNote(const fs::path& folder) {
    oneHeader(folder, "psliefdr", veq::psliefdrstruct());
    const fs::path file = folder / "pliefdru.dbf";
    fs::remove(file);
    dbf::Table::create(file.string(), veq::pliefdrustruct());
    const SyncsSince syncs;
    const auto start = Clock::now();
    const std::vector<veq::LiefLine> lines = veq::lieferLines(readAt(folder / "r1000.dbf"), 0, veq::LiefOptions{});
    dbf::WorkArea& a = workTable(201, file, "PLIEFDRU");
    for (const veq::LiefLine& l : lines) {
        a.appendBlank();
        put(a, "LINK", xb::Value("1"));
        put(a, "LFD", xb::Value(l.lfd, 0));
        put(a, "MENGE", xb::Value(l.menge, 2));
        put(a, "ME", xb::Value(l.me));
        put(a, "ARTSCH", xb::Value(l.artsch));
        put(a, "ARTTEXT", xb::Value(l.arttext));
    }
    a.close();
    const int pages = runForm(folder, "LS");
    std::printf("delivery_1000_seconds %.3f s\n", since(start));
    syncs.print("delivery_1000_seconds");
    std::printf("delivery_1000_pages %d pages\n", pages);
}

void measurementList(const fs::path& folder) {
    oneHeader(folder, "psaufmli", veq::psaufmlistruct());
    const fs::path file = folder / "paufmlis.dbf";
    fs::remove(file);
    dbf::Table::create(file.string(), veq::paufmlisstruct());
    veq::Document d;
    std::vector<veq::Measurement> m;
    for (int n = 1; n <= 1000; ++n) {
        veq::DocLine& l = d.lines.emplace_back();
        l.APOS = n;
        l.EPOS = std::to_string(n);
        l.ARTSCH = "A" + std::to_string(n);
        l.ARTTEXT1 = "Kabelkanal Sorte " + std::to_string(n);
        l.ME = "m";
        for (int k = 1; k <= 5; ++k) {
            veq::Measurement& x = m.emplace_back();
            x.apos = veq::measuredPositionKey(n);
            x.nr = std::to_string(k);
            x.menge = 1.25 * k;
            x.mtext1 = "Raum " + std::to_string(k);
        }
    }
    const SyncsSince syncs;
    const auto start = Clock::now();
    veq::MeasureOptions o;
    const std::vector<veq::MeasureLine> lines = veq::measurementLines(d, m, o);
    dbf::WorkArea& a = workTable(201, file, "PAUFMLIS");
    for (const veq::MeasureLine& l : lines) {
        a.appendBlank();
        put(a, "LINK", xb::Value("1"));
        put(a, "EPOS", xb::Value(l.epos));
        put(a, "LFD", xb::Value(l.lfd));
        put(a, "ARTSCH", xb::Value(l.artsch));
        put(a, "MTEXT1", xb::Value(l.mtext1));
        put(a, "ASUMME", xb::Value(l.asumme, 2));
        put(a, "MENGE", xb::Value(l.menge, 2));
        put(a, "ME", xb::Value(l.me));
    }
    a.close();
    const int pages = runForm(folder, "aufmlist");
    std::printf("measure_1000_seconds %.3f s\n", since(start));
    syncs.print("measure_1000_seconds");
    std::printf("measure_1000_pages %d pages\n", pages);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: print_bench FOLDER\n");
        return 2;
    }
    try {
        const fs::path folder = argv[1];
        fs::create_directories(folder);
        report::ensureGuiApplication();
        makeDocument(folder / "r1000.dbf", 1000);
        makeDocument(folder / "a10000.dbf", 10000);
        for (const char* t : {"pdruck.dbf", "psdruck.dbf", "psmemo.dbf", "psfirma.dbf", "bench.pdf"}) fs::remove(folder / t);
        dbf::Table::create((folder / "psfirma.dbf").string(), veq::st28());
        dbf::Table::create((folder / "pdruck.dbf").string(), veq::pdruckstruct());
        dbf::Table::create((folder / "psdruck.dbf").string(), veq::psdruckstruct());
        dbf::Table::create((folder / "psmemo.dbf").string(), veq::psmemostruct());

        const SyncsSince syncs;
        auto start = Clock::now();
        veq::PassVars analysis;
        analysis.vvar = "ANA";
        analysis.ustzdf = 19;
        veq::walkDocument(analysis, readAt(folder / "a10000.dbf"));
        std::printf("analysis_10000_seconds %.3f s\n", since(start));
        syncs.print("analysis_10000_seconds");

        printThrough(folder, "dokbasis", "print_1000");
        printThrough(folder, "euro1", "offer_1000");
        printThrough(folder, "euro9", "lv_1000");
        deliveryNote(folder);
        measurementList(folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "print_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
