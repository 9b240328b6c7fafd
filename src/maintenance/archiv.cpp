#include "maintenance/archiv.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/numbercarriers.h"
#include "common/numberrecords.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/numberintable.h"
#include "data/numberrange.h"
#include "data/recordofnumber.h"
#include "data/readgui.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "jobs/jobdocuments.h"
#include "jobs/jobnumberwriter.h"
#include "lookup/cnumsuch.h"
#include "lookup/kdsuchn.h"
#include "maintenance/archivdialogs.h"
#include "maintenance/archivedcustomer.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/sorech3.h"
#include "state/areas.h"
#include "tables/catalogue.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/jobcontext.h"
#include "state/lookup.h"
#include "state/messages.h"
#include "state/workstation.h"
#include "ui/dialog.h"
#include "ui/entry.h"
#include "xb/number.h"
#include "xb/text.h"

// This gate's pass of guarded fields (its key: dbf/fieldguard.h), made here alone.
auto dbf::gate::Archive::pass() { return FieldWritePass(); }

namespace veq {

namespace {

constexpr const char* kArchivTitel = "Archivierung von Aufträgen";

// The customer browse and detail window read the archived customers while the action
// runs; the live ones again on every way out.
class ArchiveCustomers {
public:
    ArchiveCustomers() { g<FrameState>().pselect = area::APERSDAT; }
    ~ArchiveCustomers() { g<FrameState>().pselect = area::PERSDAT; }
    ArchiveCustomers(const ArchiveCustomers&) = delete;
    ArchiveCustomers& operator=(const ArchiveCustomers&) = delete;
};

void answerLines(ui::GetList& gl, double row, ArchivingAnswers& a) {
    const double hz = g<Workstation>().hz;
    gl.text(row, 5, "Auftragsstammdaten löschen J/N");
    gl.get(row + hz, 45, ui::anchor(a.aufdele, "aufdele"), "!").withValid(oneOf(a.aufdele, "JN"));
    gl.text(row + 1.5, 5, "Kundenstammdaten löschen J/N");
    gl.get(row + 1.5 + hz, 45, ui::anchor(a.persdele, "persdele"), "!").withValid(oneOf(a.persdele, "JN"));
}

void choiceFrame(ui::GetList& gl) {
    g<DialogState>().wnr = "H31501";
    standardFrame(gl, "Archivierung von Aufträgen (komplett)", "", "", 2);
}

// The choice by a range of job numbers; nothing when cancelled.
std::optional<std::vector<double>> byRange(ArchivingAnswers& a) {
    JobContext& js = g<JobContext>();
    const double hz = g<Workstation>().hz;
    js.cnummerdf = js.cnummer1df = "     ";
    js.kundenname = js.cauftrag1 = std::string(30, ' ');
    g<DocumentContext>().vor = "V";
    ui::GetList gl;
    choiceFrame(gl);
    gl.text(7, 5, "Auswahl nach Aufträgen").withFont(g<Workstation>().textfont1);
    gl.text(9, 5, "von Auftrag");
    gl.get(9 + hz, 30, ui::anchor(js.cnummerdf, "cnummerdf"), "!!!!!").withValid([&js] {
        const JobPick p = cnumsuch(js.cnummerdf);
        showText("kundenname", js.kundenname + std::string(13, ' '));
        return p.fieldAccepts();
    });
    gl.text(9, 45, js.kundenname + std::string(13, ' ')).withId("kundenname");
    gl.text(10.5, 5, "bis Auftrag");
    gl.get(10.5 + hz, 30, ui::anchor(js.cnummer1df, "cnummer1df"), "!!!!!").withValid([&js] {
        const JobPick p = cnumsuch1(js.cnummer1df);
        showText("cauftrag1", js.cauftrag1);
        showText("kundenname", js.kundenname + std::string(13, ' '));
        return p.fieldAccepts();
    });
    gl.text(10.5, 45, js.cauftrag1).withId("cauftrag1");
    answerLines(gl, 12.5, a);
    frameButtons(gl);
    const bool ok = ReadGui(gl, kArchivTitel) && !g<DialogState>().esca;
    aufzu(area::DOCUMENT);  // a picker may have opened a job's document there
    if (!ok) return std::nullopt;
    return jobsInRange(ui::entry::typedWholeNumber(js.cnummerdf), ui::entry::typedWholeNumber(js.cnummer1df));
}

std::optional<std::vector<double>> byCustomer(ArchivingAnswers& a) {
    JobContext& js = g<JobContext>();
    const double hz = g<Workstation>().hz;
    std::string persnrsuch = "     ";
    g<LookupState>().foart = "K";
    js.kundenname = std::string(50, ' ');
    ui::GetList gl;
    choiceFrame(gl);
    gl.text(7, 5, "Auswahl nach einem Kunden").withFont(g<Workstation>().textfont1);
    gl.text(9, 5, "Kundennummer");
    gl.get(9 + hz, 30, ui::anchor(persnrsuch, "persnrsuch"), "!!!!!").withValid([&persnrsuch, &js] {
        g<DialogState>().persnrsuch = xb::Value(persnrsuch);
        kdsuchn(persnrsuch, "Q", true);
        const xb::Value& taken = g<DialogState>().persnrsuch;
        if (taken.isText()) persnrsuch = xb::padr(taken.text(), 5);
        showText("kundenname", js.kundenname);
        return true;
    });
    gl.text(9, 45, js.kundenname).withId("kundenname");
    answerLines(gl, 11, a);
    frameButtons(gl);
    if (!ReadGui(gl, kArchivTitel) || g<DialogState>().esca) return std::nullopt;
    return jobsOfCustomer(xb::alltrim(persnrsuch));
}

std::optional<std::vector<double>> byDate(ArchivingAnswers& a) {
    const double hz = g<Workstation>().hz;
    xb::Date from, to;
    ui::GetList gl;
    choiceFrame(gl);
    // The choice compares the job's creation date, whatever the firm sorts its lists by.
    gl.text(7, 5, "Auswahl nach Datum (Erstellungsdatum (D))").withFont(g<Workstation>().textfont1);
    gl.text(9, 5, "von");
    gl.get(9 + hz, 15, ui::anchor(from, "datvordf"));
    gl.text(9, 35, "bis");
    gl.get(9 + hz, 45, ui::anchor(to, "datvor1df"));
    answerLines(gl, 11, a);
    frameButtons(gl);
    if (!ReadGui(gl, kArchivTitel) || g<DialogState>().esca) return std::nullopt;
    return jobsDated(from, to);
}

// The criterion and the choice of one pass; nothing when cancelled.
std::optional<std::vector<double>> choose(ArchivingAnswers& a) {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H31500";
    std::string filter = "A";
    ui::GetList gl;
    standardFrame(gl, "Archivierung von Aufträgen (komplett)", "", "", 2);
    gl.text(8, 5, "Auswahlkriterium A/K/D");
    gl.get(8 + g<Workstation>().hz, 35, ui::anchor(filter, "filter"), "!").withValid(oneOf(filter, "AKD"));
    gl.text(8, 45, "A = Aufträge");
    gl.text(9, 45, "K = Kunden");
    gl.text(10, 45, "D = Datum");
    frameButtons(gl);
    if (!ReadGui(gl, kArchivTitel) || ds.esca) return std::nullopt;
    a = ArchivingAnswers{};
    if (filter == "K") return byCustomer(a);
    if (filter == "D") return byDate(a);
    return byRange(a);
}

// --- the move --------------------------------------------------------------------

struct WorkingTable {
    std::string kind;       // V, A, R, G, L, M
    std::string stem;       // working stem
    std::string archived;   // archived stem
    int areaNo = 0;         // in the batch's own workspace
};

// The work folder of each kind's copies, looked up once for a run.
class WorkFolders {
public:
    explicit WorkFolders(const ArchiveFolders& folders) {
        for (const char* kind : {"V", "A", "R", "G", "L", "M"}) of_[kind] = folders.workFor(kind);
    }
    const std::string& of(const std::string& kind) const { return of_.at(kind); }

private:
    std::map<std::string, std::string> of_;
};

// The area in its number's order on the record of `number` (of `kind`), or at eof.
bool standsOnNumber(dbf::WorkArea& a, const NumberedKind& kind, double number) {
    a.setOrder(1);
    return recordOfNumber(a, kind, number);
}

// The jobs moved together: each held (its records locked, its tables exclusive) and
// copied into the work folder, then all copies renamed into place and their folders
// synced once, the masters written as one change each, and only then each job's
// working files erased and its job master marked. A crash leaves every job whole live
// or whole in the archive; the locks of the batch are released at its end.
class BatchMove {
public:
    static constexpr std::size_t kSize = 50;

