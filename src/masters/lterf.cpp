/*
 * Edits one long text in a fixed sequence: the key dialog, reading and locking the stored lines,
 * one or two entry pages, then a save that appends the new lines and marks the old ones deleted. A
 * LongTextPages object carries the text through all steps; its `old` list holds the record numbers
 * to be replaced, and an empty list means the text is new. The locks are taken before the first
 * page opens and are held until the save or any other way out.
 */
#include "masters/lterf.h"

#include <algorithm>
#include <stdexcept>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/error.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "masters/ltextsuch.h"
#include "masters/masterkit.h"
#include "masters/sharedtable.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

const std::string kLongTextTitle = "Erfassung/Korrektur Langtext";
constexpr int kPerPage = 50;

// The table in work area 11, as the master set opens it.
dbf::WorkArea* longTextTable() {
    return sharedTable(area::LANGTEXT, "LANGTEXT", g<Folders>().veqpfad, {"LANGTEXT"}, "H");
}

// The locks the pages held go with the action, on every way out.
struct ReleaseLines {
    dbf::WorkArea& area;
    ~ReleaseLines() {
        try {
            // An exception leaving a destructor would end the program, so a failed unlock must
            // stop here.
            area.unlock();
        } catch (...) {
            // the failure that ended the action is the one reported
        }
    }
};

bool keyDialog(LongTextPages& p) {
    DialogState& d = g<DialogState>();
    const Workstation& w = g<Workstation>();
    d.wnr = "H0050";
    d.titelzeile = kLongTextTitle;
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Eingabe Liefererkürzel");
    gl.get(10 + w.hz, 30, ui::anchor(p.lkz, "lkz"), "!!").withValid([&p] { return supplierCode(p.lkz); });
    gl.text(11.5, 5, "Eingabe Langtextschlüssel");
    // The check accepts any key, because one not on file starts a new text. The browse may change
    // supplier and key together, hence the refresh.
    gl.get(11.5 + w.hz, 30, ui::anchor(p.artschdf, "artschdf"), "!!!!!!!!").withValid([&p] {
        ltnrsuch(p.lkz, p.artschdf);
        refreshRunning();
        return true;
    });
    frameButtons(gl);
    return ReadGui(gl, d.titelzeile) && !d.esca;
}

// Page 1 holds entries 1 to 50, page 2 entries 51 to 99: two entries a row, the odd
// ones down the left column.
bool page(LongTextPages& p, int first) {
    DialogState& d = g<DialogState>();
    const Workstation& w = g<Workstation>();
    d.wnr = "H0051";
    d.titelzeile = kLongTextTitle;
    ui::GetList gl;
    frameTop(gl);
    gl.text(8, 5, xb::padr("Liefererkürzel", 20) + p.lkz);
    gl.text(8, 45, xb::padr("Langtextschlüssel", 20) + p.artschdf);
    for (int row = 1; row <= 25; ++row) {
        const double r = 9 + row;
        for (int side = 0; side < 2; ++side) {
            // With first = 0, row 1 gives entries 1 and 2 and row 25 gives 49 and 50. With first =
            // 50, row 25 gives 99 on the left, and 100 on the right is stopped by the limit.
            const int i = first + 2 * row - 1 + side;  // 1-based entry
            if (i > kLongTextLines) break;
            const std::string n = std::to_string(i);
            gl.get(r + w.hz, side ? 90 : 5, ui::anchor(p.dimensznr[i - 1], "dimensznr" + n));
            gl.get(r + w.hz, side ? 97 : 12, ui::anchor(p.dimenstext[i - 1], "dimenstext" + n));
        }
    }
    gl.text(35, 5, "Langtexte ohne Langtextnummer werden nicht eingelesen");
    frameButtons(gl);
    return ReadGui(gl, d.titelzeile) && !d.esca;
}

