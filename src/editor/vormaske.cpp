/*
 * Runs the position editor's window over the document in one work area, from its settings to the
 * clean-up after it closes. vormaske creates the Vormaske state, setUp fills it together with the
 * program-wide state, and header, browse and buttons are built from both before ui::read runs the
 * window. Buttons and hot keys both end in runEditorCommand, so a command works on the same state
 * whichever way it is called. The order is binding: the titles need the customer record that setUp
 * looks up, and the layout needs the sizes it stores.
 */
#include "editor/vormaske.h"

#include <algorithm>
#include <optional>

#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "editor/calls.h"
#include "editor/controls.h"
#include "editor/editorbrowse.h"
#include "editor/editorcommands.h"
#include "editor/keyactions.h"
#include "editor/lastchange.h"
#include "editor/linefields.h"
#include "editor/myhandlerv.h"
#include "editor/requests.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// An unopened area, a missing field or a value that is no date all give the text of an empty date,
// so browsetitel can call this without checking first.
std::string dateText(const dbf::WorkArea& a, std::string_view field) {
    if (!a.used() || !a.hasField(field)) return xb::dtoc(xb::Date());
    const xb::Value v = a.fieldGet(field);
    return xb::dtoc(v.isDate() ? v.date() : xb::Date());
}

// The length test is needed because find alone would also accept an empty kind, at position 0, or
// neighbouring letters such as "AR" in "VARGLTB".
bool kindIsOneOf(const std::string& vor, std::string_view letters) {
    return xb::len(vor) == 1 && letters.find(vor) != std::string_view::npos;
}

// Step 1 of the set-up: the program-wide values every editor run starts from.
void startValues(Vormaske& v) {
    g<FrameState>().capp = "K";
    g<DocumentContext>().bvor = false;
    g<DocumentContext>().matvor = true;
    v.lsdatumdf = g<Session>().arbdatum;
    v.lustzdf = g<FirmSettings>().ustzdf;
    g<DocumentContext>().vormbestell = true;
    g<DocumentContext>().grzeige = false;
    g<StartUp>().sp = 100;
    g<FrameState>().xcopex = false;
    // Elements 0 to 99 exist from here on, each holding an empty value; assign replaces whatever
    // was there.
    v.memarray.assign(100, xb::Value());
    g<PrintOptions>().vvar = "LLL";
    g<DocumentContext>().art = "CON";
    g<RunState>().artstamm = false;
    g<Session>().faktart = "K";
    g<PrintOptions>().rkopie = "N";
    g<FrameState>().bridge2 = false;
    v.fdat = v.skdat1 = v.skdat2 = g<Session>().arbdatum;
}

// The firm switches of FIKONST7; false when the table could not be opened.
bool firmSwitches(Vormaske& v) {
    // The area is selected before netopen because fiko is read right after the call as that same
    // area. A table that is already open is used as it is.
    dbf::WorkArea& fiko = dbf::workspace().select(area::FIKONST7);
    if (!fiko.used()) {
        // The alias is saved before netopen and put back once the table is open, so the program
        // goes on with the one it had.
        const std::string dalias1 = g<Network>().dalias;
        g<Network>().netstatus = netopen("fikonst7", "S", 0, static_cast<int>(g<Network>().netdf), g<Folders>().stpfad);
        if (!g<Network>().netstatus) return false;
        g<Network>().dalias = dalias1;
    }
    v.dtanz = lineText(fiko, "V702");
    v.geringbs = lineText(fiko, "V801");
    // vormaske uses this flag inverted for the window's fit option: an "X" in V801, trailing
    // blanks aside, turns fitting off.
    v.bs1280x = xb::eq(xb::rtrim(v.geringbs), "X");
    // The switches now live in v, so the table is closed, also when it was already open on entry.
    fiko.close();
    return true;
}

// The record the browse opens on: 25 lines above the last one unless the caller chose one.
void startLine(dbf::WorkArea& doc) {
    // A start record of 1 or less counts as not chosen. A last line at record 200 gives 200 - 25 =
    // 175; at record 10 the difference is -15 and max lifts it to 1, the lowest record number. The
    // result stays in einkopnr, which the goTo below reads.
    if (g<DocumentContext>().einkopnr <= 1) {
        doc.goBottom();
        g<DocumentContext>().einkopnr = std::max(1.0, doc.recno() - 25);
    }
    g<FrameState>().mzeigfeld = "   ";
    doc.goTo(static_cast<std::uint32_t>(g<DocumentContext>().einkopnr));
}

