/*
 * Routines that open notes tables into given work areas and bring one keyed note from the editor
 * back into its table. They work through the shared workspace: each opener selects its area first
 * and leaves it selected, and the note functions move that area's order and record. editNote
 * expects the notes table already open in the request's area, so openNotes comes before it. A
 * CallerPlace built before these calls takes the caller back afterwards.
 */
#include "masters/notes.h"

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "data/dcmemoe.h"
#include "masters/sharedtable.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/workstation.h"
#include "tables/catalogue.h"
#include "tables/stamsatz.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

CallerPlace::CallerPlace() : area_(dbf::workspace().selected()), order_(0), recno_(0) {
    const dbf::WorkArea& a = dbf::workspace().area(area_);
    if (a.used()) {
        order_ = a.order();
        recno_ = a.recno();
    }
}

CallerPlace::~CallerPlace() {
    dbf::WorkArea& a = dbf::workspace().select(area_);
    // Order 0 stands for an area that was empty or had no order; it is selected again, but its
    // record is not moved.
    if (!a.used() || order_ == 0) return;
    // The record is set after the order, so the saved record is where the area ends up.
    a.setOrder(order_);
    a.goTo(static_cast<std::uint32_t>(recno_));
}

bool tableThere(const std::string& name, const std::string& folder) { return os::isFile(netpath(name, folder) + ".DBF"); }

bool openNotes(int area, const std::string& name, const std::string& folder) {
    dbf::WorkArea& a = dbf::workspace().select(area);
    if (a.used()) return true;
    if (!tableThere(name, folder)) {
        tell("H9106", {"Datei " + xb::upper(name) + ".DBF existiert nicht"});
        return false;
    }
    // An Esc noted in the dialog state counts as a failure, even when netopen itself succeeded.
    return netopen(name, "S", 1, g<Network>().netdf, folder, {name}, "H") && !g<DialogState>().esca;
}

bool masterTableOpen(int area, const char* name) {
    dbf::WorkArea& a = dbf::workspace().select(area);
    if (a.used()) return true;
    const TableDef* def = findTable(name);
    // The name must be one the catalogue knows, since its definition is used at once for the
    // folder and the indexes.
    const std::string folder = folderOf(def->folder);
    if (!tableThere(name, folder)) return false;
    const std::vector<std::string> indexes = openIndexFiles(*def, name);
    return netopen(name, "S", static_cast<int>(indexes.size()), g<Network>().netdf, folder, indexes, "H");
}

bool openPrintTable(int area, const std::string& name) {
    const std::string folder = g<Folders>().alpfad;
    dbf::WorkArea& a = dbf::workspace().select(area);
    a.close();
    if (!tableThere(name, folder)) {
        const TableDef* def = findTable(name);
        dbf::Table::create(os::native(netpath(name, folder) + ".DBF"), *layoutStructure(def->layout, 40));
    }
    // Emptying the table needs it exclusively, hence mode E and the close above, which drops
    // whatever the area held before.
    if (!netopen(name, "E", 0, g<Network>().netdf, folder, {}, "H")) return false;
    a.zap();
    return true;
}

bool emptyNote(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string hardBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        // Only a line feed without its carriage return gets one: "a\nb" becomes "a\r\nb", while
        // "a\r\nb" stays as it is, so a second run changes nothing.
        if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) out += '\r';
        out += text[k];
    }
    return out;
}

bool seekNote(dbf::WorkArea& notes, const std::string& keyField, const std::string& key) {
    notes.setOrder(1);
    // Field positions count from 1, the structure from 0. The key is padded to the field's width
    // so that a short key such as "12" cannot match the beginning of "123".
    const int width = notes.structure()[static_cast<std::size_t>(notes.fieldPos(keyField) - 1)].len;
    return notes.seek(xb::Value(xb::padr(key, width)), false);
}

NoteEdit editNote(const NoteRequest& r) {
    dbf::WorkArea& notes = dbf::workspace().select(r.area);
    const bool found = seekNote(notes, r.keyField, r.key);
    if (found && !lockEntry()) return NoteEdit::Refused;
    // Held while the editor is open, released on every way out.
    struct Release {
        dbf::WorkArea& a;
        ~Release() { a.unlock(); }
    } release{notes};
    const Workstation& w = g<Workstation>();
    MemoEdit m;
    m.cMemo = found ? notes.fieldGet("PAPER").text() : std::string();
    m.nTop = 10;
    m.nLeft = 3;
    m.nBottom = w.wrow - 4;
    m.nRight = 70;
    m.cHeading = r.heading;
    bool memoabbruch = false;
    const std::string answer = DC_GuiMemoEdit(m, memoabbruch);
    // lockEntry is given no area, so the notes area is selected again after the editor before
    // anything more is locked or written.
    dbf::workspace().select(r.area);
    if (memoabbruch && !r.saveAbandoned) return NoteEdit::Abandoned;
    const std::string text = hardBreaks(answer);
    if (found) {
        if (emptyNote(text)) notes.deleteRecord();
        else notes.fieldPut("PAPER", xb::Value(text));
        return NoteEdit::Saved;
    }
    if (emptyNote(text)) return NoteEdit::Saved;
    // A new note: appended under the table's lock, after the key was sought once more;
    // a note another workstation made meanwhile keeps its text and gets this one after it.
    if (!lockEntry(true)) return NoteEdit::Refused;
    if (seekNote(notes, r.keyField, r.key)) {
        const std::string theirs = notes.fieldGet("PAPER").text();
        // Their text "A  " and the new text "B" give "A", a line end and "B"; a blank text of
        // theirs is simply replaced.
        notes.fieldPut("PAPER", xb::Value(emptyNote(theirs) ? text : xb::rtrim(theirs) + "\r\n" + text));
        return NoteEdit::Saved;
    }
    if (!notes.appendBlank()) return NoteEdit::Refused;
    notes.fieldPut(r.keyField, xb::Value(r.key));
    // The callback finds the key already in the record; a PAPER it wrote would be overwritten by
    // the next step.
    if (r.newNote) r.newNote(notes);
    notes.fieldPut("PAPER", xb::Value(text));
    return NoteEdit::Saved;
}

bool printAsked(const std::string& helpId, const std::string& title) {
    g<DialogState>().wnr = helpId;
    std::string memodruck = "N";
    ui::GetList q;
    q.text(1, 60, helpId);
    q.text(3, 5, "Memo ausdrucken J/N");
    q.get(3 + g<Workstation>().hz, 30, ui::anchor(memodruck, "memodruck"), "!").withValid(oneOf(memodruck, "JN"));
    // The preset N means that confirming untouched prints nothing, and leaving the dialog counts
    // as no.
    return ReadGui(q, title) && xb::alltrim(memodruck) == "J";
}

}  // namespace veq
