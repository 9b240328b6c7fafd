// The article search over large article tables:
//   artsuch_bench [ARTICLES] [FULLTEXT_ARTICLES]     (1000000 and 500000 when not given)
// - over ARTICLES: the browse opened at the typed text, an order switch and a search in
//   the search box, each with its first screen of rows read; the text-start scan over the
//   whole table (records examined a second);
// - over FULLTEXT_ARTICLES: the build of the word index, a two-word search with supplier
//   filter that fills ARTTEMP (one article in 40,000), a search of one article in ten,
//   50,000 of 500,000, and of a term in every article, alone and with a supplier;
// - artikel.txt of ARTICLES records: one read and a pass for a term found nowhere.
// Prints `name value unit` lines.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/masterset.h"
#include "data/netfunkt.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "lookup/arrsuche.h"
#include "lookup/arrsuche1pr.h"
#include "data/xfinder.h"
#include "lookup/artindex.h"
#include "lookup/artsuch.h"
#include "lookup/registration.h"
#include "os/path.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/workstation.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "tables/catalogue.h"
#include "tables/stamsatz.h"
#include "ui/browse.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/number.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace veq;

double ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

const char* const kKinds[] = {"Kabel NYM-J", "Schalter", "Steckdose", "Rohr Kupfer",
                              "Muffe",       "Abzweigdose", "Leuchte", "Dimmer"};
const char* const kSizes[] = {"3x1,5", "5x2,5", "15mm", "22mm", "AP", "UP", "weiss", "anthrazit"};
const char* const kSuppliers[] = {"AB", "CD", "EF", "GR", "HK", "MU", "SO", "ZZ"};

// ARTIKEL of `count` articles in the article folder with the catalogue's indexes. Every
// tenth article carries the word "Sonder": 50,000 of 500,000.
void makeArticles(const std::filesystem::path& dir, int count) {
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& a = ws.select(area::ARTIKEL);
    a.close();
    const std::string path = (dir / "artikel.dbf").string();
    dbf::Table::create(path, *layoutStructure("artikelstruct", 40));
    a.open(path, "ARTIKEL", dbf::OpenMode::Exclusive);
    const int fArtsch = a.fieldPos("ARTSCH"), fLief = a.fieldPos("LIEFERER"), fT1 = a.fieldPos("ARTTEXT1"),
              fT2 = a.fieldPos("ARTTEXT2"), fLp = a.fieldPos("LPREIS"), fRg = a.fieldPos("RG");
    for (int n = 1; n <= count; ++n) {
        a.appendBlank();
        a.fieldPut(fArtsch, xb::Value("A" + std::to_string(1000000 + (n * 7919) % count)));
        a.fieldPut(fLief, xb::Value(kSuppliers[n % 8]));
        a.fieldPut(fT1, xb::Value(std::string(kKinds[n % 8]) + " " + kSizes[(n / 8) % 8] + " Serie " +
                                  std::to_string(n % 997) + (n % 10 == 0 ? " Sonder" : "")));
        a.fieldPut(fT2, xb::Value("Hersteller " + std::to_string(n % 113) + " Typ X" + std::to_string(n % 5003)));
        a.fieldPut(fLp, xb::Value(10.0 + n % 100, 2));
        a.fieldPut(fRg, xb::Value("R1"));
    }
    std::vector<std::string> files;
    for (const IndexDef& ix : findTable("ARTIKEL")->indexes) {
        files.push_back((dir / (xb::lower(std::string(ix.file)) + ".ntx")).string());
        a.createIndex(files.back(), ix.key);
    }
    a.close();
}

// The master set with the article table of `count` articles, opened as the program opens it.
bool open(const test::Installation& inst, int count) {
    dbf::workspace().closeAll();
    makeArticles(inst.folder("VEQ"), count);
    if (!datopen("S").ok) return false;
    g<Network>().artzahl = dbf::workspace().area(area::ARTIKEL).recCount();
    return true;
}

void screen(ui::Dialog& d) {
    if (ui::Item* b = d.item("oVBrowse")) b->source->rows(static_cast<int>(g<Workstation>().wrow - 7));
}

void browse() {
    ui::headless::Script script;
    Clock::time_point chosen, opened, switched, searched, done;
    std::uint64_t phaseSyncs[3] = {};
    g<DialogState>().wnr = "H1100";
    script.dialog("H1100").type("auswahl1", "3").check([&](ui::Dialog&) {
        chosen = Clock::now();
        restartStepSyncs();
    }).press("OK");
    script.dialog("Artikelsuche Artikelschlüssel")
        .check([&](ui::Dialog& d) {
            screen(d);
            opened = Clock::now();
            phaseSyncs[0] = stepSyncs().count();
            restartStepSyncs();
        })
        .key(ui::key::fn(3))
        .check([&](ui::Dialog& d) {
            screen(d);
            switched = Clock::now();
            phaseSyncs[1] = stepSyncs().count();
        })
        .key('s')
        .check([&](ui::Dialog& d) {
            screen(d);
            done = Clock::now();
            phaseSyncs[2] = stepSyncs().count();
        })
        .key(ui::key::Esc);
    script.dialog("Suche nach Artikeltext 1")
        .type("suchwert", "steckdose 22")
        .check([&](ui::Dialog&) {
            searched = Clock::now();
            restartStepSyncs();
        })
        .press("OK");
    artsuch("A15");
    std::printf("artsuch_browse_open %.3f ms\n", ms(chosen, opened));
    std::printf("artsuch_browse_open_syncs %llu\n", static_cast<unsigned long long>(phaseSyncs[0]));
    std::printf("artsuch_order_switch %.3f ms\n", ms(opened, switched));
    std::printf("artsuch_order_switch_syncs %llu\n", static_cast<unsigned long long>(phaseSyncs[1]));
    std::printf("artsuch_search_box %.3f ms\n", ms(searched, done));
    std::printf("artsuch_search_box_syncs %llu\n", static_cast<unsigned long long>(phaseSyncs[2]));
}

