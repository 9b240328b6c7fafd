#include "editor/vormaske.h"

#include <algorithm>
#include <optional>

#include "common/workareas.h"
#include "data/areas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/calls.h"
#include "editor/controls.h"
#include "editor/editorcommands.h"
#include "editor/editorbrowse.h"
#include "editor/keyactions.h"
#include "editor/myhandlerv.h"
#include "editor/requests.h"
#include "frame/actions.h"
#include "frame/globals.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string text(const dbf::WorkArea& a, std::string_view field) {
    return a.used() && a.hasField(field) ? fieldText(a, field) : std::string();
}

std::string dateText(const dbf::WorkArea& a, std::string_view field) {
    if (!a.used() || !a.hasField(field)) return xb::dtoc(xb::Date());
    const xb::Value v = a.fieldGet(field);
    return xb::dtoc(v.isDate() ? v.date() : xb::Date());
}

bool oneOf(const std::string& vor, std::string_view letters) {
    return xb::len(vor) == 1 && letters.find(vor) != std::string_view::npos;
}

// Step 1 of the set-up: the program-wide values every editor run starts from.
void startValues(Vormaske& v) {
    Globals& G = g();
    G.capp = "K";
    G.bvor = false;
    G.matvor = true;
    v.lsdatumdf = G.arbdatum;
    v.lustzdf = G.ustzdf;
    G.vormbestell = true;
    G.grzeige = false;
    G.sp = 100;
    G.xcopex = false;
    v.memarray.assign(100, xb::Value());
    G.vvar = "LLL";
    G.art = "CON";
    G.artstamm = false;
    G.faktart = "K";
    G.rkopie = "N";
    G.bridge2 = false;
    v.fdat = v.skdat1 = v.skdat2 = G.arbdatum;
}

// The firm switches of FIKONST7; false when the table could not be opened.
bool firmSwitches(Vormaske& v) {
    Globals& G = g();
    dbf::WorkArea& fiko = dbf::workspace().select(area::FIKONST7);
    if (!fiko.used()) {
        const std::string dalias1 = G.dalias;
        G.netstatus = netopen("fikonst7", "S", 0, static_cast<int>(G.netdf), G.stpfad);
        if (!G.netstatus) return false;
        G.dalias = dalias1;
    }
    v.dtanz = text(fiko, "V702");
    v.geringbs = text(fiko, "V801");
    v.bs1280x = xb::eq(xb::rtrim(v.geringbs), "X");
    fiko.close();
    return true;
}

// The record the browse opens on: 25 lines above the last one unless the caller chose one.
void startLine(Vormaske& v, dbf::WorkArea& doc) {
    Globals& G = g();
    if (G.einkopnr <= 1) {
        doc.goBottom();
        G.einkopnr = std::max(1.0, doc.recno() - 25);
    }
    v.mzeigfeld = "   ";
    doc.goTo(static_cast<std::uint32_t>(G.einkopnr));
}

void header(Vormaske& v, ui::GetList& gl, dbf::WorkArea& doc) {
    Globals& G = g();
    gl.frame(0, 0, G.wcol * G.wx + G.wx1, G.wrow * G.wy + G.wy1).withId("oStatic1");
    gl.text(1, 2, v.browsetitel).withFont(G.textfont1).withColours(G.color1, std::nullopt);
    gl.text(1, 150, G.wnr + std::string(7, ' ')).withFont(G.textfont1);
    v.calias1 = doc.alias();
    doc.setFilter(".not. dele()");
    gl.text(2, 2, "Bearbeitung des Auftrags " + v.calias1 + std::string(10, ' '))
        .withFont(G.textfont1)
        .withColours(G.color1, std::nullopt);
    gl.text(2, 102, " Memo:      ").withFont(G.textfont1);
    gl.text(2, 112, v.mzeigfeld).withFont(G.textfont1).withId("mzeigfeld");
    gl.text(1, 160, "Minuten einlesen       ").withFont(G.textfont1);
    gl.text(1, 179, G.minschalter + "   ").withFont(G.textfont1);
}

