#include "data/dcmemoe.h"

#include <algorithm>
#include <cmath>

#include "state/workstation.h"
#include "ui/backend.h"
#include "ui/entry.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/memoedit.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

// --- the control-key commands ------------------------------------------------------

int DC_GuiMemoNav(int mp1, int /*mp2*/, ui::Item& oMLE, long nRows, bool editable) {
    if (nRows < 1) nRows = 1;
    // With a selection, Ctrl+C and Ctrl+X are the control's copy and cut.
    if ((mp1 == 3 || mp1 == 24) && ui::memoHasSelection(oMLE)) return 0;
    ui::MemoText t(oMLE);
    const long p = t.cursor();
    const long row = t.lineOf(p);
    switch (mp1) {
        case 8:   // Ctrl+H and Ctrl+V: the control's own
        case 22:
            break;
        case 7:   // Ctrl+G: the character after the cursor
            if (editable) t.erase(p, t.after(p));
            break;
        case 5:   // Ctrl+E: a line up
            t.toLine(row - 1);
            break;
        case 24:  // Ctrl+X: a line down
            t.toLine(row + 1);
            break;
        case 18:  // Ctrl+R: a page up
            t.setCursor(ui::pageUp(t, nRows));
            break;
        case 3:   // Ctrl+C: a page down
            t.setCursor(ui::pageDown(t, nRows));
            break;
        case 19:  // Ctrl+S: a character left
            t.setCursor(t.before(p));
            break;
        case 4:   // Ctrl+D: a character right
            t.setCursor(t.after(p));
            break;
        case 1:   // Ctrl+A: a word left
            t.setCursor(ui::wordLeft(t, p));
            break;
        case 6:   // Ctrl+F: a word right
            t.setCursor(ui::wordRight(t, p));
            break;
        case 20:  // Ctrl+T: the rest of the word and the separators after it
            if (editable) t.erase(p, ui::wordRight(t, p));
            break;
        case 14:  // Ctrl+N: a new line above the current one
            if (editable) t.insert(t.lineStart(row), U"\r\n");
            break;
        case 25: {  // Ctrl+Y: the current line with its line end
            if (!editable) break;
            const long s = t.lineStart(row);
            const long e = t.lineStart(row + 1);
            t.erase(s, e == 0 ? t.length() + 1 : e);
            t.setCursor(s);
            break;
        }
        default:
            return 0;
    }
    return 0;
}

// --- the editor's keys ------------------------------------------------------------

namespace {

// The keys for which the caller function is called: F1 to F12, Ctrl+F1 to Ctrl+F12,
// Alt+F1 to Alt+F12 and Alt+A to Alt+Z.
bool userKey(int code) {
    namespace k = ui::key;
    const auto in = [code](int from, int to) { return code >= from && code <= to; };
    return in(k::fn(1), k::fn(12)) || in(k::withCtrl(k::fn(1)), k::withCtrl(k::fn(12))) ||
           in(k::alt(k::fn(1)), k::alt(k::fn(12))) || in(k::alt(k::vk('A')), k::alt(k::vk('Z')));
}

constexpr int CtrlW = 23;

const char* const MleId = "MLE";
const char* const LineId = "ZEILE";
const char* const ColumnId = "SPALTE";

void showStatus(ui::Dialog& d, ui::Item& mle) {
    ui::MemoText t(mle);
    const long line = t.lineOf(t.cursor());
    if (ui::Item* l = d.item(LineId)) l->caption = xb::padl(std::to_string(line), 4);
    if (ui::Item* c = d.item(ColumnId)) c->caption = xb::padl(std::to_string(t.column()), 4);
}

ui::Item& pixelItem(ui::Item& it, double x, double y, double w, double h) {
    it.inPixels();
    it.col = x;
    it.row = y;
    it.width = w;
    it.height = h;
    return it;
}

}  // namespace

double memoTextWidth(std::string_view text, std::string_view font) {
    return std::ceil(ui::measureText(std::string(text), std::string(font)).width);
}

