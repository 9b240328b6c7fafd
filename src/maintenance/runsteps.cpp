/*
 * Builds the ordered list of steps a reorganisation run carries out: tables to pack, index or
 * repair, with tasks between them. While the list is built, files are looked for and two folder
 * variables are set here; the repairs and after hooks are lambdas that run later, so they see
 * settings and tables as they stand at that time. A repair pairs a test on the current record with
 * a change, and one without a change deletes the record. Repairs that compare records keep their
 * memory in a shared block and rely on being asked in record order from record 1.
 */
#include "maintenance/runsteps.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "common/newpersonnumber.h"
#include "common/numbercarriers.h"
#include "common/orderlinenames.h"
#include "data/netfunkt.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "jobs/jobdocuments.h"
#include "jobs/jobnumberwriter.h"
#include "maintenance/articlesteps.h"
#include "maintenance/customercarriers.h"
#include "maintenance/jobcarriers.h"
#include "maintenance/jobnumber.h"
#include "maintenance/numbergaps.h"
#include "maintenance/reorgdialogs.h"
#include "maintenance/repeatednumbers.h"
#include "masters/personwords.h"
#include "os/path.h"
#include "state/firm.h"
#include "state/folders.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The value comes with its padding blanks: the address repair compares it at full field width, so
// a caller that wants the bare value trims it.
std::string text(dbf::WorkArea& a, const std::string& field) { return a.fieldGet(field).text(); }
bool blank(dbf::WorkArea& a, const std::string& field) { return xb::blank(text(a, field)); }
double number(dbf::WorkArea& a, const std::string& field) { return a.fieldGet(field).number(); }

// The first of the folders that holds the file; `otherwise` when none does.
std::string firstHolding(const std::string& file, const std::vector<std::string>& folders,
                         const std::string& otherwise) {
    // The order of the folders is their precedence, and an empty folder variable is passed over.
    // The fallback is returned without looking whether the file is there.
    for (const std::string& f : folders)
        if (!f.empty() && dbf::fileExists(os::native(netpath(file, f) + ".dbf"))) return f;
    return otherwise;
}

// The field must exist in the table, as there is no hasField test like the one in clearOver. Only
// an exact 0 is changed; 0.5 stays.
Repair setZeroToOne(const std::string& field, const std::string& what) {
    return {what, [field](dbf::WorkArea& a) { return number(a, field) == 0; },
            [field](dbf::WorkArea& a) { a.fieldPut(field, xb::Value(1)); }};
}

TableStep table(std::string name, std::string folder, std::vector<Repair> repairs = {},
                Treatment t = Treatment::Pack, bool optional = false) {
    TableStep s;
    // The step takes the table's name unless the caller sets another. The journal keeps finished
    // steps as a set of names, so two steps under one name could not be told apart there; a name
    // must hold no blank either, as a stop line is cut at the first one.
    s.step = name;
    s.table = name;
    s.folder = std::move(folder);
    s.repairs = std::move(repairs);
    s.treatment = t;
    s.optional = optional;
    return s;
}

RunStep step(TableStep t, bool stopsRun = true) { return {std::move(t), {}, stopsRun}; }

// ---- settings and print tables ----