// Page 2 comes when the text reaches it: entry 50 numbered, or lines read beyond it.
bool needsSecondPage(const LongTextPages& p) {
    // The search starts at index 49, which is entry 50: a text of 49 lines stays on one page, one
    // of 50 lines opens the second so that it can be continued.
    return std::any_of(p.dimensznr.begin() + (kPerPage - 1), p.dimensznr.end(),
                       [](const std::string& n) { return !xb::blank(n); });
}

// Blanking every number of an existing text deletes it, asked first.
bool deletionWanted() {
    std::string antwort = "N";
    g<DialogState>().wnr = "H0054";
    ui::GetList gl;
    const double hz = g<Workstation>().hz;
    gl.text(1, 60, g<DialogState>().wnr);
    gl.text(3, 5, "Keine Zeile trägt eine Langtextnummer.");
    gl.text(4.5, 5, "Soll der Langtext gelöscht werden J/N");
    gl.get(4.5 + hz, 45, ui::anchor(antwort, "antwort"), "!").withValid(oneOf(antwort, "JN"));
    frameButtons(gl);
    // Only a confirmed J counts; a cancelled dialog keeps the text.
    return ReadGui(gl, kLongTextTitle) && !g<DialogState>().esca && antwort == "J";
}

}  // namespace

std::string storedLineNumber(const std::string& entered) {
    const std::string n = xb::alltrim(entered);
    // The zero keeps text order equal to number order: "05" sorts before "10", a bare "5" would
    // not. Longer input is cut to two characters.
    return xb::len(n) == 1 ? "0" + n : xb::left(n, 2);
}

bool ltnrsuch1(std::string& lkz, std::string& artschdf) {
    // ltextsuch selects LANGTEXT and leaves it selected, so the caller's area is kept here.
    const KeepSelected keep;
    return ltextsuch(lkz, artschdf);
}

bool ltnrsuch(std::string& lkz, std::string& artschdf) {
    // A typed key is taken as it stands, without a look into the table; lterf finds out later
    // whether it exists.
    if (xb::blank(artschdf)) ltnrsuch1(lkz, artschdf);
    return true;
}

bool readLongText(LongTextPages& p) {
    dbf::WorkArea& lt = dbf::workspace().select(area::LANGTEXT);
    p.lartlaenge = fieldWidth(lt, "LTEXT");
    p.dimenstext.fill(std::string(static_cast<std::size_t>(p.lartlaenge), ' '));
    p.dimensznr.fill("  ");
    p.zahl = 0;
    p.old.clear();
    // The seek puts the table on the first line; the loop then follows the index until another
    // text begins or 99 entries are filled.
    for (bool on = seekLongText(p.lkz, p.artschdf); on && p.zahl < kLongTextLines && ofLongText(p.lkz, p.artschdf);
         lt.skip(1)) {
        // One refused lock gives up the whole text: the lines locked so far are released, and
        // `old` is emptied so that it names no record without a lock.
        if (!reclockAlso()) {
            lt.unlock();
            p.old.clear();
            return false;
        }
        // The skip still runs after continue. Such a line is not entered in `old`, so the save
        // will not mark it.
        if (!ofLongText(p.lkz, p.artschdf) || lt.deleted()) continue;  // changed before we held it
        p.dimensznr[static_cast<std::size_t>(p.zahl)] = xb::padr(xb::alltrim(fieldText(lt, "ZNR")), 2);
        p.dimenstext[static_cast<std::size_t>(p.zahl)] = xb::padr(fieldText(lt, "LTEXT"), p.lartlaenge);
        p.old.push_back(static_cast<std::uint32_t>(lt.recno()));
        ++p.zahl;
    }
    // Without this number a first line typed into a new text would be dropped by numberedLines.
    if (p.zahl == 0) p.dimensznr[0] = "01";
    return true;
}

std::vector<std::pair<std::string, std::string>> numberedLines(const LongTextPages& p) {
    std::vector<std::pair<std::string, std::string>> out;
    // Entries are neither sorted nor compared, so two lines with the same number are both kept, in
    // page order.
    for (std::size_t i = 0; i < p.dimensznr.size(); ++i)
        if (!xb::blank(p.dimensznr[i])) out.emplace_back(storedLineNumber(p.dimensznr[i]), p.dimenstext[i]);
    return out;
}

