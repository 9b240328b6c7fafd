/*
 * Lets the user pick a customer or supplier, edit that person's note and print it if wanted. One
 * flag in `Mode` picks the master area, the notes area and the wording, and the key dialog may
 * flip it while it runs. The entry function therefore checks the notes folder once before the
 * dialog and again after it, and only then opens the notes table. Each step that fails or is
 * cancelled ends the call, and the caller's state is restored by destructors.
 */
#include "masters/memozeig.h"

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/notefolders.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/kdsuchn.h"
#include "masters/kmemodrck.h"
#include "masters/notes.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/jobcontext.h"
#include "state/lookup.h"
#include "state/messages.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kMemoTitle = "Anzeige Memodatei";
constexpr const char* kToggle = "99999";

struct Mode {
    bool suppliers;
    int master() const { return suppliers ? area::LIEFDAT : area::PERSDAT; }
    int notes() const { return suppliers ? area::LIMEMO : area::KDMEMO; }
    const char* table() const { return suppliers ? "limemo" : "kdmemo"; }
};

// Where the notes of the mode lie: the folder of the presence file the entry tests
// (customer notes in kdpfad before stpfad, supplier notes in stpfad); none when absent.
std::optional<std::string> notesFolder(NotesEntry entry, const Mode& m) {
    const Folders& f = g<Folders>();
    if (m.suppliers && entry == NotesEntry::Memozeig)
        return tableThere("LIMEMO", f.stpfad) ? std::optional(f.stpfad) : std::nullopt;
    // Also reached for suppliers by Memozeig3 and Memozeiga: the customer presence file must then
    // exist, although the folder returned is `stpfad`.
    const std::optional<std::string> at = customerNotesFolder(entry == NotesEntry::Memozeig3 ? "VMEMO" : "KDMEMO");
    if (!at) return std::nullopt;
    return m.suppliers ? f.stpfad : *at;
}

enum class Key { Chosen, Cancelled };

// The key dialog, repeated while 99999 switches the mode; the master stands on the
// person chosen.
Key keyDialog(Mode& m) {
    DialogState& ds = g<DialogState>();
    const Workstation& w = g<Workstation>();
    std::string persnrsuch = xb::padr(xb::alltrim(ds.persnrsuch.isText() ? ds.persnrsuch.text() : std::string()), 5);
    // 99999 is the switch code, so it must not stand in the field as a default: confirming it
    // would change the mode instead of choosing a person.
    if (g<Session>().persnrdf == 99999) persnrsuch = std::string(5, ' ');
    for (;;) {
        // Reset for each round. When neither is set after OK, the loop shows the dialog again with
        // the typed text kept.
        bool toggled = false, found = false;
        ds.wnr = "H9105";
        ds.titelzeile = kMemoTitle;
        g<LookupState>().foart = m.suppliers ? "L" : "K";
        std::string kundenname =
            std::string(m.suppliers ? "Eingabe Lieferernummer/Suchbegriff" : "Eingabe Kundennummer/Suchbegriff") +
            std::string(40, ' ');
        ui::GetList list;
        list.text(1, 60, ds.wnr);
        list.text(3.5, 5, m.suppliers ? "Lieferernummer" : "Kundennummer");
        // The check does the lookup as a side effect and returns true even when nothing was found,
        // so the field can be left; the result is judged after ReadGui.
        list.get(3.5 + w.hz, 30, ui::anchor(persnrsuch, "persnrsuch"), "!!!!!").withValid([&] {
            toggled = xb::alltrim(persnrsuch) == kToggle;
            if (!toggled) {
                const Lookup l = kdsuche(persnrsuch, false);
                found = l == Lookup::Found || l == Lookup::Picked;
                if (found) kundenname = fieldText(dbf::workspace().area(m.master()), "KURZNAME");
            }
            if (ui::Dialog* d = ui::runningDialog()) {
                if (ui::Item* it = d->item("kundenname")) it->caption = kundenname;
                d->refresh();
            }
            return true;
        });
        list.text(3.5, 50, kundenname).withFont(w.textfont1).withColours(w.color1, w.color2).withId("kundenname");
        list.button(6, 5, "OK", ui::ends(ui::Confirmed), w.button1, 1).withFont(w.textfont1);
        if (!ReadGui(list, ds.titelzeile)) return Key::Cancelled;
        if (toggled) {
            m.suppliers = !m.suppliers;
            // Blanked because a remaining 99999 would switch straight back on the next OK.
            persnrsuch = std::string(5, ' ');
            continue;
        }
        if (found) return Key::Chosen;
    }
}

}  // namespace

