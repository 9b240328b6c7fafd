// Reading article lists into a document: a UGL file of 10,000 records (head, address,
// 9,996 positions, end) and a planning list of 10,000 records (header, 9,998 articles,
// closing record) over an article master of 100,000 articles, its lines priced
// unattended; each from the file chosen to the last line written (line 999800).
//   import_bench
// Prints `ugl_import_10000 <value> ms` and `ht_import_10000 <value> ms`.
#include <cstdio>
#include <fstream>
#include <string>

#include "document_import.h"
#include "editor/editoractions.h"
#include "editor/editorstate.h"
#include "editor/planlisten.h"
#include "editor/uglueber.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "ui/backend.h"
#include "xb/text.h"

namespace {

// Writes two import files of fixed-width records, then times how long each takes to become lines
// of an offer. The helpers build the records and the article numbers, and those numbers are used
// both for the master and for the files, so each imported article has a master record. Both
// imports run through the same Vormaske and the same unattended backend, which hands over the file
// name set just before. Each starts from its own empty offer, and the line counts are checked
// before any figure is printed.
std::string at(std::initializer_list<std::pair<std::size_t, std::string>> fields, std::size_t width) {
    std::string r(width, ' ');
    // Positions count from 1, so a field at 24 starts at offset 23. As many characters go out as
    // come in, which keeps the record at its width as long as the text ends within it.
    for (const auto& [pos, text] : fields) r.replace(pos - 1, text.size(), text);
    return r;
}

// The offset of 100000 keeps every number at seven characters, from A100000 to A199999, so it
// fills the same columns in each record.
std::string number(int i) { return "A" + std::to_string(100000 + i); }

}  // namespace

int main() {
    veq::test::Installation inst;
    const auto driveF = inst.root() / "f";
    if (!openOfferContext(inst)) return 1;
    // The area lets go of its table before ARTIKEL is made anew below.
    dbf::workspace().area(veq::area::ARTIKEL).close();
    std::vector<veq::test::Row> articles;
    articles.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        articles.push_back({{"ARTSCH", xb::Value(number(i))}, {"LIEFERER", xb::Value("GC")},
                            {"ARTTEXT1", xb::Value("Artikel " + std::to_string(i))}, {"NPREIS", xb::Value(i % 97 + 1.0, 2)},
                            {"MIN", xb::Value(5.0, 3)}});
    veq::test::makeCatalogueTable(driveF / "VEQ", "ARTIKEL", articles);
    veq::test::makeCatalogueTable(driveF / "VEQ", "GISART");
    veq::test::makeCatalogueTable(driveF / "STAMM", "FIKONST1", {{{"LI", xb::Value("GC")}}});
    if (!veq::datopen("S").ok) return 1;
    veq::registerEditorActions(veq::actionTable());
    veq::g<veq::FirmSettings>().minschalter = "N";
    veq::g<veq::DialogState>().lStatus = true;

    const auto dir = inst.root() / "f" / "IMPORT";
    std::filesystem::create_directories(dir);
    {
        // Both streams live only in this block, so they are flushed and closed before an import
        // reads the files. Binary mode keeps the written line ends as they are.
        std::ofstream ugl(dir / "liste.ugl", std::ios::binary);
        ugl << at({{1, "KOP"}, {24, "AB"}, {26, "4711"}, {41, "Auftragsbestätigung"}}, 90) << "\r\n"
            << at({{1, "ADR"}}, 90) << "\r\n";
        for (int i = 0; i < 9996; ++i)
            ugl << at({{1, "POA"}, {24, number(i)}, {39, "00000001500"}, {50, "Text"}, {130, "00000012345"}, {141, "0"},
                       {153, "03500"}},
                      160)
                << "\r\n";
        ugl << "END\r\n";
        std::ofstream ht(dir / "liste.ht", std::ios::binary);
        ht << std::string(63, 'H');
        // These records have no line ends; only the width of 63 separates them. Steps of 7 scatter
        // the lookups over the master: the last one, i = 9997, gives 69979, so no article comes
        // twice.
        for (int i = 0; i < 9998; ++i) ht << at({{3, "AR"}, {6, number(i * 7 % 100000)}, {21, "00002000"}}, 63);
        ht << std::string(63, ' ');
    }

    Unattended front;
    ui::Backend* previous = ui::setBackend(&front);
    veq::EditorRequests requests;
    veq::Vormaske v(veq::area::DOCUMENT, requests);
    // Declared last and therefore destroyed first, while v and requests still exist.
    veq::EditorScope scope(v);

    if (!emptyOffer(inst)) return 1;
    // The folder is the one created as dir above, named by its drive path.
    front.file = "F:\\IMPORT\\liste.ugl";
    const double ugl = timed([&] { veq::uglueber(v); });
    // Read at once, before the second import adds syncs of its own.
    const std::uint64_t uglSyncs = stepSyncs().count();
    const auto uglLines = dbf::workspace().area(veq::area::DOCUMENT).recCount();

    if (!emptyOffer(inst)) return 1;
    front.file = "F:\\IMPORT\\liste.ht";
    const double ht = timed([&] { veq::gisueber(v); });
    const std::uint64_t htSyncs = stepSyncs().count();
    const auto htLines = dbf::workspace().area(veq::area::DOCUMENT).recCount();
    // Put back before front, a local of main, goes out of scope.
    ui::setBackend(previous);
    // A run that lost or added lines would give a meaningless time, so it fails here. For the
    // planning list the 9,998 are its articles, without header and closing record.
    if (uglLines != 9998 || htLines != 9998) {
        std::fprintf(stderr, "lines written: UGL %u, planning list %u\n", uglLines, htLines);
        return 1;
    }
    std::printf("ugl_import_10000 %.1f ms\n", ugl);
    std::printf("ugl_import_10000_syncs %llu\n", static_cast<unsigned long long>(uglSyncs));
    std::printf("ht_import_10000 %.1f ms\n", ht);
    std::printf("ht_import_10000_syncs %llu\n", static_cast<unsigned long long>(htSyncs));
    return 0;
}