// --- the key help window -----------------------------------------------------------

const std::vector<std::string>& memoHelpLines() {
    static const std::vector<std::string> lines = {
    " Taste                            Beschreibung",
    " ------------------              -------------------------------------------",
    " Pfeil links                     bewegt Cursor ein Zeichen nach links",
    " Shift+Pfeil links            markiert ein Zeichen links",
    " Shift+Strg+Pfeil links   markiert ein Wort links",
    " Pfeil rechts                   bewegt Cursor ein Zeichen nach rechts",
    " Shift+Pfeil rechts         markiert ein Zeichen rechts",
    " Shift+Strg+Pfeil rechts markiert ein Wort rechts",
    " Pfeil hoch                     bewegt Cursor eine Zeile aufwaets",
    " Shift+Pfeil hoch            markiert eine Zeile nach oben",
    " Pfeil ab                         bewegt Cursor eine Zeile abwaerts",
    " Shift+Pfeil ab               markiert eine Zeile nach unten",
    " Bild hoch                     blaetert eine Seite hoch",
    " Pos1                            bewegt zum Beginn der Zeile",
    " Shift+Pos1                  markiert alle Zeichen bis Zeilenafang",
    " Strg+Pos1                    bewegt zum Textanfang",
    " Shift+Strg+Pos1           markiert alle Zeichen bist Textanfang",
    " End                             bewegt zum Zeilenende",
    " Shift+End                     markiert alle Zeichen bis Zeilende",
    " Strg+End                       bewegt zum Textende",
    " Shift+Strg+Ende           markiert alle Zeichen bis Textende",
    " Shift+Einf[en             ersetzt markierte Zeichen durch Zwischenspeicher",
    " Ctrl+Einf[en               kopiert in den Zischenspeicher",
    };
    return lines;
}

namespace {
void memoHelp(const std::string& textfont) {
    std::string text;
    for (const auto& l : memoHelpLines()) text += l + "\r\n";
    text += "\r\n";
    ui::GetList gl;
    pixelItem(gl.memo(0, 0, 0, 0, ui::anchor(text, "memohelp")), 10, 40, 570, 260).withReadOnly().withId("HELPTEXT");
    pixelItem(gl.button(0, 0, "Ok", ui::ends(ui::Confirmed)), 10, 10, 50, 22).withId("OK");
    ui::ReadOptions o;
    o.winx = 600;
    o.winy = 340;
    o.fit = false;
    o.textFont = o.fieldFont = textfont;
    o.colours.background = 15;
    ui::read(gl, "Memo Editiertasten", std::move(o));
}
}  // namespace

void DC_GuiMemoHelp() { memoHelp(g<Workstation>().textfont); }

// --- the editor --------------------------------------------------------------------

namespace {
MemoEdit withFonts(MemoEdit a) {
    if (a.textfont.empty()) a.textfont = g<Workstation>().textfont;
    if (a.feldfont.empty()) a.feldfont = g<Workstation>().feldfont;
    if (a.memofont.empty()) a.memofont = g<Workstation>().memofont.empty() ? g<Workstation>().tabfont : g<Workstation>().memofont;
    return a;
}
}  // namespace

MemoGeometry memoGeometry(const MemoEdit& args) {
    const MemoEdit a = withFonts(args);
    MemoGeometry geo;
    geo.innerWidth = (a.nRight - a.nLeft) * 6.5 + 40;
    geo.innerHeight = (a.nBottom - a.nTop) * 16 + 80;
    double least = memoTextWidth(a.lEditMode ? "&Speichern" : "&Beenden", a.textfont) + 16;
    if (a.lEditMode) least += memoTextWidth("&Abbrechen", a.textfont) + 16 + memoTextWidth("&Hilfe", a.textfont) + 6;
    least += memoTextWidth("ZeilenSpalten", "8.Helv") + 140;
    geo.innerWidth = std::max(geo.innerWidth, least);
    geo.dialogWidth = geo.innerWidth + 30;
    geo.dialogHeight = geo.innerHeight + 30;
    return geo;
}

