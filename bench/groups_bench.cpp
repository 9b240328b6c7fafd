// The groups at full size on a new installation: 1,000,000 articles over 20,000 discount
// groups (count from the first argument), the first five groups of 10,000 articles, one
// supplier of 100,000 articles, one product group of 10,000. Prints "name value unit":
// the whole-file recalculation with its index rebuild (goal 30 s), the recalculation of
// the five large groups (1 s), the derivation over the supplier's articles (2 s), the
// deletion of the product group with the packs (30 s), the picker opened on a code
// (50 ms) and the list of every group to PDF (10 s).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

static const int kUnbuffered = std::setvbuf(stdout, nullptr, _IONBF, 0);

#include "syncs.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "data/netfunkt.h"
#include "lookup/groupwahl.h"
#include "masters/netprices.h"
#include "masters/rggroups.h"
#include "masters/rgerm.h"
#include "masters/wggroups.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "tables/catalogue.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename F>
double seconds(F f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

std::string groupCode(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%c%c%04d", 'A' + n / 10000 % 26, 'A' + n / 260000 % 26, n % 10000);
    return buf;
}

// The article master, the discount groups and one product group written exclusively
// with their index files, as an import would leave them.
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
        for (const auto& ix : findTable(name)->indexes)
            a.createIndex(os::native(netpath(indexFileName(ix, ""), folder) + ".NTX"),
                          std::string(indexKey(ix, KeyOptions{})), false, ix.descending);
        a.close();
    };
    {
        dbf::WorkArea& rg = open("RG");
        for (int n = 0; n < groups; ++n) {
            rg.appendBlank();
            rg.fieldPut("RG", xb::Value(groupCode(n)));
            rg.fieldPut("RGSATZ", xb::Value(0.5 + (n % 40) / 100.0, 4));
        }
        indexes(rg, "RG");
    }
    {
        dbf::WorkArea& wg = open("WG");
        wg.appendBlank();
        wg.fieldPut("WG", xb::Value(std::string("AB001")));
        wg.fieldPut("LIEFERER", xb::Value(std::string("AB")));
        indexes(wg, "WG");
    }
    dbf::WorkArea& art = open("ARTIKEL");
    for (int n = 0; n < articles; ++n) {
        // The first five groups of 10,000 articles, the others sharing the rest.
        const int group = n < 50000 ? n / 10000 : 5 + n % (groups - 5);
        art.appendBlank();
        art.fieldPut("ARTSCH", xb::Value("A" + std::to_string(n)));
        art.fieldPut("LIEFERER", xb::Value(std::string(n >= 100000 && n < 200000 ? "AA" : n < 10000 + 200000 && n >= 200000 ? "AB" : "ZZ")));
        art.fieldPut("WG", xb::Value(std::string("001")));
        art.fieldPut("RG", xb::Value(groupCode(group)));
        art.fieldPut("KG", xb::Value(groupCode(group)));
        art.fieldPut("LPREIS", xb::Value(100.0 + n % 97, 2));
        art.fieldPut("NPREIS", xb::Value(60.0, 2));
        art.fieldPut("PE", xb::Value(1.0, 0));
    }
    indexes(art, "ARTIKEL");
}

}  // namespace

int run(int articles) {
    using namespace veq;
    const int groups = 20000;
    test::FrameInstallation inst;
    actionTable() = programActions();
    varinit();
    fill(articles, groups);
    if (!datopen("S")) return 1;
    ui::headless::Script script;
    const auto never = [] { return false; };

    SyncsSince allSyncs;
    const double all = seconds([&] { recalculateAllGroups(std::nullopt, never); });
    std::printf("preisrab_all_s %.2f s (%d articles, %d groups, ARTRG rebuilt)\n", all, articles, groups);
    allSyncs.print("preisrab_all_s");

    RgHandOver h;
    for (int n = 0; n < 5; ++n) rglisteAdd(h, groupCode(n));
    SyncsSince fiveSyncs;
    const double five = seconds([&] { updaten(h, never); });
    std::printf("updaten_five_groups_s %.3f s (5 x 10000 articles)\n", five);
    fiveSyncs.print("updaten_five_groups_s");

    Derivation d;
    std::vector<std::string> disagreeing;
    SyncsSince deriveSyncs;
    const double derive = seconds([&] {
        deriveGroups("AA", std::nullopt, true, d, never);
        writeDerivedGroups(d, disagreeing);
    });
    std::printf("rgerm_s %.3f s (%ld articles read, %zu groups written)\n", derive, d.articles, d.rg.size());
    deriveSyncs.print("rgerm_s");

    std::string rgdf;
    double satz = 0;
    dbf::workspace().select(area::RG);
    script.dialog("H0307").key(ui::key::Enter);
    SyncsSince pickSyncs;
    const double pick = seconds([&] {
        dbf::workspace().area(area::RG).seek(xb::Value(groupCode(groups / 2)), true);
        rgwahl(rgdf, satz, groupCode(groups / 2));
    });
    std::printf("rgwahl_open_seek_ms %.1f ms\n", pick * 1000);
    pickSyncs.print("rgwahl_open_seek_ms");

    script.dialog("H0310").press("OK");
    script.message("H9001");
    script.preview("Rabattgruppen").close();
    SyncsSince listSyncs;
    const double list = seconds([] { rgdru(); });
    std::printf("rgdru_pdf_s %.2f s (%d groups)\n", list, groups);
    listSyncs.print("rgdru_pdf_s");

    script.dialog("H0220").type("wgdfs", "AB001").type("antwort2", "J").press("OK");
    script.message("H0222");
    script.dialog("H0224").type("antwort", "N").key(ui::key::Enter);
    script.message("H0225");
    script.window();  // the progress of the word index built anew over the packed articles
    SyncsSince delSyncs;
    const double del = seconds([] { wgdel(); });
    std::printf("wgdel_pack_s %.2f s (10000 articles deleted, %d packed)\n", del, articles);
    delSyncs.print("wgdel_pack_s");
    if (!script.done()) std::fprintf(stderr, "%s\n", script.transcript().c_str());
    return 0;
}

// A failure unwinds through run(), so the installation's folder is removed.
int main(int argc, char** argv) {
    try {
        return run(argc > 1 ? std::atoi(argv[1]) : 1000000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