void settingsSteps(bool full, std::vector<RunStep>& out) {
    Folders& f = g<Folders>();
    TableStep letterhead = table("PSFIRMA", "alpfad", {}, Treatment::RepairOnly);
    // "at" takes the folder found, while the folder given to table() is the name of a folder
    // variable.
    letterhead.at = firstHolding("psfirma", {f.localpfad, f.vorlagenpfad}, f.alpfad);
    out.push_back(step(letterhead));
    if (full) {
        // The article import makes its log; a new installation has none yet.
        out.push_back(step(table("DATPROT", "veqpfad", {}, Treatment::Zap, true)));
        out.push_back(step(table("RRWFORM", "reportpfad", {deleteBlank("FORMULAR", "Formulare ohne Namen gelöscht")},
                                 Treatment::Pack, true)));
        // Here the folder variable itself is changed, not just the step's "at", so whatever reads
        // fensterpfad afterwards gets the folder found. A short run leaves it as it was.
        f.fensterpfad = firstHolding("wfenster", {f.localpfad}, f.stpfad);
        // Its index is rebuilt only while no workstation has it open; else it is reported.
        out.push_back(step(table("WFENSTER", "fensterpfad", {}, Treatment::IndexOnly), false));
    }
    TableStep memo = table("PSMEMO", "alpfad", {}, Treatment::IndexOnly, true);
    memo.after = [](dbf::WorkArea& a, TableReport& rep) {
        // The document print links its memo lines to the first record.
        if (a.recCount() == 0) {
            // An empty table gets its first record here, and the code below then gives that record
            // its LINK too.
            a.appendBlank();
            rep.repairs.emplace_back("leerer Satz angelegt", 1);
        }
        a.goTop();
        // The field is written and committed only where it differs, so a table already in order is
        // not touched. The eof test covers a table in which goTop finds no record.
        if (!a.eof() && xb::alltrim(text(a, "LINK")) != "1") {
            a.fieldPut("LINK", xb::Value(std::string("1")));
            a.commit();
        }
    };
    out.push_back(step(memo));
    TableStep wages = table("ARTIKEL", "veqpfad", {}, Treatment::RepairOnly);
    // The step is named apart from its table, ARTIKEL, because it treats just the wage articles in
    // it.
    wages.step = "LOHNARTIKEL";
    wages.repairs.push_back({"Lohnartikel auf 60 Minuten und Nettopreis 0 gesetzt",
                             [](dbf::WorkArea& a) {
                                 // The test names the same three target values the change writes,
                                 // so a wage article already at 60 minutes and price 0 is neither
                                 // counted nor written again. One at 45 minutes with both prices 0
                                 // is changed.
                                 return xb::alltrim(text(a, "TKZ1")) == "L" &&
                                        (number(a, "MIN") != 60 || number(a, "NPREIS") != 0 ||
                                         number(a, "NPREIS2") != 0);
                             },
                             [](dbf::WorkArea& a) {
                                 a.fieldPut("NPREIS", xb::Value(0));
                                 a.fieldPut("NPREIS2", xb::Value(0));
                                 a.fieldPut("MIN", xb::Value(60));
                             },
                             "% Lohnartikel auf 60 Minuten setzen J/N"});
    out.push_back(step(wages, false));
    TableStep programs = table("PROGRAMM", "progpfad1", {deleteBlank("LFD", "Programme ohne Kennung gelöscht")});
    programs.at = firstHolding("programm", {f.localpfad}, f.stpfad);
    out.push_back(step(programs));
}

// ---- master files ----

// The supplier master's records under each number, read whole; nullopt where it can't be
// read (held by another program, damaged).
std::optional<std::map<double, long>> suppliersByNumber() {
    // The two empty-handed results differ for the caller: a missing file gives an empty map, under
    // which one note per number is kept, while a file that can't be read gives nullopt, under
    // which no note is deleted.
    const std::string path = os::native(netpath("LIEFDAT", folderOf("stpfad")) + ".DBF");
    std::map<double, long> out;
    try {
        if (dbf::fileExists(path) &&
            !eachCarriedNumber(path, "PERSNR", [&out](double n) { ++out[n]; }, 0))
            return std::nullopt;
    } catch (const dbf::Error&) {
        return std::nullopt;
    }
    return out;
}