    BatchMove(const ArchivingAnswers& answers, const ArchiveFolders& folders, const WorkFolders& work,
              MoveSummary& summary, std::map<std::string, bool>& askedAnswers)
        : answers_(answers), folders_(folders), work_(work), summary_(summary), askedAnswers_(askedAnswers) {
        held_.setHideDeleted(dbf::workspace().hideDeleted());  // a copy leaves deleted lines behind
    }
    ~BatchMove() {
        for (Job& j : jobs_) drop(j);
        dbf::Workspace& ws = dbf::workspace();
        for (int a : {area::VORDAT, area::AVORDAT, area::APERSDAT}) ws.area(a).unlock();
    }
    BatchMove(const BatchMove&) = delete;
    BatchMove& operator=(const BatchMove&) = delete;

    // Holds the job and copies it, or names in the summary why it stays.
    void add(double number) {
        Job j{number, wholeNumberRounded(number)};
        const std::string why = hold(j);
        if (!why.empty()) {
            skip(j, why);
            drop(j);
            return;
        }
        jobs_.push_back(std::move(j));
    }

    void finish() {
        placeCopies();
        writeMasters();
        std::vector<Job*> moving;
        for (Job& j : jobs_)
            if (j.moving) moving.push_back(&j);
        if (answers_.persdele != "J") {
            markMoved(moving);
            for (Job* j : moving) leaveWorkingFolders(*j);
            return;
        }
        // A customer is deleted with the job that was their last, as the jobs come.
        for (Job* j : moving) {
            markMoved({j});
            leaveWorkingFolders(*j);
            if (j->withCustomer) deleteCustomer(j->persnr);
        }
    }

private:
    struct Job {
        double number = 0;
        std::string name{};
        std::string persnr{};
        bool rearchived = false, withCustomer = false, customerArchived = false;
        bool customerMissing = false;  // names a customer on file nowhere
        std::vector<WorkingTable> tables{};
        std::vector<StagedTable> staged{};
        bool moving = true;
    };

