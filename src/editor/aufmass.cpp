/*
 * Lists, enters and sums the measurement lines of one document position. Both commands, actaltm
 * for entry and actaltz for display, open the job's table in work area 27; window then works out
 * the position's key, seeks its first line and has aufmzeige list from there. In the entry each
 * pass asks for a number, edits or appends that line and lists anew, until a prompt or dialog is
 * left. The steps pass their values on through the one Aufmass instance, so order matters:
 * `martsch` before window, `aposstr` before a seek, the list before the prompt, which uses its
 * proposed numbers and its end row.
 */
#include "editor/aufmass.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/format.h"
#include "common/nbox.h"
#include "common/typednumber.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/linefields.h"
#include "editor/vorerf1.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "tables/neudat.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr int kMassArea = 27;

constexpr const char* refusedWords[] = {
    "INSGEMEIN", "ZULAGE", "DIMTEXT", "TEXTZEILE", "TITELANFANG", "PROJEKT", "KUPFERBASIS", "TITELENDE",
    "RESTZAHLUNG", "SEITENUMBRUCH", "GRUPPENARTIKEL", "NACHTEXT", "PROTEXT", "INSTEXT", "NACHLASS",
    "MONTEURSTUNDEN", "LOHN",
};

// The work area of the document whose line is measured.
int documentArea() { return static_cast<int>(g<DocumentContext>().vorselect); }

// The help ids of the measurement messages: the dialogs' id with a letter.
std::string helpId(char letter, int blanks, bool trimmed) {
    const std::string& id = g<DocumentContext>().vwnr[9];
    return (trimmed ? xb::rtrim(id) : id) + letter + std::string(blanks, ' ');
}

std::string twoDigits(double n) { return xb::strzero(n, 2); }

// The firm switch alone does not decide: a table created in the plain layout has no LFDNR, and a
// numbered key would miss its lines.
bool numberedLayout() {
    dbf::WorkArea& m = dbf::workspace().area(kMassArea);
    return g<Network>().massneu && m.used() && m.hasField("LFDNR");
}

// Opens, or creates when there is none, the job's measurement table in work area 27;
// false (after a message) when it is not open afterwards.
bool measurementTable(const std::string& failureHelpId) {
    // amassex opens a table that exists; one is created only when there is no file. On success
    // area 27 stays selected, on failure the document's area is selected again.
    Aufmass& a = aufmass();
    g<DocumentContext>().mvor = dokumentname("M", g<Session>().nummerdf);
    amassex();
    dbf::WorkArea& m = dbf::workspace().select(kMassArea);
    if (m.used()) return true;
    a.mvord = g<DocumentContext>().mvor + ".DBF";
    const std::string file = g<Folders>().masspfad + a.mvord;
    // A table that is there but held by another workstation must not be replaced.
    if (!os::isFile(file))
        neudat(g<DocumentContext>().mvor, g<Folders>().masspfad, g<Network>().massneu ? "APOS+LFDNR+NR" : "APOS+NR", "MSATZAUF");
    if (!os::isFile(file) || !dbf::workspace().area(kMassArea).used()) {
        nbox(g<Messages>().wz, failureHelpId, 1, {"Fehler bei der Dateierstellung " + a.mvord + "   "});
        dbf::workspace().select(documentArea());
        return false;
    }
    return true;
}

// A sum the quantity field cannot hold is told and not written.
bool fitsQuantity(double sum) {
    if (sum <= kMaxMenge) return true;
    nbox(g<Messages>().wz, g<DialogState>().wnr, 1,
         {"Die Aufmaßsumme ist größer als 9999.99 - die Menge bleibt unverändert   "});
    return false;
}

// The quantity and mark of the current line after its measurement window.
void writeMeasured(dbf::WorkArea& line, double sum) {
    RecordLock lock;
    if (!lock.held()) return;
    const std::string m = xb::rtrim(lineText(line, "M"));
    if (sum > 0) {
        // This return comes before the mark is set, so a refused sum leaves both M and MENGE as
        // they were.
        if (!fitsQuantity(sum)) return;
        // A line marked for deletion stays marked.
        if (m != "*") line.fieldPut("M", xb::Value(m == "B" ? "X" : "A"));
        line.fieldPut("MENGE", xb::Value(sum, 2));
    } else if (m != "*") {
        // With nothing measured, MENGE is not set to 0 but keeps what the line had.
        line.fieldPut("M", xb::Value(m == "X" ? "B" : " "));
    }
}