// Besides filling the top rows this prepares the document: it takes the alias for the second title
// line and sets the filter. It runs before lineBrowse, so the browse source is made on an area
// that already hides deleted records.
void header(Vormaske& v, ui::GetList& gl, dbf::WorkArea& doc) {
    gl.frame(0, 0, g<Workstation>().wcol * g<Workstation>().wx + g<Workstation>().wx1, g<Workstation>().wrow * g<Workstation>().wy + g<Workstation>().wy1).withId("oStatic1");
    gl.text(1, 2, v.browsetitel).withFont(g<Workstation>().textfont1).withColours(g<Workstation>().color1, std::nullopt);
    gl.text(1, 150, g<DialogState>().wnr + std::string(7, ' ')).withFont(g<Workstation>().textfont1);
    v.calias1 = doc.alias();
    doc.setFilter(".not. dele()");
    gl.text(2, 2, "Bearbeitung des Auftrags " + v.calias1 + std::string(10, ' '))
        .withFont(g<Workstation>().textfont1)
        .withColours(g<Workstation>().color1, std::nullopt);
    gl.text(2, 102, " Memo:      ").withFont(g<Workstation>().textfont1);
    gl.text(2, 112, g<FrameState>().mzeigfeld).withFont(g<Workstation>().textfont1).withId("mzeigfeld");
    gl.text(1, 160, "Minuten einlesen       ").withFont(g<Workstation>().textfont1);
    gl.text(1, 179, g<FirmSettings>().minschalter + "   ").withFont(g<Workstation>().textfont1);
}

// The size comes from wrow1 and wx1 among others, which setUp must have stored. The id "obrowse"
// is the name by which vormaske finds the item again and sets the reference of the read.
void lineBrowse(Vormaske& v, ui::GetList& gl, dbf::WorkArea& doc) {
    auto source = editorBrowseSource(v, doc);
    // The marking file of a partial invoice shows in the colours of the comparison view.
    if (g<DocumentContext>().vor == "M") source->setRowColours(static_cast<int>(g<Workstation>().color17), static_cast<int>(g<Workstation>().color18));
    g<StartUp>().ovar = "obrowse";
    gl.browse(3, 2, g<Workstation>().wcol * g<Workstation>().wx + g<Workstation>().wx1, g<FrameState>().wrow1 * g<Workstation>().wy + g<Workstation>().wy1, source)
        .withId("obrowse")
        .withFont(g<Workstation>().tabfont);
}

// The browse item is not known yet when the buttons are made, so their actions keep the address of
// the caller's pointer and read it at the moment of the press. That pointer and v must outlive the
// dialog; the command itself is copied into the action.
void buttons(Vormaske& v, ui::GetList& gl, const EditorControls& controls, ui::Item** browse) {
    for (const EditorButton& b : controls.buttons) {
        const EditorCommand c = b.command;
        ui::Item& it = gl.button(b.row, b.col, b.caption,
                                 [&v, c, browse](ui::Dialog& d) { runEditorCommand(c, v, d, *browse); }, b.width, 1)
                           .withFont(g<Workstation>().textfont1);
        // A button whose command is not there yet cannot be pressed.
        if (const std::string needs = commandNeeds(c); !needs.empty())
            it.withWhen([needs] { return available(needs); });
    }
}

// The editor's hot keys act while the editor's own window has the focus; in the dialogs
// its commands open, the keys those commands bind come first, then the program's.
class HotKeys {
public:
    // previous_ is read before the new hook goes in, so that take can pass keys on and the
    // destructor can put the old hook back. The controls, the state and the browse pointer are
    // only referred to and must outlive this object.
    HotKeys(Vormaske& v, const EditorControls& controls, ui::Item** browse)
        : previous_(ui::keyHook()), v_(v), controls_(controls), browse_(browse) {
        ui::setKeyHook([this](int code) { return take(code); });
    }
    ~HotKeys() { ui::setKeyHook(previous_); }
    // The installed hook holds this object's address, so a copy would restore the old hook a
    // second time while owning no hook itself.
    HotKeys(const HotKeys&) = delete;
    HotKeys& operator=(const HotKeys&) = delete;

    // Null until the dialog's start function fills it; till then no dialog counts as the editor's
    // window and keys take the runKeyAction branch.
    ui::Dialog* window = nullptr;

private:
    // True means the key is used up. In the editor's window a key that is not among the controls'
    // keys goes straight to the previous hook; elsewhere runKeyAction is asked before that hook.
    bool take(int code) {
        ui::Dialog* running = ui::runningDialog();
        if (running && running == window) {
            for (const EditorHotKey& k : controls_.keys)
                if (k.code == code) {
                    // A key whose command is not available at the moment is still used up, so it
                    // cannot trigger something else in the previous hook.
                    const std::string needs = commandNeeds(k.command);
                    if (needs.empty() || available(needs)) runEditorCommand(k.command, v_, *running, *browse_);
                    return true;
                }
        } else if (runKeyAction(code)) {
            return true;
        }
        // There may be no previous hook, and an empty one must not be called; the key is then
        // reported as unused.
        return previous_ && previous_(code);
    }