void lineBrowse(Vormaske& v, ui::GetList& gl, dbf::WorkArea& doc) {
    Globals& G = g();
    auto source = editorBrowseSource(v, doc);
    // The marking file of a partial invoice shows in the colours of the comparison view.
    if (G.vor == "M") source->setRowColours(static_cast<int>(G.color17), static_cast<int>(G.color18));
    G.ovar = "obrowse";
    gl.browse(3, 2, G.wcol * G.wx + G.wx1, G.wrow1 * G.wy + G.wy1, source)
        .withId("obrowse")
        .withFont(G.tabfont);
}

void buttons(Vormaske& v, ui::GetList& gl, const EditorControls& controls, ui::Item** browse) {
    Globals& G = g();
    for (const EditorButton& b : controls.buttons) {
        const EditorCommand c = b.command;
        ui::Item& it = gl.button(b.row, b.col, b.caption,
                                 [&v, c, browse](ui::Dialog& d) { runEditorCommand(c, v, d, *browse); }, b.width, 1)
                           .withFont(G.textfont1);
        // A button whose command is not there yet cannot be pressed.
        if (const std::string needs = commandNeeds(c); !needs.empty())
            it.withWhen([needs] { return available(needs); });
    }
}

// The editor's hot keys act while the editor's own window has the focus; in the dialogs
// its commands open, the keys those commands bind come first, then the program's.
class HotKeys {
public:
    HotKeys(Vormaske& v, const EditorControls& controls, ui::Item** browse)
        : previous_(ui::keyHook()), v_(v), controls_(controls), browse_(browse) {
        ui::setKeyHook([this](int code) { return take(code); });
    }
    ~HotKeys() { ui::setKeyHook(previous_); }
    HotKeys(const HotKeys&) = delete;
    HotKeys& operator=(const HotKeys&) = delete;

    ui::Dialog* window = nullptr;

private:
    bool take(int code) {
        ui::Dialog* running = ui::runningDialog();
        if (running && running == window) {
            for (const EditorHotKey& k : controls_.keys)
                if (k.code == code) {
                    const std::string needs = commandNeeds(k.command);
                    if (needs.empty() || available(needs)) runEditorCommand(k.command, v_, *running, *browse_);
                    return true;
                }
        } else if (runKeyAction(code)) {
            return true;
        }
        return previous_ && previous_(code);
    }

    ui::KeyHook previous_;
    Vormaske& v_;
    const EditorControls& controls_;
    ui::Item** browse_;
};

// Step 6 of the clean-up: the job's date of the last change, on the job itself.
void lastChange() {
    Globals& G = g();
    dbf::WorkArea& vordat = dbf::workspace().select(area::VORDAT);
    if (!vordat.used() || !fieldex("UPDATE")) return;
    // Commands run from the editor may have moved the job master: the date belongs to
    // the job of the document.
    const int order = vordat.order();
    vordat.setOrder(1);
    const bool found = vordat.seek(xb::Value(G.nummerdf, 0));
    if (found && reclock()) {
        vordat.fieldPut("UPDATE", xb::Value(G.arbdatum));
        vordat.unlock();
    }
    vordat.setOrder(order);
}

void cleanUp(Vormaske& v, bool confirmed) {
    Globals& G = g();
    dbf::Workspace& ws = dbf::workspace();
    // The window's own result decides: a cancelled sub-dialog must not make "OK" delete lines.
    G.esca = !confirmed;
    ws.select(v.vorselect);
    clearKeyAction(ui::key::fn(10));
    const int selealte = ws.selected();
    if (editorGlobals().clv) {
        dbf::WorkArea& persdat = ws.select(area::PERSDAT);
        if (persdat.used()) persdat.seek(xb::Value(G.persnrdf, 0));
    }
    if (v.satzneu) lastChange();
    ws.select(selealte);
    if (!confirmed) markierteLoeschen();
    zuneu(85);
}

}  // namespace

std::string projektzeile() {
    dbf::Workspace& ws = dbf::workspace();
    const dbf::WorkArea& vordat = ws.area(area::VORDAT);
    const dbf::WorkArea& persdat = ws.area(area::PERSDAT);
    return "Projekt: " + text(vordat, "PROJEKT") + std::string(10, ' ') + "Kunde: " + text(persdat, "KURZNAME") +
           std::string(10, ' ') + "Tel.: " + xb::alltrim(text(persdat, "TELEFON"));
}

