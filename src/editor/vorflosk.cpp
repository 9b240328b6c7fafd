/*
 * Fetches a text block from the FLOSKEL table, lets the user edit it and turns it into lines for
 * the document. vorflosk runs the dialogs and leaves the lines in memarray with their count in
 * zeilzahl; vorflos2 then writes them and resets the count, so it has to run second. A count of 0
 * means there is nothing to write, which is also how a cancelled dialog ends. The edited text can
 * be stored back as a block, independently of whether it goes into the document.
 */
#include "editor/vorflosk.h"

#include "common/dialogkit.h"
#include "common/edittext.h"
#include "common/format.h"
#include "common/memolines.h"
#include "common/nbox.h"
#include "common/textlines.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/linefields.h"
#include "editor/vortext.h"
#include "lookup/flowahl.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kUpperKey = "!!!!!!!!!!!!!!!";

// An area that is already open is used as it is and left open. A failed open is kept in netstatus
// and makes vorflosk end without lines.
bool openBlocks() {
    g<DocumentContext>().baudatei = "FLOSKEL";
    dbf::WorkArea& blocks = selectArea(area::FLOSKEL);
    if (blocks.used()) return true;
    g<Network>().netstatus =
        netopen("FLOSKEL", "S", 1, g<Network>().netdf, g<Folders>().flpfad, {"FLOSKEL"});
    return g<Network>().netstatus;
}

// The check on the key field can replace flosdf by the block picked from the list, so the caller
// may get another key back than the one typed.
bool keyDialog(Vormaske& v, std::string& flosdf) {
    const Workstation& w = g<Workstation>();
    ui::GetList gl;
    standardFrame(gl, "Eingabe eines Textbausteins aus der Textbausteindatei", "", w.w_rahmtext3, 2);
    gl.text(10, 5, "Arbeitsposition");
    gl.get(10 + w.hz, 20, ui::anchor(v.aposdf, "aposdf"), "999999");
    gl.text(11.5, 5, "Bausteinkürzel");
    gl.get(11.5 + w.hz, 20, ui::anchor(flosdf, "flosdf"), kUpperKey).withValid([&flosdf] { return flosuche(flosdf); });
    frameButtons(gl);
    return ReadGui1(gl, g<DialogState>().titelzeile);
}

// The prepared lines shown under the block's heading, and the two answers.
bool readInDialog(Vormaske& v) {
    const Workstation& w = g<Workstation>();
    const std::string rule(static_cast<std::size_t>(v.weite), '_');
    ui::GetList gl;
    gl.text(6, 5, " Inhalt des Textbausteins ").withFont(w.textfont1);
    gl.text(7, 5, rule);
    for (std::size_t k = 0; k < static_cast<std::size_t>(v.zeilzahl); ++k)
        gl.text(9 + static_cast<double>(k), 6, v.memarray[k].text()).withFont(w.textfont);
    gl.text(w.wrow - 5.5, 5, rule);
    gl.text(w.wrow - 4.5, 5, "Textbaustein einlesen J/N");
    gl.get(w.wrow - 4.5 + w.hz, 35, ui::anchor(v.flosein, "flosein"), "!").withValid(oneOf(v.flosein, "JN"));
    gl.text(w.wrow - 3, 5, "Textbaustein speichern J/N");
    gl.get(w.wrow - 3 + w.hz, 35, ui::anchor(v.tbspeicher, "tbspeicher"), "!").withValid(oneOf(v.tbspeicher, "JN"));
    frameButtons(gl);
    return ReadGui1(gl, g<DialogState>().titelzeile);
}

// The key and description the block is stored under; a blank key is refused in the field.
bool storeDialog(std::string& flosdf, std::string& description) {
    ui::GetList gl;
    const double hz = g<Workstation>().hz;
    gl.text(1, 60, g<DialogState>().wnr);
    gl.text(3, 5, "Textbaustein-Kürzel");
    gl.get(3 + hz, 25, ui::anchor(flosdf, "flosdf"), kUpperKey).withValid([&flosdf] {
        return !xb::alltrim(flosdf).empty();
    });
    gl.text(4.5, 5, "Beschreibung");
    gl.get(4.5 + hz, 25, ui::anchor(description, "arttext1df"));
    frameButtons(gl);
    // The key is tested again after the dialog, so a blank one can't reach store whichever way the
    // dialog was left.
    return ReadGui(gl, g<DialogState>().titelzeile) && !xb::alltrim(flosdf).empty();
}

