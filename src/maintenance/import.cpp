#include "maintenance/import.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "common/dialogkit.h"
#include "common/drives.h"
#include "common/format.h"
#include "common/newpersonnumber.h"
#include "common/numbercarriers.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/numberintable.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/error.h"
#include "dbf/filelock.h"
#include "dbf/fileops.h"
#include "dbf/journal.h"
#include "dbf/table.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "jobs/jobnumberwriter.h"
#include "jobs/vdaterf.h"
#include "lookup/numsuch.h"
#include "maintenance/archivedcustomer.h"
#include "maintenance/backupset.h"
#include "maintenance/dirlist.h"
#include "maintenance/jobfiles.h"
#include "maintenance/masterset.h"
#include "maintenance/setcheck.h"
#include "os/filetools.h"
#include "os/path.h"
#include "os/workfile.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/workstation.h"
#include "tables/catalogue.h"
#include "tables/neudat.h"
#include "ui/getlist.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

// This gate's pass of guarded fields (its key: dbf/fieldguard.h), made here alone.
auto dbf::gate::Import::pass() { return FieldWritePass(); }

namespace veq {

namespace fs = std::filesystem;

namespace {

constexpr int kImportArea = 99;
constexpr const char* kJobs = "VORDATX";
constexpr const char* kCustomers = "PERSDATX";

struct KindFolder {
    const char* letter;
    const char* folder;
};
// In the order the export writes them.
constexpr KindFolder kKindFolders[] = {{"V", "vorpfad"}, {"A", "angpfad"}, {"R", "recpfad"}, {"G", "gutpfad"}, {"L", "lvzpfad"}};

using Record = std::map<std::string, xb::Value>;

// The drive's root in the system's form ("E:\") and as this machine reaches it.
struct Drive {
    std::string letter, name, native;
};

Record recordOf(dbf::WorkArea& a) {
    Record r;
    for (int f = 1; f <= a.fieldCount(); ++f) r[a.fieldName(f)] = a.fieldGet(f);
    return r;
}

// A record taken whole from the drive, with the numbers its documents went out under
// (dbf/fieldguard.h): a job replaces one only once the writer let it (auftragssatzErsetzbar).
void putRecord(dbf::WorkArea& a, const Record& r) {
    for (const auto& [name, value] : r)
        if (a.hasField(name)) a.fieldPut(dbf::gate::Import::pass(), name, value);
}

// The records of a table of the drive whose field `field` holds `key` (equal apart from
// trailing blanks; numbers as numbers), deleted ones left out.
std::vector<Record> recordsOf(const std::string& path, const std::string& field, const xb::Value& key) {
    std::vector<Record> out;
    auto t = dbf::Table::tryOpen(path, dbf::OpenMode::ReadOnly);
    if (!t) throw dbf::Error(path, "in Gebrauch");
    const int f = t->fieldIndex(field);
    if (f < 0) throw dbf::Error(path, "ohne Feld " + field);
    std::vector<char> rec(static_cast<std::size_t>(t->recordLength()));
    for (std::uint32_t n = 1; n <= t->recCount(); ++n) {
        if (!t->readRecord(n, rec.data()) || dbf::Table::isDeleted(rec.data())) continue;
        const xb::Value v = t->getField(rec.data(), f);
        const bool same = v.isText() && key.isText() ? xb::rtrim(v.text()) == xb::rtrim(key.text()) : v == key;
        if (!same) continue;
        Record r;
        for (int i = 0; i < t->fieldCount(); ++i) r[t->fields()[static_cast<std::size_t>(i)].def.name] = t->getField(rec.data(), i);
        out.push_back(r);
    }
    return out;
}

bool askDirection(std::string& exim, std::string& lwziel) {
    DialogState& d = g<DialogState>();
    d.wnr = "H3500";
    d.esca = false;
    ui::GetList gl;
    frameTop(gl);
    gl.text(8, 5, "Datei nach / aus anderen Laufwerken exportieren / importieren");
    gl.text(10, 5, "Export/Import E/I");
    gl.get(10, 35, ui::anchor(exim, "exim"), "!").withValid(oneOf(exim, "EI"));
    gl.text(11.5, 5, "Quell-/Ziellaufwerk");
    gl.get(11.5, 35, ui::anchor(lwziel, "lwziel"), "!").withValid([&lwziel] { return isdrive(lwziel); });
    frameButtons(gl);
    if (!ReadGui(gl, d.titelzeile) || d.esca) {
        d.esca = true;
        return false;
    }
    return true;
}

void titled(const std::string& title, const std::string& helpId) {
    DialogState& d = g<DialogState>();
    d.titelzeile = title;
    g<DocumentContext>().rahmtext1 = title;
    d.wnr = helpId;
    d.esca = false;
}

// The transfer table `name` of the drive held alone in `area`, created from its layout
// with its index when missing. False when it is held elsewhere (netopen has said so).
bool openTransferTable(const Drive& drive, const char* name, int area) {
    dbf::WorkArea& a = dbf::workspace().select(area);
    a.close();
    const TableDef* def = findTable(name);
    if (!dbf::fileExists(dbf::findFile((fs::path(drive.native) / (std::string(name) + ".DBF")).string())))
        return neudat(name, drive.name, def->indexes.front().key, def->layout) && g<Network>().netstatus;
    return netopen(name, "E", 0, g<Network>().netdf, drive.name, {}, "H");
}

// The transfer table open in `area` written anew beside: its records of other jobs or
// customers (`field` not `key`), then `records`, with its index; switched over the old
// table and index in one change.
void rewriteTransferTable(int area, const std::string& field, const xb::Value& key, const std::vector<Record>& records) {
    dbf::WorkArea& a = dbf::workspace().area(area);
    const TableDef* def = findTable(a.alias());
    const std::string path = a.path();
    const std::string work = dbf::siblingTemp(path);
    const std::string index = dbf::findFile(fs::path(path).replace_extension(".NTX").string());
    const std::string workIndex = dbf::siblingTemp(fs::path(work).replace_extension(".NTX").string());
    dbf::WorkArea& w = dbf::workspace().area(kImportArea);
    try {
        a.setOrder(0);
        a.setFilter(key.isText() ? "rtrim(" + field + ") <> '" + xb::rtrim(key.text()) + "' .and. .not. dele()"
                                 : field + " <> " + wholeNumberCut(key.number()) + " .and. .not. dele()");
        a.copyTo(work);
        a.clearFilter();
        if (!w.open(work, "NEU", dbf::OpenMode::Exclusive)) throw dbf::Error(work, "Arbeitsdatei in Gebrauch");
        for (const Record& r : records) {
            if (!w.appendBlank()) throw dbf::Error(work, "Arbeitsdatei gesperrt");
            putRecord(w, r);
            w.unlock();
        }
        w.createIndex(workIndex, def->indexes.front().key);
        w.close();
        std::vector<std::pair<std::string, std::string>> renames{{work, path}, {workIndex, index}};
        const std::string workMemo = dbf::findFile(dbf::memoPathFor(work));
        if (dbf::fileExists(workMemo)) renames.emplace_back(workMemo, dbf::memoPathFor(path));
        a.table().journal().switchFiles(renames);
    } catch (...) {
        w.close();
        os::removeOwnWork(work);
        os::removeOwnWork(workIndex);
        os::removeOwnWork(dbf::memoPathFor(work));
        throw;
    }
}

// The job master and the customers open in their areas, each in its first order.
bool mastersOpen() {
    dbf::Workspace& ws = dbf::workspace();
    const std::string& st = g<Folders>().stpfad;
    if (!ws.area(area::PERSDAT).used()) {
        ws.select(area::PERSDAT);
        if (!netopen("persdat", "S", 9, g<Network>().netdf, st,
                     {"persdat", "perskurz", "persdat2", "persplz", "persort", "persadr3", "perstel", "persnam", "persvor"}))
            return false;
    }
    if (!ws.area(area::VORDAT).used()) {
        ws.select(area::VORDAT);
        if (!netopen("vordat", "S", 5, g<Network>().netdf, st, {"vordat", "vordata", "vordatp", "vordatd", "vordatk"},
                     "A"))
            return false;
    }
    ws.area(area::PERSDAT).setOrder(1);
    ws.area(area::VORDAT).setOrder(1);
    return true;
}

void exportJob(const Drive& drive) {
    DialogState& d = g<DialogState>();
    titled("Export von Aufträgen", "H3503");
    g<DocumentContext>().vor = "V";
    double vordf = 0;
    {
        ui::GetList gl;
        frameTop(gl);
        gl.text(8, 5, "Datei nach anderen Laufwerken exportieren");
        gl.text(9.5, 5, "Quell-/Ziellaufwerk");
        gl.text(9.5, 35, drive.letter);
        gl.text(11, 5, "Auftrags-Nummer");
        gl.get(11, 35, ui::anchor(vordf, "vordf"), "99999").withValid([&vordf] {
            const JobPick pick = numsuch(vordf);
            if (pick.chosen()) vordf = pick.number;
            dbf::workspace().area(area::DOCUMENT).close();
            refreshRunning();
            return pick.fieldAccepts();
        });
        frameButtons(gl);
        if (!ReadGui(gl, d.titelzeile) || d.esca || vordf <= 0) {
            d.esca = true;
            return;
        }
    }
    const std::string job = wholeNumberCut(vordf);
    dbf::WorkArea& jobs = dbf::workspace().area(area::VORDAT);
    jobs.setOrder(1);
    if (!recordOfNumber(jobs, kJobNumber, vordf)) {
        tell("H3504", {"Auftrag " + job + " nicht im Auftragsstamm", "Es wurde nichts übergeben."});
        return;
    }
    const Record jobRecord = recordOf(jobs);
    const std::string persnr = xb::rtrim(jobs.fieldGet("PERSNR").text());
    std::vector<Record> customers;
    dbf::WorkArea& people = dbf::workspace().area(area::PERSDAT);
    people.setOrder(1);
    if (recordOfNumber(people, kCustomerNumber, xb::val(persnr).value)) customers.push_back(recordOf(people));

    std::vector<std::string> skipped;
    OpenedTables opened;
    if (!openTransferTable(drive, kJobs, area::VORDATX) || !openTransferTable(drive, kCustomers, area::PERSDATX)) {
        tell("H3504", {"Übergabedateien auf " + drive.name + " von einer anderen Anwendung im Netz gesperrt",
                       "Es wurde nichts übergeben."});
        zuneu(area::VORDATX, area::PERSDATX);
        return;
    }
    try {
        rewriteTransferTable(area::VORDATX, "VORGANG", xb::Value(vordf, 0), {jobRecord});
        rewriteTransferTable(area::PERSDATX, "PERSNR", xb::Value(persnr), customers);
    } catch (const std::exception& e) {
        zuneu(area::VORDATX, area::PERSDATX);
        tell("H3504", {"Übergabedateien auf " + drive.name + " nicht geschrieben, sie sind unverändert", e.what(),
                       "Es wurde nichts übergeben."});
        return;
    }
    zuneu(area::VORDATX, area::PERSDATX);
    std::string copied;
    std::vector<std::string> kept;  // the drive's files of the job's tables not written, an older copy staying
    const dbf::SyncsOff batch;
    for (const KindFolder& k : kKindFolders) {
        const std::string name = k.letter + job;
        const CopyOutcome c = copyIntoSet(name, k.folder, drive.native);
        if (!c.present) continue;
        if (c.skipped.empty()) {
            copied += (copied.empty() ? "" : ", ") + name;
            continue;
        }
        skipped.push_back(name + ": " + c.skipped);
        for (std::string& file : setFilesOfTable(name)) kept.push_back(std::move(file));
    }
    dbf::workspace().area(area::DOCUMENT).close();
    std::vector<std::string> nearLimits;
    try {
        nearLimits = sealSet(drive.native, "Auftragsübergabe", kept);
    } catch (const std::exception& e) {
        skipped.push_back(e.what());
    }
    std::vector<std::string> lines{"Auftrag " + job + "  in das Ziellaufwerk kopiert",
                                   "Auftragsstamm und " + std::to_string(customers.size()) + " Kundensätze, Dateien " +
                                       (copied.empty() ? std::string("keine") : copied)};
    if (skipped.empty()) {
        lines.push_back("Alle Sicherungen durchgeführt");
    } else {
        lines.push_back("Nicht übergeben:");
        lines.insert(lines.end(), skipped.begin(), skipped.end());  // every one: the window pages
    }
    lines.insert(lines.end(), nearLimits.begin(), nearLimits.end());
    tell("H3504", lines);
}

// A job's line in the conflict question.
std::string jobLine(const Record& r) {
    auto text = [&r](const char* f) {
        auto it = r.find(f);
        if (it == r.end()) return std::string();
        if (it->second.isDate()) return xb::dtoc(it->second.date(), true);
        return it->second.isText() ? xb::alltrim(it->second.text()) : std::string();
    };
    return "Kunde " + text("PERSNR") + " " + text("KURZNAME") + ", " + text("PROJEKT") + ", vom " + text("DATUM") +
           ", geändert " + text("UPDATE");
}

bool replaceConfirmed(const std::string& job, const Record* live, const Record* brought,
                      const std::vector<std::string>& liveDocs) {
    DialogState& d = g<DialogState>();
    d.wnr = "H3505";
    d.esca = false;
    std::string antwort = "N";
    ui::GetList gl;
    frameTop(gl);
    gl.text(8, 5, "Auftrag " + job + " besteht bereits:");
    gl.text(9, 5, "hier:      " + (live ? jobLine(*live) : std::string("ohne Auftragsstamm")));
    gl.text(10, 5, "Übergabe:  " + (brought ? jobLine(*brought) : std::string("ohne Auftragsstamm")));
    std::string docs;
    for (const std::string& n : liveDocs) docs += (docs.empty() ? "" : ", ") + n;
    if (!docs.empty()) gl.text(11, 5, "vorhandene Dateien: " + docs);
    gl.text(12.5, 5, "Vorhandenen Auftrag durch die Übergabe ersetzen J/N");
    gl.get(12.5, 70, ui::anchor(antwort, "antwort"), "!").withValid(oneOf(antwort, "JN"));
    frameButtons(gl);
    return ReadGui(gl, d.titelzeile) && !d.esca && antwort == "J";
}

// A document of the transfer: the drive's table, the live one held alone and the new
// one built beside it.
struct DocPlan {
    std::string name, folder, source, live, work;
    int area = 0;
    bool liveExists = false;
};

void dropDocs(const std::vector<DocPlan>& docs) {
    for (const DocPlan& p : docs) {
        if (p.area) dbf::workspace().area(p.area).close();
        if (p.work.empty()) continue;
        os::removeOwnWork(p.work);
        os::removeOwnWork(dbf::memoPathFor(p.work));
    }
    dbf::workspace().area(kImportArea).close();
}

// The live table held alone and the drive's copied beside it; empty when done, else why not.
std::string prepareDoc(DocPlan& p) {
    p.live = dbf::findFile(os::native(netpath(p.name, folderOf(p.folder)) + ".dbf"));
    p.liveExists = dbf::fileExists(p.live);
    if (!p.liveExists) p.live = os::native(netpath(p.name, folderOf(p.folder)) + ".DBF");
    if (p.liveExists) {
        dbf::WorkArea& a = dbf::workspace().select(0);
        if (!netopen(p.name, "E", 0, g<Network>().netdf, folderOf(p.folder), {}, "H")) {
            a.close();
            return "Datei " + p.name + " von einer anderen Anwendung im Netz gesperrt";
        }
        p.area = a.number();
    }
    const std::string folder = fs::path(p.live).parent_path().string();
    if (const int err = os::makeFolderPath(folder)) return "Ordner " + folder + " nicht angelegt: " + std::strerror(err);
    p.work = dbf::siblingTemp(p.live);
    dbf::WorkArea& s = dbf::workspace().area(kImportArea);
    s.close();
    if (!s.open(p.source, "QUELLE", dbf::OpenMode::ReadOnly)) return "Datei " + p.name + " der Übergabe in Gebrauch";
    s.setFilter(".not. dele()");
    s.goTop();
    s.copyTo(p.work);
    s.close();
    return {};
}

void switchDoc(const DocPlan& p) {
    std::vector<std::pair<std::string, std::string>> renames{{p.work, p.live}};
    const std::string workMemo = dbf::findFile(dbf::memoPathFor(p.work));
    if (dbf::fileExists(workMemo)) renames.emplace_back(workMemo, dbf::memoPathFor(p.live));
    if (p.area) {
        dbf::WorkArea& a = dbf::workspace().area(p.area);
        a.table().journal().switchFiles(renames);
        a.close();
    } else {
        for (const auto& [from, to] : renames) dbf::renameFile(from, to);
    }
}

// A customer's or the job's number as the import writes it.
struct MasterNumber {
    int area;
    const char* field;  // "PERSNR", "VORGANG"
    const char* noun;   // "Kundennummer"
    // The gate of a number new in its table: what else carries it (common/
    // newpersonnumber.h); none: the table alone decides.
    CarriedBeside (*beside)() = nullptr;
};
constexpr MasterNumber kCustomerNumber{area::PERSDAT, "PERSNR", "Kundennummer", &freeForNewCustomer};
constexpr MasterNumber kJobNumber{area::VORDAT, "VORGANG", "Auftragsnummer"};

double numberOf(const Record& r, const MasterNumber& m) {
    const xb::Value& v = r.at(m.field);
    return v.isText() ? xb::val(v.text()).value : v.number();
}

// A number the damaged index of `m`'s table misses, or holds for another number's
// record: told, with what the import leaves undone.
void tellBesideIndex(const MasterNumber& m, double number, NumberOnFile how, const std::string& undone) {
    KeepSelected keep;
    tellIndexMissesNumber(dbf::workspace().select(m.area), std::string(m.noun) + " " + wholeNumberCut(number), how,
                          "H3502", undone);
}

// What carries `number`, new in the table of `m`, beside it (an archived customer, a
// deleted one's notes, jobs or papers), or the carrier table held alone elsewhere that
// keeps it from being told; nothing when nothing does.
CarriedBy carrierBeside(const MasterNumber& m, double number) { return m.beside ? m.beside()(number) : CarriedBy{}; }

// A number new in its table that something else carries: told, with what the import
// leaves undone.
void tellCarried(const MasterNumber& m, double number, const std::string& carrier, const std::string& undone) {
    tell("H3502", {std::string(m.noun) + " " + wholeNumberCut(number) + " ist bereits vergeben", "Sie gehört " + carrier,
                   undone});
}

// Whether the table of `m` lets the import write `number`: the record the index finds
// under it, or a new one where no record carries it and nothing else does; `on` says
// which. Otherwise told, and nothing is read in.
bool numberWritable(const MasterNumber& m, double number, NumberOnFile& on) {
    KeepSelected keep;
    on = numberOnFile(dbf::workspace().select(m.area), m.field, number);
    if (on == NumberOnFile::Indexed) return true;
    if (on == NumberOnFile::Free) {
        // A carrier table held alone elsewhere a moment is waited for (told where the user
        // stopped waiting).
        const std::optional<bool> free = isFreeForNew(m.beside ? m.beside() : CarriedBeside{}, on, number);
        if (!free || *free) return free.value_or(false);
        tellCarried(m, number, carrierBeside(m, number).carrier, "Es wurde nichts eingelesen.");
        return false;
    }
    tellBesideIndex(m, number, on, "Es wurde nichts eingelesen.");
    return false;
}

enum class Written { Done, Locked, BesideIndex, Carried };

// Writes `r` into the record that carries its number, or into a new record, in one
// change of the table: its number looked up under the change lock (numberintable.h), so
// that no other workstation appends it meanwhile and a damaged index makes no second
// record of it (`on` then says how the index fails); a new record only where nothing
// else carries the number (Carried: `carrier` names it). Locked where another
// workstation holds the record or the table. A carrier table held alone elsewhere a
// moment ends the change, nothing written, and is waited for outside it before the
// number is asked again. Nothing is written but on Done.
Written writeMaster(const MasterNumber& m, const Record& r, NumberOnFile& on, std::string& carrier) {
    KeepSelected keep;
    dbf::WorkArea& a = dbf::workspace().select(m.area);
    for (;;) {
        CarriedBy beside;
        {
            const dbf::TableChange change(a);
            on = numberOnFile(a, m.field, numberOf(r, m));
            if (on == NumberOnFile::BesideIndex || on == NumberOnFile::UnderOther) return Written::BesideIndex;
            if (on == NumberOnFile::Free) beside = carrierBeside(m, numberOf(r, m));
            if (!(carrier = beside.carrier).empty()) return Written::Carried;
            if (beside.held.empty()) {
                if (!(on == NumberOnFile::Indexed ? a.lockRecord() : a.appendBlank())) return Written::Locked;
                putRecord(a, r);
                break;
            }
        }
        if (!heldCarrierWaitedFor(beside.held)) return Written::Locked;
    }
    a.unlock();
    return Written::Done;
}

// A record of the drive or of a table here as the customer comparison reads it.
CustomerFields fieldsOf(const Record& r) {
    return [&r](const char* field) {
        const auto it = r.find(field);
        return it != r.end() && it->second.isText() ? it->second.text() : std::string();
    };
}

// The customer a number names here, and where: the live one of his number ("hier"),
// else the one the archive keeps ("im Archiv"); none where neither holds it. Fails,
// told, where the customer master's index misses the number or holds it for another.
struct CustomerHere {
    std::optional<Record> record;
    std::string where;
};
std::optional<CustomerHere> customerHere(double number) {
    KeepSelected keep;
    dbf::WorkArea& customers = dbf::workspace().select(area::PERSDAT);
    const NumberOnFile on = numberOnFile(customers, "PERSNR", number);
    if (on == NumberOnFile::Indexed) return CustomerHere{recordOf(customers), "hier"};
    if (on != NumberOnFile::Free) {
        tellBesideIndex(kCustomerNumber, number, on, "Es wurde nichts eingelesen.");
        return std::nullopt;
    }
    const std::string archive = os::native(netpath("APERSDAT", folderOf("avstammpfad")) + ".DBF");
    if (xb::alltrim(folderOf("avstammpfad")).empty() || !dbf::fileExists(archive)) return CustomerHere{};
    for (const Record& r : recordsOf(archive, "PERSNR", xb::Value(wholeNumberCut(number))))
        return CustomerHere{r, "im Archiv"};
    return CustomerHere{};
}

// Whether the job the set brings may stand under its customer's number here (and the
// customer the set brings be written under it): the number names here no customer, or
// the same one as the set's (archivedcustomer.h; without a customer record in the set,
// the one of the job's short name). Where he may have moved or been renamed, the user
// is asked. Otherwise told, both named: the job would else join another customer, his
// jobs and his invoices.
bool customerOfTheJobHere(const Record& job, const std::vector<Record>& brought) {
    const double number = numberOf(job, kCustomerNumber);
    std::optional<CustomerHere> here;
    try {
        here = customerHere(number);
    } catch (const std::exception& e) {
        tell("H3502", {"Archivierte Kunden nicht lesbar", e.what(), "Es wurde nichts eingelesen."});
        return false;
    }
    if (!here) return false;
    if (!here->record) return true;
    const CustomerFields kept = fieldsOf(*here->record);
    // A set without his record names him by the job's short name alone.
    const Record ofTheJob{{"PERSNR", job.at("PERSNR")}, {"KURZNAME", job.at("KURZNAME")}};
    const CustomerFields coming = fieldsOf(brought.empty() ? ofTheJob : brought.back());
    if (brought.empty() ? xb::upper(xb::alltrim(kept("KURZNAME"))) == xb::upper(xb::alltrim(coming("KURZNAME")))
                        : sameCustomerAsked(kept, coming, g<DialogState>().titelzeile, "H3506", here->where,
                                            "in der Übergabe"))
        return true;
    tell("H3502", {"Kundennummer " + wholeNumberCut(number) + " ist " + here->where + " ein anderer Kunde",
                   here->where + ": " + customerNamed(kept),
                   (brought.empty() ? "Auftrag: " : "in der Übergabe: ") + customerNamed(coming),
                   "Es wurde nichts eingelesen."});
    return false;
}

// The job here, held from the user's answer to its replacement: a job that holds a
// number a document went out under, and that is not booked, is not replaced (told), nor
// is one another workstation holds.
bool liveJobReplaceable(double vordf) {
    KeepSelected keep;
    dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
    if (seekNumber(jobs, vordf) != NumberOnFile::Indexed) return true;
    if (!jobs.lockRecord()) {
        tell("H3502", {"Auftragsstamm " + wholeNumberCut(vordf) + " an einem anderen Arbeitsplatz gesperrt"});
        return false;
    }
    return auftragssatzErsetzbar(jobs, "H3502");
}

// The job's record lock given back on every way out of the import.
struct JobUnlocked {
    JobUnlocked() = default;
    JobUnlocked(const JobUnlocked&) = delete;
    JobUnlocked& operator=(const JobUnlocked&) = delete;
    ~JobUnlocked() {
        if (dbf::WorkArea& jobs = dbf::workspace().area(area::VORDAT); jobs.used()) jobs.unlock();
    }
};

void importJob(const Drive& drive) {
    DialogState& d = g<DialogState>();
    titled("Import von Aufträgen  aus anderen Laufwerken", "H3501");
    double vordf = 0;
    std::string lvor = "N", lpers = "N";
    {
        ui::GetList gl;
        frameTop(gl);
        gl.text(8, 5, d.titelzeile);
        gl.text(9.5, 5, "Ziellaufwerk");
        gl.text(9.5, 35, drive.letter);
        gl.text(11, 5, "Auftrags-Nummer");
        gl.get(11, 35, ui::anchor(vordf, "vordf"), "99999").withValid([&] { return aaufsuch(drive.native, drive.letter, vordf); });
        gl.text(12.5, 5, "Auftragsstamm einlesen J/N");
        gl.get(12.5, 35, ui::anchor(lvor, "lvor"), "!").withValid(oneOf(lvor, " JN"));
        gl.text(14, 5, "Kundenstamm einlesen J/N");
        gl.get(14, 35, ui::anchor(lpers, "lpers"), "!").withValid(oneOf(lpers, "JN"));
        frameButtons(gl);
        if (!ReadGui(gl, d.titelzeile) || d.esca || vordf <= 0) {
            d.esca = true;
            return;
        }
    }
    const std::string job = wholeNumberCut(vordf);
    SetCheck check{drive.native, drive.name, {}, false, d.titelzeile};
    for (const KindFolder& k : kKindFolders) check.files.push_back(k.letter + job + ".DBF");
    check.files.push_back(std::string(kJobs) + ".DBF");
    check.files.push_back(std::string(kCustomers) + ".DBF");
    std::string written;
    if (!setAccepted(check, written)) return;

    // What the drive brings, read into memory.
    std::vector<Record> broughtJob, broughtCustomers;
    bool withJobMaster = false;  // the set holds a job master (VORDATX)
    try {
        const std::string jobsFile = dbf::findFile((fs::path(drive.native) / "VORDATX.DBF").string());
        withJobMaster = dbf::fileExists(jobsFile);
        if (withJobMaster) broughtJob = recordsOf(jobsFile, "VORGANG", xb::Value(vordf, 0));
        const std::string peopleFile = dbf::findFile((fs::path(drive.native) / "PERSDATX.DBF").string());
        if (!broughtJob.empty() && dbf::fileExists(peopleFile))
            broughtCustomers = recordsOf(peopleFile, "PERSNR", broughtJob.back().at("PERSNR"));
    } catch (const std::exception& e) {
        tell("H3502", {"Übergabe auf " + drive.name + " nicht lesbar", e.what(), "Es wurde nichts eingelesen."});
        return;
    }
    // The job and the customers by their numbers, as the tables hold them.
    NumberOnFile on = NumberOnFile::Free;
    if (!numberWritable(kJobNumber, vordf, on)) return;
    std::optional<Record> liveJob;
    if (on == NumberOnFile::Indexed) liveJob = recordOf(dbf::workspace().area(area::VORDAT));
    if (lpers == "J")
        for (const Record& r : broughtCustomers)
            if (!numberWritable(kCustomerNumber, numberOf(r, kCustomerNumber), on)) return;
    if (!broughtJob.empty() && (lvor == "J" || lpers == "J") && !customerOfTheJobHere(broughtJob.back(), broughtCustomers))
        return;
    if (!liveJob && broughtJob.empty() && withJobMaster) {
        tell("H3502", {"Die Übergabe enthält keinen Auftragsstamm zu Auftrag " + job,
                       "und der Auftrag ist hier nicht angelegt.", "Es wurde nichts eingelesen."});
        return;
    }
    std::vector<DocPlan> docs;
    std::vector<std::string> liveDocs;
    for (const KindFolder& k : kKindFolders) {
        DocPlan p;
        p.name = k.letter + job;
        p.folder = k.folder;
        p.source = dbf::findFile((fs::path(drive.native) / (p.name + ".DBF")).string());
        if (dbf::fileExists(dbf::findFile(os::native(netpath(p.name, folderOf(k.folder)) + ".dbf"))))
            liveDocs.push_back(p.name);
        if (dbf::fileExists(p.source)) docs.push_back(p);
    }
    if ((liveJob || !liveDocs.empty()) &&
        !replaceConfirmed(job, liveJob ? &*liveJob : nullptr, broughtJob.empty() ? nullptr : &broughtJob.back(),
                          liveDocs)) {
        tell("H3502", {"Auftrag " + job + " bleibt wie er ist.", "Es wurde nichts eingelesen."});
        return;
    }
    const JobUnlocked unlocked;
    if (liveJob && !liveJobReplaceable(vordf)) {
        tell("H3502", {"Auftrag " + job + " bleibt wie er ist.", "Es wurde nichts eingelesen."});
        return;
    }
    std::string msg1, msg2;
    if (!liveJob && broughtJob.empty()) {
        // A set without a job master (a job backup, a set of documents only): the job is
        // made here under its number, through the job master dialog.
        if (!enterJobWithNumber(vordf)) {
            tell("H3502", {"Auftrag " + job + " nicht angelegt.", "Es wurde nichts eingelesen."});
            return;
        }
        msg1 = "Stammdaten Auftrag " + job + " neu erstellt";
    }
    for (DocPlan& p : docs) {
        std::string why;
        try {
            why = prepareDoc(p);
        } catch (const std::exception& e) {
            why = std::string("Datei ") + p.name + " nicht geschrieben (" + e.what() + ")";
        }
        if (!why.empty()) {
            dropDocs(docs);
            tell("H3502", {msg1, why, msg1.empty() ? "Es wurde nichts eingelesen." : "Auftragsdateien nicht eingelesen."});
            return;
        }
    }
    if (lpers == "J" && !broughtCustomers.empty()) {
        for (const Record& r : broughtCustomers) {
            std::string carrier;
            const Written w = writeMaster(kCustomerNumber, r, on, carrier);
            if (w == Written::Done) continue;
            dropDocs(docs);
            const std::string nothing = "Es wurde nichts eingelesen.";
            if (w == Written::BesideIndex) tellBesideIndex(kCustomerNumber, numberOf(r, kCustomerNumber), on, nothing);
            else if (w == Written::Carried) tellCarried(kCustomerNumber, numberOf(r, kCustomerNumber), carrier, nothing);
            else tell("H3502", {"Kundensatz " + xb::alltrim(r.at("PERSNR").text()) + " gesperrt", nothing});
            return;
        }
        msg2 = "Stammdaten Kunden " + job + " neu eingelesen";
    }
    if (lvor == "J" && !broughtJob.empty()) {
        std::string carrier;
        const Written w = writeMaster(kJobNumber, broughtJob.back(), on, carrier);
        if (w != Written::Done) {
            dropDocs(docs);
            if (w == Written::BesideIndex)
                tellBesideIndex(kJobNumber, vordf, on,
                                msg2.empty() ? "Es wurde nichts eingelesen." : msg2 + ", Auftragsdateien nicht eingelesen");
            else tell("H3502", {msg2, "Auftragsstamm " + job + " gesperrt, Auftragsdateien nicht eingelesen"});
            return;
        }
        msg1 = "Stammdaten Auftrag " + job + " neu eingelesen";
    }
    std::string copied;
    std::vector<std::string> skipped;
    for (const DocPlan& p : docs) {
        try {
            switchDoc(p);
            copied += (copied.empty() ? "" : ", ") + p.name;
        } catch (const std::exception& e) {
            skipped.push_back(p.name + ": " + e.what());
        }
    }
    dropDocs(docs);
    // Each document of the job with its index, also one the transfer did not bring.
    for (const KindFolder& k : kKindFolders) {
        std::string why;
        const Rewrite r = reorgauf(folderOf(k.folder), k.letter + job, &why);
        if (r == Rewrite::Held || r == Rewrite::Failed)
            skipped.push_back(k.letter + job + ": Index nicht erstellt - Reorganisation aufrufen " + why);
    }
    std::vector<std::string> lines{msg2, msg1, "Auftragsdateien aus Quellaufwerk eingelesen: " + (copied.empty() ? std::string("keine") : copied)};
    for (std::size_t i = 0; i < skipped.size() && lines.size() < 6; ++i) lines.push_back(skipped[i]);
    if (skipped.empty()) lines.push_back("Alle Dateien eingelesen");
    tell("H3502", lines);
}

}  // namespace

std::string exlw(const std::string& p_exim) {
    return p_exim == "E" ? "externes Ziellaufwerk" : "externes Quelllaufwerk";
}

bool aaufsuch(const std::string& root, const std::string& lwziel, double vordf) {
    const std::string wanted = "V" + wholeNumberCut(vordf) + ".DBF";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(root, ec))
        if (xb::upper(e.path().filename().string()) == wanted) return true;
    datzeige(root, lwziel + ":\\", "V", lwziel);
    return false;
}

void IMPORT() {
    DialogState& d = g<DialogState>();
    Workstation& w = g<Workstation>();
    d.esca = false;
    w.w_rahmtext1 = "Import und Export von Aufträgen (komplett)";
    w.w_rahmtext2.clear();
    std::string exim = "I";
    std::string lwziel = xb::upper(xb::alltrim(g<FirmSettings>().dlwdf)).substr(0, 1);
    if (!mastersOpen()) return;
    if (!askDirection(exim, lwziel)) return;
    Drive drive{lwziel, lwziel + ":\\", {}};
    try {
        drive.native = os::native(drive.name);
    } catch (const std::exception&) {
    }
    std::error_code ec;
    if (drive.native.empty() || !fs::is_directory(drive.native, ec)) {
        tell("H3502", {"Laufwerk " + drive.name + " nicht erreichbar"});
        return;
    }
    if (exim == "E") exportJob(drive);
    else importJob(drive);
}

}  // namespace veq
