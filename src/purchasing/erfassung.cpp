/*
 * Runs the capture of a material order from the entry dialog to the finished list, over the order
 * table or, with jahresdatei, a year file. erfassen gets the tables opened and loops: eingabe
 * obtains the order number, liste sets the filters, shows the window and removes marked lines, and
 * a question decides on another round. The steps share the Erfassungskontext passed along and the
 * global OrderCapture, whose bestnrdf and mselect name the order and the work area. A dbf::Error
 * raised in liste ends the capture through schreibfehler; Erfassungsrahmen closes the lines on the
 * way out.
 */
#include "purchasing/erfassung.h"

#include <cstdio>
#include <optional>

#include "common/dialogkit.h"
#include "common/help.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/error.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "editor/keysoffice.h"
#include "editor/linefields.h"
#include "lookup/perssuches.h"
#include "lookup/pickwindow.h"
#include "masters/handovers.h"
#include "masters/memozeig.h"
#include "purchasing/bdruck.h"
#include "purchasing/bestell.h"
#include "purchasing/bestellzeilen.h"
#include "purchasing/bestfilter.h"
#include "purchasing/bestmail.h"
#include "purchasing/bestnummer.h"
#include "purchasing/bestsuch.h"
#include "purchasing/bestzeile.h"
#include "purchasing/mdetailansicht.h"
#include "purchasing/myhandlerm.h"
#include "state/areas.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/messages.h"
#include "state/ordercapture.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/workarea_source.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// A text as a constant of a filter expression ("" when it holds both quotes, which the
// order-number field refuses).
std::string konstante(const std::string& text) {
    // The quote is chosen by what the text lacks: 4711 becomes "4711", while a number containing a
    // double quote is wrapped in single ones.
    if (text.find('"') == std::string::npos) return "\"" + text + "\"";
    if (text.find('\'') == std::string::npos) return "'" + text + "'";
    return "\"\"";
}

// The index the order number leads: the browse shows one order through it, not by a
// scan of the year's lines. 0 for none.
int nummernIndex(const dbf::WorkArea& z) {
    for (int n = 1; n <= z.orderCount(); ++n) {
        // Blanks and case are dropped before the comparison, and only the start of the key counts,
        // so "bestnr+str(apos,6,0)" qualifies and "apos" does not.
        const std::string key = xb::lower(xb::strtran(z.orderInfo(n).keyExpr, " ", ""));
        if (key.rfind("bestnr", 0) == 0 || key.rfind("upper(bestnr)", 0) == 0) return n;
    }
    return 0;
}

std::string nummernSchluessel(const dbf::WorkArea& z, int order) {
    // Padded to 15 places so that the key covers the whole number part: a bare "47" would also be
    // the beginning of "4711". Upper case follows the index's own expression.
    const std::string nummer = xb::padr(g<OrderCapture>().bestnrdf, 15);
    return xb::lower(z.orderInfo(order).keyExpr).find("upper") != std::string::npos ? xb::upper(nummer) : nummer;
}


// A cell's value refused, told under the window's help id.
void sage(const std::string& text) {
    g<DialogState>().wnr = "H1903    ";
    nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {text});
}

// The search box asks what the lines' current order is keyed by.
void suchart(dbf::WorkArea& z) {
    // Only an order keyed by exactly the line number asks for a number; a closed table, no order
    // or a combined key asks for text.
    const bool zahl = z.used() && z.order() > 0 &&
                      xb::lower(xb::strtran(z.orderInfo(z.order()).keyExpr, " ", "")) == "apos";
    g<Session>().stype = zahl ? "N" : "C";
}

// F5 of the window over the order table: the print dialog on the capture's values, then
// the window ends confirmed, whatever the dialog answered.
void druckTabelle(Erfassungskontext& e, ui::Dialog& d) {
    // The dialog works on its own copy of the values. Of these only uglabfrage and mark are taken
    // back into the context, so the next print starts from the last answers.
    const OrderCapture& o = g<OrderCapture>();
    Erfassungsdruck p;
    p.lieferer = g<Session>().lkz;
    p.bestnrdf = p.bestnr = o.bestnrdf;
    p.komm = o.komm;
    p.lieferername = e.kurzname;
    p.afilter = e.afilter;
    p.mselect = o.mselect;
    p.persnrdf = g<Session>().persnrdf;
    p.uglabfrage = e.uglabfrage;
    p.mark = e.mark;
    p.druckdf = e.druckdf;
    p.ntdf = e.ntdf;
    bdruckn(p);
    e.uglabfrage = p.uglabfrage;
    e.mark = p.mark;
    // Printing may leave another area selected, so the order lines are selected again before the
    // window ends.
    erfassungsZeilen();
    d.end(ui::Confirmed);
}