void startScan() {
    ui::headless::Script script;
    g<DialogState>().titelzeile = "Textanfang";
    script.window("Textanfang");
    const auto t0 = Clock::now();
    restartStepSyncs();
    const StartTextScan s = startTextScan("0", "", "NIRGENDWO", "", false, 200);
    const double took = ms(t0, Clock::now());
    std::printf("arrsuche1pr_scan_rate %.0f records/s\n", static_cast<double>(s.examined) / (took / 1000));
}

void textFile(int count) {
    std::string text;
    text.reserve(static_cast<std::size_t>(count) * kTextRecord);
    for (int n = 1; n <= count; ++n)
        text += xb::padr("A" + std::to_string(1000000 + n), 15) +
                xb::padr(xb::upper(std::string(kKinds[n % 8]) + " " + kSizes[(n / 8) % 8]), 40) +
                xb::padr("HERSTELLER " + std::to_string(n % 113), 40);
    std::FILE* f = std::fopen(os::native(g<Folders>().veqpfad + "artikel.txt").c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    const auto t0 = Clock::now();
    restartStepSyncs();
    const ArtikelText file;
    const std::string_view read = file.records();
    const auto hits = textHits(read, {"NIRGENDWO", "", "", ""}, true, 200, [](long) { return false; });
    std::printf("arrsuche_pass_nowhere %.3f ms %zu\n", ms(t0, Clock::now()), read.size() / kTextRecord);
    stepSyncs().print("arrsuche_pass_nowhere");
    if (!hits.empty()) std::printf("arrsuche_unexpected_hits %zu\n", hits.size());
}

void fullText(const test::Installation& inst, int count) {
    {
        ui::headless::Script script;
        script.window();
        const auto t0 = Clock::now();
        restartStepSyncs();
        bindArticleIndex();
        articleIndex();
        std::printf("artindex_build %.0f ms %d\n", ms(t0, Clock::now()), count);
        stepSyncs().print("artindex_build");
    }
    (void)inst;
    auto t0 = Clock::now();
    restartStepSyncs();
    articleIndex()->search({"steckdose x4711"});
    std::printf("xfinder_first_search %.3f ms\n", ms(t0, Clock::now()));
    stepSyncs().print("xfinder_first_search");
    // The first search makes ARTTEMP and its indexes; the next ones find them.
    t0 = Clock::now();
    restartStepSyncs();
    long hits = fillArttemp({"steckdose", "x4711"}, "EF");
    std::printf("xfsuche_first_arttemp_made %.3f ms %ld\n", ms(t0, Clock::now()), hits);
    stepSyncs().print("xfsuche_first_arttemp_made");
    t0 = Clock::now();
    restartStepSyncs();
    hits = fillArttemp({"steckdose", "x4711"}, "EF");
    std::printf("xfsuche_two_words_supplier %.3f ms %ld\n", ms(t0, Clock::now()), hits);
    stepSyncs().print("xfsuche_two_words_supplier");
    t0 = Clock::now();
    restartStepSyncs();
    hits = fillArttemp({"sonder", ""}, "  ");
    std::printf("xfsuche_50000_hits %.3f ms %ld\n", ms(t0, Clock::now()), hits);
    stepSyncs().print("xfsuche_50000_hits");
    // A term in every article: the hits are walked only up to the cut, with and without
    // the supplier filter (one article in eight).
    t0 = Clock::now();
    restartStepSyncs();
    hits = fillArttemp({"hersteller", ""}, "  ");
    std::printf("xfsuche_term_in_every_article %.3f ms %ld\n", ms(t0, Clock::now()), hits);
    stepSyncs().print("xfsuche_term_in_every_article");
    t0 = Clock::now();
    restartStepSyncs();
    hits = fillArttemp({"hersteller", ""}, "EF");
    std::printf("xfsuche_term_in_every_article_supplier %.3f ms %ld\n", ms(t0, Clock::now()), hits);
    stepSyncs().print("xfsuche_term_in_every_article_supplier");
    // After a large result the table is emptied once, then small results reuse it.
    t0 = Clock::now();
    restartStepSyncs();
    hits = fillArttemp({"steckdose", "x4711"}, "EF");
    std::printf("xfsuche_after_large %.3f ms %ld\n", ms(t0, Clock::now()), hits);
    stepSyncs().print("xfsuche_after_large");
}

}  // namespace

int main(int argc, char** argv) {
    const int articles = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int fulltext = argc > 2 ? std::atoi(argv[2]) : 500000;
    test::Installation inst;
    // The search box and the word index's binding, as the program has them.
    registerLookupActions(actionTable());
    articlesOpened() = nullptr;
    test::makeMasterSet(inst.root() / "f");
    g<Folders>().alpfad = inst.driveFolder("LISTE");
    g<Network>().netdf = 0;

    if (!open(inst, articles)) return 1;
    browse();
    startScan();
    textFile(articles);
    if (!open(inst, fulltext)) return 1;
    fullText(inst, fulltext);
    dbf::workspace().closeAll();
    return 0;
}