    std::string hold(Job& j) {
        dbf::Workspace& ws = dbf::workspace();
        dbf::WorkArea& jobs = ws.select(area::VORDAT);
        if (!standsOnNumber(jobs, kJobNumber, j.number)) return "nicht mehr im Auftragsstamm";
        if (!jobs.lockAlso()) return "Auftragsstamm an einem anderen Arbeitsplatz gesperrt";
        j.persnr = fieldText(jobs, "PERSNR");
        const double customer = xb::val(j.persnr).value;

        // The archive keeps one record of a number: where its index misses the number or
        // holds it for another record, the table itself is asked, and the job stays.
        dbf::WorkArea& archived = ws.select(area::AVORDAT);
        // What the job's record holds goes whole, or the job stays.
        if (const std::string why = recordWithoutPlace(jobs, archived); !why.empty()) return why;
        const NumberOnFile jobInArchive = numberOnFile(archived, "VORGANG", j.number);
        if (indexDamaged(jobInArchive)) return damagedArchive(archived, "Auftragsnummer " + j.name, jobInArchive);
        j.rearchived = jobInArchive == NumberOnFile::Indexed;
        if (j.rearchived) {
            if (!sameJob(jobs, archived) && !replaceAsked(j.name, jobs, archived)) return "Nummer im Archiv anders belegt";
            if (!archived.lockAlso()) return "Archivstamm an einem anderen Arbeitsplatz gesperrt";
        }
        if (const std::string why = customerOfJob(j, customer); !why.empty()) return why;
        dbf::WorkArea& customers = ws.area(area::PERSDAT);
        if (j.withCustomer) {
            dbf::WorkArea& archivedCustomers = ws.select(area::APERSDAT);
            if (const std::string why = recordWithoutPlace(customers, archivedCustomers); !why.empty()) return why;
            const NumberOnFile customerInArchive = numberOnFile(archivedCustomers, "PERSNR", customer);
            if (indexDamaged(customerInArchive))
                return damagedArchive(archivedCustomers, "Kundennummer " + xb::alltrim(j.persnr), customerInArchive);
            j.customerArchived = customerInArchive == NumberOnFile::Indexed;
            // The archived customer's jobs are his: another customer of his number stays
            // out of the archive, and so does the job.
            if (j.customerArchived && !sameAsArchived(j.persnr, customers, archivedCustomers))
                return "Kundennummer " + xb::alltrim(j.persnr) + " ist im Archiv ein anderer Kunde (im Archiv: " +
                       customerNamed(fieldsOf(archivedCustomers)) + ", jetzt: " + customerNamed(fieldsOf(customers)) + ")";
            if (j.customerArchived && !archivedCustomers.lockAlso())
                return "Kunde im Archiv an einem anderen Arbeitsplatz gesperrt";
        }

        // Every table of the job held exclusively before anything moves.
        for (const char* kind : {"V", "A", "R", "G", "L", "M"}) {
            WorkingTable w{kind, workingFolder(kind) + kind + j.name, folders_.ofKind(kind) + kind + j.name,
                           nextArea_};
            if (!os::isFile(w.stem + ".DBF")) continue;
            if (!std::filesystem::is_directory(os::native(folders_.ofKind(kind))))
                return "Archivordner " + folders_.ofKind(kind) + " fehlt";
            dbf::WorkArea& a = held_.area(nextArea_++);
            try {
                if (!a.open(os::native(w.stem + ".DBF"), std::string(kind) + j.name, dbf::OpenMode::Exclusive))
                    return std::string(kind) + j.name + " ist an einem anderen Arbeitsplatz geöffnet";
            } catch (const dbf::Error&) {
                return std::string(kind) + j.name + " ist beschädigt";
            }
            j.tables.push_back(w);
        }
        // Copied into the work folder and checked.
        try {
            for (const WorkingTable& w : j.tables)
                j.staged.push_back(stageCopy(held_.area(w.areaNo), w.archived, "apos", work_.of(w.kind)));
        } catch (const std::exception& e) {
            return std::string("nicht kopiert (") + e.what() + ")";
        }
        return {};
    }

