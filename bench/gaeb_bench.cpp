// Bills of quantities in and out of a document: a GAEB 90 file, a GAEB DA XML file and a
// GAEB DA 2000 text file of 10,000 positions each (with short text) read, from the file chosen to the last
// line written; the offer of 10,000 priced positions written as a D84 with its X84 and as
// a D82 with its X82, from the menu item to the files; the transfer list of 1,000
// positions laid out and written as a PDF.
//   gaeb_bench
// Prints `gaeb_d83_import`, `gaeb_x83_import`, `gaeb2000_import`, `gaeb_d84_export`, `gaeb_d82_export` and
// `gaebliste84_1000_pdf`, each `<value> ms`.
#include <cstdio>
#include <fstream>
#include <string>

#include "syncs.h"
#include "editor/editorstate.h"
#include "exchange/gaeb2000.h"
#include "exchange/gaebaus.h"
#include "exchange/gaebein.h"
#include "os/path.h"
#include "report/run.h"
#include "state/printoptions.h"
#include "document_import.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "ui/backend.h"
#include "xb/text.h"

namespace {

std::string record(const std::string& type, std::initializer_list<std::pair<std::size_t, std::string>> fields, int n) {
    std::string r(80, ' ');
    r.replace(0, type.size(), type);
    for (const auto& [pos, text] : fields) r.replace(pos - 1, text.size(), text);
    const std::string number = std::to_string(n % 1000000);
    r.replace(80 - number.size(), number.size(), number);
    return r + "\r\n";
}

std::string ordinal(int i) {
    std::string n = std::to_string(100000 + i).substr(1);  // five digits
    return n;
}

}  // namespace