// The sum of the position's lines, counted from the seek of its key on.
void sumLines(int masselect, const std::string* lfdnr) {
    // A null `lfdnr` counts every measurement of the position. The seek uses `aposstr`, but the
    // loop compares with the key of the `masselect` line, so the caller must have set `aposstr`
    // for that same line; otherwise the loop ends at once and the sum is 0.
    Aufmass& a = aufmass();
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& m = ws.select(kMassArea);
    a.asumme = 0;
    a.massda = false;
    const std::string key = aposKey(lineNumber(ws.area(masselect), "APOS"));
    if (m.used() && m.seek(xb::Value(a.aposstr))) {
        for (; !m.eof() && lineText(m, "APOS") == key; m.skip())
            if (!lfdnr || lineText(m, "LFDNR") == *lfdnr) a.asumme += lineNumber(m, "MENGE");
    }
    dbf::WorkArea& doc = ws.select(masselect);
    if (a.asumme <= 0) return;
    // Set before the limit check, so it also reports a sum that was too large to be written.
    a.massda = true;
    if (!fitsQuantity(a.asumme)) return;
    RecordLock lock;
    if (lock.held()) doc.fieldPut("MENGE", xb::Value(a.asumme, 2));
}

std::string quantity(double menge) { return zahlstr(xb::Value(menge, 2), 2, 0, 4, g<Session>().dz); }

// The measurement windows' own title: the position they measure, whatever window the
// shared title was set for last.
std::string windowTitle() { return "Aufmaß zu Pos: " + xb::alltrim(aufmass().aposstr); }

void windowTop(ui::GetList& gl, bool numbered) {
    const Aufmass& a = aufmass();
    const dbf::WorkArea& doc = dbf::workspace().area(documentArea());
    gl.text(1, numbered ? 110 : 150, g<DocumentContext>().vwnr[10] + "    ");
    gl.text(2.5, 5, "Aufmaß zu Pos: ");
    gl.text(2.5, 22, xb::alltrim(a.aposstr)).withFont(g<Workstation>().textfont1);
    gl.text(2.5, 30, "Artikelnummer:  ");
    gl.text(2.5, 50, lineText(doc, "ARTSCH") + "  " + lineText(doc, "ARTTEXT1")).withFont(g<Workstation>().textfont1);
    // The first list spans all measurements and has no single number to show; the number appears
    // from the second pass on.
    if (numbered && !a.erstanzeige) {
        gl.text(2.5, 90, "Aufmaßnummer      ");
        gl.text(2.5, 106, a.alfdnrdf + "   ").withFont(g<Workstation>().textfont1);
    }
}

// A measurement's or a line's number as typed into its field ("99"): read as a number
// field reads it (after a message where it is none), at least `lowest` and below 99, and
// kept with two digits, as the lines are keyed ("1" is line "01"). False where refused.
bool takenNumber(std::string& entry, double lowest) {
    // With `lowest` 1, "5" becomes "05", while "0" and "99" are refused. Where a blank field
    // passes, it stays blank and does not become "00".
    const std::optional<double> n = typedNumber(entry, {2, 0, false});
    if (!n || *n < lowest || *n >= 99) return false;
    if (!xb::alltrim(entry).empty()) entry = twoDigits(*n);
    return true;
}

// The number prompt below the list in `gl`; false when it was left with Esc.
bool numberPrompt(ui::GetList& gl, bool numbered) {
    Aufmass& a = aufmass();
    double row = a.x + 2;
    if (numbered) {
        gl.text(row, 5, "Aufmaß Nr.        ");
        gl.get(row + g<Workstation>().hz, 18, ui::anchor(a.alfdnrdf, "alfdnrdf"), "99").withValid([&a] {
            return takenNumber(a.alfdnrdf, 1);
        });
        row += 1.5;
    }
    gl.text(row, 5, "Lfd Nr.                       Ende mit ESC");
    gl.get(row + g<Workstation>().hz, 18, ui::anchor(a.nrdf, "nrdf"), "99").withValid([&a, numbered] {
        return takenNumber(a.nrdf, numbered ? 1 : 0);
    });
    g<DialogState>().wnr = g<DocumentContext>().vwnr[9];
    const bool ok = ReadGui(gl, windowTitle());
    // From here on the lists and the heading are limited to `alfdnrdf`, the measurement just
    // entered.
    if (numbered) a.erstanzeige = false;
    return ok;
}