    // Whether the job's customer `customer` is read (`withCustomer`: the customer master
    // stands on him), or is on file nowhere (the job goes without him, which the summary
    // says): empty. Otherwise why the job stays: the customer master is not open (the
    // frame found it damaged, or another program held it), or its index misses him or
    // holds his number for another, or the table can't be read. A job moved without the
    // customer its master still holds would leave him to a deletion, and the archived job
    // with no customer anywhere.
    std::string customerOfJob(Job& j, double customer) {
        const std::string number = "Kundennummer " + xb::alltrim(j.persnr);
        dbf::WorkArea& customers = dbf::workspace().select(area::PERSDAT);
        if (!customers.used())
            return number + " nicht zu lesen: der Kundenstamm PERSDAT ist nicht geöffnet (beschädigt oder gesperrt)";
        NumberOnFile on = NumberOnFile::Free;
        try {
            on = customer == 0 ? NumberOnFile::Free : numberOnFile(customers, "PERSNR", customer);
        } catch (const dbf::Error& e) {
            return number + " nicht zu lesen: der Kundenstamm ist beschädigt (" + std::string(e.what()) + ")";
        }
        if (indexDamaged(on)) {
            tellIndexMissesNumber(customers, number, on, "H31599", "Der Auftrag bleibt im Auftragsstamm.");
            return number + " nicht zu lesen: Index des Kundenstamms beschädigt";
        }
        j.withCustomer = on == NumberOnFile::Indexed;
        j.customerMissing = !j.withCustomer && !xb::alltrim(j.persnr).empty();
        return {};
    }

    // The copies renamed over their archived names, the renames on the disk before
    // anything of a working job goes.
    void placeCopies() {
        std::vector<StagedTable> staged;
        for (const Job& j : jobs_) staged.insert(staged.end(), j.staged.begin(), j.staged.end());
        try {
            syncStaged(staged);
        } catch (const std::exception& e) {
            for (Job& j : jobs_) skip(j, std::string("nicht kopiert (") + e.what() + ")");
            return;
        }
        std::vector<StagedTable> placed;
        for (Job& j : jobs_) {
            try {
                for (const StagedTable& s : j.staged) {
                    commitStaged(s);
                    placed.push_back(s);
                }
            } catch (const std::exception& e) {
                skip(j, std::string("nicht kopiert (") + e.what() + ")");
            }
        }
        try {
            syncFolders(placed);
        } catch (const std::exception& e) {
            for (Job& j : jobs_) skip(j, std::string("nicht kopiert (") + e.what() + ")");
        }
    }