int main() {
    veq::test::Installation inst;
    if (!openOfferContext(inst)) return 1;
    veq::g<veq::DialogState>().lStatus = true;
    const auto dir = inst.root() / "f" / "GAEB";
    std::filesystem::create_directories(dir);
    veq::g<veq::Folders>().gaebpfad = "F:\\GAEB\\";
    {
        std::ofstream d83(dir / "lv.d83", std::ios::binary);
        int n = 0;
        d83 << record("00", {{63, "PPPPP    "}}, ++n);
        for (int i = 0; i < 10000; ++i) {
            d83 << record("21", {{3, ordinal(i)}, {12, "N"}, {24, "00000012500"}, {35, "m"}}, ++n);
            d83 << record("23", {{13, "0000012345"}}, ++n);
            d83 << record("25", {{3, "Mantelleitung NYM-J 3x1,5 verlegen " + std::to_string(i)}}, ++n);
        }
        d83 << record("99", {}, ++n);
        std::ofstream x83(dir / "lv.x83", std::ios::binary);
        x83 << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA83/3.3\">"
               "<Award><DP>83</DP><BoQ><BoQBody><Itemlist>\n";
        for (int i = 0; i < 10000; ++i)
            x83 << "<Item RNoPart=\"" << ordinal(i) << "\"><Qty>12.5</Qty><QU>m</QU><Description><CompleteText>"
                << "<OutlineText><OutlTxt><TextOutlTxt><p><span>Mantelleitung NYM-J 3x1,5 verlegen " << i
                << "</span></p></TextOutlTxt></OutlTxt></OutlineText></CompleteText></Description></Item>\n";
        x83 << "</Itemlist></BoQBody></BoQ></Award></GAEB>\n";
        std::ofstream g2000(dir / "lv2000.txt", std::ios::binary);
        g2000 << "#begin[GAEB]\r\n#begin[LVBEREICH]\r\n[OZ]01[end]\r\n[BEZ]Elektro[end]\r\n";
        for (int i = 0; i < 10000; ++i)
            g2000 << "#begin[POSITION]\r\n[OZ]01." << ordinal(i) << "[end]\r\n[MENGE]12,5[end]\r\n[ME]m[end]\r\n"
                  << "#begin[BESCHREIBUNG]\r\n[KURZTEXT]{\\rtf1\\ansi\\pard\\ql Mantelleitung NYM-J 3x1,5 f\\u252;r "
                  << i << "\\par}[end]\r\n#end[BESCHREIBUNG]\r\n#end[POSITION]\r\n";
        g2000 << "#end[LVBEREICH]\r\n#end[GAEB]\r\n";
    }

    Unattended front;
    ui::Backend* previous = ui::setBackend(&front);
    veq::EditorRequests requests;
    veq::Vormaske v(veq::area::DOCUMENT, requests);
    veq::EditorScope scope(v);

    if (!emptyOffer(inst)) return 1;
    front.file = "F:\\GAEB\\lv.d83";
    std::uint64_t d83Syncs = 0;
    const double d83 = timed([&] {
        const SyncsSince syncs;
        veq::gaebein(v);
        d83Syncs = syncs.count();
    });
    const auto d83Lines = dbf::workspace().area(veq::area::DOCUMENT).recCount();

    if (!emptyOffer(inst)) return 1;
    front.file = "F:\\GAEB\\lv.x83";
    std::uint64_t x83Syncs = 0;
    const double x83 = timed([&] {
        const SyncsSince syncs;
        veq::gaebein(v);
        x83Syncs = syncs.count();
    });
    const auto x83Lines = dbf::workspace().area(veq::area::DOCUMENT).recCount();

    if (!emptyOffer(inst)) return 1;
    front.file = "F:\\GAEB\\lv2000.txt";
    std::uint64_t g2000Syncs = 0;
    const double g2000 = timed([&] {
        const SyncsSince syncs;
        veq::gaeb2000(v);
        g2000Syncs = syncs.count();
    });
    const auto g2000Lines = dbf::workspace().area(veq::area::DOCUMENT).recCount();
    if (d83Lines != 10000 || x83Lines != 10000 || g2000Lines != 10002) {
        std::fprintf(stderr, "lines written: D83 %u, X83 %u, GAEB 2000 %u\n", d83Lines, x83Lines, g2000Lines);
        return 1;
    }

    // The exports of the priced lines of the GAEB 90 file; the list is not printed (the
    // folder of the forms is empty), it has a benchmark of its own below.
    veq::g<veq::Folders>().alpfad = inst.driveFolder("LISTEN");
    veq::g<veq::Folders>().localpfad = veq::g<veq::Folders>().vorlagenpfad = "";
    veq::g<veq::PrintOptions>().rrwpfad = inst.driveFolder("LEER");
    veq::test::makeCatalogueTable(inst.folder("LISTEN"), "PSFIRMA",
                                  {{{"LINK", xb::Value("1")}, {"FIKOPF1", xb::Value("Elektro Muster GmbH")}}});
    // The offer's layout, which the bids price as the offer paper does: the long one.
    veq::test::makeCatalogueTable(os::native(veq::g<veq::Folders>().stpfad), "FIKONST3", {{{"AFIKO5", xb::Value("N")}}});
    veq::test::makeCatalogueTable(os::native(veq::g<veq::Folders>().stpfad), "EFIRMA",
                                  {{{"FIRMA", xb::Value("Elektro Muster GmbH")}, {"STRASSE", xb::Value("Hauptstraße 1")},
                                    {"PLZ", xb::Value("12345")}, {"ORT", xb::Value("Musterstadt")}}});
    if (!emptyOffer(inst)) return 1;
    front.file = "F:\\GAEB\\lv.d83";
    veq::gaebein(v);
    std::uint64_t d84Syncs = 0;
    const double d84 = timed([&] {
        const SyncsSince syncs;
        veq::gaebaus84(v);
        d84Syncs = syncs.count();
    });
    std::uint64_t d82Syncs = 0;
    const double d82 = timed([&] {
        const SyncsSince syncs;
        veq::gaebaus82(v);
        d82Syncs = syncs.count();
    });
    const auto written = [&](const char* name) {
        return std::filesystem::exists(dir / name) && std::filesystem::file_size(dir / name) > 10000u * 82;
    };
    if (!written("A1234.d84") || !written("A1234.x84") || !written("A1234.d82") || !written("A1234.x82")) {
        std::fprintf(stderr, "the export files are missing\n");
        return 1;
    }

    // The transfer list of an offer of 1,000 positions.
    {
        std::ofstream small(dir / "klein.d83", std::ios::binary);
        int n = 0;
        small << record("00", {{63, "PPPPP    "}}, ++n);
        for (int i = 0; i < 1000; ++i) {
            small << record("21", {{3, ordinal(i)}, {12, "N"}, {24, "00000012500"}, {35, "m"}}, ++n);
            small << record("23", {{13, "0000012345"}}, ++n);
            small << record("25", {{3, "Mantelleitung NYM-J 3x1,5 verlegen " + std::to_string(i)}}, ++n);
        }
        small << record("99", {}, ++n);
    }
    if (!emptyOffer(inst)) return 1;
    front.file = "F:\\GAEB\\klein.d83";
    veq::gaebein(v);
    veq::gaebaus84(v);
    ui::setBackend(previous);
    report::Run run;
    if (!run.open(std::string(VEQ_SOURCE_DIR) + "/reports/gaebliste84.rrw")) return 1;
    run.setDataDir(inst.folder("LISTEN").string());
    run.setOutputFile((inst.root() / "gaebliste84.pdf").string());
    run.setDisplayErrors(0);
    report::Run::Result listed;
    std::uint64_t listSyncs = 0;
    const double list = timed([&] {
        const SyncsSince syncs;
        listed = run.execute();
        listSyncs = syncs.count();
    });
    if (listed.status != 'N' || listed.pages < 10) {
        std::fprintf(stderr, "the list was not written: %s\n", run.lastError().text.c_str());
        return 1;
    }
    const auto print = [](const char* name, double ms, std::uint64_t syncs) {
        std::printf("%s %.1f ms\n%s_syncs %llu\n", name, ms, name, static_cast<unsigned long long>(syncs));
    };
    print("gaeb_d83_import", d83, d83Syncs);
    print("gaeb_x83_import", x83, x83Syncs);
    print("gaeb2000_import", g2000, g2000Syncs);
    print("gaeb_d84_export", d84, d84Syncs);
    print("gaeb_d82_export", d82, d82Syncs);
    print("gaebliste84_1000_pdf", list, listSyncs);
    return 0;
}
