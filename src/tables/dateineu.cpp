/*
 * Changes one field of one chosen table (added, altered or deleted) and then writes a start value
 * into it; a second entry point, erweitern, widens a table the caller has already open to a newer
 * layout. dateineu leads the dialogs: it opens the table exclusive, struktur edits the field list
 * and hands it to rebuild, which leaves the area closed, and feldinhalt opens the new table again
 * to fill the field. DateineuState carries the entries and results between these steps, above all
 * rebuilt (the files were replaced) and sdel (a deletion, so no fill). Both ways copy the records
 * through dbf::changeStructure and let the switch happen only when the number carried equals the
 * number of undeleted records counted beforehand.
 */
#include "tables/dateineu.h"

#include <algorithm>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/popfile.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/restructure.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/workstation.h"
#include "tables/catalogue.h"
#include "ui/entry.h"
#include "ui/getlist.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

namespace fs = std::filesystem;

const char* const kTitle = "Änderung der Dateistruktur einer Datei";
const char* const kWarning = "Nur nach Datensicherung und Rücksprache mit VEQ durchführen";

// The number stays in the dialog state after the box is gone, so dateineu sets H3800 again before
// each round of its field dialog.
void message(const std::string& wnr, std::vector<std::string> lines) {
    g<DialogState>().wnr = wnr;
    nbox(g<Messages>().wz, wnr, static_cast<double>(lines.size()), lines);
}

// --- names ------------------------------------------------------------------------------------

// The name without its extension: the part before the last point of the file name,
// whatever points the folders hold.
std::string withoutExtension(const std::string& name) {
    // A point before the last slash belongs to a folder: "C:\daten.alt\kunden" comes back whole,
    // while "C:\daten.alt\kunden.dbf" loses its ending.
    const std::size_t slash = name.find_last_of("\\/");
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name;
    return name.substr(0, dot);
}

// Folder (with its backslash) and base name of a table name in the system's form.
std::pair<std::string, std::string> splitName(const std::string& pfad1) {
    // "C:\daten\kunden" gives "C:\daten\" and "kunden". A drive without a folder, "C:kunden", is
    // taken as the root "C:\", and a bare name as lying in the current folder.
    const std::size_t cut = pfad1.find_last_of('\\');
    if (cut != std::string::npos) return {pfad1.substr(0, cut + 1), pfad1.substr(cut + 1)};
    if (pfad1.size() > 2 && pfad1[1] == ':') return {pfad1.substr(0, 2) + "\\", pfad1.substr(2)};
    std::string here = os::systemName(os::currentFolder());
    if (here.empty() || here.back() != '\\') here += '\\';
    return {here, pfad1};
}

// A pattern names no single table, so dateineu treats such an entry as if nothing had been chosen
// and asks again.
bool endsWithPattern(const std::string& name) {
    return xb::upper(xb::right(name, 5)) == "*.DBF";
}

// Opens the table exclusive in the current work area, one try without waiting.
bool openExclusive(const std::string& pfad1) {
    auto [folder, name] = splitName(pfad1);
    // False therefore stands for a missing file as well as for a refused opening; the result does
    // not tell the two apart.
    if (!os::isFile(netpath(name, folder) + ".dbf")) return false;
    return netopen(name, "E", 0, 0, folder);
}

void reportLocked(const std::string& pfad1) {
    message("H9010", {"Datei " + pfad1 + " von einer anderen Anwendung im Netz gesperrt",
                      "Die Dateistruktur kann jetzt nicht geändert werden"});
}

// --- index files -----------------------------------------------------------------------------