// F5 of the window over the year file: the suppliers of the order collected, the order
// list printed through the material order dialog, then the window ends cancelled.
void druckJahr(Erfassungskontext& e, ui::Dialog& d) {
    dbf::WorkArea& z = erfassungsZeilen();
    // `blieferlese`: the suppliers of the order lines.
    e.lieferliste = "|";
    // The walk moves the very record the browse stands on, so its number is noted here and gone
    // back to afterwards.
    const auto rec = static_cast<std::uint32_t>(z.recno());
    for (z.goTop(); !z.eof(); z.skip()) {
        const std::string lkz = xb::padr(fieldText(z, "LKZ"), 2);
        if (lkz != "  " && e.lieferliste.find("|" + lkz + "|") == std::string::npos) e.lieferliste += lkz + "|";
    }
    z.goTo(rec);
    e.kurznamedf = " Lieferer in der Bestellliste  " + e.lieferliste + std::string(24, ' ');
    bestell(Erfassung{e.alieferer, g<OrderCapture>().bestnrdf, g<OrderCapture>().komm, e.kurznamedf, e.lieferliste});
    d.end(ui::Cancelled);
}

// The columns of the window, each written in place through the mask's rules.
std::shared_ptr<ui::WorkAreaSource> spalten(dbf::WorkArea& z, const Erfassungskontext& e, int order) {
    // With an index led by the order number, top and bottom of the scope are the same key, which
    // confines the browse to that order. With order 0 there is no scope: the caller has set the
    // table's order, and the filter picks the lines.
    ui::WorkAreaScope scope;
    if (order > 0) scope.top = scope.bottom = xb::Value(nummernSchluessel(z, order));
    auto source = std::make_shared<ui::WorkAreaSource>(z, order > 0 ? order : -1, scope);
    struct Spalte {
        const char* titel;
        const char* feld;
        int breite;
    };
    std::vector<Spalte> liste = {{"M", "M", 1}, {"Zeile", "APOS", 4}};
    // The GA column appears only for a year file whose table has the field; the other columns are
    // the same in both modes.
    if (e.jahresdatei && z.hasField("GA")) liste.push_back({"GA", "GA", 1});
    for (const Spalte& s : std::initializer_list<Spalte>{{"Menge", "MENGE", 5},
                                                         {"ME", "ME", 3},
                                                         {"LKZ", "LKZ", 3},
                                                         {"KD-NR", "PERSNR", 4},
                                                         {"Art.schlüssel", "ARTSCH", 11},
                                                         {"Artikeltext 1", "ARTTEXT1", 28},
                                                         {"Artikeltext 2", "ARTTEXT2", 23},
                                                         {"EK-Preis", "NPREIS", 7},
                                                         {"Br.Preis", "BPREIS", 6}})
        liste.push_back(s);
    for (const Spalte& s : liste) {
        ui::Column& c = source->addField(s.titel, s.feld, s.breite);
        // Every edit goes through zelleSchreiben, whose result is dropped: a refused value has
        // been reported there and the field keeps its old content. The work area is held by
        // reference and must outlive the source.
        c.put = [&z, feld = std::string(s.feld)](const xb::Value& v) {
            if (z.used() && !z.eof()) zelleSchreiben(z, feld, v);
        };
    }
    return source;
}

}  // namespace

std::string nachtext(const std::array<std::string, 4>& nt) {
    // The four parts are trimmed and joined with one blank each, then cut or padded to exactly 254
    // places. Four parts of 96 characters would make 387, so the end of long texts is lost.
    std::string s = xb::alltrim(nt[0]);
    for (std::size_t n = 1; n < 4; ++n) s += " " + xb::alltrim(nt[n]);
    return xb::padr(xb::left(s, 254), 254);
}