// A supplier's notes past the first, in record order, where no other supplier stands
// under his number: two suppliers under one number (which the supplier step renumbers)
// each keep theirs, and where the supplier master can't be read every note stays.
Repair deleteNotesOverSuppliers(const std::string& what) {
    struct Seen {
        std::optional<std::map<double, long>> suppliers;
        std::map<double, long> notes;
    };
    // Held by pointer because the lambda may be copied along with its repair: all copies then
    // count in the same block.
    auto seen = std::make_shared<Seen>();
    return {what, [seen](dbf::WorkArea& a) {
                // Record 1 starts a new pass: the suppliers are read afresh and the counts
                // cleared, so a second pass doesn't take the notes of the first for repetitions.
                // Until then suppliers is nullopt and nothing is deleted.
                if (a.recno() == 1) *seen = {suppliersByNumber(), {}};
                if (!seen->suppliers) return false;
                const double number = wholeNumberIn(text(a, "PERSNR"));
                const auto under = seen->suppliers->find(number);
                const long kept = under == seen->suppliers->end() ? 1 : std::max(1L, under->second);
                // With two suppliers under a number, its first two notes count 1 and 2 and stay,
                // and the third is deleted. A number without a supplier keeps one note. The test
                // itself counts, so a pass must ask it just once per record.
                return ++seen->notes[number] > kept;
            }};
}

void textAndGroupSteps(std::vector<RunStep>& out) {
    out.push_back(step(table("FLOSKEL", "flpfad", {deleteBlank("ARTSCH", "Textbausteine ohne Kürzel gelöscht")})));
    out.push_back(step(table("BAUST", "flpfad", {deleteBlank("ARTSCH", "Textbausteine ohne Kürzel gelöscht")})));
    out.push_back(step(table("LIMEMO", "stpfad",
                             {deleteBlank("PERSNR", "Notizen ohne Lieferantennummer gelöscht"),
                              deleteNotesOverSuppliers("wiederholte Lieferantennotizen gelöscht")})));
    out.push_back(step(table("KDMEMO", "kdpfad", {deleteBlank("PERSNR", "Notizen ohne Kundennummer gelöscht")})));
    out.push_back(step(table("OBMEMO", "kdpfad", {deleteBlank("OBNR", "Notizen ohne Objektnummer gelöscht")})));
    out.push_back(step(table("WG", "veqpfad", {deleteBlank("WG", "Warengruppen ohne Schlüssel gelöscht")})));
    out.push_back(step(table("ARTETI", "veqpfad", {deleteBlank("ARTSCH", "Etiketten ohne Artikel gelöscht")},
                             Treatment::Pack, true)));
    out.push_back(step(table("GRUPPART", "veqpfad", {deleteBlank("ARTSCH", "Gruppenartikel ohne Artikel gelöscht")})));
    // This table gets a change and a deletion: a factor of 0 becomes 1, and groups without a key
    // go.
    out.push_back(step(table("KG", "veqpfad",
                             {setZeroToOne("KGSATZ", "Kalkulationsfaktor 0 auf 1 gesetzt"),
                              deleteBlank("KG", "Kalkulationsgruppen ohne Schlüssel gelöscht")})));
    out.push_back(step(table("RG", "veqpfad", {deleteBlank("RG", "Rabattgruppen ohne Schlüssel gelöscht")})));
}

std::vector<Repair> customerRepairs() {
    std::vector<Repair> r{deleteBlankOrZero("PERSNR", "Kunden ohne Nummer gelöscht"),
                          clearOver("PMIN", 9.99, "Minutenpreis über 9,99 auf 0 gesetzt")};
    // Address lines of the old 35-character layout carry a dash when empty.
    for (const std::string field : {"ADR4", "ADR5"}) {
        // The lambdas take the field name by value, as the loop variable is gone when they run.
        r.push_back({field + " leer: \"-\" eingetragen",
                     [field](dbf::WorkArea& a) {
                         // hasField stands first because the position counts from 1: for an absent
                         // field the index after subtracting 1 would be no valid one. A field of
                         // another width than 35 is left alone, even when blank.
                         return a.hasField(field) && a.structure().at(a.fieldPos(field) - 1).len == 35 &&
                                text(a, field) == std::string(35, ' ');
                     },
                     [field](dbf::WorkArea& a) { a.fieldPut(field, xb::Value(std::string("-"))); }, {}, true});
    }
    return r;
}

