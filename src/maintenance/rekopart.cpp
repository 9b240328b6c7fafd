#include "maintenance/rekopart.h"

#include <filesystem>
#include <optional>
#include <optional>
#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/drives.h"
#include "common/nbox.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/runningprograms.h"
#include "dbf/error.h"
#include "dbf/filelock.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "finance/restoredhandovers.h"
#include "finance/ruecksicherungsprotokoll.h"
#include "finance/uebergabelauf.h"
#include "maintenance/backupset.h"
#include "maintenance/backuptarget.h"
#include "maintenance/masterset.h"
#include "maintenance/restorednumbers.h"
#include "maintenance/rueber.h"
#include "maintenance/setcheck.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/sofortnummer.h"
#include "print/sorech3.h"
#include "sales/bvumsatztable.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRestoreTitle = "Rücksicherung von Stammdateien";

// One J/A/N (or J/N) entry dialog; "" when cancelled.
std::string answerOf(const std::string& helpId, const std::vector<std::string>& lines, const std::string& prompt,
                     std::string answer, const std::string& allowed, const std::string& name) {
    DialogState& d = g<DialogState>();
    d.wnr = helpId;
    d.esca = false;
    ui::GetList gl;
    frameTop(gl);
    double row = 8;
    for (const std::string& l : lines) {
        gl.text(row, 5, l);
        row += 1;
    }
    gl.text(row + 0.5, 5, prompt);
    gl.get(row + 0.5, 60, ui::anchor(answer, name), "!").withValid(oneOf(answer, allowed));
    frameButtons(gl);
    if (!ReadGui(gl, kRestoreTitle) || d.esca) return {};
    return answer;
}

// The kept numbers of the immediate invoices, to come back with SORECH in one switch:
// their work file made from the set's copy; where the set carries none (written before
// it carried them) or its copy can't be read, none, the live ones staying, named.
std::vector<std::pair<std::string, std::string>> immediateNumbersBeside(const std::string& native,
                                                                       std::vector<std::string>& skipped) {
    bool inSet = false;
    std::string why;
    if (auto work = sofortnummernVorbereiten(native, inSet, why)) return {*work};
    skipped.push_back(immediateNumbersLine((inSet ? why : "nicht in der Sicherung") + ", bleiben unverändert"));
    return {};
}

// What a hand-over killed on the way left in its journal, settled against DEBIT as it
// stands; false where that run is another workstation's to settle (told).
bool handOverSettled(UebergabeLauf& handOver) {
    if (!buchungsdateiDa()) return true;
    OpenedTables tables;
    if (!dbf::workspace().area(area::DEBIT).used()) tables.add(area::DEBIT);
    const KeepSelected keep;
    if (!debitDa()) {
        tell("H3121", {"Die Buchungsdatei DEBIT.DBF fehlt oder ist gesperrt"});
        return false;
    }
    return handOver.aufraeumen(dbf::workspace().area(area::DEBIT));
}

// No colleague's program runs while the tables are replaced: what he saved meanwhile
// would be gone, his screen saying it was saved. The restore's mark keeps new starts out
// from here on; the programs that run are named and waited for, or the user leaves.
bool aloneOnTheInstallation(const RestoreAlone& alone) {
    if (!alone.held()) {
        std::vector<std::string> lines;
        if (!alone.holder().empty()) lines.push_back("Die Rücksicherung läuft bereits an " + alone.holder());
        lines.push_back("Es wurde nichts zurückgesichert.");
        tell("H3121", lines);
        return false;
    }
    for (std::optional<std::vector<std::string>> others = otherPrograms(); !others || !others->empty();
         others = otherPrograms()) {
        if (!others) {
            // A colleague's program unseen is one the restore would run beside.
            tell("H3121", {"Welche Programme an anderen Arbeitsplätzen laufen, ist nicht zu sehen:",
                           "an der Stelle von VEQLAUF.LCK im Stammverzeichnis steht keine lesbare Datei.",
                           "Es wurde nichts zurückgesichert."});
            return false;
        }
        std::vector<std::string> lines{"Das Programm läuft noch an anderen Arbeitsplätzen:"};
        for (std::string& l : contentLines("  ", *others)) lines.push_back(std::move(l));
        lines.push_back("Was dort gespeichert wird, ersetzte die Rücksicherung: bitte dort beenden.");
        lines.push_back("Abwarten oder Ende mit ESC");
        bool waits = true;
        g<DialogState>().wnr = "H3121";
        nbox(g<Messages>().wz, "H3121", static_cast<double>(lines.size()), lines, &waits);
        if (!waits) {
            tell("H3121", {"Es wurde nichts zurückgesichert."});
            return false;
        }
    }
    return true;
}

void cancelled() {
    chdir(g<Session>().exepfad);
    g<DialogState>().esca = true;
}

}  // namespace

