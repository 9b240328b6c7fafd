#include "maintenance/archivaus.h"

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/numbercarriers.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/numberintable.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "jobs/jobdocuments.h"
#include "jobs/jobnumberwriter.h"
#include "maintenance/archivdialogs.h"
#include "maintenance/archivedcustomer.h"
#include "maintenance/avlookup.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/workstation.h"
#include "tables/catalogue.h"
#include "ui/entry.h"
#include "xb/number.h"
#include "xb/text.h"

// This gate's pass of guarded fields (its key: dbf/fieldguard.h), made here alone.
auto dbf::gate::TakeOut::pass() { return FieldWritePass(); }

namespace veq {

namespace {

constexpr const char* kHerausnahmeTitel = "Herausnahme eines Auftrags aus dem Archiv";

// The key of a kind's working index: the measurement table's own, the line number else.
std::string workingKey(const std::string& kind) {
    if (kind != "M") return "apos";
    const TableDef* def = findTable("M1");
    return def && !def->indexes.empty() ? std::string(indexKey(def->indexes.front(), KeyOptions{})) : "apos";
}

bool overwriteAsked(const std::string& stem) {
    return askArchiveYesNo("31529", {"Datei " + stem + " existiert"}, "Soll Datei überschrieben werden J/N", "N");
}

std::string who(const dbf::WorkArea& a) {
    return "Kunde " + xb::alltrim(fieldText(a, "PERSNR")) + " " + xb::alltrim(fieldText(a, "KURZNAME")) + " vom " +
           xb::dtoc(a.fieldGet("DATUM").date(), true);
}

// One take-out pass's dialog; false when left.
bool askJob(ArchivePick& pick, TakeOutAnswers& a) {
    const double hz = g<Workstation>().hz;
    g<DialogState>().wnr = "H31531";
    pick.cnummerdf = "      ";
    pick.cauftrag = std::string(30, ' ');
    pick.vor = "V";
    ui::GetList gl;
    standardFrame(gl, kHerausnahmeTitel, "", "", 2);
    gl.text(7, 5, kHerausnahmeTitel).withFont(g<Workstation>().textfont1);
    gl.text(9, 5, "Auftrag Nr.");
    gl.get(9 + hz, 40, ui::anchor(pick.cnummerdf, "cnummerdf"), "!!!!!").withValid([&pick] {
        archivedJobField(pick);
        showText("cauftrag", pick.cauftrag);
        return true;
    });
    gl.text(9, 55, pick.cauftrag).withId("cauftrag");
    gl.text(10.5, 5, "Auftragsstammdaten übernehmen");
    gl.get(10.5 + hz, 40, ui::anchor(a.santwort, "santwort"), "!").withValid(oneOf(a.santwort, "JN"));
    gl.text(12, 5, "Auftrag im Archiv löschen J/N");
    gl.get(12 + hz, 40, ui::anchor(a.rantwort, "rantwort"), "!").withValid(oneOf(a.rantwort, "JN"));
    frameButtons(gl);
    return ReadGuiPGDN(gl, kHerausnahmeTitel) && !g<DialogState>().esca && xb::alltrim(pick.cnummerdf) != "0" &&
           !xb::alltrim(pick.cnummerdf).empty();
}

// The archive's customer of `number` sought by the index of APERSDAT and, where it holds
// no entry of him, in the table itself: the area stands on his record where one carries
// the number (Indexed, BesideIndex); UnderOther where the index names another's record.
NumberOnFile onArchivedCustomer(dbf::WorkArea& archivedCustomers, double number) {
    const NumberOnFile on = numberOnFile(archivedCustomers, "PERSNR", number);
    if (on == NumberOnFile::BesideIndex) archivedCustomers.goTo(recordWithNumber(archivedCustomers, "PERSNR", number));
    return on;
}

// The job's customer (`persnr` as the job holds it) back from the archive's customers
// where the customer master no longer has him (his last job went into the archive with
// "Kundenstammdaten löschen J"): a job comes back with the customer its documents go to.
// His number is claimed in the customer master as any new record's (numberintable.h);
// what stands in the way is said, and the job stays taken out.
void customerBack(const std::string& persnr, MoveSummary& summary) {
    dbf::Workspace& ws = dbf::workspace();
    const KeepSelected keep;
    const double number = xb::val(persnr).value;
    const std::string named = "Kunde " + xb::alltrim(persnr);
    dbf::WorkArea& customers = ws.select(area::PERSDAT);
    const NumberOnFile live = numberOnFile(customers, "PERSNR", number);
    if (live == NumberOnFile::Indexed) return;
    if (live != NumberOnFile::Free) {
        tellIndexMissesNumber(customers, "Kundennummer " + xb::alltrim(persnr), live, "H31539",
                              "Der Kunde wird nicht aus dem Archiv zurückgeholt.");
        summary.notes.push_back(named + " nicht zurückgeholt: Index des Kundenstamms beschädigt");
        return;
    }
    dbf::WorkArea& archivedCustomers = ws.select(area::APERSDAT);
    const NumberOnFile archived = onArchivedCustomer(archivedCustomers, number);
    if (archived == NumberOnFile::UnderOther) {
        summary.notes.push_back(named + " nicht zurückgeholt: Index des Archivs beschädigt");
        return;
    }
    if (archived == NumberOnFile::Free) {
        summary.notes.push_back(named + " ist weder im Kundenstamm noch im Archiv");
        return;
    }
    if (const std::string why = recordWithoutPlace(archivedCustomers, customers); !why.empty()) {
        summary.notes.push_back(named + " nicht zurückgeholt: " + why);
        return;
    }
    UniqueNumber claimed{"PERSNR"};
    if (!replaceRecord(dbf::gate::TakeOut::pass(), customers, archivedCustomers, false, claimed)) {
        summary.notes.push_back(named + (claimed.taken ? " nicht zurückgeholt: Nummer inzwischen vergeben"
                                                       : " nicht zurückgeholt: Kundenstamm gesperrt"));
        return;
    }
    customers.unlock();
    summary.notes.push_back(named + " aus dem Archiv zurückgeholt");
}

// Why the job stays in the archive for its customer (`persnr` as the job holds it): the
// customer master holds another customer under his number than the one archived with
// the job ("Kundennummer 12 ist jetzt ein anderer Kunde (im Archiv: Kunde 12 MUSTER
// (Muster GmbH, Berlin), jetzt: Kunde 12 NEU (Neu KG, Bonn))"; where he may have moved
// or been renamed, the user is asked), or an index of either customer table misses the number, so
// that nobody can tell whose the number is (the damage is told). Empty where the job may
// come back to the customer of its number.
std::string customerInTheWay(const std::string& persnr) {
    dbf::Workspace& ws = dbf::workspace();
    const KeepSelected keep;
    dbf::WorkArea& customers = ws.area(area::PERSDAT);
    dbf::WorkArea& archivedCustomers = ws.area(area::APERSDAT);
    if (!customers.used() || !archivedCustomers.used()) return {};
    const double number = xb::val(persnr).value;
    const std::string what = "Kundennummer " + xb::alltrim(persnr);
    const auto damaged = [&what](dbf::WorkArea& a, NumberOnFile on, const std::string& table) {
        tellIndexMissesNumber(a, what, on, "H31539", "Der Auftrag bleibt im Archiv.");
        return "Index " + table + " beschädigt";
    };
    const NumberOnFile live = numberOnFile(ws.select(area::PERSDAT), "PERSNR", number);
    if (live == NumberOnFile::Free) return {};
    if (live != NumberOnFile::Indexed) return damaged(customers, live, "des Kundenstamms");
    const NumberOnFile archived = onArchivedCustomer(ws.select(area::APERSDAT), number);
    if (archived == NumberOnFile::UnderOther) return damaged(archivedCustomers, archived, "der archivierten Kunden");
    if (archived == NumberOnFile::Free ||
        sameCustomerAsked(fieldsOf(archivedCustomers), fieldsOf(customers), "Archiv", "H31503", "im Archiv", "jetzt"))
        return {};
    return what + " ist jetzt ein anderer Kunde (im Archiv: " + customerNamed(fieldsOf(archivedCustomers)) +
           ", jetzt: " + customerNamed(fieldsOf(customers)) + ")";
}

}  // namespace

MoveSummary srueberJob(double job, const TakeOutAnswers& answers, const ArchiveFolders& folders) {
    MoveSummary summary;
    dbf::Workspace& ws = dbf::workspace();
    const std::string name = wholeNumberRounded(job);
    auto skip = [&summary, &name](const std::string& why) {
        summary.skipped.push_back("Auftrag " + name + ": " + why);
        return summary;
    };
    dbf::WorkArea& archived = ws.select(area::AVORDAT);
    archived.setOrder(1);
    if (!recordOfNumber(archived, kJobNumber, job)) {
        nbox(g<Messages>().wz, "H31539", 1, {"Auftragsstammdaten im Archiv neu anlegen - nicht eingelesen"});
        return skip("nicht im Archivstamm");
    }
    // The job comes back to the customer it was archived with, never to another who got
    // his number since.
    if (const std::string why = customerInTheWay(fieldText(archived, "PERSNR")); !why.empty())
        return skip("bleibt im Archiv: " + why);
    dbf::WorkArea& jobs = ws.select(area::VORDAT);
    // The job's number as the job master holds it: a damaged index never makes a second
    // job of it (numberintable.h). Asked again where the job master is written.
    const auto damaged = [&](NumberOnFile on) {
        tellIndexMissesNumber(jobs, "Auftragsnummer " + name, on, "H31539", "Der Auftrag bleibt im Archiv.");
        return skip("Index des Auftragsstamms beschädigt");
    };
    const NumberOnFile on = numberOnFile(jobs, "VORGANG", job);
    if (on == NumberOnFile::BesideIndex || on == NumberOnFile::UnderOther) return damaged(on);
    const bool live = on == NumberOnFile::Indexed;
    // The archived record goes whole into the job master, or the job stays in the archive.
    if (!live || answers.santwort == "J")
        if (const std::string why = recordWithoutPlace(archived, jobs); !why.empty())
            return skip("bleibt im Archiv, nichts zurückgeholt: " + why);
    if (live) {
        const bool same = sameWholeNumber(fieldText(jobs, "PERSNR"), fieldText(archived, "PERSNR")) &&
                          jobs.fieldGet("DATUM").date() == archived.fieldGet("DATUM").date();
        if (!same && !askArchiveYesNo("H31503",
                                      {"Die Auftragsnummer " + name + " gehört jetzt einem anderen Auftrag:",
                                       "im Archiv: " + who(archived), "aktuell: " + who(jobs)},
                                      "Trotzdem herausnehmen J/N", "N"))
            return skip("Nummer ist jetzt ein anderer Auftrag");
        if (!jobs.lockRecord()) return skip("Auftragsstamm an einem anderen Arbeitsplatz gesperrt");
        if (answers.santwort == "J" && !auftragssatzErsetzbar(jobs, "H31539")) {
            jobs.unlock();
            return skip("trägt einen noch nicht übergebenen Beleg, Auftragsstamm nicht ersetzt");
        }
    }

    // The archive's record held first when it is to go: refused, nothing is touched.
    if (answers.rantwort == "J") {
        ws.select(area::AVORDAT);
        if (!archived.lockRecord()) {
            jobs.unlock();
            return skip("Archivstamm an einem anderen Arbeitsplatz gesperrt");
        }
    }
    const auto release = [&] {
        jobs.unlock();
        archived.unlock();
    };

    // Each kind back (`srueber`): copied beside its working name in line order; put into
    // place only once every kind is copied and the job master is written.
    std::vector<std::string> verified;  // kinds whose archived table comes back
    std::vector<StagedTable> staged;
    std::vector<std::string> refused;
    bool declined = false;  // a working table the user keeps: the others come, the archive stays
    for (const char* kind : {"V", "A", "R", "G", "L", "M"}) {
        const std::string from = folders.ofKind(kind) + kind + name;
        const std::string to = workingFolder(kind) + kind + name;
        if (!os::isFile(from + ".DBF")) continue;
        if (os::isFile(to + ".DBF") && !overwriteAsked(to)) {
            declined = true;
            summary.skipped.push_back(std::string(kind) + name + ": nicht überschrieben");
            continue;
        }
        OpenedTables opened;
        dbf::WorkArea& src = opened.add(area::ARCHIVE_DOCUMENT);
        try {
            if (!src.open(os::native(from + ".DBF"), std::string(kind) + name, dbf::OpenMode::ReadOnly)) {
                refused.push_back(std::string(kind) + name + ": im Archiv geöffnet");
                continue;
            }
            if (os::isFile(from + ".NTX")) src.addIndex(os::native(from + ".NTX"));
            staged.push_back(stageCopy(src, to, workingKey(kind)));
            verified.push_back(kind);
        } catch (const std::exception& e) {
            refused.push_back(std::string(kind) + name + ": nicht kopiert (" + e.what() + ")");
        }
    }
    const auto dropAll = [&] {
        for (const StagedTable& t : staged) dropStaged(t);
        release();
    };
    if (refused.empty()) {
        try {
            syncStaged(staged);
        } catch (const std::exception& e) {
            refused.push_back("nicht kopiert (" + std::string(e.what()) + ")");
        }
    }
    if (!refused.empty()) {
        dropAll();
        summary.skipped.insert(summary.skipped.end(), refused.begin(), refused.end());
        return skip("bleibt im Archiv, nichts zurückgeholt");
    }

    // The job master: restored, added, or the live one kept; its kinds as they will be.
    const auto kommt = [&](const DocumentKind& k) {
        for (const std::string& v : verified)
            if (v == k.letter) return true;
        return os::isFile(documentStem(k.folder(), k, job) + ".DBF");
    };
    ws.select(area::VORDAT);
    const bool restore = live && answers.santwort == "J";
    try {
        // The number asked again inside the change that writes it: another workstation
        // may have given it since (an import, a new job), or the job found then is gone.
        UniqueNumber number{"VORGANG"};
        if ((!live || restore) && !replaceRecord(dbf::gate::TakeOut::pass(), jobs, archived, restore, number)) {
            dropAll();
            if (!number.taken) return skip("Auftragsstamm an einem anderen Arbeitsplatz gesperrt");
            if (number.on == NumberOnFile::Indexed) return skip("Nummer inzwischen an einem anderen Arbeitsplatz vergeben");
            return damaged(number.on);
        }
        const dbf::TableChange change(jobs);
        for (const DocumentKind& k : documentKinds()) jobs.fieldPut(k.letter, xb::Value(std::string(kommt(k) ? "J" : "N")));
        jobs.fieldPut("LS", xb::Value(std::string(" ")));
        jobs.fieldPut("AB", xb::Value(std::string(" ")));
    } catch (...) {
        dropAll();
        throw;
    }
    jobs.unlock();
    customerBack(fieldText(jobs, "PERSNR"), summary);

    // The copies into place and on the disk before their archived tables go.
    std::vector<StagedTable> placed;
    for (const StagedTable& t : staged) {
        try {
            commitStaged(t);
            placed.push_back(t);
        } catch (const std::exception& e) {
            dropStaged(t);
            summary.skipped.push_back(t.target + ": nicht kopiert (" + e.what() + ")");
        }
    }
    syncFolders(placed);
    for (const std::string& kind : verified) ++summary.kinds[kind];
    ++summary.jobs;
    summary.notes.push_back(restore || !live ? "Auftragsstammdaten als Auftrag " + name +
                                                   (restore ? " wiederhergestellt" : " neu eingelesen")
                                             : "Auftragsstammdaten des Auftrags " + name + " behalten");
    if (answers.rantwort != "J" || declined || placed.size() != staged.size()) {
        if (answers.rantwort == "J") summary.notes.push_back("Auftrag " + name + " bleibt im Archiv: nicht alles zurückgeholt");
        archived.unlock();
        return summary;
    }
    ws.select(area::AVORDAT);
    {
        const dbf::TableChange change(archived);
        archived.deleteRecord();
    }
    archived.unlock();
    summary.masters.push_back("Archivauftrag " + name);
    for (const std::string& kind : verified)
        if (kind != "M" && !eraseDocument(folders.ofKind(kind) + kind + name))
            summary.skipped.push_back(kind + name + ": im Archiv geöffnet, nicht gelöscht");
    return summary;
}

void archivaus() {
    DialogState& ds = g<DialogState>();
    const ArchiveFolders folders = ArchiveFolders::current();
    const std::string& st = g<Folders>().stpfad;
    if (!openShared("VORDAT", area::VORDAT, st) || !openShared("PERSDAT", area::PERSDAT, st) || !archivstart()) return;
    ArchiveLock lock(folders);
    if (!lock.held()) return;
    for (;;) {
        ArchivePick pick;
        TakeOutAnswers answers;
        if (!askJob(pick, answers)) {
            ds.esca = true;
            return;
        }
        const MoveSummary summary = srueberJob(ui::entry::typedWholeNumber(pick.cnummerdf), answers, folders);
        std::vector<std::string> lines = summary.lines("zurückgeholt");
        nbox(g<Messages>().wz, "H31598", static_cast<double>(lines.size()), lines);
        std::string antwort = "J";
        ds.wnr = "H31599";
        if (!askAgain(antwort, "Noch eine Eingabe J/N ", 3, 30, kHerausnahmeTitel) || ds.esca || antwort != "J") return;
    }
}

}  // namespace veq