    // The customers and the jobs as they stood, each replacing an earlier copy: the
    // batch's records of each master as one change. Where another workstation refuses
    // one, each is written on its own, and a job whose record could not be written
    // stays live, so that no customer is deleted that the archive lacks.
    void writeMasters() {
        dbf::Workspace& ws = dbf::workspace();
        std::vector<Job*> withCustomer;
        // Each customer once, whatever form each of his jobs writes his number in.
        std::set<double> seen;
        for (Job& j : jobs_)
            if (j.moving && j.withCustomer && seen.insert(wholeNumberIn(j.persnr)).second) withCustomer.push_back(&j);
        writeAll(ws.area(area::APERSDAT), ws.area(area::PERSDAT), kCustomerNumber, withCustomer, [](const Job& j) {
            return std::pair(xb::val(j.persnr).value, j.customerArchived);
        }, [this](const Job& refused, const std::string& why) {
            for (Job& j : jobs_)
                if (j.withCustomer && sameWholeNumber(j.persnr, refused.persnr)) skip(j, why.empty() ? "Kunde im Archiv an einem anderen Arbeitsplatz gesperrt" : why);
        });
        std::vector<Job*> moving;
        for (Job& j : jobs_)
            if (j.moving) moving.push_back(&j);
        writeAll(ws.area(area::AVORDAT), ws.area(area::VORDAT), kJobNumber, moving, [](const Job& j) {
            return std::pair(j.number, j.rearchived);
        }, [this](Job& refused, const std::string& why) {
            skip(refused, why.empty() ? "Archivstamm an einem anderen Arbeitsplatz gesperrt" : why);
        });
    }

    // `key(job)`: the number both masters are sought by, and whether `to` holds it. Each
    // record carries its number alone in `to` (`kind`'s field, asked inside the change); a job
    // refused is told `refused` with why: empty where another workstation held `to`.
    template <typename Key, typename Refused>
    static void writeAll(dbf::WorkArea& to, dbf::WorkArea& from, const NumberedKind& kind,
                         const std::vector<Job*>& batch, Key key, Refused refused) {
        auto place = [&](const Job& j) {
            const auto [number, replaces] = key(j);
            standsOnNumber(from, kind, number);
            if (replaces) standsOnNumber(to, kind, number);
            return replaces;
        };
        UniqueNumber number{kind.field};
        const dbf::FieldWritePass pass = dbf::gate::Archive::pass();
        if (replaceRecords(pass, to, from, batch.size(), [&](std::size_t i) { return place(*batch[i]); }, &number)) return;
        for (Job* j : batch) {
            number = UniqueNumber{kind.field};
            if (replaceRecords(pass, to, from, 1, [&](std::size_t) { return place(*j); }, &number)) continue;
            refused(*j, number.taken ? "Nummer im Archiv inzwischen anders belegt" : "");
        }
    }

    // The job masters of moved jobs marked (their kinds "A") or deleted, as answered, as
    // one change.
    void markMoved(const std::vector<Job*>& moved) {
        if (moved.empty()) return;
        dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
        {
            const dbf::TableChange change(jobs);
            for (const Job* j : moved) {
                standsOnNumber(jobs, kJobNumber, j->number);
                for (const WorkingTable& w : j->tables)
                    if (w.kind != "M") jobs.fieldPut(w.kind, xb::Value(std::string("A")));
                jobs.fieldPut("LS", xb::Value(std::string(" ")));
                jobs.fieldPut("AB", xb::Value(std::string(" ")));
                if (answers_.aufdele == "J") auftragssatzLoeschen(jobs, "H31599", "archiviert");
            }
        }
        jobs.setOrder(1);
        for (const Job* j : moved)
            if (answers_.aufdele == "J") summary_.masters.push_back("Auftrag " + j->name);
    }

    // The working files go once their archived copies are in place and the job master
    // says so.
    void leaveWorkingFolders(Job& j) {
        for (const WorkingTable& w : j.tables) {
            held_.area(w.areaNo).close();
            if (!eraseDocument(w.stem)) summary_.skipped.push_back(w.kind + j.name + ": Arbeitsdatei blieb stehen");
            ++summary_.kinds[w.kind];
        }
        j.staged.clear();
        ++summary_.jobs;
        if (j.customerMissing)
            summary_.notes.push_back("Auftrag " + j.name + " ohne Kunden archiviert: Kundennummer " + xb::alltrim(j.persnr) +
                                     " nicht im Kundenstamm");
    }