// The line dialog over the fields of the measurement line; false when cancelled.
bool lineDialog(dbf::WorkArea& m, bool numbered) {
    const Aufmass& a = aufmass();
    ui::GetList gl;
    const double x = a.x;
    gl.text(x + 3, 5, "Menge 0 löscht Satz");
    gl.text(x + 4.5, 5, "Menge   ");
    gl.get(x + 4.5 + g<Workstation>().hz, 20, ui::fieldAnchor(m, "MENGE"), "9999.99");
    struct Field {
        const char* label;
        const char* name;
    };
    // The numbered layout puts the two texts before the remark.
    std::vector<Field> order = {{"Bemerkung    ", "ERFASS"}, {"Aufmaßtext 1 ", "MTEXT1"}, {"Aufmaßtext 2 ", "MTEXT2"}};
    if (numbered) std::rotate(order.begin(), order.begin() + 1, order.end());
    double row = x + 6;
    for (const Field& f : order) {
        gl.text(row, 5, f.label);
        gl.get(row + g<Workstation>().hz, 20, ui::fieldAnchor(m, f.name));
        row += 1.5;
    }
    // The three fields above take the rows x+6, x+7.5 and x+9, so x+10.5 is the next free one; a
    // further field there would need this fixed row moved.
    if (m.hasField("DATUM")) {
        gl.text(x + 10.5, 5, "Datum   ");
        gl.get(x + 10.5 + g<Workstation>().hz, 20, ui::fieldAnchor(m, "DATUM"));
    }
    g<DialogState>().wnr = g<DocumentContext>().vwnr[9];
    return ReadGuiPGDN(gl, windowTitle());
}

// One pass of the entry: the line of the entered number, appended when new; false when
// the window ends.
bool entryPass(ui::GetList& gl, bool numbered) {
    Aufmass& a = aufmass();
    if (!numberPrompt(gl, numbered)) {
        // Esc at the prompt is the normal way out, so the flag is cleared; a cancelled line dialog
        // sets it below.
        g<DialogState>().esca = false;
        return false;
    }
    dbf::WorkArea& m = dbf::workspace().select(kMassArea);
    const std::string key = a.aposstr + (numbered ? a.alfdnrdf : "") + a.nrdf;
    // The fields are compared with the key once more, trailing blanks aside, so that a record
    // whose key merely begins like it is not taken for the line.
    const bool found = m.seek(xb::Value(key)) && xb::rtrim(lineText(m, "APOS") + (numbered ? lineText(m, "LFDNR") : "") + lineText(m, "NR")) == xb::rtrim(key);
    const bool appended = !found;
    // Held to the end of the pass, since the start values, the dialog and a deletion all change
    // this record. Where the lock fails, the window ends.
    RecordLock lock(appended ? RecordLock::NewRecord : RecordLock::CurrentRecord);
    if (!lock.held()) return false;
    if (appended) {
        m.fieldPut("APOS", xb::Value(a.aposstr));
        m.fieldPut("NR", xb::Value(a.nrdf));
        if (numbered) m.fieldPut("LFDNR", xb::Value(a.alfdnrdf));
        m.fieldPut("MTEXT1", xb::Value(a.mtext1df));
        m.fieldPut("MTEXT2", xb::Value(a.mtext2df));
        // A new line starts at 1, because a quantity of 0 deletes it at the end of the pass.
        m.fieldPut("MENGE", xb::Value(1.0, 2));
        if (m.hasField("DATUM")) m.fieldPut("DATUM", xb::Value(g<Session>().arbdatum));
    }
    if (!lineDialog(m, numbered)) {
        g<DialogState>().esca = true;
        // A line the user did not confirm must not count in the quantity later.
        if (appended) m.deleteRecord();
        return false;
    }
    const std::string mtext1 = lineText(m, "MTEXT1");
    // The field is padded with blanks, so "leer" typed alone matches while "Leerrohr" does not.
    // `leer` then stays set until the window is opened again.
    if (xb::upper(xb::left(mtext1, 5)) == "LEER ") {
        a.leer = true;
        a.mtext1df = a.mtext2df = std::string(40, ' ');
    }
    if (!a.leer) {
        a.mtext1df = mtext1;
        a.mtext2df = lineText(m, "MTEXT2");
    }
    if (lineNumber(m, "MENGE") == 0) m.deleteRecord();
    return true;
}

