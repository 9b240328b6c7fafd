/*
 * Puts one supplier's article records back from a backup set, into the tables for which the set
 * has a file. wgartkop makes one Plan per such table and passes the list through the stages: hold
 * opens and counts, confirm asks, build writes the new table beside the live one, then the files
 * are switched and the tables reorganised. The live tables stay open alone in their areas from
 * hold to their switch, so the counts shown and the records copied come from the same state.
 * Leaving before the switch goes through closeHeld, and a failed build also through dropWork.
 */
#include "maintenance/wgartkop.h"

#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/error.h"
#include "dbf/fieldguard.h"
#include "dbf/fileops.h"
#include "dbf/journal.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "maintenance/backuptarget.h"
#include "maintenance/setcheck.h"
#include "maintenance/supplierset.h"
#include "os/filetools.h"
#include "os/path.h"
#include "os/workfile.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/network.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/date.h"
#include "xb/text.h"

// This gate's pass of guarded fields (its key: dbf/fieldguard.h), made here alone.
auto dbf::gate::ArticleRestore::pass() { return FieldWritePass(); }

namespace veq {

namespace fs = std::filesystem;

namespace {

constexpr const char* kArticleBackupTitle = "Artikelsicherung";
// The area in which build opens the new table for appending and indexing. closeHeld closes it too,
// since a build that throws can leave it open.
constexpr int kRestoredTableArea = 99;

// One table of the restore: the live table held alone, the set's file, and the new
// table built beside the live one.
struct Plan {
    // Points at an element of supplierTables(), not at a copy: the plan relies on that list
    // staying in place.
    const SupplierTable* t = nullptr;
    std::string backup;  // native path of the set's file
    std::string live;    // native path of the live table
    // Empty until build names it, which tells dropWork that there is nothing to remove.
    std::string work;    // the new table, beside the live one
    // Its index files, each built beside the live one it replaces.
    std::vector<std::pair<std::string, std::string>> indexes;
    // supplier: live records that will be replaced; newer: those of them dated after the set;
    // others: live records that are kept; fromSet: the record count of the set's file; records:
    // the new table's count once both parts are in. Live records marked deleted are in none of the
    // first three.
    std::uint32_t supplier = 0, newer = 0, others = 0, fromSet = 0, records = 0;
    std::int64_t bytes = 0;  // of the new table
};

// The day a set was written: its manifest's, else its file's.
xb::Date setDay(const std::string& written, const std::string& file) {
    // Day at position 0, month at 3, year at 6: "05.03.2026" gives 5 March 2026. A shorter text,
    // such as an empty one, falls through to the file's time.
    if (written.size() >= 10)
        return xb::Date::fromYmd(std::stoi(written.substr(6, 4)), std::stoi(written.substr(3, 2)),
                                 std::stoi(written.substr(0, 2)));
    std::error_code ec;
    const auto t = fs::last_write_time(file, ec);
    // With an empty day hold counts no record as newer, so confirm shows no warning.
    if (ec) return {};
    // The file clock may have an epoch of its own, so the time is carried over as its distance
    // from now: a file written three hours ago becomes the system clock's now less three hours.
    const auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        t - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
    const std::time_t tt = std::chrono::system_clock::to_time_t(sys);
    const std::tm* tm = std::localtime(&tt);
    return xb::Date::fromYmd(tm->tm_year + 1900, tm->tm_mon + 1, tm->tm_mday);
}

// Goes through all plans, not just those hold has passed, so a refusal at the second table also
// releases the first.
void closeHeld(const std::vector<Plan>& plans) {
    dbf::workspace().area(kRestoredTableArea).close();
    for (const Plan& p : plans) dbf::workspace().area(p.t->area).close();
}

// Runs after closeHeld, because the new table may still be open when build throws. The live halves
// of the index pairs are not touched.
void dropWork(const std::vector<Plan>& plans) {
    for (const Plan& p : plans) {
        if (p.work.empty()) continue;
        os::removeOwnWork(p.work);
        os::removeOwnWork(dbf::memoPathFor(p.work));
        for (const auto& [work, live] : p.indexes) os::removeOwnWork(work);
    }
}

// The live table held alone in its area and measured against the set's file. Empty
// when it may be restored; otherwise why not.
std::string hold(Plan& p, const std::string& lkz, xb::Date day) {
    // Fills the plan's live path, counts and size as it goes. On a refusal the area may already be
    // open; the caller closes it.
    dbf::WorkArea& a = dbf::workspace().select(p.t->area);
    a.close();
    // Asked apart from the open, so that a missing table is not reported as one locked by another
    // workstation.
    if (!dbf::fileExists(dbf::findFile(os::native(netpath(p.t->table, folderOf("veqpfad")) + ".dbf"))))
        return "Datei " + p.t->table + " nicht vorhanden";
    if (!netopen(p.t->table, "E", 0, g<Network>().netdf, folderOf("veqpfad"), {}, "H"))
        return "Datei " + p.t->table + " von einer anderen Anwendung im Netz gesperrt";
    p.live = a.path();
    if (!a.hasField("LIEFERER")) return "Datei " + p.t->table + " ohne Feld LIEFERER (ältere Installation)";
    auto set = dbf::Table::tryOpen(p.backup, dbf::OpenMode::ReadOnly);
    if (!set) return "Sicherungsdatei " + fs::path(p.backup).filename().string() + " in Gebrauch";
    if (set->fieldIndex("LIEFERER") < 0)
        return "Sicherungsdatei " + fs::path(p.backup).filename().string() + " ohne Feld LIEFERER";
    p.fromSet = set->recCount();
    dbf::Table& t = a.table();
    std::vector<char> rec(static_cast<std::size_t>(t.recordLength()));
    const int lieferer = t.fieldIndex("LIEFERER"), datum = t.fieldIndex("DATUM");
    for (std::uint32_t r = 1; r <= t.recCount(); ++r) {
        if (!t.readRecord(r, rec.data(), dbf::Table::Read::Sequential) || dbf::Table::isDeleted(rec.data())) continue;
        // Just the field is trimmed, so lkz has to come without trailing blanks. build leaves
        // records out by the same test; if the two differed, the counts the user agreed to would
        // not be those of the new table.
        if (xb::rtrim(std::string(t.rawField(rec.data(), lieferer))) != lkz) {
            ++p.others;
            continue;
        }
        ++p.supplier;
        // Strictly later: for a set of 5 March a record dated 5 March does not count, one of 6
        // March does. A table without DATUM has no newer records.
        if (datum >= 0 && !day.empty() && t.getField(rec.data(), datum).date() > day) ++p.newer;
    }
    // A table header is 32 bytes, 32 more per field and one closing byte. With 20 fields, records
    // of 200 bytes, 1000 others and 50 from the set: 673 + 1050 * 200 = 210673.
    p.bytes = static_cast<std::int64_t>(32 + 32 * t.fieldCount() + 1) +
              static_cast<std::int64_t>(p.others + p.fromSet) * t.recordLength();
    return {};
}

// The new table: the live records of the other suppliers, then the set's records (`lieflese`).
void build(Plan& p, const std::string& lkz) {
    // Reads the live table and writes to work files alone. A failure is thrown to wgartkop, which
    // clears up for all plans.
    dbf::Table& t = dbf::workspace().area(p.t->area).table();
    p.work = dbf::siblingTemp(p.live);
    dbf::Table::create(p.work, t.structure());
    {
        // The block ends this exclusive hold before the same file is opened exclusively again as a
        // work area below.
        std::unique_ptr<dbf::Table> out = dbf::Table::tryOpen(p.work, dbf::OpenMode::Exclusive);
        if (!out) throw dbf::Error(p.work, "Arbeitsdatei in Gebrauch");
        std::vector<char> rec(static_cast<std::size_t>(t.recordLength()));
        const int lieferer = t.fieldIndex("LIEFERER");
        std::vector<int> memos;
        for (int i = 0; i < t.fieldCount(); ++i)
            if (t.fields()[static_cast<std::size_t>(i)].def.type == 'M') memos.push_back(i);
        for (std::uint32_t r = 1; r <= t.recCount(); ++r) {
            if (!t.readRecord(r, rec.data(), dbf::Table::Read::Sequential) || dbf::Table::isDeleted(rec.data()))
                continue;
            if (xb::rtrim(std::string(t.rawField(rec.data(), lieferer))) == lkz) continue;
            std::vector<char> written = rec;
            // A memo field holds just a reference into its table's own memo file. Copied raw it
            // would point into the live table's memo, so the content is read there and stored anew
            // through the new table.
            for (int m : memos) out->putField(written.data(), m, t.getField(rec.data(), m));
            out->appendRecord(written.data(), false);
        }
        out->flush();
    }
    dbf::WorkArea& w = dbf::workspace().select(kRestoredTableArea);
    if (!w.open(p.work, "NEU", dbf::OpenMode::Exclusive)) throw dbf::Error(p.work, "Arbeitsdatei in Gebrauch");
    w.appendFrom(p.backup);
    w.commit();
    // Taken while the table is open; the closing message uses it when the reorganisation does not
    // get done.
    p.records = w.recCount();
    // The new table's indexes take the live ones' places together with it: killed
    // after the switch, no table stands with the indexes of the one it replaced.
    for (const WantedIndex& ix : reorgeIndexes(p.t->table, w)) {
        // The pair is entered before the index is created, so dropWork finds a half-written index
        // when createIndex throws.
        p.indexes.emplace_back(dbf::siblingTemp(ix.path), ix.path);
        w.createIndex(p.indexes.back().first, ix.key, false, ix.descending);
    }
    w.close();
}

bool confirm(const std::vector<Plan>& plans, const std::string& lkz, const std::string& name, xb::Date day) {
    DialogState& d = g<DialogState>();
    d.wnr = "H3144";
    // Cleared first, because the result below reads it: an escape left from an earlier dialog
    // would count as a refusal.
    d.esca = false;
    std::uint32_t newer = 0;
    ui::GetList gl;
    frameTop(gl);
    gl.text(8, 5, "Noch vorhandene Artikel des Lieferers " + lkz + " werden gelöscht.");
    // Fractional, since the later lines are set half a row apart. Two tables take rows 9 and 10; a
    // warning then stands at 11.5 and the question at 13, without a warning at 11.5.
    double row = 9;
    for (const Plan& p : plans) {
        gl.text(row, 5, p.t->table + ": " + std::to_string(p.supplier) + " Sätze werden ersetzt durch " +
                            std::to_string(p.fromSet) + " Sätze der Sicherung");
        row += 1;
        newer += p.newer;
    }
    std::string antwort = "J";
    if (newer > 0) {
        gl.text(row + 0.5, 5, "Achtung: " + std::to_string(newer) + " Sätze des Lieferers sind neuer als die Sicherung " +
                                  name + " vom " + xb::dtoc(day, true));
        row += 1.5;
        antwort = " ";  // no answer proposed: the user decides
    }
    gl.text(row + 0.5, 5, "Lieferersicherung einlesen J/N");
    gl.get(row + 0.5, 60, ui::anchor(antwort, "antwort"), "!").withValid(oneOf(antwort, "JN"));
    frameButtons(gl);
    return ReadGui(gl, kArticleBackupTitle) && !d.esca && antwort == "J";
}

}  // namespace

void wgartkop() {
    Workstation& w = g<Workstation>();
    DialogState& d = g<DialogState>();
    w.w_rahmtext1 = "Rücksicherung der Artikel eines Lieferers von angegebenem Laufwerk";
    w.w_rahmtext2.clear();
    const std::string lwziel = xb::upper(xb::alltrim(g<FirmSettings>().dlwdf)).substr(0, 1);
    std::string lkz, sichneu;
    if (!askSupplierSet("H3141", kArticleBackupTitle, lkz, sichneu)) return;
    const std::string name = backupFolderName(lwziel, sichneu);
    // A name that cannot be turned into a native path leaves this empty, and the test below treats
    // it like a folder that is not there.
    std::string native;
    try {
        native = os::native(name);
    } catch (const std::exception&) {
    }
    std::error_code ec;
    if (native.empty() || !fs::is_directory(native, ec)) {
        tell("H3142", {"Sicherungsverzeichnis " + name + " nicht erreichbar", "Es wurde nichts zurückgesichert."});
        d.esca = true;
        return;
    }
    std::vector<Plan> plans;
    std::vector<std::string> files, absent;
    for (const SupplierTable& t : supplierTables()) {
        const std::string file = dbf::findFile((fs::path(native) / supplierFile(t, lkz)).string());
        // The names of absent files go into the list as well, so setAccepted is given the full set
        // and not just what was found.
        files.push_back(supplierFile(t, lkz));
        if (!dbf::fileExists(file)) {
            // One missing file does not end the run: its table is left out and named in the
            // closing message.
            absent.push_back(supplierFile(t, lkz) + " nicht in der Sicherung: " + t.table + " unverändert");
            continue;
        }
        Plan p;
        p.t = &t;
        p.backup = file;
        plans.push_back(p);
    }
    if (plans.empty()) {
        tell("H3142", {"Sicherungsdatei " + name + "\\" + supplierFile(supplierTables().front(), lkz) + " nicht vorhanden",
                       "Es wurde nichts zurückgesichert."});
        d.esca = true;
        return;
    }
    std::string written;
    if (!setAccepted({native, name, files, false, kArticleBackupTitle}, written)) {
        d.esca = true;
        return;
    }
    // Without a date in the manifest the first file found gives the day for all tables.
    const xb::Date day = setDay(written, plans.front().backup);
    for (Plan& p : plans) {
        // All tables are held before the user is asked and before anything is built, so a refusal
        // at the last one still costs nothing.
        if (std::string why = hold(p, lkz, day); !why.empty()) {
            closeHeld(plans);
            tell("H3143", {why, "Es wurde nichts zurückgesichert."});
            d.esca = true;
            return;
        }
    }
    std::int64_t needed = 0;
    for (const Plan& p : plans) needed += p.bytes;
    // One folder answers for all plans, since hold opens each table from the same one. Old and new
    // tables lie there side by side until the switch, so the new ones need their full size free.
    const std::int64_t free = os::freeSpaceAt(fs::path(plans.front().live).parent_path().string());
    // A negative figure does not stop the run. The message rounds up past the need: 2500000 bytes
    // are shown as 3 MB.
    if (free >= 0 && free <= needed) {
        closeHeld(plans);
        tell("H3143", {"Platte im aktuellen Laufwerk hat zuwenig freien Platz",
                       "Benötigt werden " + std::to_string(needed / 1000000 + 1) + " MB",
                       "Es wurde nichts zurückgesichert."});
        d.esca = true;
        return;
    }
    if (!confirm(plans, lkz, name, day)) {
        closeHeld(plans);
        d.esca = true;
        return;
    }
    try {
        for (Plan& p : plans) build(p, lkz);
    } catch (const std::exception& e) {
        closeHeld(plans);
        dropWork(plans);
        tell("H3143", {"Lieferer " + lkz + " nicht zurückgesichert, die aktuellen Dateien sind unverändert",
                       e.what()});
        d.esca = true;
        return;
    }
    // Every new table stands: now they take the live tables' places, each in one change.
    for (Plan& p : plans) {
        dbf::WorkArea& a = dbf::workspace().area(p.t->area);
        // Each pair is new file, then the place it takes. Table, memo and indexes go into one
        // list, so they change together; separate switches could leave a table with a memo or
        // index that is not its own.
        std::vector<std::pair<std::string, std::string>> renames{{p.work, p.live}};
        const std::string workMemo = dbf::findFile(dbf::memoPathFor(p.work));
        if (dbf::fileExists(workMemo)) renames.emplace_back(workMemo, dbf::memoPathFor(p.live));
        renames.insert(renames.end(), p.indexes.begin(), p.indexes.end());
        // The supplier's articles as the set holds them, their stock with them.
        a.table().journal().switchFiles(dbf::gate::ArticleRestore::pass(), renames);
        a.close();
    }
    std::vector<std::string> lines{"Lieferer " + lkz + " zurückgesichert aus " + name};
    std::vector<std::string> skipped = absent;
    ReorgeOptions options;
    // build appends the set's records without comparing them with those already there, so
    // duplicates are left to the reorganisation.
    options.doppel = true;
    for (const Plan& p : plans) {
        const ReorgeResult r = p.t->reorge(options);
        lines.push_back(p.t->table + ": " + std::to_string(p.supplier) + " gelöscht, " + std::to_string(p.fromSet) +
                        " angehängt, " + std::to_string(r.done ? r.after : p.records) + " Sätze");
        if (!r.done) skipped.push_back(p.t->table + ": Indexdateien nicht erstellt - Reorganisation aufrufen");
    }
    // Notes fill up to six lines: after two restored tables three lines are taken, so three notes
    // fit.
    for (std::size_t i = 0; i < skipped.size() && lines.size() < 6; ++i) lines.push_back(skipped[i]);
    if (skipped.empty()) lines.push_back("Alle Rücksicherungen durchgeführt");
    // Set for an absent file or an index not built, too, although the tables already switched stay
    // restored.
    d.esca = !skipped.empty();
    dbf::workspace().select(area::LIEFDAT);
    tell("H3145", lines);
}

}  // namespace veq