// The index files beside a table (native path): those of its catalogue entry and
// those the area had open, each once, as they lie on disk.
std::vector<std::string> indexFilesOf(const std::string& table, const std::vector<std::string>& open) {
    std::vector<std::string> out;
    auto addOnce = [&out](const std::string& path) {
        // The path is resolved to the file on disk before it is compared, so an index named by the
        // catalogue and also open in the area is listed once. Files that do not exist are left out
        // without a message.
        const std::string real = dbf::findFile(path);
        if (!dbf::fileExists(real)) return;
        for (const std::string& o : out)
            if (fs::path(o) == fs::path(real)) return;
        out.push_back(real);
    };
    const fs::path p(table);
    const std::string base = p.stem().string();
    // For A1234 the entry is "A#" and the number part "1234", which indexFileName puts in place of
    // '#'. A table the catalogue does not know contributes only the indexes that were open.
    if (const TableDef* def = findTable(base)) {
        const std::string number = numberPart(*def, base);
        for (const IndexDef& ix : def->indexes) addOnce((p.parent_path() / (indexFileName(ix, number) + ".ntx")).string());
    }
    for (const std::string& o : open) addOnce(o);
    return out;
}

// Adds the index files to the area (their keys as stored); answers those that no
// longer fit the table.
std::vector<std::string> addIndexes(dbf::WorkArea& a, const std::vector<std::string>& files) {
    std::vector<std::string> refused;
    for (const std::string& f : files) {
        try {
            a.addIndex(f);
        } catch (const std::exception&) {
            // One unreadable index does not keep the others from being added. Only its file name
            // is kept, for the message in rebuild.
            refused.push_back(fs::path(f).filename().string());
        }
    }
    return refused;
}

// --- fill values -----------------------------------------------------------------------------

enum class Fill { None, Write, Unreadable };

// What feldinhalt writes: nothing, a value, or a fill value that can't be read.
// Text and logical fields take the first flen characters; numbers and dates are read
// whole, since a cut "24.12.2025" would be another date.
Fill fillValue(const DateineuState& s, xb::Value& out) {
    // The entered field length cuts text before it is trimmed: with length 5, "Hamburg" is written
    // as "Hambu".
    const int width = static_cast<int>(s.flen);
    const std::string type = xb::upper(xb::alltrim(s.ftype));
    if (type == "L") {
        // A logical field has no "nothing to write" case: a T within the length gives true, and
        // everything else, an empty entry included, gives false.
        out = xb::Value(xb::at("T", xb::left(s.feld2, width)) > 0);
        return Fill::Write;
    }
    if (type == "C") {
        const std::string t = xb::alltrim(xb::left(s.feld2, width));
        if (t.empty()) return Fill::None;
        out = xb::Value(t);
        return Fill::Write;
    }
    const std::string t = xb::alltrim(s.feld2);
    if (t.empty()) return Fill::None;
    if (type == "N") {
        double x = 0;
        const int dec = static_cast<int>(s.fdec);
        if (!readFillNumber(t, x)) return Fill::Unreadable;
        // Rounding comes before the width test because it can add a place. With length 5 and 2
        // decimals, 99.994 becomes 99.99 and fits, but 99.996 becomes 100.00, needs six places,
        // and str answers with asterisks.
        x = xb::round(x, dec);
        if (xb::str(x, width, dec).find('*') != std::string::npos) return Fill::Unreadable;
        out = xb::Value(x, dec);
        return Fill::Write;
    }
    if (type == "D") {
        const std::optional<xb::Date> d = xb::readDate(t);
        if (!d || d->empty()) return Fill::Unreadable;
        out = xb::Value(*d);
        return Fill::Write;
    }
    return Fill::None;  // memo fields are never filled
}

// --- the rebuild ------------------------------------------------------------------------------

std::uint32_t liveRecords(dbf::Table& t) {
    // Records marked as deleted are left out: 100 records with 3 marked give 97, and the copy must
    // carry exactly 97 before the files may be switched.
    std::vector<char> rec(static_cast<std::size_t>(t.recordLength()));
    std::uint32_t n = 0;
    const std::uint32_t count = t.refresh();
    for (std::uint32_t r = 1; r <= count; ++r) {
        t.readRecord(r, rec.data(), dbf::Table::Read::Sequential);
        if (!dbf::Table::isDeleted(rec.data())) ++n;
    }
    return n;
}