std::string DC_GuiMemoEdit(const MemoEdit& args, bool& memoabbruch) {
    const MemoEdit a = withFonts(args);
    struct Way {
        bool abort = false;    // the cancel button
        bool escaped = false;  // Esc
        bool ctrlW = false;    // Ctrl+W
    };
    auto way = std::make_shared<Way>();
    const MemoGeometry g = memoGeometry(a);
    const double dw = g.dialogWidth, dh = g.dialogHeight;
    const bool edit = a.lEditMode;
    const long nRows = std::max<long>(1, static_cast<long>(a.nBottom - a.nTop + 1));

    // The edit control first, so that it has the focus when the window opens.
    std::string work = a.cMemo;
    DC_QmpMLEC mle;
    mle.Init({}, a.textfont).Create(ui::anchor(work, "cMemo"));
    mle.control.font = a.memofont;
    mle.control.id = MleId;
    mle.control.cursor = 0;
    ui::GetList gl;
    pixelItem(gl.add(mle.control), 10, 45, dw - 30, dh - 80);

    double x = 10;
    auto button = [&](std::string caption, std::string id, ui::Action action) {
        const double w = memoTextWidth(caption, a.feldfont) + 6;
        pixelItem(gl.button(0, 0, std::move(caption), std::move(action)), x, 10, w, 20)
            .withId(std::move(id))
            .withFont(a.textfont);
        x += w + 10;
    };
    button(edit ? "&Speichern" : "&Beenden", "SPEICHERN", [way](ui::Dialog& d) {
        way->abort = false;
        d.end(ui::Confirmed);
    });
    if (edit) {
        button("&Abbrechen", "ABBRECHEN", [way](ui::Dialog& d) {
            way->abort = true;
            d.end(ui::Cancelled);
        });
        const std::string textfont = a.textfont;
        button("&Hilfe", "HILFE", [textfont](ui::Dialog&) { memoHelp(textfont); });
    }

    // The status box with the cursor's line and column.
    const double boxW = memoTextWidth("ZeilenSpalten", a.textfont) + 120;
    const double bx = dw - boxW - 20;
    pixelItem(gl.frame(0, 0, 0, 0), bx, 10, boxW, 20).withId("STATUS");
    const double lineLabelX = bx + 10, lineLabelW = memoTextWidth("Zeilen", a.textfont) + 6;
    pixelItem(gl.text(0, 0, " Zeile"), lineLabelX, 12, lineLabelW, 16).withFont(a.textfont);
    const double lineX = lineLabelX + lineLabelW + 4;
    pixelItem(gl.text(0, 0, "1"), lineX, 12, 30, 16).withFont("10.Courier.Bold").withId(LineId);
    const double colLabelX = lineX + 30 + 20, colLabelW = memoTextWidth("Spalten", a.textfont) + 6;
    pixelItem(gl.text(0, 0, " Spalte"), colLabelX, 12, colLabelW, 16).withFont(a.textfont);
    pixelItem(gl.text(0, 0, "1"), colLabelX + colLabelW + 9, 12, 30, 16).withFont(a.textfont).withId(ColumnId);

    ui::ReadOptions o;
    o.winx = static_cast<int>(std::lround(dw));
    o.winy = static_cast<int>(std::lround(dh));
    o.fit = false;
    o.textFont = a.textfont;
    o.fieldFont = a.feldfont;
    // The window is pale grey; the edit control keeps black on white, with or
    // without the focus.
    o.colours = ui::Colours{1, 15, 1, 0, 0};
    o.after = ui::ReadOptions::After::HandBack;
    std::shared_ptr<ui::Dialog> dlg;
    o.handBack = &dlg;
    const auto user = a.bcUserFunc;
    o.handler = [way, edit, nRows, user](const ui::Event& ev, ui::Dialog& d, ui::Item*) -> int {
        ui::Item* control = d.item(MleId);
        if (!control) return ui::Default;
        if (ev.kind != ui::KeyboardEvent) {
            showStatus(d, *control);
            return ui::Default;
        }
        const int key = ev.mp1;
        int answer = ui::Default;
        if (ev.origin == control && key != ui::key::Tab && key != ui::key::ShiftTab && key != ui::key::Esc) {
            DC_GuiMemoNav(key, ev.mp2, *control, nRows, edit);
            ui::memoKey(*control, key, nRows, edit);
            answer = ui::Swallow;
        }
        if (key == ui::key::Esc) {
            way->escaped = true;
            return ui::Cancelled;
        }
        if (key == CtrlW) {
            way->ctrlW = true;
            return ui::Confirmed;
        }
        if (user && userKey(key)) user(key, *control);
        showStatus(d, *control);
        return answer;
    };
    ui::read(gl, a.cHeading, std::move(o));

    std::string answer = a.cMemo;
    if (dlg) {
        if (const ui::Item* control = dlg->item(MleId)) answer = control->buffer;
    }
    // Esc leaves like the cancel button: what the user typed is not handed back.
    if (way->abort || way->escaped) {
        memoabbruch = true;
        answer = a.cMemo;
    } else if (way->ctrlW) {
        memoabbruch = false;
    }
    if (dlg) {
        if (a.lDestroy || !a.oDlg) dlg->destroy();
        else *a.oDlg = dlg;
    }
    return answer;
}

