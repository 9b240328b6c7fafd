#include "maintenance/archiv.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "jobs/jobdocuments.h"
#include "lookup/cnumsuch.h"
#include "lookup/kdsuchn.h"
#include "maintenance/archivdialogs.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/jobcontext.h"
#include "state/lookup.h"
#include "state/messages.h"
#include "state/workstation.h"
#include "ui/dialog.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kTitel = "Archivierung von Aufträgen";

std::string numberText(double n) { return xb::alltrim(xb::str(n, 10, 0)); }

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
    const bool ok = ReadGui(gl, kTitel) && !g<DialogState>().esca;
    aufzu(area::DOCUMENT);  // a picker may have opened a job's document there
    if (!ok) return std::nullopt;
    return jobsInRange(xb::val(js.cnummerdf).value, xb::val(js.cnummer1df).value);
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
    if (!ReadGui(gl, kTitel) || g<DialogState>().esca) return std::nullopt;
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
    if (!ReadGui(gl, kTitel) || g<DialogState>().esca) return std::nullopt;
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
    if (!ReadGui(gl, kTitel) || ds.esca) return std::nullopt;
    a = ArchivingAnswers{};
    if (filter == "K") return byCustomer(a);
    if (filter == "D") return byDate(a);
    return byRange(a);
}

// --- one job ---------------------------------------------------------------------

struct WorkingTable {
    std::string kind;       // V, A, R, G, L, M
    std::string stem;       // working stem
    std::string archived;   // archived stem
    int areaNo = 0;
};

std::string workingFolder(const std::string& kind) {
    if (kind == "M") return g<Folders>().masspfad;
    for (const DocumentKind& k : documentKinds())
        if (k.letter == kind) return k.folder();
    return {};
}

// Why a job stays where it is; empty when it moved.
class JobMove {
public:
    JobMove(double job, const ArchivingAnswers& answers, const ArchiveFolders& folders, MoveSummary& summary)
        : job_(job), name_(numberText(job)), answers_(answers), folders_(folders), summary_(summary) {}

    std::string run() {
        dbf::Workspace& ws = dbf::workspace();
        dbf::WorkArea& jobs = ws.select(area::VORDAT);
        jobs.setOrder(1);
        if (!jobs.seek(xb::Value(job_, 0), false)) return "nicht mehr im Auftragsstamm";
        if (!jobs.lockRecord()) return "Auftragsstamm an einem anderen Arbeitsplatz gesperrt";
        const std::string persnr = fieldText(jobs, "PERSNR");
        const double customer = xb::val(persnr).value;

        dbf::WorkArea& archived = ws.select(area::AVORDAT);
        archived.setOrder(1);
        const bool rearchived = archived.seek(xb::Value(job_, 0), false);
        if (rearchived) {
            if (!sameJob(jobs, archived) && !replaceAsked(jobs, archived)) return "Nummer im Archiv anders belegt";
            if (!archived.lockRecord()) return "Archivstamm an einem anderen Arbeitsplatz gesperrt";
        }
        dbf::WorkArea& customers = ws.area(area::PERSDAT);
        dbf::WorkArea& archivedCustomers = ws.area(area::APERSDAT);
        bool withCustomer = false, customerArchived = false;
        if (customers.used()) {
            customers.setOrder(1);
            withCustomer = customers.seek(xb::Value(customer, 0), false);
        }
        if (withCustomer) {
            ws.select(area::APERSDAT);
            archivedCustomers.setOrder(1);
            customerArchived = archivedCustomers.seek(xb::Value(customer, 0), false);
            if (customerArchived && !archivedCustomers.lockRecord())
                return "Kunde im Archiv an einem anderen Arbeitsplatz gesperrt";
        }

        // Every table of the job held exclusively before anything moves.
        OpenedTables held;
        std::vector<WorkingTable> tables;
        int next = area::ARCHIVE_MOVING;
        for (const char* kind : {"V", "A", "R", "G", "L", "M"}) {
            WorkingTable w{kind, workingFolder(kind) + kind + name_, folders_.ofKind(kind) + kind + name_, next};
            if (!os::isFile(w.stem + ".DBF")) continue;
            if (!std::filesystem::is_directory(os::native(folders_.ofKind(kind))))
                return "Archivordner " + folders_.ofKind(kind) + " fehlt";
            dbf::WorkArea& a = held.add(next++);
            try {
                if (!a.open(os::native(w.stem + ".DBF"), std::string(kind) + name_, dbf::OpenMode::Exclusive))
                    return std::string(kind) + name_ + " ist an einem anderen Arbeitsplatz geöffnet";
            } catch (const dbf::Error& e) {
                return std::string(kind) + name_ + " ist beschädigt";
            }
            tables.push_back(w);
        }

        // Copied beside the archived names and checked, then renamed into place; the
        // renames on the disk before anything of the working job goes.
        std::vector<StagedTable> staged;
        try {
            for (const WorkingTable& w : tables) staged.push_back(stageCopy(ws.area(w.areaNo), w.archived));
            for (const StagedTable& s : staged) commitStaged(s);
            syncFolders(staged);
        } catch (const std::exception& e) {
            for (const StagedTable& s : staged) dropStaged(s);
            return std::string("nicht kopiert (") + e.what() + ")";
        }

        // The masters: its customer and the job as they stood, each replacing an earlier
        // copy as one change. A refused write keeps the job live, so that no customer is
        // deleted that the archive lacks.
        if (withCustomer) {
            if (!replaceRecord(archivedCustomers, customers, customerArchived))
                return "Kunde im Archiv an einem anderen Arbeitsplatz gesperrt";
            archivedCustomers.unlock();
        }
        if (!replaceRecord(archived, jobs, rearchived)) return "Archivstamm an einem anderen Arbeitsplatz gesperrt";
        archived.unlock();

        // The working files go once their archived copies are in place.
        for (const WorkingTable& w : tables) {
            ws.area(w.areaNo).close();
            if (!eraseDocument(w.stem)) summary_.skipped.push_back(w.kind + name_ + ": Arbeitsdatei blieb stehen");
            ++summary_.kinds[w.kind];
        }
        ws.select(area::VORDAT);
        {
            const dbf::TableChange change(jobs);
            for (const WorkingTable& w : tables)
                if (w.kind != "M") jobs.fieldPut(w.kind, xb::Value(std::string("A")));
            jobs.fieldPut("LS", xb::Value(std::string(" ")));
            jobs.fieldPut("AB", xb::Value(std::string(" ")));
            if (answers_.aufdele == "J") jobs.deleteRecord();
        }
        if (answers_.aufdele == "J") summary_.masters.push_back("Auftrag " + name_);
        jobs.unlock();
        if (answers_.persdele == "J" && withCustomer) deleteCustomer(persnr);
        ++summary_.jobs;
        return {};
    }

private:
    static bool sameJob(const dbf::WorkArea& live, const dbf::WorkArea& archived) {
        return fieldText(live, "PERSNR") == fieldText(archived, "PERSNR") &&
               live.fieldGet("DATUM").date() == archived.fieldGet("DATUM").date();
    }
    bool replaceAsked(const dbf::WorkArea& live, const dbf::WorkArea& archived) const {
        auto who = [](const dbf::WorkArea& a) {
            return "Kunde " + xb::alltrim(fieldText(a, "PERSNR")) + " " + xb::alltrim(fieldText(a, "KURZNAME")) +
                   " vom " + xb::dtoc(a.fieldGet("DATUM").date(), true);
        };
        return askArchiveYesNo("H31503", {"Die Auftragsnummer " + name_ + " ist im Archiv schon vergeben:",
                                          "im Archiv: " + who(archived), "jetzt: " + who(live)},
                               "Archivierten Auftrag ersetzen J/N", "N");
    }
    // The customer goes only when no other job of theirs is left.
    void deleteCustomer(const std::string& persnr) {
        dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
        bool others = false;
        for (jobs.goTop(); !jobs.eof() && !others; jobs.skip()) others = fieldText(jobs, "PERSNR") == persnr;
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
        customers.setOrder(1);
        if (!customers.seek(xb::Value(xb::val(persnr).value, 0), false) || !customers.lockRecord()) return;
        customers.deleteRecord();
        customers.unlock();
        summary_.masters.push_back("Kunde " + number);
    }

