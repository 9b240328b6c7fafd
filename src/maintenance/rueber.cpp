#include "maintenance/rueber.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <filesystem>
#include <vector>

#include "common/dialogkit.h"
#include "common/drives.h"
#include "common/format.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/error.h"
#include "dbf/fieldguard.h"
#include "dbf/fileops.h"
#include "data/unopenedfile.h"
#include "dbf/journal.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "maintenance/backupset.h"
#include "maintenance/tablestep.h"
#include "os/path.h"
#include "os/workfile.h"
#include "state/dialogstate.h"
#include "state/network.h"
#include "state/session.h"
#include "ui/getlist.h"
#include "xb/expr.h"
#include "xb/text.h"

// This gate's pass of guarded fields (its key: dbf/fieldguard.h), made here alone.
auto dbf::gate::MasterRestore::pass() { return FieldWritePass(); }

namespace veq {

namespace fs = std::filesystem;

namespace {

constexpr int kRestoreArea = 98;
constexpr int kNewTableArea = 99;

bool sameKey(const xb::Value& a, const xb::Value& b) {
    if (a.isText() && b.isText()) return xb::rtrim(a.text()) == xb::rtrim(b.text());
    return a == b;
}

std::string fileTime(const std::string& path) {
    std::error_code ec;
    const auto t = fs::last_write_time(path, ec);
    if (ec) return {};
    const auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        t - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
    const std::time_t tt = std::chrono::system_clock::to_time_t(sys);
    char buf[32];
    std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", std::localtime(&tt));
    return buf;
}

// "19.12.2026 20:15:03" as a sortable "20261219201503".
std::string sortable(const std::string& t) {
    if (t.size() < 19) return {};
    return t.substr(6, 4) + t.substr(3, 2) + t.substr(0, 2) + t.substr(11, 2) + t.substr(14, 2) + t.substr(17, 2);
}

// What a table holds, for the question: its records, or that the engine finds it damaged
// (the very table a restore is for must not end the restore before it is asked).
std::string holding(const std::string& path) {
    try {
        auto t = dbf::Table::tryOpen(path, dbf::OpenMode::ReadOnly);
        return saetze(t ? t->recCount() : 0);
    } catch (const dbf::Error& e) {
        if (dbf::refusedForWhatStandsThere(e)) return standingRefusalLines(e).front();
        return "beschädigt";
    }
}

// "Sicherung vom 19.12.2026 20:15:03", or of a kept copy whose backup is not known.
std::string backupOfTime(const std::string& time) {
    return time == kUnknownBackupTime ? "Sicherung unbekannten Datums" : "Sicherung vom " + time;
}

// Whether the set's copy of the table is one an earlier backup wrote, kept by the set's.
bool olderCopy(const RestoreStep& s) {
    return !s.copyWritten.empty();
}

// What the set's own backup did not write, for the question and the summary.
std::string notBackedUp(const RestoreStep& s) {
    return "bei der " + backupOfTime(s.backupWritten) + " nicht gesichert";
}

// The question for one table; "" when cancelled.
std::string ask(const RestoreStep& s, const std::string& live, const std::string& backup) {
    DialogState& d = g<DialogState>();
    std::string antwort = " ";
    d.wnr = "H3122";
    d.esca = false;
    ui::GetList gl;
    frameTop(gl);
    gl.text(8, 5, "Sicherungslaufwerk  " + s.lwziel + "   Sicherung " + s.backupName);
    gl.text(9, 5, "( J ) = aktuelle Datei überschreiben, bestehende Datei wird zerstört");
    gl.text(10, 5, "( A ) = an aktuelle Datei anhängen, nur gleiche Schlüsselnummern werden  überschrieben");
    gl.text(11, 5, "( N ) = abbrechen");
    const std::string liveTime = dbf::fileExists(live) ? fileTime(live) : std::string();
    const std::string backupTime = olderCopy(s)            ? s.copyWritten
                                   : s.backupWritten.empty() ? fileTime(backup)
                                                             : s.backupWritten;
    const bool liveNewer = !liveTime.empty() && sortable(liveTime) > sortable(backupTime);
    if (liveNewer) {
        gl.text(12.5, 5, "Achtung: die aktuelle Datei ist neuer als die Sicherung");
        gl.text(13.5, 5, "aktuelle Datei vom " + liveTime + ", " + holding(live));
    }
    if (olderCopy(s))
        gl.text(14.5, 5, backupOfTime(backupTime) + " (aus einer früheren Sicherung; " + notBackedUp(s) + "), " +
                             holding(backup));
    else if (liveNewer)
        gl.text(14.5, 5, backupOfTime(backupTime) + ", " + holding(backup));
    gl.text(16, 5, s.table.title + " überspielen A/J/N");
    gl.get(16, 60, ui::anchor(antwort, "antwort"), "!").withValid(oneOf(antwort, "AJN"));
    frameButtons(gl);
    if (!ReadGui(gl, "Rücksicherung von Stammdateien") || d.esca) return {};
    return antwort;
}

void dropWork(const std::string& work) {
    os::removeOwnWork(work);
    os::removeOwnWork(dbf::memoPathFor(work));
}

// The records of the new table: the backup's, or the live ones with the backup's
// appended and the duplicates of the key removed. Answers the records it holds.
std::uint32_t buildWork(const RestoreStep& s, const std::string& answer, dbf::WorkArea& live,
                        const std::string& backup, const std::string& work) {
    dbf::Workspace& ws = dbf::workspace();
    if (answer == "J") {
        dbf::WorkArea& b = ws.select(kNewTableArea);
        b.close();
        if (!b.open(backup, "SICHERUNG", dbf::OpenMode::ReadOnly)) throw dbf::Error(backup, "nicht lesbar");
        b.setFilter(".not. dele()");
        b.goTop();
        const std::uint32_t n = b.copyTo(work);
        b.close();
        return n;
    }
    live.setOrder(0);
    live.goTop();
    live.copyTo(work);
    dbf::WorkArea& w = ws.select(kNewTableArea);
    w.close();
    if (!w.open(work, "NEU", dbf::OpenMode::Exclusive)) throw dbf::Error(work, "nicht zu öffnen");
    w.appendFrom(backup);
    if (!s.table.doppel.empty()) {
        const std::string order = dbf::siblingTemp(fs::path(work).replace_extension(".ntx").string());
        try {
            w.createIndex(order, s.table.doppel);
            doppel(w, s.table.doppel);
            w.clearIndexes();
        } catch (...) {
            w.clearIndexes();
            os::removeOwnWork(order);
            throw;
        }
        os::removeOwnWork(order);
    }
    w.pack();
    const std::uint32_t n = w.recCount();
    w.close();
    return n;
}

// The catalogue's index files of the table, built over the new records of `work` into
// work files beside the live index files, each as (its work file, the live index file):
// they come in with the table in its switch, never after it.
std::vector<std::pair<std::string, std::string>> indexesBeside(const RestoreStep& s, const std::string& work) {
    dbf::WorkArea& w = dbf::workspace().select(kNewTableArea);
    w.close();
    if (!w.open(work, "NEU", dbf::OpenMode::Exclusive)) throw dbf::Error(work, "nicht zu öffnen");
    TableStep step;
    step.table = s.table.name;
    step.folder = s.table.folder;
    std::vector<std::pair<std::string, std::string>> built;
    try {
        for (const WantedIndex& ix : stepIndexes(step, w, StepContext{})) {
            const std::string live = dbf::findFile(ix.path);
            built.emplace_back(w.buildIndexBeside(live, ix.key, false, ix.descending), live);
        }
    } catch (...) {
        w.close();
        for (const auto& [besideWork, live] : built) os::removeOwnWork(besideWork);
        throw;
    }
    w.close();
    return built;
}

}  // namespace

void doppel(dbf::WorkArea& a, const std::string& schluessel) {
    xb::Expr key = xb::Expr::compile(schluessel, a);
    a.goTop();
    while (!a.eof()) {
        const xb::Value held = key.eval(a);
        const auto at = static_cast<std::uint32_t>(a.recno());
        a.skip(1);
        if (a.eof()) break;
        if (sameKey(key.eval(a), held)) {
            const auto next = static_cast<std::uint32_t>(a.recno());
            a.goTo(at);
            a.deleteRecord();
            a.goTo(next);
        }
    }
    a.commit();
}

RestoreOutcome rueber(const RestoreStep& s) {
    RestoreOutcome out;
    const std::string backup = dbf::findFile((fs::path(s.backupFolder) / (s.table.setName + ".DBF")).string());
    if (!dbf::fileExists(backup)) {
        out.why = "an der Quelle nicht vorhanden";
        return out;
    }
    const std::string folder = folderOf(s.table.folder);
    const std::string live = dbf::findFile(os::native(netpath(s.table.name, folder) + ".dbf"));
    std::string answer = ask(s, live, backup);
    if (answer.empty()) {
        chdir(g<Session>().exepfad);
        g<DialogState>().esca = true;
        out.kind = RestoreOutcome::Kind::Cancelled;
        return out;
    }
    if (answer == "N") {
        out.why = "Antwort N";
        return out;
    }
    const bool liveExists = dbf::fileExists(live);
    if (answer == "A" && (!s.table.append || !liveExists)) answer = "J";
    out.answer = answer;

    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& a = ws.select(kRestoreArea);
    a.close();
    // A live table the engine finds damaged can't be held, nor be appended to: only the
    // backup's records take its place, renamed over it (no workstation can open it).
    bool damaged = false;
    try {
        if (liveExists && !netopen(s.table.name, "E", 0, g<Network>().netdf, folder, {}, "H")) {
            a.close();
            out.why = "von einer anderen Anwendung im Netz gesperrt";
            return out;
        }
    } catch (const dbf::Error& e) {
        a.close();
        // What stands at the table's name (a second name, a link) is no damage a restore
        // mends: it is named, and the table left as it stands, whatever the answer.
        if (dbf::refusedForWhatStandsThere(e)) {
            out.why = "nicht zurückgesichert: " + standingRefusalLines(e).front();
            return out;
        }
        if (answer != "J") {
            out.why = std::string("die aktuelle Datei ist beschädigt (") + e.what() + "), nur J stellt sie wieder her";
            return out;
        }
        damaged = true;
    }
    const std::string target = liveExists ? live : os::native(netpath(s.table.name, folder) + ".DBF");
    const std::string work = dbf::siblingTemp(target);
    std::vector<std::pair<std::string, std::string>> renames;
    try {
        out.records = buildWork(s, answer, a, backup, work);
        // The index files first: where no journal holds the switch (no live table, or a
        // damaged one), a kill between the renames leaves the new indexes before the
        // table they index, never the old ones beside the new table.
        renames = indexesBeside(s, work);
        renames.emplace_back(work, target);
        const std::string workMemo = dbf::findFile(dbf::memoPathFor(work));
        if (dbf::fileExists(workMemo)) renames.emplace_back(workMemo, dbf::memoPathFor(target));
        if (s.beside)
            for (auto& file : s.beside()) renames.push_back(std::move(file));
        // The set's records in the table's place, the fields a gate decides as the set
        // holds them: what the restore puts back after them is its own business.
        if (liveExists && !damaged) {
            a.table().journal().switchFiles(dbf::gate::MasterRestore::pass(), renames);
        } else {
            for (const auto& [from, to] : renames) {
                if (dbf::fileExists(to)) dbf::switchInFile(dbf::gate::MasterRestore::pass(), to, from);
                else dbf::renameFile(from, to);
            }
        }
        a.close();
    } catch (const std::exception& e) {
        ws.area(kNewTableArea).close();
        a.close();
        dropWork(work);
        for (const auto& [made, live] : renames) os::removeOwnWork(made);
        out.why = std::string("nicht zurückgesichert, die aktuelle Datei ist unverändert (") + e.what() + ")";
        return out;
    }
    out.kind = RestoreOutcome::Kind::Restored;
    if (olderCopy(s)) out.olderCopy = "Kopie der " + backupOfTime(s.copyWritten) + " (" + notBackedUp(s) + ")";
    return out;
}

}  // namespace veq