// What stays for a customer or a supplier (`kind`, `noun` "Kunde") the run renumbered:
// the records that carry his old number, counted. The two under one number can't be told
// apart here, so nothing is moved for him: they stay under the old number, and where a
// dialog gives such a record another customer (the jobs'), the advice names it for the
// renumbered one's.
std::string renumberedPersonsCarriers(NumberKind kind, const char* noun, const Renumbering& r) {
    const std::string &was = r.was, &now = r.now;
    const std::vector<Carried> carried = carriersOf(kind, xb::val(was).value);
    // No text means there is nothing to tell: no record carries the old number.
    if (carried.empty()) return {};
    long records = 0;
    for (const Carried& c : carried) records += c.records;
    // Three records in one table and two in another give 5 and "bleiben"; only a total of exactly
    // one gives "bleibt".
    std::string advice = named(carried) + " von " + noun + " " + was + (records == 1 ? " bleibt" : " bleiben") +
                         " unter " + was;
    // Only a carrier that has records and names a place to change them adds a request; the others
    // are covered by the count above.
    for (const Carried& c : carried)
        if (c.records > 0 && c.carrier->where)
            advice += std::string("; die ") + c.carrier->many + " von " + noun + " " + now + " bitte in " +
                      c.carrier->where + " auf " + now + " umstellen";
    return advice;
}

void customerSteps(std::vector<RunStep>& out) {
    TableStep customers = table("PERSDAT", "stpfad", customerRepairs());
    // The renumbering hangs on the after hook, with two functions of its own: one words the advice
    // on what stays under the old number, the other tells whether a new number is free.
    customers.after = renumberRepeatedNumbers(
        {"PERSNR", "Kundennummer",
         [](const Renumbering& r) { return renumberedPersonsCarriers(NumberKind::Customer, "Kunde", r); }, {}, {}, false,
         // Asked afresh for each number: the run opens the carrying tables itself.
         [](double number) { return freeForNewCustomer()(number); }});
    out.push_back(step(customers));
    Folders& f = g<Folders>();
    // Joined without a separator, so archpfad must end in a backslash. The archived jobs in
    // jobSteps are found through this same variable, which is set only here.
    f.avstammpfad = f.archpfad + "STAMM\\";
    TableStep archive = table("APERSDAT", "avstammpfad", customerRepairs(), Treatment::Pack, true);
    // Archived customers are renumbered without advice on their carriers and without the test
    // whether a new number is free that the live ones get.
    archive.after = renumberRepeatedNumbers({"PERSNR", "Kundennummer", {}, {}, {}, true, {}});
    out.push_back(step(archive));
    out.push_back(taskStep("KUNDENSUCHDATEI", [](StepContext&, RunReport& rep) {
        const bool ok = pschreibe("K");
        // Closed whether or not the file was written, so that the next step meets no table left
        // open by this one.
        dbf::workspace().closeAll();
        // The entry's skipped text is what makes nothingSkipped() false, so a failed search file
        // shows in the summary as well as in the step's result.
        if (!ok) rep.add("PERSVOLL.TXT").skipped = "Suchdatei der Kunden nicht geschrieben";
        return ok ? StepResult::Done : StepResult::Skipped;
    }));
}

bool validPostcode(dbf::WorkArea& a) {
    // "01067" gives 1067 and passes; a blank field and "00000" are invalid.
    const std::string plz = xb::alltrim(text(a, "PLZ"));
    return !plz.empty() && xb::val(plz).value != 0;
}

void postcodeSteps(std::vector<RunStep>& out) {
    TableStep plz = table("PLZ", "stpfad", {}, Treatment::Pack, true);
    // Shared by the copies of the repair below, and outliving this function, which returns before
    // the repair runs.
    auto seen = std::make_shared<std::set<std::string>>();
    // Only a small table is checked: the complete postcode list is taken as delivered.
    plz.repairs.push_back({"ungültige oder doppelte Postleitzahlen gelöscht",
                           [seen](dbf::WorkArea& a) {
                               // A new pass starts with an empty set; otherwise each record would
                               // meet its own key from the pass before and count as a duplicate.
                               if (a.recno() == 1) seen->clear();
                               // A table of 9999 records is checked, one of 10000 is not.
                               if (a.recCount() >= 10000) return false;
                               // The place belongs to the key: one postcode with two places keeps
                               // both records, while "Bonn" and "BONN" under one postcode are
                               // duplicates, of which the first stays.
                               const std::string key = text(a, "PLZ") + xb::upper(text(a, "ORT"));
                               // An invalid record is decided before the insert and leaves no key.
                               // The insert makes the test change its own state, so it must be
                               // asked once per record in a pass.
                               return !validPostcode(a) || !seen->insert(key).second;
                           },
                           {}, "% ungültige oder doppelte Postleitzahlen löschen J/N"});
    out.push_back(step(plz));
}

