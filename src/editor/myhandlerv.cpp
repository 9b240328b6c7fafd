#include "editor/myhandlerv.h"

#include "common/keys.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "editor/calls.h"
#include "editor/linefields.h"
#include "print/walk.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {

namespace {

enum After : unsigned {
    None = 0,
    BlankCleanup = 1,  // a current line left with a blank article number is deleted
    FilterAgain = 2,   // the filter on deleted lines is set again, the browse gets the focus
    CommitAll = 4,     // every open work area is written to disk
};

struct Letter {
    int code;
    const char* command;
    unsigned after;
};

constexpr Letter letters[] = {
    {'A', "keyA", None},        {'B', "keyB", None},         {'C', "keyC", None},
    {'D', "keyD", None},        {'F', "keyF", None},         {'G', "keyG", None},
    {'I', cmd::insgemei, None},                      {'J', "keyJ", None},
    {'K', cmd::vorkop, None},   {'L', "keyL", None},         {'*', "keyStern", None},
    {'M', "keyM", CommitAll},   {'N', "keyN", FilterAgain},  {'O', "keyO", None},
    {'P', "keyP", None}, {'Q', "keyQ", None},        {'R', "keyR", None},
    {'S', "keyS", None},        {'T', "keyT", BlankCleanup}, {'U', "keyU", None},
    {'V', cmd::vorver, None},   {'W', "keyW", None},         {'X', "keyX", None},
    {'Y', "keyY", None},        {'Z', "keyZ", None},         {ui::key::ctrl('T'), cmd::vortext2s, None},
};

// The letter of a key: characters only, in upper case; function keys, Alt combinations
// and control characters (other than Ctrl+T, which has its own command) are none.
int letterOf(int code) {
    if (code == ui::key::ctrl('T')) return code;
    if (code < 32 || code >= 128) return 0;
    return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
}

const Letter* findLetter(int code) {
    const int l = letterOf(code);
    for (const Letter& entry : letters)
        if (entry.code == l) return &entry;
    return nullptr;
}

void redraw(ui::Dialog& d) { d.redraw(); }

void focusBrowse(ui::Dialog& d, ui::Item* browse) {
    if (browse) d.setFocus(*browse);
}

bool blankArticle(dbf::WorkArea& a) {
    return a.used() && !a.eof() && a.hasField("ARTSCH") && xb::alltrim(fieldText(a, "ARTSCH")).empty();
}

// Enter or E: the current line in the line entry.
int correctLine(Vormaske& v, ui::Dialog& d) {
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    v.kor = true;
    v.satzneu = true;
    v.teildf = lineText(doc, "TEIL");
    v.ugllese = false;
    callAction(cmd::vorein);
    v.mengedf = 1;
    dbf::workspace().select(v.vorselect);
    redraw(d);
    return ui::Swallow;
}

void runLetter(Vormaske& v, const Letter& l, ui::Dialog& d, ui::Item* browse) {
    if (!callAction(l.command)) return;
    dbf::WorkArea& a = dbf::workspace().current();
    if ((l.after & BlankCleanup) && blankArticle(a)) a.deleteRecord();
    if ((l.after & FilterAgain) && a.used()) a.setFilter(".not. dele()");
    if (l.after & CommitAll) dbf::workspace().commitAll();
    v.satzneu = true;
    redraw(d);
    if (l.after & FilterAgain) focusBrowse(d, browse);
}

// The job total: whether the document has title blocks, then the totals window.
void jobTotalOnKey(Vormaske& v, ui::Dialog& d, ui::Item* browse) {
    Summenanzeige& s = v.summen;
    s = Summenanzeige{};
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    if (doc.used()) {
        byLineNumber(doc);
        g<DocumentContext>().f6ok = true;
        s.aktreco = doc.recno();
        s.satzzahl = doc.recCount();
        v.istitel = false;
        for (doc.goTop(); !doc.eof() && !v.istitel; doc.skip())
            v.istitel = kindStartsTitle(lineText(doc, "ARTSCH"));
        doc.goTo(static_cast<std::uint32_t>(s.aktreco));
    }
    g<DocumentContext>().sksumme = 0;
    s.summtext = s.summtext1 = "Auftragssumme mit Faktoren:          ";
    s.lzabfrage = true;
    callAction(cmd::summzeige);
    g<DocumentContext>().f6ok = false;
    g<PrintOptions>().vvar = "AL";
    v.f6summe = false;
    redraw(d);
    g<DialogState>().esca = false;
    focusBrowse(d, browse);
}

// The label list: the article of the current line into the label table, or out of it.
void labelList(Vormaske& v) {
    baustelle();
    dbf::WorkArea& doc = selectArea(v.vorselect);
    byLineNumber(doc);
    KeepSelected remembered;
    OpenedTables opened;
    v.requests.varteti = false;
    opened.add(area::FREE);
    g<Network>().netstatus = netopen("arteti", "S", 1, static_cast<int>(g<Network>().netdf), g<Folders>().veqpfad, {"arteti"});
    if (g<Network>().netstatus) {
        v.artetis = lineText(dbf::workspace().area(area::DOCUMENT), "ARTSCH");
        callAction(cmd::artetierf);
    }
}

// The requests of the buttons, the first one set in this order; answers the handler's code.
int serveRequest(Vormaske& v, ui::Dialog& d, ui::Item* browse) {
    EditorRequests& r = v.requests;
    if (r.vtoa || r.vtor || r.vtol) return ui::Confirmed;
    if (g<DocumentContext>().adruck) {
        g<DocumentContext>().num = true;
        g<DocumentContext>().isaufcopy = true;
        g<DocumentContext>().numdf = g<Session>().nummerdf;
        return ui::Confirmed;
    }
    if (v.f6summe) {
        jobTotalOnKey(v, d, browse);
    } else if (r.vteilsumme) {
        // A request whose server is missing is dropped, so that it cannot hold up the others.
        if (!callAction(cmd::vteilsumme1)) r.vteilsumme = false;
        g<DialogState>().esca = false;
        redraw(d);
        focusBrowse(d, browse);
    } else if (r.vzielsumme) {
        if (!callAction(cmd::vzielsumme1)) r.vzielsumme = false;
        g<DialogState>().esca = false;
        focusBrowse(d, browse);
    } else if (r.vueber) {
        if (!callAction(cmd::keyshf1)) r.vueber = false;
        focusBrowse(d, browse);
        redraw(d);
    } else if (r.varteti) {
        labelList(v);
    }
    return ui::Default;
}

}  // namespace

const char* letterCommand(int code) {
    const Letter* l = findLetter(code);
    return l ? l->command : nullptr;
}

int MyHandlerV(Vormaske& v, const ui::Event& e, ui::Dialog& d, ui::Item* browse) {
    dbf::workspace().select(v.vorselect);
    if (e.kind == ui::KeyboardEvent) {
        const int code = e.mp1;
        if (code == ui::key::Enter || letterOf(code) == 'E') return correctLine(v, d);
        if (code == ui::key::Esc) return ui::Cancelled;
        if (const Letter* l = findLetter(code)) {
            runLetter(v, *l, d, browse);
            return ui::Default;
        }
    }
    return serveRequest(v, d, browse);
}

}  // namespace veq
