// The group articles at full size on a new installation: 20,000 group articles of 18
// components each (count from the second argument) over 1,000,000 articles (the first).
// Prints "name value unit": the group article list opened and searched (goal 50 ms), one
// component looked up by its key (5 ms), a group saved through its dialogs with the row
// check (20 ms), PGRUPPAR filled for every group (2 s) and 2,000 groups to PDF (10 s).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

static const int kUnbuffered = std::setvbuf(stdout, nullptr, _IONBF, 0);

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "masters/grartrows.h"
#include "masters/grartwahl.h"
#include "masters/grarterf.h"
#include "masters/gruplist.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "tables/catalogue.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename F>
double seconds(F f) {
    const auto t0 = Clock::now();
    restartStepSyncs();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

std::string article(int n) { return "A" + std::to_string(n); }
std::string groupNumber(int n) {
    std::string digits = std::to_string(n);
    return "G" + std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
}

// ARTIKEL (the articles, then each group's own record) and GRUPPART written exclusively
// with their index files, as an import leaves them.
void fill(int articles, int groups) {
    using namespace veq;
    dbf::Workspace& ws = dbf::workspace();
    ws.closeAll();
    const std::string folder = g<Folders>().pfad;
    auto open = [&](const char* name) -> dbf::WorkArea& {
        dbf::WorkArea& a = ws.select(250);
        a.open(os::native(netpath(name, folder) + ".DBF"), name, dbf::OpenMode::Exclusive);
        return a;
    };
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
    {
        dbf::WorkArea& art = open("ARTIKEL");
        for (int n = 0; n < articles; ++n) {
            art.appendBlank();
            art.fieldPut("ARTSCH", xb::Value(article(n)));
            art.fieldPut("LIEFERER", xb::Value(std::string(n % 2 ? "AB" : "ZZ")));
            art.fieldPut("ARTTEXT1", xb::Value("Leitung " + std::to_string(n % 1000) + " mm"));
            art.fieldPut("LPREIS", xb::Value(10.0 + n % 97, 2));
        }
        for (int n = 0; n < groups; ++n) {
            art.appendBlank();
            art.fieldPut("ARTSCH", xb::Value(groupNumber(n)));
            art.fieldPut("GA", xb::Value(std::string("J")));
            art.fieldPut("ARTTEXT1", xb::Value("Verteiler " + std::to_string(n)));
            art.fieldPut("ME", xb::Value(std::string("Stck")));
        }
        indexes(art, "ARTIKEL");
    }
    {
        dbf::WorkArea& gr = open("GRUPPART");
        for (int n = 0; n < groups; ++n) {
            gr.appendBlank();
            gr.fieldPut("ARTSCH", xb::Value(groupNumber(n)));
            gr.fieldPut("GRMIN", xb::Value(30.0, 3));
            for (int slot = 1; slot <= 18; ++slot) {
                const int a = (n * 18 + slot * 7919) % articles;
                gr.fieldPut("ART" + std::to_string(slot), xb::Value(article(a)));
                gr.fieldPut("LI" + std::to_string(slot), xb::Value(std::string(a % 2 ? "AB" : "ZZ")));
                gr.fieldPut("MENGE" + std::to_string(slot), xb::Value(1.0 + slot % 3, 2));
            }
        }
        indexes(gr, "GRUPPART");
    }
}

}  // namespace

int run(int articles, int groups) {
    using namespace veq;
    test::FrameInstallation inst;
    actionTable() = programActions();
    varinit();
    fill(articles, groups);
    if (!datopen("S")) return 1;
    ui::headless::Script script;

    // The list opened on an empty key, searched for a group, the found one chosen.
    script.dialog("H0104").press("S Suche").focus("oBrowse").key(ui::key::Enter);
    script.dialog("Auswahl des Gruppenartikels für diese Eingabe").type("suchstring", groupNumber(groups / 2))
        .key(ui::key::Enter);
    std::string artschdf(15, ' ');
    const double picker = seconds([&] { grartwahl(artschdf); });
    const std::uint64_t pickerSyncs = stepSyncs().count();
    std::printf("grartwahl_search_ms %.1f ms (%d groups, %s chosen)\n", picker * 1000, groups,
                xb::rtrim(artschdf).c_str());
    std::printf("grartwahl_search_ms_syncs %llu\n", static_cast<unsigned long long>(pickerSyncs));

    constexpr int kLookups = 200;
    dbf::workspace().select(area::GRUPPART);
    const double lookups = seconds([&] {
        for (int n = 0; n < kLookups; ++n) {
            GroupRow row;
            row.art = xb::padr(article((n * 4999) % articles), 15);
            grsuch(row);
        }
    });
    const std::uint64_t lookupsSyncs = stepSyncs().count();
    std::printf("grsuch_by_key_ms %.3f ms (average of %d)\n", lookups * 1000 / kLookups, kLookups);
    std::printf("grsuch_by_key_ms_syncs %llu\n", static_cast<unsigned long long>(lookupsSyncs));

    script.dialog("H0100").type("artschdf", groupNumber(5)).key(ui::key::Enter);
    script.dialog("H0101").type("arttext2df", "geändert").press("OK");
    script.dialog("H0102").press("Ende");
    script.dialog("H0105").type("antwort", "N").key(ui::key::Enter);
    const double save = seconds([] { grarterf(); });
    const std::uint64_t saveSyncs = stepSyncs().count();
    std::printf("grarterf_save_ms %.1f ms (18 rows checked, dialogs included)\n", save * 1000);
    std::printf("grarterf_save_ms_syncs %llu\n", static_cast<unsigned long long>(saveSyncs));

    const double table = seconds([] { gruplistTable(); });
    const std::uint64_t tableSyncs = stepSyncs().count();
    dbf::workspace().area(area::PRINT_LINES).close();
    std::printf("pgruppar_all_s %.2f s (%d groups)\n", table, groups);
    std::printf("pgruppar_all_s_syncs %llu\n", static_cast<unsigned long long>(tableSyncs));

    const int printed = groups < 2000 ? groups : 2000;
    dbf::workspace().area(area::GRUPPART).setFilter(".not. dele() .and. ARTSCH < \"" + groupNumber(printed) + "\"");
    script.message("H9001");
    script.preview("Gruppenartikel").close();
    const double pdf = seconds([] { gruplist(); });
    const std::uint64_t pdfSyncs = stepSyncs().count();
    std::printf("gruplist_pdf_s %.2f s (%d groups)\n", pdf, printed);
    std::printf("gruplist_pdf_s_syncs %llu\n", static_cast<unsigned long long>(pdfSyncs));
    if (!script.done()) std::fprintf(stderr, "%s\n", script.transcript().c_str());
    return 0;
}

// A failure unwinds through run(), so the installation's folder is removed.
int main(int argc, char** argv) {
    try {
        return run(argc > 1 ? std::atoi(argv[1]) : 1000000, argc > 2 ? std::atoi(argv[2]) : 20000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