void writeLongText(const LongTextPages& p, const std::vector<std::pair<std::string, std::string>>& lines,
                   xb::Date datum) {
    dbf::WorkArea& lt = dbf::workspace().select(area::LANGTEXT);
    // Declared before `change` and therefore destroyed after it: the locks go only once the change
    // of the table has ended.
    const ReleaseLines release{lt};
    dbf::TableChange change(lt);
    // The new lines come first, so a refused append throws before any old line has been marked.
    for (const auto& [znr, text] : lines) {
        if (!lt.appendBlank())
            throw std::runtime_error("LANGTEXT ist an einem anderen Arbeitsplatz gesperrt");
        lt.fieldPut("LIEFERER", xb::Value(p.lkz));
        lt.fieldPut("LTNR", xb::Value(p.artschdf));
        lt.fieldPut("ZNR", xb::Value(znr));
        lt.fieldPut("LTEXT", xb::Value(text));
        lt.fieldPut("DATUM", xb::Value(datum));
    }
    for (const std::uint32_t r : p.old) {
        // The appends have moved the table to new records; the old lines are reached again by
        // their record numbers.
        lt.goTo(r);
        lt.deleteRecord();
    }
}

void lterf() {
    const LockGivesUp givingUp;  // a lock held elsewhere gives up the text, never the program
    DialogState& d = g<DialogState>();
    Session& s = g<Session>();
    Workstation& w = g<Workstation>();
    if (d.esca) return;
    w.w_rahmtext1 = "Erfassung/Korrektur von Langtexten";
    w.w_rahmtext2.clear();
    s.faktart = "L";
    s.stype = "LT";
    const KeepSelected keep;
    dbf::WorkArea* lt = longTextTable();
    if (!lt) return;
    lt->setOrder(1);
    LongTextPages p;
    if (!keyDialog(p)) {
        // Passes the cancel on to the caller, which sees it in `esca`; the later returns do not
        // set it here.
        d.esca = true;
        return;
    }
    s.lkz = p.lkz;
    g<DocumentContext>().rahmtext1 = "Langtext " + p.artschdf;
    if (xb::blank(p.lkz) || xb::blank(p.artschdf)) {
        tell("H0052", {"Bitte Liefererkürzel und Langtextschlüssel eingeben", "Es wurde nichts gespeichert"});
        return;
    }
    // From here on every return releases the lines, whether a page is cancelled or the deletion is
    // declined.
    const ReleaseLines release{*lt};
    if (!readLongText(p)) {
        tell("H0053", {"Der Langtext " + xb::alltrim(p.artschdf) + " wird an einem anderen Arbeitsplatz bearbeitet",
                          "Er bleibt unverändert"});
        return;
    }
    const bool neu = p.old.empty();
    if (!page(p, 0)) return;
    // Cancelling the second page also discards what was entered on the first.
    if (needsSecondPage(p) && !page(p, kPerPage)) return;
    const auto lines = numberedLines(p);
    // No numbered line means nothing to store for a new text. For an existing one a J goes on with
    // an empty list, and writeLongText then only marks the old lines.
    if (lines.empty() && (neu || !deletionWanted())) return;
    // A text new when the pages opened may have been made elsewhere meanwhile.
    if (neu && seekLongText(p.lkz, p.artschdf)) {
        tell("H0055", {"Der Langtext " + xb::alltrim(p.artschdf) + " wurde inzwischen an einem anderen",
                          "Arbeitsplatz angelegt und wird nicht überschrieben"});
        return;
    }
    try {
        writeLongText(p, lines, s.arbdatum);
    } catch (const std::exception& e) {
        tell("H0056", {"Der Langtext konnte nicht gespeichert werden:", e.what(),
                          "Der bisherige Text ist unverändert erhalten"});
    }
}

}  // namespace veq
