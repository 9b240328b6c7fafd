// The lines of material orders at full size: an order table of 200,000 lines (2,000
// orders of 100 lines) and an order register of 50,000 numbers. Prints "name value
// unit": the order browse opened over the register (goal 50 ms), the deletion of an
// order's marked lines with the pack ("*", goal 1,000 ms), the line-number proposal of a
// new line (goal 5 ms), and an order table of the older layout widened (goal 5,000 ms).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

static const int kUnbuffered = std::setvbuf(stdout, nullptr, _IONBF, 0);

#include "data/netfunkt.h"
#include "dbf/table.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "editor/keymarks.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "millis.h"
#include "os/path.h"
#include "purchasing/bestsuch.h"
#include "purchasing/bestzeile.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/session.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/number.h"
#include "xb/text.h"

namespace {

constexpr int kOrders = 2000, kLines = 100;

std::string nummer(int o) { return "B" + std::to_string(100000 + o); }

// The order lines, without APOSSTR in the older layout, in area 25 exclusive.
dbf::WorkArea& zeilen(const dbf::Structure& layout, bool mitAposstr) {
    using namespace veq;
    const std::string file = os::native(g<Folders>().veqpfad + "BESTELL.DBF");
    dbf::WorkArea& z = dbf::workspace().area(area::ORDER_LINES);
    z.close();
    dbf::Table::create(file, layout);
    z.open(file, "BESTZEIL", dbf::OpenMode::Exclusive);
    {
        const dbf::TableChange change(z);
        const int fBest = z.fieldPos("BESTNR"), fApos = z.fieldPos("APOS"), fStr = z.fieldPos("APOSSTR"),
                  fArt = z.fieldPos("ARTSCH"), fMenge = z.fieldPos("MENGE"), fText = z.fieldPos("ARTTEXT1");
        for (int o = 0; o < kOrders; ++o)
            for (int l = 1; l <= kLines; ++l) {
                z.appendBlank();
                z.fieldPut(fBest, xb::Value(nummer(o)));
                z.fieldPut(fApos, xb::Value(l * 100.0, 0));
                if (mitAposstr) z.fieldPut(fStr, xb::Value(xb::str(l * 100.0, 6, 0)));
                z.fieldPut(fArt, xb::Value("A" + std::to_string(o * kLines + l)));
                z.fieldPut(fMenge, xb::Value(1.0, 2));
                z.fieldPut(fText, xb::Value("Artikel " + std::to_string(l)));
            }
    }
    const std::string apos = os::native(g<Folders>().veqpfad + "BESTAPOS.NTX");
    const std::string best = os::native(g<Folders>().veqpfad + "BESTELL1.NTX");
    z.createIndex(apos, "apos");
    z.createIndex(best, "bestnr+aposstr");
    z.clearIndexes();
    z.addIndex(apos);
    z.addIndex(best);
    z.setOrder(1);
    dbf::workspace().select(area::ORDER_LINES);
    return z;
}

int run() {
    using namespace veq;
    test::FrameInstallation inst;
    actionTable() = programActions();
    varinit();
    if (!datopen("S")) return 1;
    ui::headless::Script script;

    // The order register of 50,000 numbers.
    {
        dbf::Workspace w;
        dbf::WorkArea& r = w.select(1);
        const std::string file = os::native(g<Folders>().stpfad + "BESTELL.DBF");
        r.open(file, "BESTELL", dbf::OpenMode::Exclusive);
        {
            const dbf::TableChange change(r);
            for (int n = 0; n < 50000; ++n) {
                r.appendBlank();
                r.fieldPut("BESTNR", xb::Value(nummer(n)));
                r.fieldPut("LKZ", xb::Value(std::string("GR")));
            }
        }
        r.createIndex(os::native(g<Folders>().stpfad + "BESTELL.NTX"), "upper(bestnr)");
    }
    dbf::workspace().area(area::BESTELL).close();
    std::string gewaehlt;
    script.dialog("W1xxxx").key(ui::key::Esc);
    const double browse = millis([&] { bestsuch(gewaehlt); });
    const std::uint64_t browseSyncs = lastStepSyncs();
    std::printf("bestsuch_open_50000 %.1f ms (the register opened and its browse shown)\n", browse);
    std::printf("bestsuch_open_50000_syncs %llu\n", static_cast<unsigned long long>(browseSyncs));

    dbf::WorkArea& z = zeilen(veq28(40), true);
    double letzte = 0;
    const double proposal = millis([&] { letzte = letzteZeile(z, nummer(1234), 0) + 100; });
    const std::uint64_t proposalSyncs = lastStepSyncs();
    std::printf("beingabe_proposal_200000 %.2f ms (proposal %.0f)\n", proposal, letzte);
    std::printf("beingabe_proposal_200000_syncs %llu\n", static_cast<unsigned long long>(proposalSyncs));

    z.setFilter("bestnr==\"" + xb::padr(nummer(777), 15) + "\"");
    z.goTop();
    for (int k = 0; k < 10 && !z.eof(); ++k, z.skip()) z.fieldPut("M", xb::Value(std::string("*")));
    z.goTop();
    const double pack = millis([] { mkeyStern(); });
    const std::uint64_t packSyncs = lastStepSyncs();
    std::printf("order_pack_200000 %.0f ms (%u lines left)\n", pack, z.recCount());
    std::printf("order_pack_200000_syncs %llu\n", static_cast<unsigned long long>(packSyncs));

    dbf::Structure alt;
    for (const dbf::FieldDef& f : veq28(40))
        if (f.name != "KOMMISSION" && f.name != "GA" && f.name != "LPREIS" && f.name != "PE") alt.push_back(f);
    dbf::WorkArea& a = zeilen(alt, false);
    std::string meldung;
    const double widen = millis([&] { meldung = bestellzeilenErweitern(a); });
    const std::uint64_t widenSyncs = lastStepSyncs();
    std::printf("widen_order_lines_200000 %.0f ms\n", widen);
    std::printf("widen_order_lines_200000_syncs %llu\n", static_cast<unsigned long long>(widenSyncs));
    if (!meldung.empty()) std::fprintf(stderr, "%s\n", meldung.c_str());
    if (!script.done()) std::fprintf(stderr, "%s\n", script.transcript().c_str());
    return 0;
}

}  // namespace

int main() {
    try {
        return run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