void memozeig(NotesEntry entry) {
    Session& s = g<Session>();
    FrameState& fs = g<FrameState>();
    dbf::Workspace& ws = dbf::workspace();
    if (entry == NotesEntry::Memozeig && !ws.area(area::PERSDAT).used()) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"An dieser Stelle Aufruf nicht möglich"});
        return;
    }
    // Must be built before the first `select` below, since its area decides whether the window
    // starts with suppliers.
    const CallerPlace place;
    // `faktart` and `persnrdf` as the caller had them, given back on every way out.
    struct Keep {
        // Copied on construction, so this object has to exist before `persnrdf` and `faktart` are
        // assigned further down.
        std::string faktart = g<Session>().faktart;
        double persnrdf = g<Session>().persnrdf;
        ~Keep() {
            g<Session>().faktart = faktart;
            g<Session>().persnrdf = persnrdf;
        }
    } keep;
    fs.bridge2 = false;
    g<DocumentContext>().adruck = false;
    Mode m{place.area() == area::LIEFDAT};
    // Only tests that the notes are available, and leaves without a message if not; the folder
    // itself is fetched after the dialog, when the mode is final.
    if (!notesFolder(entry, m)) return;
    dbf::WorkArea& master = ws.select(m.master());
    if (!master.used()) return;
    master.setOrder(1);
    if ((fs.capp == "K" || fs.capp == "L") && !master.eof()) {
        // Offers the master's current record as the default: PERSNR "123" gives `persnrdf` 123 and
        // the search text "123". At end of file the previous search text stays.
        s.persnrdf = xb::val(fieldText(master, "PERSNR")).value;
        g<DialogState>().persnrsuch = xb::Value(fieldText(master, "PERSNR"));
    }
    if (keyDialog(m) == Key::Cancelled) return;
    s.faktart = m.suppliers ? "L" : "K";
    const std::optional<std::string> folder = notesFolder(entry, m);
    // Fetched anew, because `master` still refers to the area of the starting mode if the user has
    // switched.
    dbf::WorkArea& owner = ws.area(m.master());
    if (!folder || !ws.area(m.master()).used()) {
        tell("H9106", {std::string("Datei ") + (m.suppliers ? "LIMEMO" : "KDMEMO") + ".DBF existiert nicht"});
        return;
    }
    if (!openNotes(m.notes(), m.table(), *folder)) return;
    // Number and name are held as strings, so the title, the note's key and the printout all name
    // the same person.
    const std::string key = fieldText(owner, "PERSNR");
    const std::string kurzname = fieldText(owner, "KURZNAME");
    NoteRequest r{m.notes(), "PERSNR", key,
                  std::string(m.suppliers ? "Notiz zum Lieferer" : "Notiz zum Kunden") + " " + key + "  " + kurzname, nullptr,
                  entry == NotesEntry::Memozeiga};
    // Any other outcome skips the print question too.
    if (editNote(r) != NoteEdit::Saved) return;
    if (!printAsked(entry == NotesEntry::Memozeiga ? "H9106" : "H9105", kMemoTitle)) return;
    dbf::WorkArea& notes = ws.area(m.notes());
    NotePrint n;
    // The note is sought again after saving; if it isn't found, `paper` keeps its default.
    if (seekNote(notes, "PERSNR", key)) n.paper = notes.fieldGet("PAPER").text();
    n.persnr = key;
    n.kurzname = kurzname;
    n.titel = m.suppliers ? "Notiz zum Lieferer" : "Notiz zum Kunden";
    kmemodrck(n, m.suppliers ? 'L' : 'K');
}

}  // namespace veq
