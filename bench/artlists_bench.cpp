// The article lists and deletions at full size on a new installation: 1,000,000 articles
// (count from the first argument), 200,000 of them of one supplier, 600,000 long-text
// lines, 50,000 stocked articles. Prints "name value unit": one article deleted (goal
// 20 ms), the supplier's assortment taken out with the packs (30 s), a supplier without
// records (50 ms), the word index rebuilt over the articles (60 s), a full-text search
// for a term found nowhere (20 ms), the overview's table over every article (5 s) and
// the stock list of 50,000 articles to PDF (10 s).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

// Fills the article tables of a temporary installation and then times the program's own list,
// search and delete functions on them. fill() writes records and indexes with exclusive access,
// and datopen() then opens the set for the program. Before a timed call that shows dialogs, run()
// queues the answers in the script, because the call runs through them without a user. The steps
// share one set of tables, so their order counts: the word index comes before the search, the
// supplier's assortment goes last. With stdout unbuffered, figures already printed survive a step
// that ends the process.
static const int kUnbuffered = std::setvbuf(stdout, nullptr, _IONBF, 0);

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "lookup/artindex.h"
#include "masters/artdel.h"
#include "masters/artlilst.h"
#include "masters/lagerlst.h"
#include "masters/lartdel.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/articlesearch.h"
#include "state/folders.h"
#include "tables/catalogue.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"
#include "syncs.h"
#include "support/fieldpass.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs f once and returns the wall time in seconds. The sync counter restarts here too, so a
// caller has to read stepSyncs() before the next seconds() call sets it back.
template <typename F>
double seconds(F f) {
    const auto t0 = Clock::now();
    restartStepSyncs();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The article tables written exclusively with their index files, as an import leaves them.
void fill(int articles) {
    using namespace veq;
    dbf::Workspace& ws = dbf::workspace();
    // The tables are opened exclusively below, so nothing may still hold them open from varinit().
    ws.closeAll();
    const std::string folder = g<Folders>().pfad;
    // Each table goes through the same work area, 250. The reference returned is good for one
    // table at a time, and indexes() has to close it before the next open().
    auto open = [&](const char* name) -> dbf::WorkArea& {
        dbf::WorkArea& a = ws.select(250);
        a.open(os::native(netpath(name, folder) + ".DBF"), name, dbf::OpenMode::Exclusive);
        return a;
    };
    // Builds the catalogue's index files once the records are in, so the appends above don't have
    // to maintain them. Entries marked matchOnly get no file. It ends by closing the area, so no
    // field may be written after it.
    auto indexes = [&](dbf::WorkArea& a, const char* name) {
        KeyOptions options;
        options.hasLieferer = a.hasField("LIEFERER");
        for (const auto& ix : findTable(name)->indexes) {
            if (ix.matchOnly) continue;
            a.createIndex(os::native(netpath(indexFileName(ix, ""), folder) + ".NTX"), std::string(indexKey(ix, options)),
                          false, ix.descending);
        }
        a.close();
    };
    // The first fifth of the article numbers belongs to AB, the rest to ZZ: of 1,000,000 articles,
    // 0 to 199,999 are AB.
    const int ofAB = articles / 5;
    auto supplier = [ofAB](int n) { return std::string(n < ofAB ? "AB" : "ZZ"); };
    {
        dbf::WorkArea& art = open("ARTIKEL");
        for (int n = 0; n < articles; ++n) {
            art.appendBlank();
            art.fieldPut("ARTSCH", xb::Value("A" + std::to_string(n)));
            art.fieldPut("LIEFERER", xb::Value(supplier(n)));
            art.fieldPut("ARTTEXT1", xb::Value("Leitung " + std::to_string(n % 1000) + " mm"));
            art.fieldPut("WG", xb::Value(std::string("001")));
            art.fieldPut("LPREIS", xb::Value(100.0 + n % 97, 2));
            art.fieldPut("PE", xb::Value(1.0, 0));
            // Every 20th article is stocked: 50,000 of a million.
            if (n % 20 == 0) art.fieldPut(testsupport::fieldPass(), "BESTAND", xb::Value(3.0, 2));
        }
        indexes(art, "ARTIKEL");
    }
    {
        dbf::WorkArea& lt = open("LANGTEXT");
        for (int n = 0; n < articles * 6 / 10; ++n) {
            lt.appendBlank();
            lt.fieldPut("LIEFERER", xb::Value(supplier(n * 10 / 6)));
            lt.fieldPut("LTNR", xb::Value(std::to_string(n / 3)));
        }
        indexes(lt, "LANGTEXT");
    }
    {
        dbf::WorkArea& dim = open("DIMTEXT");
        // One record for every tenth article, under a key that exists in ARTIKEL: record 7 belongs
        // to A70. Of 100,000 records the first 20,000 are AB.
        for (int n = 0; n < articles / 10; ++n) {
            dim.appendBlank();
            dim.fieldPut("LIEFERER", xb::Value(supplier(n * 10)));
            dim.fieldPut("ARTSCH", xb::Value("A" + std::to_string(n * 10)));
        }
        indexes(dim, "DIMTEXT");
    }
}

}  // namespace