    double job_;
    std::string name_;
    const ArchivingAnswers& answers_;
    const ArchiveFolders& folders_;
    MoveSummary& summary_;
};

bool openLiveMasters() {
    const std::string& st = g<Folders>().stpfad;
    return openShared("VORDAT", area::VORDAT, st) && openShared("PERSDAT", area::PERSDAT, st);
}

}  // namespace

std::vector<double> jobsInRange(double from, double to) {
    std::vector<double> out;
    dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
    jobs.setOrder(1);
    for (jobs.seek(xb::Value(from, 0), true); !jobs.eof(); jobs.skip()) {
        const double n = fieldNumber(jobs, "VORGANG");
        if (n > to) break;
        if (n >= from) out.push_back(n);
    }
    return out;
}

std::vector<double> jobsOfCustomer(const std::string& persnr) {
    std::vector<double> out;
    dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
    jobs.setOrder(1);
    for (jobs.goTop(); !jobs.eof(); jobs.skip())
        if (!persnr.empty() && xb::rtrim(fieldText(jobs, "PERSNR")) == persnr) out.push_back(fieldNumber(jobs, "VORGANG"));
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
    for (double job : jobs) {
        const std::string why = JobMove(job, answers, folders, summary).run();
        dbf::workspace().area(area::VORDAT).unlock();
        dbf::workspace().area(area::AVORDAT).unlock();
        dbf::workspace().area(area::APERSDAT).unlock();
        if (!why.empty()) summary.skipped.push_back("Auftrag " + numberText(job) + ": " + why);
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
        const std::optional<std::vector<double>> chosen = choose(answers);
        if (!chosen) {
            ds.esca = true;
            return;
        }
        if (chosen->empty()) {
            nbox(g<Messages>().wz, "H3199", 1, {"Keine Aufträge ausgewählt"});
        } else {
            const MoveSummary summary = archiveJobs(*chosen, answers, folders);
            const std::vector<std::string> lines = summary.lines("archiviert");
            nbox(g<Messages>().wz, "H31599", static_cast<double>(lines.size()), lines);
        }
        std::string antwort = "J";
        ds.wnr = "31502";
        if (!askAgain(antwort, "Noch eine Eingabe J/N ", 3, 30, kTitel) || ds.esca || antwort != "J") return;
    }
}

}  // namespace veq