// Builds the new table beside the old one with indexes for it, copies the records,
// and switches table, memo and index files in one step when the counts agree.
// Answers whether the table's files were replaced; the area is closed afterwards.
bool rebuild(DateineuState& s, dbf::WorkArea& a, const dbf::Structure& list) {
    // The paths are gathered before addIndexes changes the area's list, so that open indexes
    // outside the catalogue are carried to the new table too. Orders count from 1.
    std::vector<std::string> open;
    for (int i = 1; i <= a.orderCount(); ++i) open.push_back(a.orderInfo(i).path);
    // Index files that can't be read over the old table can't be built for the new one.
    const std::vector<std::string> refused = addIndexes(a, indexFilesOf(a.path(), open));
    std::string failure;
    bool switched = false;
    try {
        // The function passed here decides on the switch. With 97 live records and 96 carried it
        // answers false, the old files stay, and satzzahl1 keeps the 96 for the message.
        switched = dbf::changeStructure(a, list, [&s](std::uint32_t carried) {
            s.satzzahl1 = carried;
            return carried == s.satzzahl;
        });
        if (!switched)
            failure = std::to_string(s.satzzahl1) + " von " + std::to_string(s.satzzahl) + " Sätzen übernommen";
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // The area is closed after success and failure alike; feldinhalt relies on this to open the
    // new table with its indexes afresh.
    if (a.used()) a.close();
    if (!failure.empty()) {
        message("H3806", {"Prozess fehlgeschlagen", failure, "Die Datei ist unverändert"});
        return false;
    }
    // A refused index does not undo the change: the table is already switched, so the user is told
    // which files need the reorganisation and the answer is still true.
    if (!refused.empty()) {
        std::string names;
        for (const std::string& r : refused) names += (names.empty() ? "" : ", ") + r;
        message("H3806", {"Indexdateien nicht neu aufgebaut: " + names, "Reorganisation aufrufen"});
    }
    return true;
}

// --- dialogs ---------------------------------------------------------------------------------

// The standard frame of both dialogs.
void addFrame(ui::GetList& gl) {
    windowFrame(gl).withId("oStatic1");
    frameLines(gl);
    helpIdText(gl);
    frameButtons(gl);
}

bool fileDialog(DateineuState& s) {
    ui::GetList gl;
    addFrame(gl);
    gl.text(10, 5, "Datei");
    gl.get(10 + g<Workstation>().hz, 15, ui::anchor(s.datei3, "datei3")).withPopupAction(tablePopup());
    return ReadGuiTab(gl, g<DialogState>().titelzeile);
}

// The entries are bound to the fields of s, so after a refused fill value the dialog shows again
// what was typed. The fill text has no check of its own here, because whether it can be read
// depends on type and length; dateineu tests it once the dialog is done.
bool fieldDialog(DateineuState& s) {
    ui::GetList gl;
    addFrame(gl);
    const double col = 23;
    gl.text(10, 5, "Datei");
    gl.text(10, col, s.datei3 + std::string(8, ' '));
    gl.text(11.5, 5, "Feldname");
    gl.get(11.5 + g<Workstation>().hz, col, ui::anchor(s.feld1, "feld1")).withValid([&s] { return feldpruef(s); });
    gl.text(13, 5, "Feldtyp");
    gl.get(13 + g<Workstation>().hz, col, ui::anchor(s.ftype, "ftype"), "!").withValid([&s] {
        const std::string t = xb::alltrim(s.ftype);
        return t.size() == 1 && std::string_view("CNMDL").find(t[0]) != std::string_view::npos;
    });
    gl.text(14.5, 5, "Feldlänge");
    // Zero is allowed on purpose of the dialog: it is how the user asks struktur to delete the
    // field.
    gl.get(14.5 + g<Workstation>().hz, col, ui::anchor(s.flen, "flen"), "999").withValid([&s] {
        return s.flen >= 0 && s.flen <= 999;
    });
    gl.text(16, 5, "Nachkommastellen");
    gl.get(16 + g<Workstation>().hz, col, ui::anchor(s.fdec, "fdec"), "9").withValid([&s] { return fdectest(s); });
    gl.text(17.5, 5, "Feldinhalt");
    gl.get(17.5 + g<Workstation>().hz, col, ui::anchor(s.feld2, "feld2"));
    return ReadGuiTab(gl, g<DialogState>().titelzeile);
}

// The delete question; answers true for "J", false for "N", nullopt when cancelled.
std::optional<bool> deleteQuestion(DateineuState& s) {
    // Set before the question and left set whatever the answer, so dateineu never goes on to fill
    // after a deletion, a "N" or a cancel.
    s.sdel = true;
    s.lfrage = "N";
    g<DialogState>().wnr = "H3803";
    g<DialogState>().titelzeile = "Löschabfrage";
    ui::GetList gl;
    gl.text(1, 60, g<DialogState>().wnr);
    gl.text(3, 5, "Feld wirklich löschen (Feldlänge=0) J/N");
    gl.get(3 + g<Workstation>().hz, 50, ui::anchor(s.lfrage, "lfrage"), "!").withValid([&s] {
        return s.lfrage == "J" || s.lfrage == "N";
    });
    // Cleared first, since a cancel left over from an earlier dialog would otherwise be read as
    // the answer to this one.
    g<DialogState>().esca = false;
    ReadGui(gl, g<DialogState>().titelzeile);
    if (!g<DialogState>().lStatus || g<DialogState>().esca) {
        g<DialogState>().esca = true;
        return std::nullopt;
    }
    return s.lfrage == "J";
}

// The table is released before the masters are opened, as it may be one of them and is held
// exclusive here.
void closeAndReopenMasters() {
    dbf::workspace().current().close();
    datopen("S");
}

}  // namespace