// A job's record deleted by the run: through the writer of a job's numbers, so that a job
// holding a number a document went out under, and that no receivable carries, stays with
// it (told, and not counted as deleted).
Repair jobDeletion(const std::string& what, std::function<bool(dbf::WorkArea&)> applies) {
    // The condition comes first, so the check for a held document is made only for jobs that would
    // otherwise go. Because a change function is given, the deletion runs through
    // auftragssatzLoeschen and not as the plain deletion of a repair without one.
    return {what, [applies](dbf::WorkArea& jobs) { return applies(jobs) && !auftragHaeltBeleg(jobs, "H3001"); },
            [](dbf::WorkArea& jobs) { auftragssatzLoeschen(jobs, "H3001"); }};
}

std::vector<Repair> jobRepairs() {
    return {jobDeletion("Aufträge ohne Nummer gelöscht", [](dbf::WorkArea& a) { return number(a, "VORGANG") == 0; }),
            jobDeletion("leere Aufträge gelöscht",
                        [](dbf::WorkArea& a) {
                            // All three must be empty: a job with nothing but a date stays.
                            return blank(a, "PERSNR") && a.fieldGet("DATUM").date().empty() && blank(a, "KURZNAME");
                        }),
            [] {
                Repair r = setZeroToOne("FAKTOR1", "Materialfaktor 0 auf 1 gesetzt");
                r.afterPack = true;
                return r;
            }(),
            [] {
                Repair r = setZeroToOne("FAKTOR2", "Lohnfaktor 0 auf 1 gesetzt");
                r.afterPack = true;
                return r;
            }(),
            clearOver("PMIN", 9.99, "Minutenpreis über 9,99 auf 0 gesetzt")};
}

// A job renumbered by the run: its documents lie under the number it carried with
// another job, where every function finds that one; under its new number it has none.
void withoutDocuments(dbf::WorkArea& a) {
    // The letter of a document kind is also the name of its field in the job table, and "N" there
    // says that no such document exists. A table without the field for some kind is passed over.
    for (const DocumentKind& k : documentKinds())
        if (a.hasField(k.letter)) a.fieldPut(k.letter, xb::Value(std::string("N")));
}

void jobSteps(std::vector<RunStep>& out) {
    TableStep jobs = table("VORDAT", "stpfad", jobRepairs());
    // Unlike the customers' renumbering, this one moves what belongs to the job: each
    // JobCarrierMove is made when the factory is called, not when the list is built.
    // jobNumberCarrier is asked whether something already carries a number before it is given.
    jobs.after = renumberRepeatedNumbers({"VORGANG", "Auftragsnummer", {}, highestJobGivenBeside, withoutDocuments,
                                          false, [](double number) { return CarriedBy{jobNumberCarrier(number), {}}; },
                                          [] { return std::make_unique<JobCarrierMove>(); }});
    out.push_back(step(jobs));
    out.push_back(step(table("AVORDAT", "avstammpfad", {}, Treatment::IndexOnly, true)));
    // Stands behind the job table's step, so that numbers given by the renumbering are already in
    // the table when the counter is raised.
    out.push_back(taskStep("VNR", [](StepContext&, RunReport& rep) { return raiseJobNumber(rep); }));
}

