// The article entry over a large article table with its six index files:
//   article_bench [RECORDS]      (1000000 when not given)
//   artierf_open_ms       the number checked, the article found, locked and its material
//                         dialog built and shown (median of 21 passes)
//   artikel_save_ms       a changed article written with the keys of its six index files
//                         (median of 21)
//   artdruck_pdf_ms       the data sheet of an article printed to a PDF file (median of 5)
// Prints `name value unit` lines.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "masters/artdruck.h"
#include "masters/artierf.h"
#include "masters/articlevalues.h"
#include "masters/articlesave.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/articlesearch.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "tables/artikellayouts.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/number.h"
#include "xb/text.h"
#include "syncs.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace veq;

double ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Sorts its own copy, so the caller's times keep their order. Of 21 values it takes the eleventh,
// of 5 the third; the list must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The key is A and seven digits, so 7 becomes A0000007. The zeros make the order of the keys the
// same as that of the numbers.
std::string number(int i) { return "A" + xb::strzero(i, 7); }

// ARTIKEL with `n` articles of two suppliers and every index file of the catalogue.
void makeArticles(const std::string& folder, int n) {
    // The table is filled without an index open and the index files are built at the end, so the
    // appends have no keys to maintain. Work area 200 serves only for this and is closed again, as
    // the exclusive open would stand in the way of the shared one in main.
    const std::string file = os::native(folder + "ARTIKEL.DBF");
    dbf::Table::create(file, artikelstruct(40));
    dbf::WorkArea& a = dbf::workspace().area(200);
    a.open(file, "ARTIKEL", dbf::OpenMode::Exclusive);
    for (int i = 0; i < n; ++i) {
        a.appendBlank();
        a.fieldPut("ARTSCH", xb::Value(number(i)));
        // Odd numbers belong to SO and even ones to RX. The save and print passes below work out
        // the supplier by the same rule, so a change here has to be made there too.
        a.fieldPut("LIEFERER", xb::Value(i % 2 ? "SO" : "RX"));
        a.fieldPut("TKZ1", xb::Value("A"));
        // long long is needed because a million times 7919 does not fit an int. The factor
        // scatters the texts, so that they do not rise with the article numbers: with a million
        // articles, number 200 gets Artikel 583800.
        a.fieldPut("ARTTEXT1", xb::Value("Artikel " + std::to_string((static_cast<long long>(i) * 7919) % n)));
        a.fieldPut("ARTTEXT2", xb::Value("Ausführung " + std::to_string(i % 97)));
        a.fieldPut("ME", xb::Value("St"));
        a.fieldPut("PE", xb::Value(1.0, 0));
        a.fieldPut("LPREIS", xb::Value(10.0 + i % 1000, 2));
        a.fieldPut("NPREIS", xb::Value(7.5 + i % 1000, 2));
        a.fieldPut("RG", xb::Value(i % 2 ? "SO0001" : "RX0001"));
        a.fieldPut("KG", xb::Value("KG0001"));
        a.fieldPut("WG", xb::Value(xb::strzero(i % 500, 3)));
    }
    // The index files and their keys come from the catalogue, so a change to it carries over to
    // this table.
    for (const IndexDef& ix : findTable("ARTIKEL")->indexes)
        a.createIndex(os::native(folder + std::string(ix.file) + ".NTX"), ix.key);
    a.close();
}