// --- numbers ----------------------------------------------------------------------------------

bool readFillNumber(const std::string& text, double& out) {
    // Places enough for any field a table holds: its width is checked once it is rounded.
    const ui::entry::NumberReading r = ui::entry::readNumber(text, {30, 15});
    // On a refusal `out` keeps its old value, so callers must look at the answer before using it.
    if (!r.refusal.empty()) return false;
    out = r.value;
    return true;
}

// --- checks ----------------------------------------------------------------------------------

bool feldpruef(DateineuState& s) {
    // The name is trimmed in place, and a blank one keeps the user in the entry.
    if (!xb::alltrim(s.feld1).empty()) {
        s.feld1 = xb::alltrim(s.feld1);
        return true;
    }
    message("H3807", {"Feld darf nicht leer sein"});
    return false;
}

// Corrects instead of refusing: it answers true in each case, but sets the decimals of a field
// that is not numeric to 0.
bool fdectest(DateineuState& s) {
    if (xb::alltrim(s.ftype) != "N") s.fdec = 0;
    return true;
}

// --- struktur ---------------------------------------------------------------------------------

bool struktur(DateineuState& s) {
    dbf::WorkArea& a = dbf::workspace().current();
    // Reset first, so that each early return below reports an unchanged table.
    s.rebuilt = false;
    if (!a.used() && !openExclusive(s.pfad1)) {
        reportLocked(s.pfad1);
        return false;
    }
    s.dateidbf = s.pfad1 + ".dbf";
    s.dateidbt = s.pfad1 + ".dbt";
    // Counted before the copy, as the number that rebuild compares with the records carried.
    s.satzzahl = liveRecords(a.table());
    dbf::Structure list = a.structure();

    const std::string name = xb::alltrim(s.feld1);
    const std::string upperName = xb::upper(name);
    const char type = xb::upper(xb::alltrim(s.ftype)).empty() ? 'C' : xb::upper(xb::alltrim(s.ftype))[0];
    const int width = static_cast<int>(s.flen);
    const int dec = type == 'N' ? static_cast<int>(s.fdec) : 0;
    // The list's size serves as "not found". Together with the length it picks the case: unknown
    // name with a length adds a field, known name with a length alters it, known name with length
    // 0 deletes it.
    std::size_t found = list.size();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (xb::upper(list[i].name) == upperName) found = i;
    if (found < list.size()) s.ftype1 = std::string(1, list[found].type);

    if (found == list.size()) {
        if (width != 0) {
            message("H3802", {"Feld " + name + " wird angelegt"});
            list.push_back({upperName, type, width, dec});
        } else {
            message("H3802", {"Feld " + name + " existiert nicht"});
            // Keeps dateineu from filling a field the table does not have.
            s.sdel = true;
        }
    } else if (width != 0) {
        // Length and decimals may change but the type may not; the return comes before rebuild, so
        // the files are untouched.
        if (s.ftype1[0] != type) {
            message("H3804", {"Feldtyp kann hier nicht geändert werden"});
            return false;
        }
        message("H3805", {"Feldstruktur geändert"});
        // Replaced at its old position, so the order of the fields stays the same, whereas a new
        // field goes to the end.
        list[found] = {upperName, type, width, dec};
    } else {
        const std::optional<bool> yes = deleteQuestion(s);
        // A cancel answers true and "N" false, yet both end alike in dateineu: sdel prevents the
        // fill and rebuilt is still false.
        if (!yes) return true;
        if (!*yes) return false;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(found));
    }

    s.rebuilt = rebuild(s, a, list);
    // False after a successful deletion as well, so the caller must read s.rebuilt to learn
    // whether the files were replaced.
    return s.rebuilt && !s.sdel;
}