    void skip(Job& j, const std::string& why) {
        if (!j.moving) return;
        j.moving = false;
        summary_.skipped.push_back("Auftrag " + j.name + ": " + why);
    }
    // What is left of a job: its copies not put into place, its tables.
    void drop(Job& j) noexcept {
        for (const StagedTable& s : j.staged) dropStaged(s);
        j.staged.clear();
        for (const WorkingTable& w : j.tables) held_.area(w.areaNo).close();
    }

    // Whether the live customer of `persnr` is the one the archive keeps under it; where
    // he may have moved or been renamed, the user's answer is asked once a run.
    bool sameAsArchived(const std::string& persnr, const dbf::WorkArea& live, const dbf::WorkArea& archived) {
        const Likeness l = likeness(fieldsOf(archived), fieldsOf(live));
        const bool asks = l == Likeness::Moved || l == Likeness::Renamed;
        if (const auto known = askedAnswers_.find(persnr); asks && known != askedAnswers_.end()) return known->second;
        const bool same = sameCustomerAsked(fieldsOf(archived), fieldsOf(live), "Archiv", "H31503", "im Archiv", "jetzt");
        if (asks) askedAnswers_[persnr] = same;
        return same;
    }

    static bool indexDamaged(NumberOnFile on) {
        return on == NumberOnFile::BesideIndex || on == NumberOnFile::UnderOther;
    }
    // A number the archive's damaged index misses or holds for another record: told,
    // and the job stays where it is.
    static std::string damagedArchive(dbf::WorkArea& a, const std::string& what, NumberOnFile how) {
        tellIndexMissesNumber(a, what, how, "H31599", "Der Auftrag bleibt im Auftragsstamm.");
        return "Index des Archivs beschädigt";
    }
    static bool sameJob(const dbf::WorkArea& live, const dbf::WorkArea& archived) {
        return sameWholeNumber(fieldText(live, "PERSNR"), fieldText(archived, "PERSNR")) &&
               live.fieldGet("DATUM").date() == archived.fieldGet("DATUM").date();
    }
    static bool replaceAsked(const std::string& name, const dbf::WorkArea& live, const dbf::WorkArea& archived) {
        auto who = [](const dbf::WorkArea& a) {
            return "Kunde " + xb::alltrim(fieldText(a, "PERSNR")) + " " + xb::alltrim(fieldText(a, "KURZNAME")) +
                   " vom " + xb::dtoc(a.fieldGet("DATUM").date(), true);
        };
        return askArchiveYesNo("H31503", {"Die Auftragsnummer " + name + " ist im Archiv schon vergeben:",
                                          "im Archiv: " + who(archived), "jetzt: " + who(live)},
                               "Archivierten Auftrag ersetzen J/N", "N");
    }
    // The customer goes only when no other job of theirs is left: a job names him in any
    // form his number's field takes ("   12", "00012"), as every carrier is read.
    void deleteCustomer(const std::string& persnr) {
        dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
        const double customer = wholeNumberIn(persnr);
        bool others = false;
        for (jobs.goTop(); !jobs.eof() && !others; jobs.skip())
            others = wholeNumberIn(fieldText(jobs, "PERSNR")) == customer;
        jobs.setOrder(1);
        const std::string number = xb::alltrim(persnr);
        if (others) {
            nbox(g<Messages>().wz1, "31503", 2,
                 {"Löschung Kundennummer " + number + " nicht möglich",
                  "Es existiert mind. 1 Auftrag mit dieser Kundennummer"});
            return;
        }
        // The scan moved the customer master along its relation: the customer sought again.
        dbf::WorkArea& customers = dbf::workspace().select(area::PERSDAT);
        if (!standsOnNumber(customers, kCustomerNumber, xb::val(persnr).value) || !customers.lockRecord()) return;
        customers.deleteRecord();
        customers.unlock();
        summary_.masters.push_back("Kunde " + number);
    }

