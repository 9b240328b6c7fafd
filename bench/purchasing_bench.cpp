// The material order lists at full size on a new installation: 1,000,000 articles, a
// job list of 5,000 lines over 20 suppliers. Prints "name value unit": the 20 lists of
// one run built and handed to the print engine (goal 2 s), one list of 1,000 lines to
// PDF (goal 1 s), one order of an order table of 200,000 lines printed with its UGL
// file (goal 1 s), a 2,000-line offer taken into an order of a year file of 200,000
// lines (goal 200 ms), and a UGL file of 10,000 records written (goal 100 ms).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

static const int kUnbuffered = std::setvbuf(stdout, nullptr, _IONBF, 0);

#include "data/netfunkt.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "millis.h"
#include "os/path.h"
#include "print/pkorval.h"
#include "purchasing/jahresdatei.h"
#include "purchasing/ugl.h"
#include "registration.h"
#include "syncs.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/session.h"
#include "tables/catalogue.h"
#include "tables/orderlayouts.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/number.h"
#include "xb/text.h"

namespace {

std::string code(int s) { return std::string(1, static_cast<char>('A' + s)) + "X"; }

// The suppliers, the article master with its indexes, as a wholesaler's data leave them.
void masters(int articles, int suppliers) {
    using namespace veq;
    dbf::Workspace& ws = dbf::workspace();
    ws.closeAll();
    dbf::WorkArea& l = ws.select(250);
    l.open(os::native(netpath("LIEFDAT", g<Folders>().stpfad) + ".DBF"), "LIEFDAT", dbf::OpenMode::Exclusive);
    for (int s = 0; s < suppliers; ++s) {
        l.appendBlank();
        l.fieldPut("LI", xb::Value(code(s)));
        l.fieldPut("KURZNAME", xb::Value("LIEFERER" + std::to_string(s)));
        l.fieldPut("ADR1", xb::Value("Großhandel " + std::to_string(s)));
        l.fieldPut("PERSNR", xb::Value(std::to_string(s + 1)));
    }
    for (const auto& ix : findTable("LIEFDAT")->indexes)
        l.createIndex(os::native(netpath(indexFileName(ix, ""), g<Folders>().stpfad) + ".NTX"),
                      std::string(indexKey(ix, KeyOptions{})), false, ix.descending);
    l.close();
    dbf::WorkArea& a = ws.select(250);
    const std::string path = os::native(netpath("ARTIKEL", g<Folders>().veqpfad) + ".DBF");
    dbf::Table::create(path, *layoutStructure("artikelstruct", 40));
    a.open(path, "ARTIKEL", dbf::OpenMode::Exclusive);
    const int fArtsch = a.fieldPos("ARTSCH"), fLief = a.fieldPos("LIEFERER"), fT1 = a.fieldPos("ARTTEXT1"),
              fPe = a.fieldPos("PE");
    for (int n = 0; n < articles; ++n) {
        a.appendBlank();
        a.fieldPut(fArtsch, xb::Value("A" + std::to_string(n)));
        a.fieldPut(fLief, xb::Value(code(n % suppliers)));
        a.fieldPut(fT1, xb::Value("Artikel " + std::to_string(n)));
        a.fieldPut(fPe, xb::Value(n % 3 == 0 ? 100.0 : 1.0, 0));
    }
    for (const auto& ix : findTable("ARTIKEL")->indexes)
        a.createIndex(os::native(netpath(indexFileName(ix, ""), g<Folders>().veqpfad) + ".NTX"),
                      std::string(indexKey(ix, KeyOptions{})), false, ix.descending);
    a.close();
}

// The job list V10000, open in area 8 as the editor holds it; its net prices scaled by
// `preise`.
void dokument(int lines, int suppliers, double preise = 1) {
    using namespace veq;
    const std::string file = os::native(netpath("V10000", g<Folders>().vorpfad) + ".DBF");
    dbf::WorkArea& d = dbf::workspace().area(area::DOCUMENT);
    d.close();
    dbf::Table::create(file, SATZAUF(40));
    d.open(file, "V10000", dbf::OpenMode::Exclusive);
    for (int n = 0; n < lines; ++n) {
        d.appendBlank();
        d.fieldPut("APOS", xb::Value(double(n + 1) * 10, 0));
        d.fieldPut("ARTSCH", xb::Value("A" + std::to_string(n * 37 % 1000000)));
        d.fieldPut("LIEFERER", xb::Value(code(n % suppliers)));
        d.fieldPut("ARTTEXT1", xb::Value("Artikel " + std::to_string(n)));
        d.fieldPut("MENGE", xb::Value(double(n % 50 + 1), 2));
        d.fieldPut("ME", xb::Value(std::string("St")));
        d.fieldPut("NPREIS", xb::Value(xb::round((1.25 + n % 100) * preise, 2), 2));
        d.fieldPut("GA", xb::Value(std::string("N")));
    }
    d.commit();
}

// The order lines `name` (the order table BESTELL, or a year file) of `orders` orders of
// `lines` lines each, all of supplier AX.
void bestelltabelle(int orders, int lines, const std::string& name = "BESTELL") {
    using namespace veq;
    dbf::WorkArea& z = dbf::workspace().select(250);
    const std::string file = os::native(netpath(name, g<Folders>().veqpfad) + ".DBF");
    dbf::Table::create(file, veq28(40));
    z.open(file, "BESTZEIL", dbf::OpenMode::Exclusive);
    const int fNr = z.fieldPos("BESTNR"), fApos = z.fieldPos("APOS"), fStr = z.fieldPos("APOSSTR"),
              fLkz = z.fieldPos("LKZ"), fArt = z.fieldPos("ARTSCH"), fT1 = z.fieldPos("ARTTEXT1"),
              fMenge = z.fieldPos("MENGE"), fPreis = z.fieldPos("NPREIS");
    for (int o = 0; o < orders; ++o)
        for (int n = 0; n < lines; ++n) {
            z.appendBlank();
            z.fieldPut(fNr, xb::Value("B" + std::to_string(o + 1)));
            z.fieldPut(fApos, xb::Value(double(n + 1) * 100, 0));
            z.fieldPut(fStr, xb::Value(xb::str(double(n + 1) * 100, 6, 0)));
            z.fieldPut(fLkz, xb::Value(std::string("AX")));
            z.fieldPut(fArt, xb::Value("A" + std::to_string(n * 20)));
            z.fieldPut(fT1, xb::Value("Artikel " + std::to_string(n)));
            z.fieldPut(fMenge, xb::Value(double(n % 50 + 1), 2));
            z.fieldPut(fPreis, xb::Value(1.25 + n % 100, 2));
        }
    z.close();
}

// The runs recorded instead of rendered: the lists' building is what is measured.
struct Recorder : veq::ReportRuntime {
    int runs = 0;
    char run(veq::RRREPORT&, const veq::ReportRun&) override { return ++runs, 'N'; }
};

int run(int articles) {
    using namespace veq;
    test::FrameInstallation inst;
    actionTable() = programActions();
    varinit();
    g<Session>().arbdatum = xb::Date::fromYmd(2024, 5, 8);
    const int suppliers = 20;
    masters(articles, suppliers);
    if (!datopen("S")) return 1;
    ui::headless::Script script;
    g<DocumentContext>().vormbestell = true;
    g<DocumentContext>().vor = "V";
    g<Session>().nummerdf = 10000;

    dokument(5000, suppliers);
    {
        Recorder recorder;
        ReportRuntime* before = setReportRuntime(&recorder);
        script.dialog("H2750").type("eka", "L").press("OK");  // each supplier his own articles
        for (int s = 0; s < suppliers; ++s) script.message("H9001");
        script.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
        const SyncsSince syncs;
        const double lists = millis([] { callAction("bestell"); });
        setReportRuntime(before);
        std::printf("order_lists_20 %.0f ms (5000 lines, %d suppliers, %d articles, %d lists)\n", lists, suppliers,
                    articles, recorder.runs);
        syncs.print("order_lists_20");
    }

    dokument(1000, 1);
    script.dialog("H2750").type("lieferer", "AX").press("OK");
    script.message("H9001");
    script.preview().close();
    script.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
    const SyncsSince pdfSyncs;
    const double pdf = millis([] { callAction("bestell"); });
    std::printf("order_pdf_1000 %.0f ms (one list of 1000 lines)\n", pdf);
    pdfSyncs.print("order_pdf_1000");

    bestelltabelle(200, 1000);
    script.dialog("H2750").type("bestnrdf", "B100").type("lieferer", "AX").type("uglabfrage", "J").press("OK");
    script.message("H9001");
    script.preview().close();
    script.dialog("H2752").key(ui::key::Enter);
    script.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
    const SyncsSince listeSyncs;
    const double liste = millis([] { callAction("bestelln"); });
    std::printf("order_list_1000_of_200000 %.0f ms (print pair, UGL file, PDF)\n", liste);
    listeSyncs.print("order_list_1000_of_200000");

    // A 2,000-line offer of the job taken into a new order of this year's year file, which
    // holds a busy year's 200,000 lines with their indexes (an order of some 250,000,
    // within what the register's total holds).
    const int jahr = xb::Date::today().year();
    bestelltabelle(200, 1000, jahresdateiName(jahr));
    if (!jahresdateiOeffnen(jahr)) return 1;
    dbf::workspace().area(area::ORDER_LINES).close();
    dokument(2000, 1, 0.1);
    dbf::workspace().area(area::DOCUMENT).close();
    std::filesystem::copy_file(os::native(netpath("V10000", g<Folders>().vorpfad) + ".DBF"),
                               os::native(netpath("A10000", g<Folders>().angpfad) + ".DBF"),
                               std::filesystem::copy_options::overwrite_existing);
    {
        // The offer with its index, as the editor leaves it.
        dbf::WorkArea& a = dbf::workspace().select(250);
        a.open(os::native(netpath("A10000", g<Folders>().angpfad) + ".DBF"), "A10000", dbf::OpenMode::Exclusive);
        a.createIndex(os::native(netpath("A10000", g<Folders>().angpfad) + ".NTX"), "APOS");
        a.close();
    }
    {
        dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
        job.appendBlank();
        job.fieldPut("VORGANG", xb::Value(10000.0, 0));
        job.fieldPut("PERSNR", xb::Value(std::string("1")));
        job.commit();
        job.unlock();
    }
    script.dialog("H1920").type("nummerdf", "10000").type("bestnrdf", "N1").type("lieferer", "AX").press("OK");
    script.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
    const SyncsSince erfassungSyncs;
    const double erfassung = millis([] { callAction("bestella"); });
    std::printf("material_capture_2000 %.0f ms (a 2000-line offer into an order of the year file)\n", erfassung);
    erfassungSyncs.print("material_capture_2000");

    uglPufferOeffnen();
    UglLauf lauf;
    uglPufferLeeren(lauf);
    uglSatz(uglKop({}));
    for (int n = 0; n < 9998; ++n)
        uglaus(lauf, UglArtikel{"A" + std::to_string(n), "Artikel " + std::to_string(n), "", 5, 12.34, 1}, "");
    uglausende();
    const std::string file = g<Folders>().uglpfad + "bench.ugl";
    std::string fehler;
    const SyncsSince uglSyncs;
    const double ugl = millis([&] { fehler = uglExport(file, lauf); });
    std::printf("ugl_export_10000 %.1f ms (10000 records)\n", ugl);
    uglSyncs.print("ugl_export_10000");
    if (!fehler.empty()) std::fprintf(stderr, "%s\n", fehler.c_str());
    if (!script.done()) std::fprintf(stderr, "%s\n", script.transcript().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc > 1 ? std::atoi(argv[1]) : 1000000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