std::array<std::string, 36> erfassungsHilfen() {
    std::array<std::string, 36> ids;
    for (int n = 0; n < 36; ++n) {
        // The ids mostly carry their own index, with two exceptions: 15 to 19 map to 9 to 13, and
        // 35 maps to 36. Index 17 thus gives "H10-11", index 12 "H10-12".
        int nummer = n;
        if (n >= 15 && n <= 19) nummer = n - 6;
        if (n == 35) nummer = 36;
        char id[8];
        std::snprintf(id, sizeof id, "H10-%02d", nummer);
        // The first eight ids are padded to 9 places, the rest to 10.
        ids[static_cast<std::size_t>(n)] = xb::padr(id, n <= 7 ? 9 : 10);
    }
    return ids;
}

// Shows the entry mask and takes its values over. Number and commission are edited in local copies
// that reach OrderCapture only on OK, so a cancel leaves them as they were. Supplier and the two
// filter answers are bound to the context directly and keep what was typed even then.
bool erfassungsdialog(Erfassungskontext& e) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    OrderCapture& o = g<OrderCapture>();
    const double hz = w.hz;
    const double feld = e.jahresdatei ? 35 : 30, text = e.jahresdatei ? 45 : 40;
    ds.wnr = "H1900   ";
    ds.titelzeile = e.jahresdatei ? "Materialbestellung    " : "Materialbestellung     ";
    w.w_rahmtext1 = "Erstellung und Ausdruck einer Bestell-Liste für den eingegebenen Lieferer";
    w.w_rahmtext2.clear();
    e.filterzeige = std::string(40, ' ');
    e.zfilterzeige = std::string(40, ' ');
    std::string lieferername = e.jahresdatei ? "(Leer = Auswahl)      " : std::string(15, ' ');
    std::string nummer = xb::padr(o.bestnrdf, 15);
    std::string komm = xb::padr(o.komm, 35);
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, e.jahresdatei ? "Bestelllieferer   " : "Liefererkürzel (leer=alle ");
    // The check looks up the supplier, copies its name into the read-only field beside it and
    // repaints the running mask. It accepts any entry; whether the supplier is known is left in
    // e.k for erfassungsfilter.
    gl.get(10 + hz, feld, ui::anchor(e.k.lieferer, "lieferer"), "!!").withValid([&e, &lieferername] {
        // On the year file "99" stands for all suppliers of the order.
        lkzsuchx(e.jahresdatei, e.k);
        lieferername = e.k.lieferername;
        refreshRunning();
        return true;
    });
    gl.get(10 + hz, text, ui::anchor(lieferername, "lieferername")).withFont(w.textfont1).withReadOnly();
    gl.text(11.5, 5, "Artikeldatei filtern J/N  ");
    gl.get(e.jahresdatei ? 11.5 : 11.5 + hz, feld, ui::anchor(e.afilter, "afilter"), "!").withValid([&e] {
        // Any letter is let through here; erfassungsfilter later turns everything but J into N.
        e.filterzeige = std::string(40, ' ') + afiltern(e.afilter, e.k.lieferer);
        refreshRunning();
        return true;
    });
    gl.get(11.5 + hz, text, ui::anchor(e.filterzeige, "filterzeige")).withFont(w.textfont1).withReadOnly();
    gl.text(13, 5, e.jahresdatei ? "Liste auf Lieferer filtern J/N " : "Erfassung auf LKZ filtern J/N ");
    gl.get(13 + hz, feld, ui::anchor(e.zfilter, "zfilter"), "!").withValid([&e] {
        // Unlike the article filter, this field refuses anything but J or N; the text beside it is
        // refreshed either way.
        const bool gueltig = e.zfilter == "J" || e.zfilter == "N";
        e.zfilterzeige = std::string(40, ' ') + zfiltern(e.zfilter, e.k.lieferer);
        refreshRunning();
        return gueltig;
    });
    gl.get(13 + hz, text, ui::anchor(e.zfilterzeige, "zfilterzeige")).withFont(w.textfont1).withReadOnly();
    gl.text(14.5, 5, "Bestell-Nummer            ");
    gl.get(14.5 + hz, feld, ui::anchor(nummer, "bestnrdf"), e.jahresdatei ? "!!!!!!!!!!!!!!!" : "").withValid([&nummer] {
        // A blank number is refused, and so is one with both kinds of quotation mark, because
        // konstante could not write it into a filter expression.
        if (xb::alltrim(nummer).empty()) return false;
        return nummer.find('"') == std::string::npos || nummer.find('\'') == std::string::npos;
    });
    gl.text(16, 5, "Kommissionsnummer         ");
    gl.get(16 + hz, feld, ui::anchor(komm, "komm"));
    frameButtons(gl);
    const bool ok = ReadGuiPGDN(gl, ds.titelzeile);
    if (!ok) return false;
    // Fifteen places is the width that the filter, the index key and the line comparisons work
    // with. On the year file the number is also upper-cased.
    o.bestnrdf = xb::padr(e.jahresdatei ? xb::upper(nummer) : nummer, 15);
    o.komm = komm;
    return true;
}