    const ArchivingAnswers& answers_;
    const ArchiveFolders& folders_;
    const WorkFolders& work_;
    MoveSummary& summary_;
    std::map<std::string, bool>& askedAnswers_;  // a customer number: the user's answer whether he is the same
    dbf::Workspace held_;  // the batch's working tables
    int nextArea_ = 1;
    std::vector<Job> jobs_;
};

// The jobs of `chosen` that may go to the archive: a job holding a number no receivable
// or booking carries stays (unbookednumbers.h), the user told. None when the receivables
// can't be read (held elsewhere: given up, never the program).
std::vector<double> ohneUngebuchteBelege(const std::vector<double>& chosen) {
    const KeepSelected keep;
    OpenedTables ledgers;
    for (int a : {area::FORD, area::DEBIT})
        if (!dbf::workspace().area(a).used()) ledgers.add(a);
    if (const LockGivesUp givesUp; !forderungstabellen()) return {};
    dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
    std::vector<double> out;
    for (double x : chosen) {
        jobs.setOrder(1);
        if (recordOfNumber(jobs, kJobNumber, x) && auftragHaeltBeleg(jobs, "H31599", "archiviert")) continue;
        out.push_back(x);
    }
    return out;
}

bool openLiveMasters() {
    const std::string& st = g<Folders>().stpfad;
    return openShared("VORDAT", area::VORDAT, st) && openShared("PERSDAT", area::PERSDAT, st);
}

}  // namespace

std::vector<double> jobsInRange(double from, double to) {
    std::vector<double> out;
    for (NumberRange range(dbf::workspace().select(area::VORDAT), "VORGANG", from, to); range.next();)
        out.push_back(range.number());
    return out;
}

std::vector<double> jobsOfCustomer(const std::string& persnr) {
    std::vector<double> out;
    dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
    eachRecordOfNumber(jobs, kJobsByCustomer, "PERSNR", persnr, [&jobs, &out] {
        out.push_back(fieldNumber(jobs, "VORGANG"));
        return true;
    });
    std::sort(out.begin(), out.end());
    jobs.setOrder(1);
    return out;
}

std::vector<double> jobsDated(xb::Date from, xb::Date to) {
    std::vector<double> out;
    dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
    jobs.setOrder(1);
    for (jobs.goTop(); !jobs.eof(); jobs.skip()) {
        const xb::Date d = jobs.fieldGet("DATUM").date();
        if (d.empty() || (!from.empty() && d < from) || (!to.empty() && d > to)) continue;
        out.push_back(fieldNumber(jobs, "VORGANG"));
    }
    return out;
}

MoveSummary archiveJobs(const std::vector<double>& jobs, const ArchivingAnswers& answers,
                        const ArchiveFolders& folders) {
    MoveSummary summary;
    const WorkFolders work(folders);
    std::map<std::string, bool> askedAnswers;
    for (std::size_t from = 0; from < jobs.size(); from += BatchMove::kSize) {
        BatchMove batch(answers, folders, work, summary, askedAnswers);
        for (std::size_t i = from; i < std::min(jobs.size(), from + BatchMove::kSize); ++i) batch.add(jobs[i]);
        batch.finish();
    }
    return summary;
}

void ARCHIVERF() {
    DialogState& ds = g<DialogState>();
    ds.esca = false;
    const ArchiveFolders folders = ArchiveFolders::current();
    if (!openLiveMasters() || !archivstart()) return;
    ArchiveCustomers customers;
    ArchiveLock lock(folders);
    if (!lock.held()) return;
    for (;;) {
        ArchivingAnswers answers;
        std::optional<std::vector<double>> chosen = choose(answers);
        if (!chosen) {
            ds.esca = true;
            return;
        }
        chosen = ohneUngebuchteBelege(*chosen);
        if (chosen->empty()) {  // `avabbruch`: the choice left no job to archive
            nbox(g<Messages>().wz, "H3199", 1, {"Keine Aufträge ausgewählt"});
        } else {
            const MoveSummary summary = archiveJobs(*chosen, answers, folders);
            const std::vector<std::string> lines = summary.lines("archiviert");
            nbox(g<Messages>().wz, "H31599", static_cast<double>(lines.size()), lines);
        }
        std::string antwort = "J";
        ds.wnr = "31502";
        if (!askAgain(antwort, "Noch eine Eingabe J/N ", 3, 30, kArchivTitel) || ds.esca || antwort != "J") return;
    }
}

}  // namespace veq