// --- feldinhalt -------------------------------------------------------------------------------

bool feldinhalt(DateineuState& s) {
    dbf::WorkArea& a = dbf::workspace().current();
    if (!a.used()) {
        if (!openExclusive(s.pfad1)) {
            reportLocked(s.pfad1);
            return false;
        }
        // The fill keeps the table's index files current.
        addIndexes(a, indexFilesOf(a.path(), {}));
    }
    const int pos = a.fieldPos(xb::alltrim(s.feld1));
    xb::Value value;
    const Fill fill = fillValue(s, value);
    // A missing field (position 0) or an unreadable value is a failure; an empty fill value is a
    // success that writes nothing.
    if (pos == 0 || fill == Fill::Unreadable) return false;
    if (fill == Fill::None) return true;
    // Order 0 walks the records in file order. In an index order whose key holds the filled field,
    // each write would move the record within the walk, and records could be skipped or met twice.
    a.setOrder(0);
    for (a.goTop(); !a.eof(); a.skip(1)) a.fieldPut(pos, value);
    a.commit();
    return true;
}

// --- dateineu ---------------------------------------------------------------------------------

void dateineu() {
    g<Workstation>().w_rahmtext1 = kTitle;
    g<Workstation>().w_rahmtext2 = kWarning;
    DateineuState s;
    g<DialogState>().wnr = "H3800";
    g<DialogState>().titelzeile = kTitle;
    g<DialogState>().esca = false;

    // A blank entry, a pattern or a file that does not exist resets the name to blanks, which
    // keeps the loop asking; leaving the dialog ends the run before a table has been closed.
    while (xb::alltrim(s.datei3).empty()) {
        if (!fileDialog(s)) return;
        const std::string chosen = xb::alltrim(s.datei3);
        if (chosen.empty() || endsWithPattern(chosen) || !os::isFile(chosen)) s.datei3 = std::string(40, ' ');
    }

    dbf::Workspace& ws = dbf::workspace();
    // Tables this workstation holds open itself could stand in the way of the exclusive opening.
    // From here on each way out must call datopen("S") to bring the masters back.
    ws.closeAll();
    ws.select(1);
    s.pfad1 = withoutExtension(xb::alltrim(s.datei3));
    if (!openExclusive(s.pfad1)) {
        // Another workstation uses the table: nothing is changed.
        reportLocked(s.pfad1);
        datopen("S");
        return;
    }

    // Ten blanks, the longest name a dbf field can have.
    s.feld1 = std::string(10, ' ');
    for (;;) {
        g<DialogState>().wnr = "H3800";
        if (!fieldDialog(s)) {
            closeAndReopenMasters();
            return;
        }
        // The value is only tried here, before the structure is touched, so that a typing mistake
        // does not surface after the table has been rebuilt.
        xb::Value unused;
        if (fillValue(s, unused) != Fill::Unreadable) break;
        message("H3800", {"Feldinhalt " + xb::alltrim(s.feld2) + " ist für den Feldtyp " + xb::alltrim(s.ftype) +
                              " mit der Länge " + xb::str(s.flen, 3, 0) + " nicht lesbar"});
    }

    s.feld1 = xb::alltrim(s.feld1);
    s.dateiex = struktur(s);
    bool filled = true;
    // `filled` begins as true, so a run with no fill to do, such as a deletion, still ends with
    // the message of success.
    if (s.dateiex && !s.sdel) filled = feldinhalt(s);

    if (s.rebuilt && filled) message("H3801", {"Dateianpassung abgeschlossen"});
    else if (s.rebuilt) message("H3801", {"Dateistruktur geändert, Feldinhalt nicht eingetragen"});
    else message("H3801", {"Dateistruktur nicht geändert"});
    closeAndReopenMasters();
}

