/*
 * Copies another job's document into a work table in the local folder, shows it in a view and
 * appends the lines marked there to the editor's document. avergleich asks for kind and number,
 * notes the editor's position in ViewState, exports the other document to avtemp1.dbf and lets
 * fillComparison build avtemp.dbf from it; rvormaske then runs the view until it is closed. The
 * marks live in field M of that table: keyRY sets them, rcopy collects them and hands the lines to
 * a copy::Pass. The other document is closed before the view opens, so the view works on the copy
 * alone.
 */
#include "jobtools/avergleich.h"

#include <memory>
#include <optional>
#include <string>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/error.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/linefields.h"
#include "jobtools/copypass.h"
#include "jobtools/copysource.h"
#include "os/filetools.h"
#include "os/path.h"
#include "os/workfile.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/session.h"
#include "state/workstation.h"
#include "tables/stamsatz.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "ui/workarea_source.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// fillComparison, keyRY, rcopy and the view all reach the table by this number, so no other table
// may be opened in the area while the view runs.
constexpr int kComparisonArea = 73;
const SameDocument kSame{"H10030", "Aufruf gleicher Auftrag nicht möglich"};

// Where the lines of a transfer go: after the editor's line ("A") or after the
// document's last line ("N"); both run on from transfer to transfer while the view is open.
struct ViewState {
    Vormaske& editor;
    // The last number used on each path; the next line gets it plus the step. With apos3df at 1500
    // and a step of 100 the first line transferred becomes 1600.
    double aposdf = 0, apos3df = 0;
    // 100 says that the editor's line was the document's last when the view was opened, 2 that
    // other lines follow it.
    double neupos2 = 100;
    std::string rvordf{};
};

void sayComparison(const std::string& helpId, std::vector<std::string> lines) {
    g<DialogState>().wnr = helpId;
    nbox(g<Messages>().wz, helpId, static_cast<double>(lines.size()), lines);
}

// The comparison table in the local folder: the document lines' layout with the
// delivery date and VAT rate the other document carries, filled from its export.
bool fillComparison(const std::string& exported) {
    dbf::WorkArea& view = dbf::workspace().select(kComparisonArea);
    // A table still open here from an earlier view would hold avtemp.dbf, which is removed and
    // created anew below.
    view.close();
    const std::string local = g<Folders>().localpfad;
    const std::string file = os::native(local + "avtemp.dbf");
    dbf::Structure layout = SATZAUF(40);
    {
        // A workspace of its own, so area 1 here is not area 1 of the running program. An export
        // that does not open raises no error at this point; the layout merely stays without the
        // two fields.
        dbf::Workspace reader;
        dbf::WorkArea& other = reader.select(1);
        if (other.open(exported, "AVTEMP1", dbf::OpenMode::ReadOnly))
            for (const dbf::FieldDef& f : other.structure())
                if (f.name == "LSDATUM" || f.name == "LUSTZ") layout.push_back(f);
    }
    try {
        if (const os::Entry left = os::lookAt(file); left.exists()) os::removeSeen(file, left);
        dbf::Table::create(file, layout);
        // A failed open answers false instead of throwing. Turned into an Error it leaves by the
        // same way as a failed create: area closed, one message, false.
        if (!view.open(file, "AVTEMP", dbf::OpenMode::Exclusive)) throw dbf::Error(file, "not to be opened");
        view.appendFrom(exported);
        view.createIndex(os::native(local + "avtemp.ntx"), "APOS");
        // A row may bring a mark along from the exported document; blanking M makes each view
        // start with nothing marked.
        for (view.goTop(); !view.eof(); view.skip()) view.fieldPut("M", xb::Value(" "));
        view.commit();
        view.goTop();
    } catch (const dbf::Error&) {
        view.close();
        sayComparison("S1020  w", {"temporäre Datei kann nicht erstellt werden"});
        return false;
    }
    return true;
}