// The entry builds a new list for each pass, so rows of an earlier pass are not shown twice; the
// display runs once, into the caller's list.
bool window(ui::GetList& display, bool editmass, bool numbered) {
    Aufmass& a = aufmass();
    dbf::Workspace& ws = dbf::workspace();
    if (!aufmassZeile(a.martsch)) {
        nbox(g<Messages>().wz, helpId('B', 5, false), 1, {"Aufmasserfassung nur für Artikelsätze möglich   "});
        return true;
    }
    a.aposstr = aposKey(lineNumber(ws.area(documentArea()), "APOS"));
    a.mtext1df = a.mtext2df = std::string(40, ' ');
    a.leer = false;
    for (;;) {
        ui::GetList pass;
        ui::GetList& gl = editmass ? pass : display;
        windowTop(gl, numbered);
        a.asumme = 0;
        a.nrdf = "01";
        dbf::WorkArea& m = ws.select(kMassArea);
        // The result is not needed: where nothing is found, the list loop meets another position
        // or the end and stops at once.
        m.seek(xb::Value(a.aposstr));
        aufmzeige(gl, numbered);
        if (!editmass) {
            numbered ? amassaddi(documentArea()) : massaddi(documentArea());
            return true;
        }
        // The quantity is not written here: actaltm does that after the loop, from the sum of the
        // last list.
        if (!entryPass(gl, numbered)) return true;
    }
}

}  // namespace

Aufmass& aufmass() {
    static Aufmass instance;
    return instance;
}

void resetAufmass() { aufmass() = Aufmass{}; }

std::string aposKey(double apos) { return xb::padr(wholeNumberRounded(apos), 6); }

bool aufmassZeile(const std::string& artsch) {
    // Both sides are padded, so only the whole article number is refused: "LOHN" is, "LOHN1" is
    // not.
    const std::string padded = xb::padr(artsch, 15);
    for (const char* w : refusedWords)
        if (padded == xb::padr(w, 15)) return false;
    return true;
}

// A missing file or a failed opening is no error here; the caller has to look at the area itself,
// or at `mopen`. `mvor` must be set beforehand. A table that is already open keeps its index.
bool amassex() {
    KeepSelected remembered;
    dbf::WorkArea& m = selectArea(kMassArea);
    if (m.used()) {
        if (!m.hasField("LFDNR")) g<Network>().massneu = false;
    } else if (os::isFile(g<Folders>().masspfad + g<DocumentContext>().mvor + ".DBF")) {
        if (netopen(g<DocumentContext>().mvor, "E", 0, static_cast<int>(g<Network>().netdf), g<Folders>().masspfad)) {
            // Has to come before createIndex, whose expression names LFDNR only while `massneu`
            // holds.
            if (!m.hasField("LFDNR")) g<Network>().massneu = false;
            const std::string index = os::native(g<Folders>().masspfad + g<DocumentContext>().mvor + ".ntx");
            m.createIndex(index, g<Network>().massneu ? "apos+lfdnr+nr" : "apos+nr");
            m.goTop();
        }
    }
    editorGlobals().mopen = m.used();
    return true;
}