    ui::KeyHook previous_;
    Vormaske& v_;
    const EditorControls& controls_;
    ui::Item** browse_;
};

// Step 6 of the clean-up: the job's date of the last change, on the job itself, unless
// the caller's conversion, which follows, writes it with its own change of the job.
void lastChange(Vormaske& v, bool conversionDatesJob) {
    // With a conversion requested and the caller dating the job, only lastChangeDue is set. In
    // every other case, also when no conversion was asked for, the date is written at once for the
    // job nummerdf.
    const EditorRequests& r = v.requests;
    if (conversionDatesJob && (r.vtoa || r.vtor || r.vtol)) v.requests.lastChangeDue = true;
    else writeLastChange(g<Session>().nummerdf);
}

// Runs after the window has closed, with either result. The customer lookup selects PERSDAT, so
// the document's area is noted before it and selected again ahead of the closing calls.
void cleanUp(Vormaske& v, bool confirmed, bool conversionDatesJob) {
    dbf::Workspace& ws = dbf::workspace();
    // The window's own result decides: a cancelled sub-dialog must not make "OK" delete lines.
    g<DialogState>().esca = !confirmed;
    ws.select(v.vorselect);
    // F10 loses its action here, so that it does not outlast the editor.
    clearKeyAction(ui::key::fn(10));
    const int selealte = ws.selected();
    if (editorGlobals().clv) {
        dbf::WorkArea& persdat = ws.select(area::PERSDAT);
        if (persdat.used()) recordOfNumber(persdat, kCustomerNumber, g<Session>().persnrdf);
    }
    // satzneu is raised by commands that wrote lines, as vortext2 does; without it the job keeps
    // its old date.
    if (v.satzneu) lastChange(v, conversionDatesJob);
    ws.select(selealte);
    if (!confirmed) markierteLoeschen();
    zuneu(85);
}

}  // namespace

// Reads both areas at their current records and leaves the selection alone, so the job and the
// customer must be positioned before the call.
std::string projektzeile() {
    dbf::Workspace& ws = dbf::workspace();
    const dbf::WorkArea& vordat = ws.area(area::VORDAT);
    const dbf::WorkArea& persdat = ws.area(area::PERSDAT);
    return "Projekt: " + lineText(vordat, "PROJEKT") + std::string(10, ' ') + "Kunde: " + lineText(persdat, "KURZNAME") +
           std::string(10, ' ') + "Tel.: " + xb::alltrim(lineText(persdat, "TELEFON"));
}

// The first matching branch decides: B, V and R stand in both lists and take the numbered form,
// which leaves the customer form to S. With text1 "Auftrag" and number 123 the title starts
// "Auftrag", a blank, then 123 right-aligned in ten columns, six blanks and text2.
std::string browsetitel(const std::string& text2) {
    dbf::Workspace& ws = dbf::workspace();
    const dbf::WorkArea& persdat = ws.area(area::PERSDAT);
    const dbf::WorkArea& vordat = ws.area(area::VORDAT);
    std::string t;
    if (kindIsOneOf(g<DocumentContext>().vor, "VARGLTB"))
        t = xb::alltrim(g<DocumentContext>().text1) + " " + xb::str(g<Session>().nummerdf, 10, 0) + std::string(6, ' ') + text2;
    else if (kindIsOneOf(g<DocumentContext>().vor, "BVSR"))
        t = g<DocumentContext>().text1 + "Kunde: " + lineText(persdat, "KURZNAME") + std::string(10, ' ') + "Tel.: " +
            xb::alltrim(lineText(persdat, "TELEFON"));
    else if (g<DocumentContext>().vor == "M")
        t = g<DocumentContext>().text1 + " Markierungsdatei";
    // A kind that matched no branch above still gets this date part, on an otherwise empty title.
    if (!g<DocumentContext>().sof && !g<DocumentContext>().bvt)
        t += "      vom: " + dateText(vordat, "DATUM") + "         Änderung: " + dateText(vordat, "UPDATE");
    return t;
}

bool vormaske(int vorselect) {
    EditorRequests requests;
    return vormaske(vorselect, requests);
}