void artikelfilterWeg() {
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    // Erfassungsrahmen calls this on every exit, including those before the article table was
    // opened, so a closed area is passed over.
    if (!art.used()) return;
    art.clearFilter();
    art.setOrder(1);
}

// Turns the dialog's answers into the state the window works on. The supplier code is settled
// first, since both filters are built from it; the last line number is read once the line filter
// stands.
void erfassungsfilter(Erfassungskontext& e) {
    Session& s = g<Session>();
    OrderCapture& o = g<OrderCapture>();
    e.alieferer = e.k.lieferer;
    std::string lkz = xb::padr(e.k.lieferer, 2);
    // "99" means all suppliers and is carried on as a blank code, so the session, the capture and
    // the tests below know a single form of it.
    if (lkz == "99") lkz = "  ";
    s.lkz = o.lieferer = lkz;
    if (e.afilter != "J") e.afilter = "N";
    if (e.zfilter != "J") e.zfilter = "N";
    const dbf::WorkArea& lief = dbf::workspace().area(area::LIEFDAT);
    // The number is read from the supplier table's current record, so the table must still stand
    // on the supplier that the dialog found. An unknown supplier gives 0.
    s.persnrdf = e.k.bekannt && lief.used() && !lief.eof() ? xb::val(fieldText(lief, "PERSNR")).value : 0;
    e.kurzname = e.k.bekannt && lkz != "  " ? xb::alltrim(e.k.lieferername) : std::string();
    // With no single supplier there is nothing to filter the articles by, so a J is taken back.
    if (lkz == "  ") e.afilter = "N";
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    if (art.used()) {
        if (e.afilter == "J") art.setFilter("lieferer == " + konstante(lkz));
        else art.clearFilter();
    }
    dbf::WorkArea& z = erfassungsZeilen();
    // For order 4711 and supplier AB with zfilter J this gives bestnr == "4711           " .and.
    // lkz == "AB"; with N the first half stands alone.
    std::string filter = "bestnr == " + konstante(xb::padr(o.bestnrdf, 15));
    if (e.zfilter == "J") filter += " .and. lkz == " + konstante(lkz);
    z.setFilter(filter);
    // letzteZeile moves the record while it walks, which is why the line order and the first
    // record are set after it. An order without lines gives 0.
    g<DocumentContext>().aposdf = letzteZeile(z, o.bestnrdf, 0);
    byLineNumber(z);
    z.goTop();
}

