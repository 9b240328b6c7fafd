// The customer and supplier masters at full size: 50,000 customers, a 30,000-row
// postcode list, 5,000 suppliers and 1,000,000 articles (counts from the arguments:
// customers, articles). Prints "name value unit" lines: the number proposal (passing the
// numbers the customers' printouts carry, among as many printouts in the PDF folder as
// there are customers, the archive's 99,999 jobs and 1,000 customers, 100,000 bookings,
// 20,000 receivables and 20,000 cash sales; once, and again warm; the supplier's past the notes and an order of suppliers a reorganisation
// removed) and the lookup of a number, the postcode lookup, the short-code check of a supplier that 800,000
// of the articles carry, and the
// customer's job history over 99,999 jobs, the customer and supplier lists filled and
// written to PDF. Goals: the first customer proposal under 15 ms, the supplier's, lookup and
// postcode under 5 ms, the warm proposal under 1 ms, the code check under
// 10 ms, the history under 20 ms, the lists under 10 s and 2 s.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "common/printoutnames.h"
#include "common/newpersonnumber.h"
#include "data/netfunkt.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "lookup/kdsuchn.h"
#include "job_master_data.h"
#include "masters/auftraege.h"
#include "masters/lieflist.h"
#include "masters/masterentry.h"
#include "masters/perslist.h"
#include "masters/postcodes.h"
#include "masters/supplierrefs.h"
#include "print/pkorval.h"
#include "report/run.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/lookup.h"
#include "state/printoptions.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "tables/catalogue.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

// Table `name` of the catalogue in `dir` with `count` records written by `fill`, and its
// index files.
void makeTable(const std::filesystem::path& dir, const char* name, int count,
               const std::function<void(dbf::WorkArea&, int)>& fill) {
    const veq::TableDef& def = *veq::findTable(name);
    const std::string file = (dir / (xb::lower(name) + ".dbf")).string();
    dbf::Table::create(file, *veq::layoutStructure(def.layout, 40));
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    a.open(file, name, dbf::OpenMode::Exclusive);
    for (int n = 1; n <= count; ++n) {
        a.appendBlank();
        fill(a, n);
    }
    for (const auto& ix : def.indexes)
        a.createIndex((dir / (xb::lower(veq::indexFileName(ix, "")) + ".ntx")).string(),
                      std::string(veq::indexKey(ix, veq::KeyOptions{})), false, ix.descending);
    a.close();
}

// Table `name` in `dir` opened alone with every index file of the catalogue's for it and
// closed, as the reorganisation leaves an office's tables: each index walked and noted as
// matching its table (dbf/matchedindexes.h).
void heldAloneOnce(const std::filesystem::path& dir, const char* name) {
    const veq::TableDef& def = *veq::findTable(name);
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    a.open((dir / (xb::lower(name) + ".dbf")).string(), name, dbf::OpenMode::Exclusive);
    for (const auto& ix : def.indexes) {
        const std::string file = veq::indexFileName(ix, "") + ".ntx";  // as makeTable or makeJobMaster named it
        a.addIndex((dir / (std::filesystem::exists(dir / file) ? file : xb::lower(file))).string());
    }
    a.close();
}

std::string code(int n) { return std::string(1, static_cast<char>('A' + n / 26 % 26)) + static_cast<char>('A' + n % 26); }

template <typename F>
double timed(F f) {
    const SyncsSince syncs;
    const auto t0 = Clock::now();
    f();
    const double took = Ms(Clock::now() - t0).count();
    lastStepSyncs() = syncs.count();
    return took;
}

class NoPrint : public veq::ReportRuntime {
public:
    char run(veq::RRREPORT&, const veq::ReportRun&) override { return 'N'; }
};

double pdfOf(const veq::test::Installation& inst, const char* form) {
    return timed([&] {
        report::Run run;
        run.open(std::string(VEQ_SOURCE_DIR) + "/reports/" + form);
        run.setDataDir(inst.folder("LISTEN").string());
        run.setOutputFile((inst.folder("LISTEN") / "liste.pdf").string());
        run.execute();
    });
}

}  // namespace