void supplierAndLedgerSteps(std::vector<RunStep>& out) {
    TableStep suppliers = table("LIEFDAT", "stpfad", {deleteBlankOrZero("PERSNR", "Lieferanten ohne Nummer gelöscht")});
    // The notes of LIMEMO are cleared in an earlier step, which counts the suppliers still sharing
    // a number; this renumbering has to come after it.
    suppliers.after = renumberRepeatedNumbers(
        {"PERSNR", "Lieferernummer",
         [](const Renumbering& r) { return renumberedPersonsCarriers(NumberKind::Supplier, "Lieferer", r); }, {}, {},
         false,
         // Asked afresh for each number: the run opens the carrying tables itself.
         [](double number) { return freeForNewSupplier()(number); }});
    out.push_back(step(suppliers));
    TableStep debit = table("DEBIT", "faktpfad", {}, Treatment::Pack, true);
    // The pair of repairs fills the two fields from each other. A blank PERSNR with GEGEN 10023
    // becomes "10023"; where both are filled and differ, PERSNR wins and GEGEN is overwritten.
    // With debkrex at "J" neither applies, and the setting is read when the repair runs.
    debit.repairs.push_back({"Kundennummer aus dem Gegenkonto eingetragen",
                             [](dbf::WorkArea& a) {
                                 return g<FirmSettings>().debkrex != "J" && a.hasField("PERSNR") && blank(a, "PERSNR") &&
                                        number(a, "GEGEN") != 0;
                             },
                             [](dbf::WorkArea& a) {
                                 // Trimmed because str pads a number on the left with blanks.
                                 a.fieldPut("PERSNR", xb::Value(xb::alltrim(xb::str(number(a, "GEGEN")))));
                             },
                             {}, true});
    debit.repairs.push_back({"Gegenkonto aus der Kundennummer eingetragen",
                             [](dbf::WorkArea& a) {
                                 return g<FirmSettings>().debkrex != "J" && a.hasField("PERSNR") && !blank(a, "PERSNR") &&
                                        number(a, "GEGEN") != wholeNumberIn(text(a, "PERSNR"));
                             },
                             [](dbf::WorkArea& a) { a.fieldPut("GEGEN", xb::Value(xb::val(text(a, "PERSNR")))); },
                             {}, true});
    out.push_back(step(debit));
    out.push_back(step(table("FORD", "faktpfad", {}, Treatment::Pack, true)));
    // After the jobs' renumbering, which moves partial payments to a job's new number, and
    // before the numbers given out are named from every table that carries one.
    out.push_back(step(table("TEILZAHL", "veqpfad", {}, Treatment::Pack, true)));
    out.push_back(taskStep("RNR", [](StepContext&, RunReport& rep) { return nameUnbookedNumbers(rep); }));
    out.push_back(step(table("OPOS2", "faktpfad", {}, Treatment::IndexOnly, true)));
    out.push_back(step(table("TZRECH", "alpfad", {}, Treatment::IndexOnly, true)));
    out.push_back(step(table("BV", "veqpfad", {}, Treatment::IndexOnly, true)));
    out.push_back(step(table("DRUCKTAB", "druckpfad", {}, Treatment::IndexOnly)));
    out.push_back(step(table("SORECH", "veqpfad", {}, Treatment::IndexOnly)));
    TableStep orders = table("BESTELL", "stpfad", {}, Treatment::Pack, true);
    // BESTELL stands in two folders: this one under stpfad, and another under veqpfad that
    // closingSweep treats as BESTELLPOSITIONEN. The step names keep them apart.
    orders.step = "BESTELLREGISTER";
    out.push_back(step(orders));
    out.push_back(step(table("BVUMSATZ", "veqpfad", {}, Treatment::IndexOnly, true)));
}