// Builds the capture window over the filtered lines and runs it. True means confirmed; the
// printing keys end it too, confirmed over the order table and cancelled over the year file.
bool bestellerfassung(Erfassungskontext& e) {
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    const OrderCapture& o = g<OrderCapture>();
    const Workstation& w = g<Workstation>();
    dbf::WorkArea& z = erfassungsZeilen();
    ds.esca = false;
    ds.wnr = "H1903    ";
    s.browsetitel = "Bestellerfassung    ";
    ds.titelzeile = s.browsetitel;
    const int order = nummernIndex(z);
    // The lines of the order in line order: the order table's number index sorts its
    // lines by number; the year file shows its line order, kept through every key.
    const int browseOrder = e.jahresdatei || order == 0 ? (z.orderCount() > 0 ? 1 : 0) : order;
    suchart(z);

    PickWindow win;
    win.texts.push_back({1, 2, "Bestellung " + o.bestnrdf + " Kommission " + o.komm, true, false});
    win.texts.push_back({1, 70, "Lieferer " + e.kurzname, true, false});
    win.texts.push_back({1, 150, ds.wnr, true, false});
    if (e.jahresdatei) {
        win.texts.push_back({2, 100, "Memo:      ", true, false});
        win.texts.push_back({2, 108, e.mzeigfeld, true, false});
    }
    // Only when the browse runs on the number index itself can a scope limit it to the order.
    // Otherwise the order is set on the table and the filter from erfassungsfilter does the
    // limiting.
    if (browseOrder > 0 && browseOrder == order) {
        win.source = spalten(z, e, browseOrder);
    } else {
        if (browseOrder > 0) z.setOrder(browseOrder);
        win.source = spalten(z, e, 0);
    }
    // Cells are edited in place, each through the put function that spalten attached to its
    // column.
    win.editCells = true;
    const double b1 = w.button1 + 3, b2 = w.button2 + 3;
    auto zeichnen = [](ui::Dialog& d) { d.redraw(); };
    // The context is captured by reference, which holds because runPickWindow returns before this
    // function does.
    auto drucken = [&e](ui::Dialog& d) {
        if (e.jahresdatei) druckJahr(e, d);
        else druckTabelle(e, d);
    };
    auto office = [](ui::Dialog&) { moffice(); };
    auto brief = [](ui::Dialog&) { voffice(); };
    auto post = [](ui::Dialog&) { mmail(); };
    auto netz = [](ui::Dialog&) { purl(); };
    win.buttons = {okButton(),
                   cancelButton(),
                   {"S Suche ",
                    [zeichnen](ui::Dialog& d) {
                        perssuches();
                        zeichnen(d);
                    },
                    2 * b1},
                   {"F1 Hilfe",
                    [zeichnen](ui::Dialog& d) {
                        helpme();
                        zeichnen(d);
                    },
                    3 * b1},
                   {"F5 Druck", drucken, 4 * b1},
                   {"F10 Kürzel",
                    [zeichnen](ui::Dialog& d) {
                        mdetailansicht();
                        zeichnen(d);
                    },
                    5 * b1},
                   {"SH F6 Office", office, 6 * b1},
                   {"SH F7 Briefvorlage", brief, 6 * b1 + b2},
                   {"SH F8 Mail", post, 6 * b1 + 2 * b2},
                   {"SH F9 Internet", netz, 6 * b1 + 3 * b2}};
    // A bound key is the binding's only: F10, Shift+F6 and Shift+F8 never also reach the
    // line handler as Y, U and W. Shift+F6 and Shift+F8 hand over the order's supplier,
    // as their buttons do: the capture has no job to hand over.
    auto danach = [zeichnen](ui::Action a) {
        // Wraps an action for a hot key: it runs, then the window is redrawn over whatever the
        // action showed. The action is copied, so the binding does not depend on the local
        // variable.
        return [a, zeichnen](ui::Dialog& d) {
            a(d);
            zeichnen(d);
        };
    };
    win.hotKeys = {{ui::key::F1, [](ui::Dialog&) { helpme(); }},
                   {ui::key::fn(5), drucken},
                   {ui::key::shift(ui::key::fn(6)), danach(office)},
                   {ui::key::shift(ui::key::fn(7)), danach(brief)},
                   {ui::key::shift(ui::key::fn(8)), danach(post)},
                   {ui::key::shift(ui::key::fn(9)), danach(netz)},
                   {ui::key::fn(10), [](ui::Dialog&) { mdetailansicht(); }},
                   {ui::key::ctrl('L'), [zeichnen](ui::Dialog& d) {
                        // mAltL takes no table, so the order lines are selected before it runs.
                        erfassungsZeilen();
                        mAltL();
                        zeichnen(d);
                    }}};
    // Every other key to the order-line handler; the lines back in the browse's order
    // after it, on the record it left.
    win.handler = [browseOrder](const ui::Event& ev, ui::Dialog& d, ui::Item* browse) {
        const int antwort = MyHandlerm(ev, d, browse);
        // The handler may have selected another area or changed the order. The lines are selected
        // again, and the order is set only when it differs; the handler's answer is passed on
        // unchanged.
        dbf::WorkArea& n = erfassungsZeilen();
        if (n.used() && browseOrder > 0 && n.order() != browseOrder) n.setOrder(browseOrder);
        return antwort;
    };
    const bool ok = runPickWindow(win, ds.titelzeile);
    dbf::WorkArea& nach = erfassungsZeilen();
    // Whatever order the browse used, the lines are left in their first one, provided the table is
    // still open and has an index.
    if (nach.used() && nach.orderCount() > 0) nach.setOrder(1);
    return ok;
}