// The numbering dialog of a transfer: "J" the lines keep their numbers, "A" after the
// editor's line, "N" after the document's last.
std::optional<std::string> numberingAsked(std::size_t count) {
    DialogState& d = g<DialogState>();
    d.wnr = "H10033";
    // N is the answer offered; a cancelled dialog returns nullopt, which the caller must keep
    // apart from all three letters.
    std::string znueber = "N";
    ui::GetList gl;
    gl.text(1, 60, d.wnr);
    gl.text(3, 5, wholeNumberCut(static_cast<double>(count)) + (count == 1 ? " Satz wird eingelesen" : " Sätze werden eingelesen"));
    gl.text(4.5, 5, "Sollen Zeilennummern übernommen werden J/A/N");
    gl.get(4.5 + g<Workstation>().hz, 53, ui::anchor(znueber, "znueber"), "!").withValid(oneOf(znueber, "JAN"));
    frameButtons(gl);
    if (!ReadGui(gl, d.titelzeile)) return std::nullopt;
    return znueber;
}

// The step after the editor's line: 2 where the lines fit before the next line, else 1
// (the number check refuses what does not fit even so); 100 after the last line.
double stepAfter(dbf::WorkArea& doc, double aposdf, double neupos2, std::size_t count) {
    if (neupos2 == 100) return 100;
    byLineNumber(doc);
    // The seek only brings the record pointer close to the place; the loop then passes whatever is
    // not greater than aposdf, so that the next line's number is really a higher one.
    doc.seek(xb::Value(aposdf + 0.5, 0), true);
    while (!doc.eof() && fieldNumber(doc, "APOS") <= aposdf) doc.skip();
    if (doc.eof()) return 2;
    return aposdf + 2 * static_cast<double>(count) < fieldNumber(doc, "APOS") ? 2 : 1;
}

// Key Ü: the marked lines into the editor's document, their marks cleared once they stand.
void rcopy(ViewState& st) {
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& view = ws.area(kComparisonArea);
    dbf::WorkArea& doc = ws.area(st.editor.vorselect);
    // Puts the comparison table back as the selected area on every return, the refusals and the
    // cancelled dialog included.
    struct Back {
        ~Back() { dbf::workspace().select(kComparisonArea); }
    } back;
    if (!doc.hasField("M")) {
        sayComparison("H10032", {"Feld M nicht in Vergleichsdatei enthalten", "Einkopieren nicht möglich"});
        return;
    }
    // The record numbers are gathered before anything is copied, because both the dialog and the
    // step need the count, and the later goTo calls would upset a walk still in progress.
    std::vector<std::uint32_t> marked;
    for (view.goTop(); !view.eof(); view.skip())
        if (isMarked(view)) marked.push_back(static_cast<std::uint32_t>(view.recno()));
    const std::optional<std::string> mode = numberingAsked(marked.size());
    if (!mode || marked.empty()) return;

    // Stands as it is for N and J: N counts on from apos3df, while J sets keep, so that the start
    // and the step do not reach the lines.
    copy::Numbering n{st.apos3df, 100, *mode == "J"};
    if (*mode == "A") n = {st.aposdf, stepAfter(doc, st.aposdf, st.neupos2, marked.size()), false};
    // Columns and supplier code may stay empty, as takeCompared uses neither.
    copy::Pass pass(doc, n, {}, "");
    for (std::uint32_t rec : marked) {
        view.goTo(rec);
        pass.takeCompared(view, "0  ");
    }
    // The pass takes the help page of its messages from wnr, so it has to be set before write.
    g<DialogState>().wnr = "H10033";
    // On a refusal the marks and both running numbers stay, so the same selection can be sent
    // again with another answer.
    if (!pass.write()) return;
    if (*mode == "A") st.aposdf = pass.aposneu();
    if (*mode == "N") st.apos3df = pass.aposneu();
    for (std::uint32_t rec : marked) {
        view.goTo(rec);
        if (view.lockRecord()) view.fieldPut("M", xb::Value(" "));
    }
    view.commit();
    view.unlock();
    // write also answers true when surcharge lines without their range were all that was marked.
    // Nothing is written then, and the editor keeps its line.
    if (!pass.written().empty()) {
        doc.goTo(pass.written().back());
        st.editor.ausgangapos = fieldNumber(doc, "APOS");
    }
    st.editor.satzneu = true;
}