void debtorSteps(std::vector<RunStep>& out) {
    TableStep accounts = table("DEBKR", "faktpfad", {deleteBlank("KONTO", "Konten ohne Nummer gelöscht")},
                               Treatment::Pack, true);
    accounts.repairs.push_back(
        {"Sammelkonten (Endung 00) gelöscht",
         [](dbf::WorkArea& a) {
             const std::string konto = text(a, "KONTO");
             // The length test must stand first: on a shorter text the subtraction would wrap and
             // substr would throw. An account ending in 00 still stays when its title contains
             // "Diverse", in just this spelling.
             return konto.size() >= 2 && konto.substr(konto.size() - 2) == "00" &&
                    text(a, "KTOBEZ").find("Diverse") == std::string::npos;
         },
         {}, "% Konten mit der Endung 00 löschen J/N", false,
         // What goes is kept first in a copy of the day, beside the backup folder's others.
         [](dbf::WorkArea& a) {
             // Order 0 is the natural one, so the copy is written in record order and not along an
             // index.
             a.setOrder(0);
             // The day is part of the name, so a second run on the same day uses the same file
             // name. sichpfad must end in a backslash.
             a.copyTo(os::native(g<Folders>().sichpfad + "DEBSICH" + xb::dtos(xb::Date::today()) + ".DBF"));
         }});
    out.push_back(step(accounts));
}

void closingSweep(std::vector<RunStep>& out) {
    // This table and WHELP are passed with stopsRun false, unlike the other tables of this sweep.
    out.push_back(step(table("VORLAGEN", "vorlagenpfad", {}, Treatment::IndexOnly, true), false));
    out.push_back(step(table("WHELP", "hilfenpfad", {}, Treatment::IndexOnly, true), false));
    for (const char* name : {"AUFMEMO", "BESTELLS"}) out.push_back(step(table(name, "stpfad", {}, Treatment::IndexOnly, true)));
    out.push_back(step(table("FORDZAHL", "faktpfad", {}, Treatment::IndexOnly, true)));
    TableStep lines = table("BESTELL", "veqpfad", {}, Treatment::IndexOnly, true);
    lines.step = "BESTELLPOSITIONEN";
    out.push_back(step(lines));
    for (const std::string& name : yearOrderLineTables()) {
        // The table name keeps its "#" for every year, while step and file carry the name of the
        // year's own table, so each year is a step of its own in the list.
        TableStep year = table("BESTEL#", "veqpfad", {}, Treatment::IndexOnly, true);
        year.step = name;
        year.file = name;
        out.push_back(step(year));
    }
}

}  // namespace

RunStep taskStep(std::string name, std::function<StepResult(StepContext&, RunReport&)> f) {
    // Only the step name of the table part is filled; the work is all in the task.
    RunStep s;
    s.table.step = std::move(name);
    s.task = std::move(f);
    return s;
}

Repair deleteBlank(const std::string& field, const std::string& what) {
    return {what, [field](dbf::WorkArea& a) { return blank(a, field); }};
}

Repair deleteBlankOrZero(const std::string& field, const std::string& what) {
    return {what, [field](dbf::WorkArea& a) {
                const std::string v = text(a, field);
                // After the trailing blanks are cut, a lone "0" counts as no number; "00" does
                // not.
                return xb::alltrim(v).empty() || xb::rtrim(v) == "0";
            }};
}

Repair clearOver(const std::string& field, double limit, const std::string& what) {
    // The limit itself is allowed: with 9.99, a value of 9.99 stays and 10.00 becomes 0. The
    // hasField test lets one repair list serve tables that lack the field.
    return {what, [field, limit](dbf::WorkArea& a) { return a.hasField(field) && number(a, field) > limit; },
            [field](dbf::WorkArea& a) { a.fieldPut(field, xb::Value(0)); }, {}, true};
}

std::vector<RunStep> runSteps(bool full, const RunAnswers& answers) {
    std::vector<RunStep> out;
    settingsSteps(full, out);
    // Without this answer a short run consists of the settings steps alone.
    if (answers.antwort == "J") {
        // The order of these groups carries meaning. Notes are cleared while suppliers sharing a
        // number are still two: after their renumbering the count would be 1 and the second
        // supplier's note would go. Jobs come before the ledgers, as their renumbering moves
        // partial payments.
        textAndGroupSteps(out);
        customerSteps(out);
        postcodeSteps(out);
        jobSteps(out);
        supplierAndLedgerSteps(out);
        debtorSteps(out);
    }
    if (full) {
        // Depends on the full run only, not on the answer above, so a full run without "J" still
        // sweeps the indexes and goes on to the articles.
        closingSweep(out);
        articleSteps(answers, out);
    }
    return out;
}

}  // namespace veq