std::string browsetitel(const std::string& text2) {
    const Globals& G = g();
    dbf::Workspace& ws = dbf::workspace();
    const dbf::WorkArea& persdat = ws.area(area::PERSDAT);
    const dbf::WorkArea& vordat = ws.area(area::VORDAT);
    std::string t;
    if (oneOf(G.vor, "VARGLTB"))
        t = xb::alltrim(G.text1) + " " + xb::str(G.nummerdf, 10, 0) + std::string(6, ' ') + text2;
    else if (oneOf(G.vor, "BVSR"))
        t = G.text1 + "Kunde: " + text(persdat, "KURZNAME") + std::string(10, ' ') + "Tel.: " +
            xb::alltrim(text(persdat, "TELEFON"));
    else if (G.vor == "M")
        t = G.text1 + " Markierungsdatei";
    if (!G.sof && !G.bvt)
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
    Globals& G = g();
    dbf::Workspace& ws = dbf::workspace();
    startValues(v);
    if (!firmSwitches(v) || !ws.area(v.vorselect).used()) return false;
    v.svoffice = "A";
    ui::keyboard(0);
    G.waehrungex = false;
    if (dbf::WorkArea& persdat = ws.select(area::PERSDAT); persdat.used()) {
        persdat.setOrder(1);
        persdat.seek(xb::Value(G.persnrdf, 0));
    }
    if (dbf::WorkArea& liefdat = ws.select(area::LIEFDAT); liefdat.used()) liefdat.setOrder(1);

    dbf::WorkArea& doc = ws.select(v.vorselect);
    startLine(v, doc);
    v.text2 = projektzeile();
    v.lz = oneOf(G.vor, "ABL") ? G.alz : oneOf(G.vor, "RGS") ? G.rlz : "J";
    v.text3 = browsetitel(v.text2);
    v.obnrex = false;
    callAction(cmd::kmemopruef);
    ws.select(v.vorselect);
    v.aktu = !doc.eof() && doc.hasField("APOS") ? doc.fieldGet("APOS").number() : 0;

    v.requests = EditorRequests{};
    G.adruck = false;
    G.esca = false;
    v.f6summe = false;
    v.satzneu = false;
    v.browsetitel = v.text3;
    G.titelzeile = "Bearbeitung des gewünschten Auftrags  ";
    G.wnr = G.wnr3 + "    ";
    G.wrow1 = G.wrow - 6.5;
    G.wx1 = 4;
    for (const dbf::FieldDef& f : doc.structure())
        if (f.name == "ARTTEXT1") v.nart = artikeltextBreite(f.len);
    return true;
}

}  // namespace

bool vormaske(int vorselect, EditorRequests& requests) {
    Globals& G = g();
    Vormaske v(vorselect, requests);
    EditorScope scope(v);
    if (!setUp(v)) return true;
    dbf::WorkArea& doc = dbf::workspace().select(vorselect);

    ui::GetList gl;
    header(v, gl, doc);
    lineBrowse(v, gl, doc);
    ControlSetting setting{G.vor, G.bvt, G.sof, G.xdurchlauf, G.bs1280, G.button1, G.button2, G.hv, G.wrow};
    const EditorControls controls = editorControls(setting);
    G.fa = G.fa1 - 1;
    ui::Item* browse = nullptr;
    buttons(v, gl, controls, &browse);
    gl.text(G.wrow + G.fa, 0, "");

    ui::ReadOptions o = dialogOptions();
    o.fit = !v.bs1280x;
    o.reference = "obrowse";
    HotKeys keys(v, controls, &browse);
    o.handler = [&v](const ui::Event& e, ui::Dialog& d, ui::Item* ref) { return MyHandlerV(v, e, d, ref); };
    o.start = [&keys, &browse](ui::Dialog& d) {
        keys.window = &d;
        browse = d.item("obrowse");
        if (browse) d.setFocus(*browse);
        d.refresh();
    };
    const bool confirmed = ui::read(gl, G.titelzeile, o);
    cleanUp(v, confirmed);
    return true;
}

}  // namespace veq