// Opens a table shared, with its catalogue indexes, in the given work area. The area has to be
// selected first because netopen is not told which one to use. A failure ends the program at once
// with 1.
void open(const char* name, int number, const std::string& folder) {
    const std::vector<std::string> indexes = openIndexFiles(*findTable(name), name);
    dbf::workspace().select(number);
    if (!netopen(name, "S", static_cast<int>(indexes.size()), 0, folder, indexes)) std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    const int records = argc > 1 ? std::atoi(argv[1]) : 1000000;
    test::Installation inst;
    Folders& dirs = g<Folders>();
    dirs.veqpfad = dirs.pfad = inst.driveFolder("VEQ");
    dirs.stpfad = dirs.druckpfad = inst.driveFolder("STAMM");
    dirs.alpfad = inst.driveFolder("LISTEN");
    dirs.reportpfad = inst.driveFolder("REPORT");
    dirs.localpfad = inst.driveFolder("LOCAL");
    PrintOptions& po = g<PrintOptions>();
    po.rrwpfad = inst.driveFolder("FORMS");
    po.pdfpfad = inst.driveFolder("PDF");
    po.mailpfad = inst.driveFolder("MAIL");
    // Printing goes to the PDF printer without a preview, so no window waits for an answer; the
    // FIKONST8 and DRUCKTAB rows below name the same printer.
    po.drucker1 = "PDF";
    po.vorschau1 = "N";
    po.kopiezahl = 1;
    g<Network>().netdf = 0;
    g<Network>().ispe2 = true;
    // The form is taken from the source tree, so the bench needs that tree when it runs; a missing
    // form throws here, before the long build.
    fs::copy_file(std::string(VEQ_SOURCE_DIR) + "/reports/artstamm.rrw", inst.folder("FORMS") / "artstamm.rrw");
    const auto num = [](double v) { return xb::Value(v, 0); };
    test::makeCatalogueTable(inst.folder("STAMM"), "FIKONST1", {{{"PMIN", xb::Value(0.75, 4)}}});
    test::makeCatalogueTable(inst.folder("STAMM"), "FIKONST2", {{{"DT", "N"}}});
    test::makeCatalogueTable(inst.folder("STAMM"), "FIKONST7", {{{"V704", "N"}, {"V804", "N"}}});
    test::makeCatalogueTable(inst.folder("STAMM"), "FIKONST8",
                             {{{"DRUCKER1", "PDF"}, {"SCHACHT", "N"}, {"VORSCHAU1", "N"}, {"KOPIEZAHL", num(1)}}});
    test::makeCatalogueTable(inst.folder("STAMM"), "DRUCKTAB", {{{"DRUCKNAME", "PDF"}, {"EDR", "PDF"}, {"PDFMAIL", "N"}}});
    test::makeCatalogueTable(inst.folder("STAMM"), "LIEFDAT",
                             {{{"PERSNR", "1"}, {"LI", "SO"}, {"ADR1", "Sonepar"}}, {{"PERSNR", "2"}, {"LI", "RX"}, {"ADR1", "Rexel"}}});
    test::makeCatalogueTable(inst.folder("LISTEN"), "PSFIRMA", {{{"LINK", "1"}, {"FIKOPF1", "Elektro Muster GmbH"}}});
    test::makeCatalogueTable(inst.folder("VEQ"), "RG", {{{"RG", "SO0001"}, {"RGSATZ", xb::Value(0.75, 4)}}});
    test::makeCatalogueTable(inst.folder("VEQ"), "KG", {{{"KG", "KG0001"}, {"KGSATZ", xb::Value(1.3, 4)}}});
    // These tables stay empty, but they have to exist because the loop below opens them and ends
    // the program when one is missing.
    for (const char* t : {"WG", "ARTIKELB", "LANGTEXT", "DIMTEXT"}) test::makeCatalogueTable(inst.folder("VEQ"), t, {});
    const Clock::time_point built = Clock::now();
    restartStepSyncs();
    makeArticles(dirs.veqpfad, records);
    std::printf("artikel_build_s %.1f s\n", ms(built, Clock::now()) / 1000);
    stepSyncs().print("artikel_build_s");
    // The article table is opened only after makeArticles has closed it. LIEFDAT follows on its
    // own because it lies in the other folder.
    for (const auto& [name, area] : std::vector<std::pair<const char*, int>>{
             {"ARTIKEL", area::ARTIKEL}, {"WG", area::WG}, {"KG", area::KG}, {"RG", area::RG},
             {"LANGTEXT", area::LANGTEXT}, {"DIMTEXT", area::DIMTEXT}, {"ARTIKELB", area::ARTIKELB}})
        open(name, area, dirs.veqpfad);
    open("LIEFDAT", area::LIEFDAT, dirs.stpfad);

    // The assignment replaces the whole table, so it has to come before the artsuch entry is
    // registered; the other way round that entry would be lost.
    actionTable() = programActions();
    // The typed number found directly, as the article search does for the entry.
    registerAction("artsuch", [] {
        dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
        art.setOrder(1);
        // The typed number is put in capitals before the seek. On a hit the article's supplier
        // goes into the document state; on a miss the supplier there stays as it was.
        if (art.seek(xb::Value(xb::upper(g<ArticleSearch>().sartsuchdf))))
            g<DocumentContext>().welief = art.fieldGet("LIEFERER").text();
    });

    ui::headless::Script script;
    std::vector<double> opening;
    std::uint64_t openingSyncs = 0;
    for (int pass = 0; pass < 21; ++pass) {
        Clock::time_point typed;
        // The three dialogs are queued first and answered while artierf runs. The articles are
        // spread over the table: with a million records, pass 1 opens A0104729 and pass 10 opens
        // A0047290, the remainder of 1,047,290.
        script.dialog("Artikelschlüssel eingeben")
            .type("artschdf", number(static_cast<int>((pass * 104729LL) % records)))
            .check([&typed](ui::Dialog&) {
                // The clock starts after the number is typed and before OK is pressed, so the
                // typing is left out.
                typed = Clock::now();
                restartStepSyncs();
            })
            .press("OK");
        script.dialog("Bearbeitung eines Artikeldatensatzes")
            .check([&](ui::Dialog&) {
                // The time is taken once the material dialog is up; closing it and answering the
                // question after it do not count.
                opening.push_back(ms(typed, Clock::now()));
                openingSyncs = stepSyncs().count();
            })
            .key(ui::key::Esc);
        script.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        artierf();
    }
    std::printf("artierf_open_ms %.2f ms\n", median(opening));
    std::printf("artierf_open_ms_syncs %llu\n", static_cast<unsigned long long>(openingSyncs));  // of the last

    std::vector<double> saving;
    for (int pass = 0; pass < 21; ++pass) {
        ArticleValues m;
        dbf::workspace().select(area::ARTIKEL);
        // The largest product is 20 * 7727 = 154540, so int is enough. Pass 1 changes article
        // 7727, an odd number and so one of SO.
        const int i = (pass * 7727) % records;
        m.recno = articleRecord(i % 2 ? "SO" : "RX", number(i));
        // A record number of 0 means the article was not found. The record is locked before its
        // values are loaded, so that no other workstation can change it between reading and
        // saving.
        if (m.recno == 0 || !reclock()) return 1;
        m.satz.load(dbf::workspace().area(area::ARTIKEL));
        // The new values differ from those the table was built with, so the save has keys to move
        // and not just a record to write. WG 777, for example, lies outside the 000 to 499 of the
        // build.
        m.satz.set("NPREIS", 9.99 + pass);
        m.satz.set("RG", std::string(i % 2 ? "SO0002" : "RX0002"));
        m.satz.set("ARTTEXT1", "Geändert " + std::to_string(pass));
        m.satz.set("ARTTEXT2", "Neu " + std::to_string(pass));
        m.satz.set("WG", std::string("777"));
        // Only saveArticle is timed; the search, the lock and the loading are done by now.
        const Clock::time_point start = Clock::now();
        restartStepSyncs();
        if (!saveArticle(m)) return 1;
        saving.push_back(ms(start, Clock::now()));
        // The lock is released outside the timing, before the next pass takes another article.
        dbf::workspace().area(area::ARTIKEL).unlock();
    }
    std::printf("artikel_save_ms %.2f ms\n", median(saving));
    stepSyncs().print("artikel_save_ms");  // of the last save

    std::vector<double> printing;
    for (int pass = 0; pass < 5; ++pass) {
        dbf::workspace().select(area::ARTIKEL);
        // Moves the article table to the record that artdruck prints, as artdruck gets no
        // argument. Passes 0 to 4 take the articles 1, 3, 5, 7 and 9, all of SO, so the table
        // needs at least ten records.
        articleRecord("SO", number(2 * pass + 1));
        // The message has to be queued before artdruck runs.
        script.message("H9001");
        const Clock::time_point start = Clock::now();
        restartStepSyncs();
        artdruck();
        printing.push_back(ms(start, Clock::now()));
        if (!fs::exists(inst.folder("PDF") / "Artikel.PDF")) return 1;
    }
    std::printf("artdruck_pdf_ms %.1f ms\n", median(printing));
    stepSyncs().print("artdruck_pdf_ms");  // of the last printout
    // Dialogs or messages that were queued but did not appear make the run end with 1, even though
    // the times are already printed.
    return script.done() ? 0 : 1;
}