namespace {

// The frame of one capture: the article search's F7 writes into the order's line while
// it runs; on every way out that ends, the article filter goes and the order lines close.
class Erfassungsrahmen {
public:
    // The flag is set for exactly the lifetime of this object, so an early return or an exception
    // clears it as surely as the normal end does.
    Erfassungsrahmen() { g<DocumentContext>().matbestellung = true; }
    ~Erfassungsrahmen() {
        g<DocumentContext>().matbestellung = false;
        artikelfilterWeg();
        dbf::workspace().area(area::ORDER_LINES).close();
    }
    Erfassungsrahmen(const Erfassungsrahmen&) = delete;
    Erfassungsrahmen& operator=(const Erfassungsrahmen&) = delete;
};

// Reads the stored defaults into the context. False when a parameter table cannot be opened, and
// erfassen then ends before any number is drawn.
bool parameterLesen(Erfassungskontext& e) {
    const std::string& st = g<Folders>().stpfad;
    {
        OpenedTables t;
        // The guard lives only in this block, so its work on the first parameter table is done
        // before the second one is opened.
        t.add(area::FIKONST9);
        if (!bestelltabelle(area::FIKONST9, "fikonst9", st)) return false;
        dbf::WorkArea& k = dbf::workspace().area(area::FIKONST9);
        k.goTop();
        // An empty parameter table leaves the filter answer and the texts as the caller set them.
        if (!k.eof()) {
            e.afilter = xb::padr(lineText(k, "AFILTER"), 1);
            for (std::size_t n = 0; n < 4; ++n) e.ntdf[n] = xb::padr(lineText(k, "NT" + std::to_string(n + 1)), 96);
        }
    }
    if (e.jahresdatei) {
        OpenedTables t;
        t.add(area::FIKONST6);
        if (!bestelltabelle(area::FIKONST6, "fikonst6", st)) return false;
        dbf::WorkArea& k = dbf::workspace().area(area::FIKONST6);
        k.goTop();
        for (std::size_t n = 0; n < 4; ++n) e.ntdf1x[n] = lineText(k, "NT" + std::to_string(n + 1));
    }
    // Joined only now, because nachtext needs the four texts read above.
    e.nachtex = nachtext(e.ntdf);
    e.vwnr = erfassungsHilfen();
    g<OrderCapture>().vwnr12 = e.vwnr[12];
    return true;
}

bool stammOeffnen() {
    // The sequence of the index names matters: erfassen sets order 4 for the entry dialog, the
    // fourth name here, and order 1 when it is cancelled.
    if (!bestelltabelle(area::LIEFDAT, "liefdat", g<Folders>().stpfad,
                        {"liefdat", "liefkurz", "liefdat2", "lkz", "liefort", "liefadr1", "lieftel"}))
        return false;
    if (!bestelltabelle(area::ARTIKEL, "artikel", g<Folders>().pfad,
                        {"artikel", "arttext", "artlief", "artwg", "arttext2", "artrg"}))
        return false;
    dbf::workspace().area(area::ARTIKEL).setOrder(1);
    return true;
}

// The entry dialog until the list has its number, drawn or that of a registered order
// typed; none when it was cancelled.
std::optional<Bestellnummer> eingabe(Erfassungskontext& e) {
    OrderCapture& o = g<OrderCapture>();
    // The proposal is fetched once, before the loop, and stays the yardstick for "kept" however
    // often the dialog comes back. Without one there is no capture.
    const std::optional<std::string> vorschlag = bestellnummerVorschlag();
    if (!vorschlag) return std::nullopt;
    o.bestnrdf = xb::padr(*vorschlag, 15);
    o.komm = std::string(35, ' ');
    // Each new list starts with a fresh supplier and without a line filter. The article filter
    // answer is not reset and carries over from the list before.
    e.k = LieferKennung{};
    e.k.lieferer = e.jahresdatei ? "99" : "  ";
    e.zfilter = "N";
    for (;;) {
        if (!erfassungsdialog(e)) return std::nullopt;
        // Case and outer blanks do not count: with "B-17" proposed, "b-17  " is still the number
        // kept, anything else is one typed by the user.
        const bool behalten = xb::upper(xb::alltrim(o.bestnrdf)) == xb::upper(xb::alltrim(*vorschlag));
        const std::string lkz = xb::padr(e.k.lieferer, 2);
        const Bestellnummer n =
            bestellnummerErfassen(xb::alltrim(o.bestnrdf), behalten, lkz == "  " ? "99" : lkz, o.komm,
                                  [](const std::string& nummer) { return letzteZeile(erfassungsZeilen(), nummer, -1) >= 0; });
        // A number not accepted brings the dialog back with the number and commission just
        // entered, as these already stand in OrderCapture.
        if (!n.ok) continue;
        // The number accepted replaces the one typed and is padded again, since every later
        // comparison expects 15 places.
        o.bestnrdf = xb::padr(n.nummer, 15);
        // An order opened again keeps its commission unless another one was typed.
        if (n.vorhanden && xb::alltrim(o.komm).empty()) o.komm = xb::padr(n.kommission, 35);
        return n;
    }
}

// The supplier's notes marker beside "Memo:".
void notizmarke(Erfassungskontext& e) {
    // The supplier table is selected only for the check; the guard brings the caller's area back.
    const KeepSelected keep;
    dbf::workspace().select(area::LIEFDAT);
    FrameState& f = g<FrameState>();
    // The marker is blanked first, so that nothing from an earlier supplier shows, and copied into
    // the context afterwards, where bestellerfassung reads it. This therefore has to run before
    // the window opens.
    f.mzeigfeld = "   ";
    f.obnrex = false;  // a supplier has no objects
    kmemopruef(false);
    e.mzeigfeld = f.mzeigfeld;
}

// One list under its drawn number: registered, its filters, the window and, after a
// confirmed window, its marked lines removed. False when the capture ends there.
bool liste(Erfassungskontext& e) {
    const OrderCapture& o = g<OrderCapture>();
    // Only the order table's lists are entered in the register here. It happens before the window,
    // so the number is recorded even if the user then cancels.
    if (!e.jahresdatei) bestell2n(o.bestnrdf, xb::padr(e.k.lieferer, 2), o.komm);
    erfassungsfilter(e);
    if (e.jahresdatei) notizmarke(e);
    if (!bestellerfassung(e)) {
        // Leaves the mark of a cancel for the caller; a window cancelled also skips the removal,
        // so marked lines stay in the table.
        g<DialogState>().esca = true;
        return false;
    }
    dbf::WorkArea& z = erfassungsZeilen();
    // The filter must still stand here: without a number index the removal relies on it to see the
    // lines of this order alone.
    if (!markierteEntfernen(z)) return false;
    // Dropped so that eingabe, in the next round, sees the lines of every order when it asks
    // whether a number is in use.
    z.clearFilter();
    return true;
}

// A write of the order's lines failed (a full disk): the engine took back what it could
// not write, the lines written before stay. An order left without a line gives its
// number back, so that the failure spends none.
void schreibfehler(const Bestellnummer& n, const dbf::Error& fehler) {
    dbf::WorkArea& z = erfassungsZeilen();
    std::string folge = "Die bis dahin erfassten Zeilen bleiben erhalten";
    try {
        // With a supplier filter still set, an order could look empty although lines of other
        // suppliers exist, and its number would be given back wrongly. So the filter goes before
        // the count.
        z.clearFilter();
        if (letzteZeile(z, g<OrderCapture>().bestnrdf, -1) < 0 && bestellnummerZurueckgeben(n))
            folge = "Die Bestellnummer " + n.nummer + " wird nicht vergeben";
    } catch (const dbf::Error&) {
        // the number stays drawn, as the register says
    }
    g<DialogState>().wnr = "H1903    ";
    nbox(g<Messages>().wz, g<DialogState>().wnr, 3,
         {"Die Bestellzeile konnte nicht geschrieben werden: " + std::string(fehler.what()), folge,
          "Die Materialbestellung wird beendet"});
}

}  // namespace