namespace {

// The set-up of the editor's state before the window is built; false when the firm
// switches cannot be read or there is no document to edit.
bool setUp(Vormaske& v) {
    dbf::Workspace& ws = dbf::workspace();
    startValues(v);
    // firmSwitches selects FIKONST7 on its way, so the document is tested through ws.area here and
    // its own area is selected further down.
    if (!firmSwitches(v) || !ws.area(v.vorselect).used()) return false;
    v.svoffice = "A";
    ui::keyboard(0);
    g<FirmSettings>().waehrungex = false;
    if (dbf::WorkArea& persdat = ws.select(area::PERSDAT); persdat.used()) {
        persdat.setOrder(1);
        recordOfNumber(persdat, kCustomerNumber, g<Session>().persnrdf);
    }
    if (dbf::WorkArea& liefdat = ws.select(area::LIEFDAT); liefdat.used()) liefdat.setOrder(1);

    dbf::WorkArea& doc = ws.select(v.vorselect);
    startLine(doc);
    v.text2 = projektzeile();
    // A, B and L take alz, R, G and S take rlz, and any other kind, such as M, gets "J".
    v.lz = kindIsOneOf(g<DocumentContext>().vor, "ABL") ? g<PrintOptions>().alz : kindIsOneOf(g<DocumentContext>().vor, "RGS") ? g<PrintOptions>().rlz : "J";
    v.text3 = browsetitel(v.text2);
    g<FrameState>().obnrex = false;  // the editor's marker has no object slot
    callAction(cmd::kmemopruef);
    // The action may leave another area selected, so the document is selected again.
    ws.select(v.vorselect);
    // aktu starts as the APOS of the line startLine moved to, so that move has to come first.
    v.aktu = lineNumber(doc, "APOS");

    // Requests, adruck and esca are reset together, so that answers left by an earlier run are not
    // taken for this one's.
    v.requests = EditorRequests{};
    g<DocumentContext>().adruck = false;
    g<DialogState>().esca = false;
    v.f6summe = false;
    v.satzneu = false;
    v.browsetitel = v.text3;
    g<DialogState>().titelzeile = kEditorTitel;
    g<DialogState>().wnr = g<DocumentContext>().wnr3 + "    ";
    // The browse gets 6.5 rows less than the window: a wrow of 40 gives 33.5.
    g<FrameState>().wrow1 = g<Workstation>().wrow - 6.5;
    g<Workstation>().wx1 = 4;
    // nart follows the length of ARTTEXT1 in this document's own table; a table without that field
    // leaves nart unchanged.
    for (const dbf::FieldDef& f : doc.structure())
        if (f.name == "ARTTEXT1") v.nart = artikeltextBreite(f.len);
    return true;
}

}  // namespace

// Answers true on both paths, also when setUp fails and no window opens, so the result does not
// tell whether anything was edited.
bool vormaske(int vorselect, EditorRequests& requests) {
    Vormaske v(vorselect, requests);
    // What the caller asked of this run (the set-up clears the requests).
    v.satzneu = requests.linesAdded;
    const bool conversionDatesJob = requests.conversionDatesJob;
    // Declared after v and therefore destroyed before it, on the early return as well.
    EditorScope scope(v);
    if (!setUp(v)) return true;
    dbf::WorkArea& doc = dbf::workspace().select(vorselect);

    ui::GetList gl;
    header(v, gl, doc);
    lineBrowse(v, gl, doc);
    // A snapshot of the state: buttons and hot keys are chosen from it once and do not follow
    // changes made while the window is open.
    ControlSetting setting{g<DocumentContext>().vor, g<DocumentContext>().bvt, g<DocumentContext>().sof, g<FrameState>().xdurchlauf, g<FirmSettings>().bs1280, g<Workstation>().button1, g<Workstation>().button2, g<Workstation>().hv, g<Workstation>().wrow};
    const EditorControls controls = editorControls(setting);
    g<Workstation>().fa = g<Workstation>().fa1 - 1;
    // Null until the start function below finds the item. The buttons and the hot keys hold its
    // address, so it has to live as long as they do.
    ui::Item* browse = nullptr;
    buttons(v, gl, controls, &browse);
    gl.text(g<Workstation>().wrow + g<Workstation>().fa, 0, "");

    ui::ReadOptions o = dialogOptions();
    o.fit = !v.bs1280x;
    o.reference = "obrowse";
    // Takes over the key hook for the rest of this function, clean-up included; the destructor
    // gives it back on return.
    HotKeys keys(v, controls, &browse);
    o.handler = [&v](const ui::Event& e, ui::Dialog& d, ui::Item* ref) { return MyHandlerV(v, e, d, ref); };
    // The dialog is handed over only now, so this is where the hot keys learn which window is
    // theirs and where the browse pointer is filled. The focus moves only if the item was found.
    o.start = [&keys, &browse](ui::Dialog& d) {
        keys.window = &d;
        browse = d.item("obrowse");
        if (browse) d.setFocus(*browse);
        d.refresh();
    };
    const bool confirmed = ui::read(gl, g<DialogState>().titelzeile, o);
    cleanUp(v, confirmed, conversionDatesJob);
    return true;
}

}  // namespace veq