// Storing over another block than the one adjusted is asked first.
bool overwriteAsked(const std::string& flosdf) {
    std::string antwort = "N";
    ui::GetList gl;
    gl.text(1, 60, g<DialogState>().wnr);
    gl.text(3, 5, "Unter dem Kürzel " + xb::alltrim(flosdf) + " steht schon ein Textbaustein.");
    gl.text(4.5, 5, "Überschreiben J/N");
    gl.get(4.5 + g<Workstation>().hz, 30, ui::anchor(antwort, "antwort"), "!").withValid(oneOf(antwort, "JN"));
    frameButtons(gl);
    return ReadGui(gl, g<DialogState>().titelzeile) && antwort == "J";
}

// The block under `flosdf` gets the description and text, a new key a new block; the
// lock ends with the write.
void store(const std::string& chosen, const std::string& flosdf, const std::string& description,
           const std::string& text) {
    dbf::WorkArea& blocks = selectArea(area::FLOSKEL);
    const bool exists = blocks.seek(xb::Value(xb::upper(flosdf)));
    // Storing under the key of the adjusted block needs no question, and case or trailing blanks
    // don't matter: "gruss" over "GRUSS" is written at once. For any other existing key,
    // everything but a confirmed "J" ends without writing.
    if (exists && xb::rtrim(xb::upper(flosdf)) != xb::rtrim(xb::upper(chosen)) && !overwriteAsked(flosdf)) return;
    // The question may have changed the selected area, and the lock or the new record has to be
    // made in FLOSKEL.
    selectArea(area::FLOSKEL);
    if (exists ? !reclock() : !addrec()) return;
    // The key is written only for a new block; an existing one keeps its spelling.
    if (!exists) blocks.fieldPut("ARTSCH", xb::Value(flosdf));
    blocks.fieldPut("ARTTEXT1", xb::Value(description));
    blocks.fieldPut("BAUSTEIN", xb::Value(text));
    blocks.unlock();
}

}  // namespace

// Accepts every entry: when the search misses, the selection list opens and the key of the record
// it leaves current is taken, filled to the 15 characters of the field. The running dialog is
// refreshed so that the new key shows.
bool flosuche(std::string& flosdf) {
    KeepSelected keep;
    dbf::WorkArea& blocks = selectArea(area::FLOSKEL);
    if (!blocks.seek(xb::Value(xb::upper(flosdf)), true)) {
        flowahl();
        flosdf = xb::padr(fieldText(blocks, "ARTSCH"), 15);
        refreshRunning();
    }
    return true;
}

// Anything but "N" sets tbneu; "N" leaves it alone, so a mark set earlier isn't taken back.
bool tbpruef(const std::string& tbspeicher, bool& tbneu) {
    if (tbspeicher != "N") tbneu = true;
    return true;
}