// oeffnen must open the order lines in area ORDER_LINES, since mselect is pointed there right
// after it; its false ends the capture. On each way out the two guards undo the frame.
void erfassen(Erfassungskontext& e, const std::function<bool()>& oeffnen) {
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    const KeepSelected keep;
    // Declared after keep and so destroyed before it: the filter is removed and the lines closed
    // first, then the caller's area is selected again.
    const Erfassungsrahmen rahmen;
    s.faktart = "L";
    g<ArticleSearch>().wahlalt = std::string(15, ' ');
    // A start value only; erfassungsfilter replaces it with the order's last line number for each
    // list.
    g<DocumentContext>().aposdf = 100;
    if (!parameterLesen(e) || !stammOeffnen()) return;
    if (!oeffnen()) return;
    g<OrderCapture>().mselect = area::ORDER_LINES;
    e.antwort = "J";
    while (e.antwort == "J") {
        ds.esca = false;
        dbf::WorkArea& lief = dbf::workspace().select(area::LIEFDAT);
        // Set anew in every round, because the steps in between may leave the supplier table in
        // another order.
        lief.setOrder(4);
        const std::optional<Bestellnummer> nummer = eingabe(e);
        if (!nummer) {
            ds.esca = true;
            lief.setOrder(1);
            return;
        }
        // Only liste is covered, as the number is drawn by then and schreibfehler needs it to give
        // it back. An error in the entry step goes up to the caller.
        try {
            if (!liste(e)) return;
        } catch (const dbf::Error& fehler) {
            schreibfehler(*nummer, fehler);
            return;
        }
        ds.wnr = "H1910     ";
        e.antwort = "J";
        // A cancelled question ends the capture without counting as a cancel of the list just
        // finished. Any answer but J ends the loop at its condition.
        if (!askAgain(e.antwort, "Noch eine Materialliste J/N ", 3, 34, ds.titelzeile)) {
            ds.esca = false;
            return;
        }
    }
}