int run(int articles) {
    using namespace veq;
    test::FrameInstallation inst;
    actionTable() = programActions();
    varinit();
    fill(articles);
    // Comes after fill(), which needed the tables for itself and left them closed.
    if (!datopen("S")) return 1;
    ui::headless::Script script;
    // Supplier 7 has the code AB, which fill() gave to a fifth of the articles. Supplier 8 has XY,
    // which no record carries, and serves the step without records.
    for (const auto& [nr, li] : {std::pair{"7", "AB"}, std::pair{"8", "XY"}}) {
        dbf::WorkArea& lief = dbf::workspace().area(area::LIEFDAT);
        lief.appendBlank();
        lief.fieldPut("PERSNR", xb::Value(std::string(nr)));
        lief.fieldPut("LI", xb::Value(std::string(li)));
        lief.fieldPut("KURZNAME", xb::Value(std::string("L") + nr));
        lief.unlock();
    }

    script.window();
    const double index = seconds([] { artschreibe(); });
    const std::uint64_t indexSyncs = stepSyncs().count();
    std::printf("artschreibe_s %.2f s (%d articles)\n", index, articles);
    std::printf("artschreibe_s_syncs %llu\n", static_cast<unsigned long long>(indexSyncs));

    ArticleSearch& s = g<ArticleSearch>();
    // The term is padded to 30 characters; the blank second term and blank supplier leave it as
    // the only condition.
    s.suche1 = xb::padr("QQNIRGENDS", 30);
    s.suche2 = std::string(30, ' ');
    s.lieferex = "  ";
    const double none = seconds([] { volltext(); });
    const std::uint64_t noneSyncs = stepSyncs().count();
    std::printf("volltext_nowhere_ms %.1f ms\n", none * 1000);
    std::printf("volltext_nowhere_ms_syncs %llu\n", static_cast<unsigned long long>(noneSyncs));

    // A5 is an AB article without stock (5 % 20 is not 0) and without a DIMTEXT record (5 is no
    // multiple of 10). H0020 is queued once, so one article is deleted.
    script.dialog("H0020").type("artschdf", "A5").press("OK");
    script.dialog("H0021").type("antwort2", "J").press("OK");
    script.dialog("H0023").type("antwort", "N").key(ui::key::Enter);
    const double one = seconds([] { artdel(); });
    const std::uint64_t oneSyncs = stepSyncs().count();
    std::printf("artdel_ms %.1f ms (dialogs included)\n", one * 1000);
    std::printf("artdel_ms_syncs %llu\n", static_cast<unsigned long long>(oneSyncs));

    script.dialog("H0070").type("antwort", "J").press("OK");
    script.window();
    script.message("H9001");
    // The preview is closed by the script within the timed call, so the figure runs from the first
    // dialog to the closed preview.
    script.preview("Lieferer-Artikelliste").close();
    const double overview = seconds([] { artlilst([] { return false; }); });
    const std::uint64_t overviewSyncs = stepSyncs().count();
    // The count printed is the program's argument, not a result of artlilst().
    std::printf("artlilst_all_s %.2f s (%d articles counted, printed)\n", overview, articles);
    std::printf("artlilst_all_s_syncs %llu\n", static_cast<unsigned long long>(overviewSyncs));

    script.dialog("H0080").type("lieferdf", "99").press("OK");
    script.message("H9001");
    script.preview("Lagerliste").close();
    script.dialog("H0081").type("antwort", "N").key(ui::key::Enter);
    const double stock = seconds([] { lagerlst([] { return false; }); });
    const std::uint64_t stockSyncs = stepSyncs().count();
    // Uses the same divisor as the stock rule in fill(): 1,000,000 / 20 = 50,000.
    std::printf("lagerlst_pdf_s %.2f s (%d stocked articles)\n", stock, articles / 20);
    std::printf("lagerlst_pdf_s_syncs %llu\n", static_cast<unsigned long long>(stockSyncs));

    // The supplier without records goes first, while the tables still hold the full assortment of
    // the other one.
    script.dialog("H0031").type("persnrsuch", "8").press("OK");
    script.message("H0034");
    script.dialog("H0034").type("antwort", "N").key(ui::key::Enter);
    script.message("H0034");
    const double empty = seconds([] { lartdel(); });
    const std::uint64_t emptySyncs = stepSyncs().count();
    std::printf("lartdel_no_records_ms %.1f ms (dialogs included)\n", empty * 1000);
    std::printf("lartdel_no_records_ms_syncs %llu\n", static_cast<unsigned long long>(emptySyncs));

    // Opened again between the two lartdel() calls and outside seconds(), so neither figure
    // contains the opening.
    datopen("S");
    // Supplier 7 is AB: at full size about 200,000 articles, 120,000 long-text lines and 20,000
    // DIMTEXT records. This step has to stay last, since the other steps count on these records.
    script.dialog("H0031").type("persnrsuch", "7").press("OK");
    script.dialog("H0032").type("antwort2", "J").type("rgdel", "N").press("OK");
    script.message("H0030");
    script.window();
    script.dialog("H0032").type("antwort", "N").key(ui::key::Enter);
    script.message("H0032");
    script.window();
    script.message("H0032");
    const double assortment = seconds([] { lartdel(); });
    const std::uint64_t assortmentSyncs = stepSyncs().count();
    std::printf("lartdel_packs_s %.2f s (%d articles and their texts of one supplier, %d packed)\n", assortment,
                articles / 5, articles);
    std::printf("lartdel_packs_s_syncs %llu\n", static_cast<unsigned long long>(assortmentSyncs));
    // Answers still queued mean that a step took another path than expected, so its figure may not
    // measure what its name says. The transcript goes to stderr, and the exit code stays 0.
    if (!script.done()) std::fprintf(stderr, "%s\n", script.transcript().c_str());
    return 0;
}

// A failure unwinds through run(), so the installation's folder is removed.
int main(int argc, char** argv) {
    try {
        // atoi() turns an argument that is no number into 0, which leaves the tables empty.
        return run(argc > 1 ? std::atoi(argv[1]) : 1000000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