// Key Y: the current line's mark on or off.
void keyRY() {
    dbf::WorkArea& view = dbf::workspace().area(kComparisonArea);
    // Without a record lock the mark stays as it was, and no message is shown.
    if (!view.used() || view.eof() || !view.hasField("M") || !view.lockRecord()) return;
    view.fieldPut("M", xb::Value(isMarked(view) ? " " : g<FirmSettings>().markzeichen));
    view.commit();
    view.unlock();
}

// Small and capital letters both count, ü as well as Ü. The kind of event and isChar are tested
// first, so that mp1 is read as a character only when it is one.
bool letter(const ui::Event& e, char32_t c) {
    return e.kind == ui::KeyboardEvent && ui::key::isChar(e.mp1) && xb::upperChar(static_cast<char32_t>(e.mp1)) == c;
}

// The view of the comparison table: Y marks, Ü copies the marked lines, "Ende" closes.
void rvormaske(ViewState& st) {
    const Workstation& w = g<Workstation>();
    DialogState& d = g<DialogState>();
    dbf::WorkArea& view = dbf::workspace().select(kComparisonArea);
    d.titelzeile = "Ansicht des Auftrags " + st.rvordf + "     ";
    d.wnr = "H10031";
    auto source = std::make_shared<ui::WorkAreaSource>(view);
    const struct {
        const char* header;
        const char* field;
        int width;
    } columns[] = {{"M", "M", 1},           {"Zeile", "APOS", 5},           {"TL", "TEIL", 4},
                   {"GA", "GA", 1},         {"Art.schlüssel", "ARTSCH", 15}, {"Menge", "MENGE", 8},
                   {"Artikeltext 1", "ARTTEXT1", 27}, {"Artikeltext 2", "ARTTEXT2", 17}, {"Pos-Nr", "EPOS", 5},
                   {"Min", "MIN", 4},       {"Lohn", "LOHN", 8},            {"Preis", "BPREIS", 8}};
    for (const auto& c : columns) source->addField(c.header, c.field, c.width);
    source->setRowColours(static_cast<int>(w.color17), static_cast<int>(w.color18));

    ui::GetList gl;
    gl.text(1, 2, d.titelzeile).withFont(w.textfont1).withColours(w.color11, std::nullopt);
    gl.text(1, 150, d.wnr).withFont(w.textfont1).withColours(w.color11, std::nullopt);
    // The id is the name that o.reference gives further down; the two strings must stay equal.
    gl.browse(3, 2, w.wcol * w.wx + w.wx1, (w.wrow - 6.5) * w.wy + w.wy1, source).withId("rbrowse").withFont(w.tabfont);
    const double row = w.wrow - 1;
    gl.button(row, 0, "Ende", ui::ends(ui::Confirmed), w.button1, 1).withFont(w.textfont1);
    gl.button(row, w.button1 + w.hv, "Y Markieren",
              [](ui::Dialog& dlg) {
                  keyRY();
                  dlg.redraw();
              },
              w.button1, 1)
        .withFont(w.textfont1);
    gl.button(row, 2 * (w.button1 + w.hv), "Ü Übertrag",
              [&st](ui::Dialog& dlg) {
                  rcopy(st);
                  dlg.redraw();
              },
              w.button1, 1)
        .withFont(w.textfont1);
    ui::ReadOptions o = dialogOptions();
    o.reference = "rbrowse";
    o.handler = [&st](const ui::Event& e, ui::Dialog& dlg, ui::Item*) {
        if (letter(e, U'Y')) {
            keyRY();
            dlg.redraw();
            return ui::Swallow;
        }
        if (letter(e, U'Ü')) {
            rcopy(st);
            // rcopy moves the record pointer and leaves it at the end of the table when the dialog
            // is cancelled, so the view is set on its first line before it is redrawn.
            dbf::workspace().area(kComparisonArea).goTop();
            dlg.redraw();
            return ui::Swallow;
        }
        return 1;
    };
    if (!ui::read(gl, d.titelzeile, o)) d.esca = true;
}

}  // namespace