// Reads on from the current record while APOS stays the same, which relies on the index order.
// Besides the list it leaves the sum, the proposals `nrdf` and `alfdnrdf` and the row `x` for the
// prompt.
bool aufmzeige(ui::GetList& gl, bool numbered) {
    Aufmass& a = aufmass();
    dbf::WorkArea& m = dbf::workspace().select(kMassArea);
    a.asumme = 0;
    gl.text(4, 5, "Aufm.Nr.");
    gl.text(4, 14, "Lfd. ");
    gl.text(4, 20, "Menge    ");
    gl.text(4, 30, "Aufmaßtexte / Bemerkung    ");
    gl.text(4, 90, "Datum    ");
    const std::string rule = std::string(140, '-') + "    ";
    gl.text(5, 5, rule);
    double row = 6;
    const bool firstList = numbered && a.erstanzeige;
    if (firstList) a.alfdnrdf = "01";
    const bool withDate = m.hasField("DATUM");
    for (; m.used() && !m.eof() && lineText(m, "APOS") == a.aposstr; m.skip()) {
        if (numbered && !a.erstanzeige && lineText(m, "LFDNR") != a.alfdnrdf) continue;
        const double menge = lineNumber(m, "MENGE");
        // Negative quantities count in the sum, so they are listed as well.
        if (menge != 0) {
            if (numbered) gl.text(row, 7, lineText(m, "LFDNR") + "  ");
            gl.text(row, 15, lineText(m, "NR") + " ");
            gl.text(row, 17, quantity(menge));
            gl.text(row, 30, lineText(m, "MTEXT1"));
            if (withDate) {
                const xb::Value d = m.fieldGet("DATUM");
                gl.text(row, 90, xb::dtoc(d.isDate() ? d.date() : xb::Date()) + "   ");
            }
            for (const char* more : {"MTEXT2", "ERFASS"})
                if (!xb::alltrim(lineText(m, more)).empty()) gl.text(++row, 30, lineText(m, more));
            ++row;
            // Ends on the last measurement with a positive quantity, which the prompt then offers.
            if (firstList && menge > 0) a.alfdnrdf = twoDigits(xb::val(lineText(m, "LFDNR")).value);
        }
        // After line "04" the prompt proposes "05"; a line with quantity 0 moves the number on as
        // well.
        a.nrdf = twoDigits(xb::val(lineText(m, "NR")).value + 1);
        a.asumme += menge;
    }
    gl.text(row++, 5, rule);
    const dbf::WorkArea& doc = dbf::workspace().area(documentArea());
    gl.text(row, 5, " Summe:     ");
    gl.text(row, 17, quantity(a.asumme) + "  " + xb::alltrim(lineText(doc, "ME")) + " ");
    // With two one-row lines in rows 6 and 7, the rule is in row 8, the sum in row 9 and `x` is
    // 10, so the prompt starts in row 12.
    a.x = row + 1;
    return true;
}

bool massaddi(int masselect) {
    sumLines(masselect, nullptr);
    return true;
}

bool amassaddi(int masselect) {
    const std::string lfdnr = aufmass().lfdnrdf;
    sumLines(masselect, &lfdnr);
    return true;
}

bool masslese(ui::GetList& gl, bool editmass) { return window(gl, editmass, false); }
bool amasslese(ui::GetList& gl, bool editmass) { return window(gl, editmass, true); }

bool actaltm() {
    Aufmass& a = aufmass();
    dbf::Workspace& ws = dbf::workspace();
    const int docArea = documentArea();
    dbf::WorkArea& doc = ws.select(docArea);
    a.martsch = lineText(doc, "ARTSCH");
    a.lfdnrdf.clear();
    a.erstanzeige = true;
    byLineNumber(doc);
    // amassex may have lowered the switch for a table without LFDNR, so it starts from the firm's
    // setting here and is put back to it at the end.
    g<Network>().massneu = g<FirmSettings>().massneu1;
    if (!measurementTable(helpId('A', 3, true))) return true;
    a.asumme = 0;
    // Stays empty, as the entry makes its own list for each pass.
    ui::GetList none;
    numberedLayout() ? amasslese(none, true) : masslese(none, true);
    dbf::WorkArea& line = ws.select(docArea);
    if (line.used() && !line.eof()) writeMeasured(line, a.asumme);
    g<Network>().massneu = g<FirmSettings>().massneu1;
    return true;
}

bool actaltz() {
    Aufmass& a = aufmass();
    dbf::Workspace& ws = dbf::workspace();
    const int docArea = documentArea();
    a.erstanzeige = true;
    a.martsch = lineText(ws.select(docArea), "ARTSCH");
    a.lfdnrdf.clear();
    if (!measurementTable(helpId('C', 5, false))) return true;
    dbf::WorkArea& m = ws.select(kMassArea);
    m.reindex();
    // Where the window refuses the article, no list sets the row; the button then sits in row 3.5
    // and not below the end of an earlier list.
    a.x = 0;
    ui::GetList gl;
    numberedLayout() ? amasslese(gl, false) : masslese(gl, false);
    gl.button(a.x + 3.5, 0, "OK", ui::ends(6), g<Workstation>().button1, 1).withFont(g<Workstation>().textfont1);
    ReadGuiOK(gl, windowTitle());
    ws.select(docArea);
    return true;
}

}  // namespace veq