// Deletes the lines of the current order that are marked "*". False when a line could not be
// locked; the lines after it are then left unvisited.
bool markierteEntfernen(dbf::WorkArea& z) {
    const OrderCapture& o = g<OrderCapture>();
    const int order = nummernIndex(z);
    const dbf::TableChange change(z);
    if (order > 0) {
        z.setOrder(order);
        const std::string nummer = nummernSchluessel(z, order);
        // The seek is soft: an order without lines lands on the next key or at the end, where the
        // loop's condition stops at once.
        z.seek(xb::Value(nummer), true);
    } else {
        // Without a number index the loop starts at the top and stops at the first line of another
        // order, so it needs the order filter to be active.
        z.goTop();
    }
    for (; !z.eof() && xb::eq(fieldText(z, "BESTNR"), xb::padr(o.bestnrdf, 15)); z.skip()) {
        // Only the star means removal; a line bearing the print mark set in the firm settings
        // stays, unless that mark is itself a star.
        if (lineText(z, "M") != "*") continue;
        const RecordLock lock;
        if (!lock.held()) return false;
        z.deleteRecord();
    }
    return true;
}

// Checks one edited cell and writes it. The value is first brought to the field's type and width,
// then compared, then checked, so the rules see what would really be stored. True only when
// something was written.
bool zelleSchreiben(dbf::WorkArea& z, const std::string& feld, const xb::Value& wert) {
    if (!z.used() || z.eof() || !z.hasField(feld)) return false;
    const xb::Value jetzt = z.fieldGet(feld);
    xb::Value neu = wert;
    // Padding to the field's width makes "AB" equal to a stored "AB   ", so a cell left as it was
    // causes no write.
    if (jetzt.isText() && neu.isText()) neu = xb::Value(xb::padr(neu.text(), xb::len(jetzt.text())));
    if (jetzt.isNumber() && neu.isText()) neu = xb::Value(xb::val(neu.text()).value, 2);
    // Comes before the rules on purpose of order: passing through an unchanged cell gives no
    // message, even where an old line holds a quantity of 0.
    if (neu == jetzt) return false;
    // Text without a number has become 0 above, so it is refused here as well.
    if (feld == "MENGE" && (!neu.isNumber() || neu.number() <= 0)) {
        sage("Die Menge muss größer als 0 sein");
        return false;
    }
    if (feld == "APOS") {
        // The limit is what the six places of APOSSTR can hold. The last test finds fractions: 2.5
        // cut to 2 differs from 2.5. It comes after the range tests, so the cast meets only values
        // that fit.
        if (!neu.isNumber() || neu.number() < 1 || neu.number() > 999999 || neu.number() != static_cast<long>(neu.number())) {
            sage("Die Zeile muss eine ganze Zahl von 1 bis 999999 sein");
            return false;
        }
        // Written through setzeApos instead of the plain write below, because the text key has to
        // change with the number.
        setzeApos(z, neu.number());
        return true;
    }
    if (feld == "M") {
        const std::string m = neu.isText() ? neu.text() : std::string();
        // The print mark is set in the firm settings, and only its first character counts, as the
        // column is one place wide.
        if (m != " " && m != "*" && m != xb::padr(g<FirmSettings>().markzeichen, 1)) {
            sage("Als Markierung gilt nur leer, * oder das Druckzeichen");
            return false;
        }
    }
    if (feld == "APOSSTR") return false;  // it follows the line number
    z.fieldPut(feld, neu);
    return true;
}

}  // namespace veq