void avergleich() {
    Vormaske* editor = currentEditor();
    if (!editor) return;
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& doc = ws.area(editor->vorselect);
    DialogState& d = g<DialogState>();
    struct Back {
        int area;
        ~Back() { dbf::workspace().select(area); }
    } back{editor->vorselect};
    // Noted before any dialog: it is the start for transfers after the editor's line and the place
    // ausgangapos() returns to.
    editor->ausgangapos = lineNumber(doc, "APOS");
    // The chosen document is exported from this area further down; one left open by an earlier
    // command must not be taken for it.
    ws.area(kSourceArea).close();

    SourceJob s;
    s.kurzname2df = std::string(15, ' ');
    s.projekt2df = std::string(40, ' ');
    d.wnr = "H10030";
    d.titelzeile = "Vergleichsauftrag";
    const double own = g<Session>().nummerdf;
    ui::GetList gl;
    const double hz = g<Workstation>().hz;
    gl.text(1, 60, d.wnr);
    gl.text(3, 5, "einkopieren aus V/A/R");
    gl.get(3 + hz, 30, ui::anchor(s.art, "art"), "!").withValid(oneOf(s.art, "VAR"));  // `vgart`
    gl.text(4.5, 5, "Vergleichsauftrag");
    bool refused = false;  // the number's check said why
    gl.get(4.5 + hz, 30, ui::anchor(s.nummer2df, "nummer2df"), "99999").withValid([&s, own, &refused] {
        // The check answers true even after a refusal, so the entry field does not hold the user.
        // The flag stops the command after OK, and a good number entered later clears it again.
        refused = !numsuch2(s, own, kSame);
        refreshRunning();
        return true;
    });
    gl.get(4 + hz, 45, ui::anchor(s.kurzname2df, "kurzname2df")).withReadOnly();
    gl.get(5.5 + hz, 45, ui::anchor(s.projekt2df, "projekt2df")).withReadOnly();
    frameButtons(gl);
    if (!ReadGui(gl, "Vergleichsauftrag") || refused) return;

    // The kind and number as they stand at OK decide, whatever the number's check opened.
    const std::string& kind = s.art;
    const std::string name = kind + wholeNumberCut(s.nummer2df);
    const std::string folder = kind == "A" ? g<Folders>().angpfad : kind == "R" ? g<Folders>().recpfad : g<Folders>().vorpfad;
    if (!os::isFile(folder + name + ".dbf")) return sayComparison("H10030", {"Auftrag nicht vorhanden"});
    if (name == xb::rtrim(editor->calias1)) return sayComparison(kSame.helpId, {kSame.text});
    // The kind can be changed after the number was checked: with 1234 checked under V and the kind
    // then set to A, opened still says V1234 while name is A1234, so the check runs once more.
    if (s.opened != name && !numsuch2(s, own, kSame)) return;

    ViewState st{*editor};
    st.rvordf = name;
    byLineNumber(doc);
    // The skip and goBottom below only look at the neighbouring and the last number; the record
    // number brings the document back to the editor's line.
    const auto here = doc.recno();
    st.aposdf = editor->ausgangapos;
    doc.skip();
    st.neupos2 = doc.eof() ? 100 : 2;
    doc.goBottom();
    st.apos3df = lineNumber(doc, "APOS");
    doc.goTo(static_cast<std::uint32_t>(here));

    dbf::WorkArea& other = ws.select(kSourceArea);
    const std::string exported = os::native(g<Folders>().localpfad + "avtemp1.dbf");
    try {
        if (const os::Entry left = os::lookAt(exported); left.exists()) os::removeSeen(exported, left);
        other.copyTo(exported);
    } catch (const dbf::Error&) {
        other.close();
        return sayComparison("S1020  w", {"temporäre Datei kann nicht erstellt werden"});
    }
    other.close();
    if (!fillComparison(exported)) return;
    rvormaske(st);
    ws.select(editor->vorselect);
    doc.goTop();
}

void ausgangapos() {
    Vormaske* editor = currentEditor();
    if (!editor) return;
    dbf::WorkArea& doc = dbf::workspace().select(editor->vorselect);
    byLineNumber(doc);
    doc.seek(xb::Value(editor->ausgangapos, 0), true);
}

}  // namespace veq