std::string dc_memoedit(MemoEdit args, bool& memoabbruch) {
    args.lWordWrap = true;
    return DC_GuiMemoEdit(args, memoabbruch);
}

// --- base font names ---------------------------------------------------------------

namespace {
struct BaseFont {
    double size = 10;
    std::string face = "Verdana";
};
BaseFont& baseFont() {
    static BaseFont b;
    return b;
}
}  // namespace

double DC_BaseFontSize(const xb::Value& nPointSize) {
    if (nPointSize.isNumber()) baseFont().size = nPointSize.number();
    return baseFont().size;
}

std::string DC_BaseFont(const xb::Value& nPointSize, const xb::Value& cFontName, const xb::Value& lBold) {
    const bool bold = lBold.isLogical() && lBold.logical();
    if (cFontName.isText()) baseFont().face = xb::alltrim(cFontName.text());
    const double size = nPointSize.isNumber() ? nPointSize.number() : baseFont().size;
    return std::to_string(static_cast<long>(std::trunc(size))) + "." + baseFont().face + (bold ? " Bold" : "");
}

// --- the edit control --------------------------------------------------------------

DC_QmpMLEC& DC_QmpMLEC::Init(std::vector<PresParam> aPP, const std::string& textfont) {
    presParams = std::move(aPP);
    presParams.emplace_back(FontParam, textfont);
    control.kind = ui::ItemKind::Memo;
    for (const auto& [what, value] : presParams)
        if (what == FontParam) control.font = value;
    return *this;
}

DC_QmpMLEC& DC_QmpMLEC::Create(ui::AnchorPtr datalink) {
    Datalink = std::move(datalink);
    control.kind = ui::ItemKind::Memo;
    control.anchor = Datalink;
    Get = ui::Item{};
    Get.kind = ui::ItemKind::Hidden;
    Get.anchor = Datalink;
    const xb::Value v = Datalink ? Datalink->get() : xb::Value();
    control.buffer = v.isText() ? v.text() : std::string();
    control.cursor = 0;
    GetPos = control.cursor;
    buffer = control.buffer;
    return *this;
}

xb::Value DC_QmpMLEC::_Assign(const xb::Value& xValue) {
    if (Datalink) Datalink->set(xValue);
    editUpdated = true;
    control.buffer = xValue.isText() ? xValue.text() : std::string();
    control.changed = true;
    return xValue;
}

}  // namespace veq