// --- widening to a newer layout ---------------------------------------------------------------

dbf::Structure erweitertesLayout(const dbf::Structure& ist, const dbf::Structure& ziel) {
    // Starts from the existing fields, so none is dropped or moved; missing ones follow at the
    // end. A text field of 20 against a target of 30 becomes 30, one of 40 stays at 40. A field
    // whose type differs from the target is left as it is.
    dbf::Structure out = ist;
    for (const dbf::FieldDef& z : ziel) {
        // Only the existing name is put in upper case, so the target layout must give its names in
        // upper case; otherwise a field would be taken as missing and added again.
        auto f = std::find_if(out.begin(), out.end(), [&](const dbf::FieldDef& d) { return xb::upper(d.name) == z.name; });
        if (f == out.end()) {
            out.push_back(z);
        } else if (f->type == z.type && (z.type == 'C' || z.type == 'N')) {
            // Only ever wider: a number keeps its integer places and takes the decimals.
            if (z.type == 'C') f->len = std::max(f->len, z.len);
            else {
                const int ganz = std::max(f->len - f->dec, z.len - z.dec);
                f->dec = std::max(f->dec, z.dec);
                f->len = ganz + f->dec;
            }
        }
    }
    return out;
}

// An empty message with erweitert false means there was nothing to widen; a message means the
// widening did not take place. The area belongs to the caller and is not closed here.
Erweiterung erweitern(dbf::WorkArea& a, const dbf::Structure& ziel) {
    Erweiterung e;
    const dbf::Structure neu = erweitertesLayout(a.structure(), ziel);
    if (neu == a.structure()) return e;
    // Tested after the comparison, so a table that already has the layout passes even when it is
    // open shared.
    if (a.mode() != dbf::OpenMode::Exclusive) {
        e.meldung = "Die Tabelle " + a.path() + " kann nur exklusiv erweitert werden";
        return e;
    }
    const std::uint32_t vorher = liveRecords(a.table());
    std::uint32_t uebernommen = 0;
    try {
        // The same rule as in rebuild: the new files take over only when each undeleted record was
        // carried.
        e.erweitert = dbf::changeStructure(a, neu, [&](std::uint32_t carried) {
            uebernommen = carried;
            return carried == vorher;
        });
        if (!e.erweitert)
            e.meldung = "Die Tabelle " + a.path() + " wurde nicht erweitert: " + std::to_string(uebernommen) + " von " +
                        std::to_string(vorher) + " Sätzen übernommen, sie ist unverändert";
    } catch (const std::exception& ex) {
        e.meldung = std::string("Die Tabelle wurde nicht erweitert, sie ist unverändert: ") + ex.what();
    }
    return e;
}

}  // namespace veq