void rekopart() {
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Rückkopieren der Datensicherung Stammdateien (vom letzten Programmaufruf)";
    w.w_rahmtext2 = "in die aktuellen Stammdateien (Artikel, Warengruppen, etc.)";
    const std::string first = answerOf("H3120", {}, "Stammdateien wirklich überschreiben J/N", "N", "JAN", "antwort");
    if (first.empty()) return cancelled();
    if (first == "N") return;

    std::string lwziel = xb::alltrim(g<FirmSettings>().dlwdf).substr(0, 1);
    {
        DialogState& d = g<DialogState>();
        d.wnr = "H3121";
        ui::GetList gl;
        frameTop(gl);
        gl.text(8, 5, "Stammdateien wirklich überschreiben J/N  " + first);
        gl.text(9.5, 5, "Sicherungslaufwerk");
        gl.get(9.5, 30, ui::anchor(lwziel, "lwziel"), "!");
        frameButtons(gl);
        if (!ReadGui(gl, kRestoreTitle) || d.esca) return cancelled();
    }
    const std::string name = backupFolderName(lwziel, g<Folders>().sichpfad);
    std::string native;
    try {
        native = os::native(name);
    } catch (const std::exception&) {
    }
    std::error_code ec;
    if (native.empty() || !fs::is_directory(native, ec)) {
        tell("H3121", {"Sicherungsverzeichnis " + name + " nicht erreichbar", "Es wurde nichts zurückgesichert."});
        return;
    }
    // Every table of the set, the tables of a pattern (the order lines of each year) as
    // the set holds them.
    std::vector<MasterTable> tables;
    for (const MasterTable& entry : masterTables())
        for (MasterTable& t : tablesOf(entry, native)) tables.push_back(std::move(t));
    SetCheck check{native, name, {}, true, kRestoreTitle};
    for (const MasterTable& t : tables) {
        const std::string path = dbf::findFile((fs::path(native) / (t.setName + ".DBF")).string());
        if (dbf::fileExists(path)) check.files.push_back(t.setName + ".DBF");
    }
    // The set is only read: a set kept in versions by hard links is read as it stands.
    const dbf::SecondNamesReadBelow setFiles(native);
    std::optional<Manifest> manifest;
    if (!setAccepted(check, manifest)) return;
    const std::string written = manifest ? manifest->written : std::string();

    // No hand-over marks rows of a DEBIT being replaced; what one killed on the way left
    // is settled first, so that the marks read next are what the runs handed over.
    UebergabeLauf handOver("Rücksicherung Stammdateien");
    if (!handOver.gehalten() || !handOverSettled(handOver)) {
        tell("H3121", {"Es wurde nichts zurückgesichert."});
        return;
    }
    const RestoreAlone alone;
    if (!aloneOnTheInstallation(alone)) return;
    // A cash sale a workstation ended before its booking is settled first, as its next
    // opener would: booked where its receipt was put out, so that it is kept.
    if (os::isFile(netpath("BVUMSATZ", g<Folders>().veqpfad) + ".DBF")) openBvumsatz();
    // The documents put out since the set, asked of every store before anything changes.
    const NummernVorDerRuecksicherung numbersBefore = nummernVorDerRuecksicherung();
    std::vector<Satztabelle> setTables;
    for (const MasterTable& t : tables) setTables.push_back({t.name, t.folder, t.setName});
    UebergabenVorher handedOverBefore = uebergebeneBuchungen(numbersBefore.belege, native, setTables);
    handedOverBefore.zaehler = numbersBefore.zaehler;
    for (const Belegeintrag& e : numbersBefore.belege)
        if (e.traeger.quelle == "VORDAT") handedOverBefore.auftraege.push_back(e);
    // On the disk before the first table is replaced: a restore killed on the way leaves
    // the marks for whatever holds the hand-over's lock next.
    try {
        ruecksicherungVormerken(handedOverBefore);
    } catch (const dbf::Error& e) {
        tell("H3121", {"Das Protokoll der Rücksicherung lässt sich nicht schreiben:", e.what(),
                       "Es wurde nichts zurückgesichert."});
        return;
    }
    dbf::workspace().closeAll();
    dbf::workspace().select(1);
    std::vector<std::string> skipped;
    std::vector<MasterTable> done;
    std::vector<std::string> olderCopies;  // tables brought back from a copy an earlier backup wrote
    for (const MasterTable& t : tables) {
        RestoreStep step{t, native, name, written, lwziel, {}, {}};
        if (manifest) step.copyWritten = keptCopyWritten(*manifest, t.setName + ".DBF");
        if (keepsImmediateNumbers(t)) step.beside = [&] { return immediateNumbersBeside(native, skipped); };
        const RestoreOutcome r = rueber(step);
        if (r.kind == RestoreOutcome::Kind::Cancelled) {
            skipped.push_back("abgebrochen vor " + t.title);
            break;
        }
        if (r.kind == RestoreOutcome::Kind::Restored) {
            done.push_back(t);
            if (!r.olderCopy.empty()) olderCopies.push_back(t.title + ": " + r.olderCopy);
        } else if (r.why != "an der Quelle nicht vorhanden")
            skipped.push_back(t.title + ": " + r.why);
    }
    dbf::workspace().select(1);
    // The bookings and receivables come back first: what the jobs keep is read from them.
    RuecksicherungsEnde ende = ruecksicherungsEnde(handedOverBefore);
    std::vector<std::string> lines{std::to_string(done.size()) + " Dateien zurückgesichert aus " + name};
    for (std::string& l : contentLines("Zurückgesichert: ", groupsOf(done))) lines.push_back(std::move(l));
    lines.insert(lines.end(), olderCopies.begin(), olderCopies.end());
    for (std::string& l : replacedLines(done)) lines.push_back(std::move(l));
    // What the jobs keep is said first: the next print of each depends on it.
    for (std::string& l : ende.auftraege) lines.push_back(std::move(l));
    if (skipped.empty()) lines.push_back("Alle Rücksicherungen durchgeführt");
    lines.insert(lines.end(), skipped.begin(), skipped.end());
    for (std::string& l : nummernNachDerRuecksicherung(numbersBefore, native)) lines.push_back(std::move(l));
    for (std::string& l : ende.buchungen) lines.push_back(std::move(l));
    // Its rows kept, its jobs given their numbers and its counters kept: nothing left for
    // the next one to settle.
    if (ende.ganz) ruecksicherungErledigt();
    dbf::workspace().select(1);
    tell("H3123", lines);
}

}  // namespace veq