void vorflosk(Vormaske& v) {
    DialogState& d = g<DialogState>();
    // Cleared before anything can fail, so each early return leaves nothing for vorflos2 to write
    // from a previous call.
    v.zeilzahl = 0;
    v.flosein = "J";
    dbf::WorkArea& doc = document(v);
    v.aposdf = lineNumber(doc, "APOS");
    if (!openBlocks()) {
        document(v);
        return;
    }
    d.wnr = g<DocumentContext>().vwnr[13] + "     ";
    document(v);
    std::string flosdf(15, ' ');
    v.aposdf = lineNumber(doc, "APOS") + 2;
    v.teildf = lineText(doc, "TEIL");
    v.gadf = xb::alltrim(lineText(doc, "GA")).empty() ? "N" : lineText(doc, "GA");
    d.esca = false;
    const bool confirmed = keyDialog(v, flosdf);
    document(v);
    if (!confirmed || d.esca) return;

    // The lines are at least 40 wide: an artlaenge of 30 gives 40, one of 60 stays 60.
    v.weite = std::max(40, g<Network>().artlaenge);
    dbf::WorkArea& blocks = selectArea(area::FLOSKEL);
    // The dialog may have been left with a key that has no block; then the document is selected
    // again and nothing is prepared.
    if (!blocks.seek(xb::Value(xb::upper(flosdf)))) {
        document(v);
        return;
    }
    TextEdit m;
    m.artschdf = fieldText(blocks, "ARTSCH");
    m.arttext1df = fieldText(blocks, "ARTTEXT1");
    m.cmemo = fieldText(blocks, "BAUSTEIN");
    m.weite = v.weite;
    m.vorflosk = true;
    // Works on the copy in m, so the table's text changes only if the user chooses to store it
    // below.
    EditText(m, true, "F", 15);

    const std::vector<std::string> lines = memoLines(m.cmemo, v.weite, 4);
    v.zeilen = static_cast<double>(lines.size());
    v.memarray.clear();
    // Lines starting with "$$$" stay out of the document. zeilen still counts them while zeilzahl
    // doesn't: five lines with one of these give 5 and 4.
    for (const std::string& line : lines)
        if (xb::left(line, 3) != "$$$") v.memarray.emplace_back(line);
    v.zeilzahl = static_cast<double>(v.memarray.size());

    v.tbspeicher = "N";
    const bool readIn = readInDialog(v);
    document(v);
    if (!readIn) {
        v.zeilzahl = 0;
        return;
    }
    // Storing depends only on its own answer, so a block can be stored even when reading it in was
    // declined with "N".
    if (v.tbspeicher != "J") return;
    std::string key = flosdf;
    std::string description = fieldText(blocks, "ARTTEXT1");
    // The first argument is the key of the block that was edited, by which store tells it from
    // another block. The text is stored whole, with its "$$$" lines.
    if (storeDialog(key, description)) store(m.artschdf, key, description, m.cmemo);
    document(v);
}

bool vorflos2(Vormaske& v) {
    if (v.flosein != "J" || v.zeilzahl <= 0) return true;
    dbf::WorkArea& doc = document(v);
    std::vector<TextRow> rows;
    // Bounded by both the count and the array, so a count larger than the prepared lines can't
    // read past the end. Line breaks inside a row are removed, since each row becomes one document
    // line.
    for (std::size_t k = 0; k < static_cast<std::size_t>(v.zeilzahl) && k < v.memarray.size(); ++k)
        rows.push_back({xb::strtran(v.memarray[k].text(), "\n", ""), {}});
    NewLines n;
    n.step = 5;
    n.teil = v.teildf;
    n.ga = v.gadf;
    if (writeTextBlock(doc, TextBlockWrite{textkey::TEXTZEILE, rows, v.aposdf, {}, 0, {}}, n)) {
        // Moves the number on by 5 for each row: three rows starting at 102 leave 117 for the next
        // entry. A failed write leaves the number where it was.
        v.aposdf += 5.0 * static_cast<double>(rows.size());
        v.satzneu = true;
    }
    // Reset after a failed write too, so a second call doesn't insert the same lines again.
    v.zeilzahl = 0;
    return true;
}

// Only asks for the line number, proposing 2 more than the current line, and leaves it with the
// title number in the editor; no document line is written here.
void VORFLOS1(Vormaske& v) {
    dbf::WorkArea& doc = document(v);
    v.aposdf = lineNumber(doc, "APOS") + 2;
    v.teildf = lineText(doc, "TEIL");
    DialogState& d = g<DialogState>();
    d.wnr = "H1XXX";
    const Workstation& w = g<Workstation>();
    ui::GetList gl;
    gl.text(1, 60, d.wnr);
    gl.text(3, 5, "Eingabe Auftragspostitionen in Auftrag " + wholeNumberRounded(g<JobContext>().vordf) +
                      std::string(20, ' ') + dtoc4(g<Session>().arbdatum))
        .withFont(w.textfont1);
    gl.text(4.5, 5, "Arbeitsposition");
    gl.get(4.5 + w.hz, 22, ui::anchor(v.aposdf, "aposdf"), "999999");
    ReadGui(gl, "Eingabe Auftragspostitionen");
}

}  // namespace veq