int main(int argc, char** argv) {
    using namespace veq;
    const int customers = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int articles = argc > 2 ? std::atoi(argv[2]) : 1000000;
    const int suppliers = 5000;
    std::printf("# masters_bench at %d customers, %d articles, %d suppliers, 99999 jobs\n", customers, articles,
                suppliers);
    test::Installation inst;
    ui::headless::Script script;
    const auto stamm = inst.folder("STAMM"), artikel = inst.folder("ARTIKEL");
    g<Folders>().stpfad = g<Folders>().druckpfad = "F:\\STAMM\\";
    g<Folders>().veqpfad = "F:\\ARTIKEL\\";
    g<Folders>().alpfad = inst.driveFolder("LISTEN");
    makeTable(stamm, "PERSDAT", customers, [](dbf::WorkArea& a, int n) {
        a.fieldPut("PERSNR", xb::Value(std::to_string(n)));
        a.fieldPut("KURZNAME", xb::Value("KUNDE " + std::to_string(n % 7919)));
        a.fieldPut("ADR1", xb::Value("Kunde Nummer " + std::to_string(n)));
        a.fieldPut("ORT", xb::Value("Bonn"));
    });
    bench::makeJobMaster(stamm, 99999, [customers](dbf::WorkArea& a, int n) {
        a.fieldPut("PERSNR", xb::Value(std::to_string(n % customers + 1)));
        a.fieldPut("UMSATZ", xb::Value(100.0, 2));
        return true;
    });
    makeTable(stamm, "PLZ", 30000, [](dbf::WorkArea& a, int n) {
        a.fieldPut("PLZ", xb::Value(std::to_string(10000 + 2 * n)));
        a.fieldPut("ORT", xb::Value("Ort " + std::to_string(n)));
    });
    makeTable(stamm, "LIEFDAT", suppliers, [](dbf::WorkArea& a, int n) {
        a.fieldPut("PERSNR", xb::Value(std::to_string(n)));
        a.fieldPut("KURZNAME", xb::Value("LIEFERER " + std::to_string(n)));
        a.fieldPut("LI", xb::Value(code(n)));
    });
    makeTable(artikel, "ARTIKEL", articles, [](dbf::WorkArea& a, int n) {
        a.fieldPut("ARTSCH", xb::Value(std::to_string(n)));
        // Four articles in five are the wholesaler's of code 7: its code check meets them.
        a.fieldPut("LIEFERER", xb::Value(code(n % 5 != 0 ? 7 : n % 600)));
    });
    makeTable(artikel, "WG", 2000, [](dbf::WorkArea& a, int n) { a.fieldPut("WG", xb::Value(code(n % 600) + "100")); });
    makeTable(artikel, "RG", 2000, [](dbf::WorkArea& a, int n) { a.fieldPut("RG", xb::Value(code(n % 600) + "0001")); });

    // The archive: 99,999 jobs of the customers on file and a thousand customers kept
    // only there, each asked by the proposal through its index by the customer's number
    // (proven by the note of the reorganisation's walk) or read whole (the read kept
    // while the table stays).
    const auto archived = inst.folder("ASTAMM");
    g<Folders>().avstammpfad = "F:\\ASTAMM\\";
    makeTable(archived, "AVORDAT", 99999, [customers](dbf::WorkArea& a, int n) {
        a.fieldPut("VORGANG", xb::Value(n, 0));
        a.fieldPut("PERSNR", xb::Value(std::to_string(n % customers + 1)));
    });
    makeTable(archived, "APERSDAT", 1000, [customers](dbf::WorkArea& a, int n) {
        a.fieldPut("PERSNR", xb::Value(std::to_string(customers - 2 * n)));
    });

    // Ten years of an office's bookings and receivables, and its cash sales, each asked
    // as the archive's tables are (the bookings and cash sales have no index by the
    // customer's number: read whole).
    const auto fakt = inst.folder("FAKT");
    g<Folders>().faktpfad = "F:\\FAKT\\";
    makeTable(fakt, "DEBIT", 100000, [customers](dbf::WorkArea& a, int n) {
        a.fieldPut("RNR", xb::Value(std::to_string(100000 + n)));
        a.fieldPut("PERSNR", xb::Value(std::to_string(n % customers + 1)));
    });
    makeTable(fakt, "FORD", 20000, [customers](dbf::WorkArea& a, int n) {
        a.fieldPut("RNR", xb::Value(std::to_string(100000 + n)));
        a.fieldPut("PERSNR", xb::Value(std::to_string(n % customers + 1)));
    });
    makeTable(artikel, "BVUMSATZ", 20000, [customers](dbf::WorkArea& a, int n) {
        a.fieldPut("PERSNR", xb::Value(std::to_string(n % customers + 1)));
    });

    for (const auto& [dir, name] : {std::pair{stamm, "PERSDAT"}, {stamm, "VORDAT"}, {archived, "AVORDAT"},
                                    {archived, "APERSDAT"}, {fakt, "DEBIT"}, {fakt, "FORD"}, {artikel, "BVUMSATZ"}})
        heldAloneOnce(dir, name);

    dbf::WorkArea& pers = dbf::workspace().select(area::PERSDAT);
    netopen("PERSDAT", "S", 9, 2, g<Folders>().stpfad,
            {"PERSDAT", "PERSKURZ", "PERSDAT2", "PERSPLZ", "PERSORT", "PERSADR3", "PERSTEL", "PERSNAM", "PERSVOR"});
    // The office's printouts: invoices, job printouts and customers' own, one per customer,
    // and the statements of the two customers above the highest on file, which a
    // reorganisation removed.
    g<PrintOptions>().pdfpfad = inst.driveFolder("PDF");
    g<PrintOptions>().mailpfad = inst.driveFolder("MAIL");
    for (int n = 1; n <= customers + 2; ++n) {
        const std::string name = n % 3 == 0 || n > customers
                                     ? customerPrintoutName(CustomerPrintout::AccountStatement, std::to_string(n))
                                 : n % 3 == 1 ? "R" + std::to_string(10000 + n)
                                              : "A" + std::to_string(n);
        std::ofstream(inst.folder("PDF") / (name + ".PDF")) << "%PDF-1.4\n";
    }
    double proposal = 0;
    const double proposalMs = timed([&] { proposal = nextFreeNumber(pers, freeForNewCustomer()).value(); });
    const std::uint64_t proposalMsSyncs = lastStepSyncs();
    // Asked again, as the next entry asks it: the folders read, the carriers' whole reads
    // kept from the first.
    const double proposalWarmMs = timed([&] { proposal = nextFreeNumber(pers, freeForNewCustomer()).value(); });
    const std::uint64_t proposalWarmMsSyncs = lastStepSyncs();
    // The supplier proposal: a note of every supplier on file and of the two above the
    // highest, whom a reorganisation removed, and the material order of the third.
    makeTable(stamm, "LIMEMO", suppliers + 2,
              [](dbf::WorkArea& a, int n) { a.fieldPut("PERSNR", xb::Value(std::to_string(n))); });
    std::ofstream(inst.folder("PDF") / (supplierPrintoutName(SupplierPrintout::Order, std::to_string(suppliers + 3)) +
                                        ".PDF"))
        << "%PDF-1.4\n";
    double supplierProposal = 0;
    double supplierProposalMs = 0;
    std::uint64_t supplierProposalMsSyncs = 0;
    {
        dbf::Workspace ws;
        dbf::WorkArea& lief = ws.select(1);
        lief.open((stamm / "liefdat.dbf").string(), "LIEFDAT", dbf::OpenMode::ReadOnly);
        lief.addIndex((stamm / "liefdat.ntx").string());
        supplierProposalMs = timed([&] { supplierProposal = nextFreeNumber(lief, freeForNewSupplier()).value(); });
        supplierProposalMsSyncs = lastStepSyncs();
    }
    g<LookupState>().foart = "K";
    const double lookupMs = timed([&] { kdsuche(std::to_string(customers / 2), true); });
    const std::uint64_t lookupMsSyncs = lastStepSyncs();
    pers.lockRecord();  // as the customer dialog holds it
    std::string plzdf = "20000   ", ortdf(35, ' ');
    const std::string ikzdf = "D  ";
    const double plzMs = timed([&] { plzneu({plzdf, ortdf, ikzdf, pers}); });
    const std::uint64_t plzMsSyncs = lastStepSyncs();
    pers.unlock();
    dbf::workspace().select(area::VORDAT);
    netopen("VORDAT", "S", 5, 2, g<Folders>().stpfad, {"VORDAT", "VORDATA", "VORDATP", "VORDATD", "VORDATK"});
    dbf::workspace().select(area::PERSDAT);
    JobHistory history;
    const double historyMs = timed([&] { auftraege(false, history); });
    const std::uint64_t historyMsSyncs = lastStepSyncs();
    SupplierReferences refs;
    const double openingMs = timed([&] { refs = supplierReferences(code(8)); });  // opens the article tables
    const double refsMs = timed([&] { refs = supplierReferences(code(7)); });
    const std::uint64_t refsMsSyncs = lastStepSyncs();


    g<PrintOptions>().rrwpfad = inst.driveFolder("FORMS");
    for (const char* form : {"perslist.rrw", "lieflist.rrw"})
        std::filesystem::copy_file(std::string(VEQ_SOURCE_DIR) + "/reports/" + form, inst.folder("FORMS") / form);
    test::makeCatalogueTable(stamm, "FIKONST8",
                             {{{"DRUCKER1", xb::Value("HP1")}, {"SCHACHT", xb::Value("N")}, {"KOPIEZAHL", xb::Value(1)},
                               {"VORSCHAU1", xb::Value("N")}, {"DAUSWAHL", xb::Value("N")}}});
    test::makeCatalogueTable(stamm, "DRUCKTAB", {{{"DRUCKNAME", xb::Value("HP1")}, {"EDR", xb::Value("laser-1")}}});
    g<PrintOptions>().drucker1 = g<PrintOptions>().drucker2 = g<PrintOptions>().drucker3 = "HP1";
    NoPrint noPrint;
    setReportRuntime(&noPrint);
    g<PrintOptions>().vvar = "ANA";
    script.dialog("H0510").press("OK");
    const double perslistMs = timed([] { perslist([] { return false; }); }) + pdfOf(inst, "perslist.rrw");
    const std::uint64_t perslistMsSyncs = lastStepSyncs();
    script.dialog("H0610").press("OK");
    const double lieflistMs = timed([] { lieflist([] { return false; }); }) + pdfOf(inst, "lieflist.rrw");
    const std::uint64_t lieflistMsSyncs = lastStepSyncs();
    setReportRuntime(nullptr);

    std::printf("customer_proposal_ms %.2f ms (proposal %.0f)\n", proposalMs, proposal);
    std::printf("customer_proposal_ms_syncs %llu\n", static_cast<unsigned long long>(proposalMsSyncs));
    std::printf("customer_proposal_warm_ms %.3f ms\n", proposalWarmMs);
    std::printf("customer_proposal_warm_ms_syncs %llu\n", static_cast<unsigned long long>(proposalWarmMsSyncs));
    std::printf("supplier_proposal_ms %.2f ms (proposal %.0f)\n", supplierProposalMs, supplierProposal);
    std::printf("supplier_proposal_ms_syncs %llu\n", static_cast<unsigned long long>(supplierProposalMsSyncs));
    std::printf("customer_lookup_ms %.2f ms\n", lookupMs);
    std::printf("customer_lookup_ms_syncs %llu\n", static_cast<unsigned long long>(lookupMsSyncs));
    std::printf("postcode_lookup_ms %.2f ms\n", plzMs);
    std::printf("postcode_lookup_ms_syncs %llu\n", static_cast<unsigned long long>(plzMsSyncs));
    std::printf("job_history_ms %.2f ms (turnover %.2f)\n", historyMs, history.sumaumsatz);
    std::printf("job_history_ms_syncs %llu\n", static_cast<unsigned long long>(historyMsSyncs));
    std::printf("supplier_code_check_ms %.2f ms (%s; %.2f ms with the tables' opening)\n", refsMs,
                refs.any() ? "carried" : "free", openingMs);
    std::printf("supplier_code_check_ms_syncs %llu\n", static_cast<unsigned long long>(refsMsSyncs));
    std::printf("perslist_pdf_ms %.0f ms\n", perslistMs);
    std::printf("perslist_pdf_ms_syncs %llu\n", static_cast<unsigned long long>(perslistMsSyncs));
    std::printf("lieflist_pdf_ms %.0f ms\n", lieflistMs);
    std::printf("lieflist_pdf_ms_syncs %llu\n", static_cast<unsigned long long>(lieflistMsSyncs));
    return 0;
}
