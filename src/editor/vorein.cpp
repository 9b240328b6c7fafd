/*
 * Carries one line of the document through its entry: start values, dialog, writing, then the
 * article steps. vorein makes an Eingabe that holds the state of these steps, and EntryScope
 * registers it so that code running under the dialog reaches it through currentEntry. The article
 * search and the value mask exchange values with the entry through DocumentContext, Wertmaske and
 * ArticleSearch, so their flags are reset before the dialog opens. With `keyq` set there is no
 * dialog, and the line's article data is re-read instead.
 */
#include "editor/vorein.h"

#include <cmath>
#include <vector>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/priceunit.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/calls.h"
#include "editor/linefields.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/messages.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/wertmaske.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

const std::string kBlank15(15, ' ');
// Key words whose corrected lines skip the dialog, in 15-character slots.
constexpr std::string_view kOhneDialog =
    "M              MONTEURSTUNDEN Z              ZULAGE         TITELANFANG    TITELENDE        ";

// A stack of the running entries, innermost last. It holds pointers to entries that live in
// vorein's own frame and owns none of them.
std::vector<Eingabe*>& entries() {
    static std::vector<Eingabe*> running;
    return running;
}

// The entry is current while it runs: the take-over of the article search finds it.
// The entry's own supplier variable hides the program-wide one.
class EntryScope {
public:
    // The old supplier is saved in the initialiser list, before the body overwrites the shared
    // variable with blanks.
    explicit EntryScope(Eingabe& e) : entry_(e), welief_(g<DocumentContext>().welief) {
        entries().push_back(&e);
        g<DocumentContext>().welief = "  ";
    }
    // Runs on each way out of vorein, the early returns included, and hands the entry's record to
    // the editor while the entry still exists.
    ~EntryScope() {
        entry_.editor.actrecno = entry_.actrecno;
        entries().pop_back();
        g<DocumentContext>().welief = welief_;
    }
    // A copy would take a second entry off the stack and restore the supplier twice.
    EntryScope(const EntryScope&) = delete;
    EntryScope& operator=(const EntryScope&) = delete;

private:
    Eingabe& entry_;
    std::string welief_;
};

// Compares whole slots, so "MONTEUR" does not match "MONTEURSTUNDEN", and a match cannot straddle
// two slots. A remainder shorter than 15 characters at the end of the list is ignored.
bool inSlots(std::string_view list, const std::string& key) {
    const std::string k = xb::padr(key, 15);
    for (std::size_t at = 0; at + 15 <= list.size(); at += 15)
        if (list.substr(at, 15) == k) return true;
    return false;
}

void message(const std::vector<std::string>& lines) {
    nbox(g<Messages>().wz, g<DialogState>().wnr, static_cast<double>(lines.size()), lines);
}

void refreshDialog() {
    refreshRunning();
}

// The article field's rule: the article search for the entry; a search left without a
// choice keeps the field as it was and the focus in it.
bool artikelRegel(Eingabe& e) {
    DocumentContext& dc = g<DocumentContext>();
    DialogState& ds = g<DialogState>();
    // The text and the "KD" test are taken before the search, because the search may replace the
    // field's content.
    const std::string vorher = dc.artschdf;
    const bool kd = dc.artschdf == "KD" + std::string(13, ' ');
    ds.esca = false;
    // When the action answers false, the article master is at least put on the number typed.
    if (!callAction(cmd::artsuch)) artikelPositionieren(dc.artschdf);
    if (e.beenden) {
        // The take-over wrote its lines: the dialog has done its work.
        if (ui::Dialog* d = ui::runningDialog()) d->end(ui::Cancelled);
        return true;
    }
    // These two choices end the entry without writing the dialog's values; vorein tests the same
    // flags after the dialog.
    if (g<Wertmaske>().wahlf7 || g<ArticleSearch>().wahlf8) return true;
    if (ds.esca) {
        // The flag is cleared because the cancel was meant for the search and not for the entry
        // dialog.
        ds.esca = false;
        dc.artschdf = vorher;
        refreshDialog();
        return false;
    }
    // "KD" chose a customer article when the customer-article table stands on the key
    // the search put into the field.
    const std::string kunde = xb::rtrim(lineText(dbf::workspace().area(area::KDSTAMM), "ARTSCH"));
    e.kdwahl = kd && !kunde.empty() && kunde == xb::rtrim(dc.artschdf);
    refreshDialog();
    return true;
}

std::string frameLine2() {
    std::string t = "Eingabe Auftragspostitionen in Auftrag " +
                    wholeNumberRounded(g<Session>().nummerdf) + std::string(20, ' ') +
                    xb::dtoc(g<Session>().arbdatum);
    if (g<DocumentContext>().dateialt) t += "   Alter Auftrag";
    return t;
}

// The entry dialog; true when confirmed.
bool entryDialog(Eingabe& e) {
    Vormaske& v = e.editor;
    DocumentContext& dc = g<DocumentContext>();
    DialogState& ds = g<DialogState>();
    Wertmaske& m = g<Wertmaske>();
    const double hz = g<Workstation>().hz;
    ds.wnr = dc.wnr4 + "      ";
    ui::GetList gl;
    standardFrame(gl, "Bearbeitung des Auftrags       ", frameLine2(), g<Workstation>().w_rahmtext3 + "      ", 2);
    g<Session>().lkz = "  ";
    ds.wnr = "H1005      ";
    dc.ueberartsuch = false;
    gl.text(8, 5, "Zeilennummer         ");
    // apospruef may turn the dialog to another line, so the other fields are redrawn from their
    // variables. A number outside 1 to 999999 is refused before that.
    gl.get(8 + hz, 23, ui::anchor(v.aposdf, "aposdf"), "999999").withValid([&e, &v] {
        if (v.aposdf < 1 || v.aposdf > 999999) return false;
        apospruef(e);
        refreshDialog();
        return true;
    });
    gl.text(8, 60, "Listenpreis als VK:   ");
    gl.text(8, 80, dc.lpvkdf + "  ");
    gl.text(9.5, 5, "Pos-Nr." + xb::kHardBlank);
    gl.get(9.5 + hz, 23, ui::anchor(m.epos1df, "epos1df"), std::string(15, '!'));
    gl.text(9.5, 60, "Satzart ");
    gl.get(9.5 + hz, 70, ui::anchor(m.ga1df, "ga1df"), "!").withValid([&m] {
        const std::string ga = xb::upper(xb::alltrim(m.ga1df));
        // The length test is needed because find also succeeds for an empty text and for a run
        // such as "NA".
        return ga.size() == 1 && std::string_view("JNAGLR012").find(ga) != std::string_view::npos;
    });
    gl.text(9.5, 80, "Menge" + xb::kHardBlank + xb::kHardBlank + "     ");
    gl.get(9.5 + hz, 90, ui::anchor(m.menge1df, "menge1df", 2), "9999.99");
    gl.text(11, 5, "Artikelnummer       ");
    gl.get(11 + hz, 23, ui::anchor(dc.artschdf, "artschdf"), std::string(15, '!')).withValid([&e] {
        return artikelRegel(e);
    });
    return ReadGuiPGDN(gl, ds.titelzeile);
}

// Step 12: the entry ends without writing its dialog; a line this entry appended and a
// cancel by the user removed it again.
void ohneSchreiben(Eingabe& e) {
    // Expects the flags as the dialog left them and resets them for the next entry.
    Vormaske& v = e.editor;
    RunState& rs = g<RunState>();
    // Has to be worked out before the next line clears two of the flags. In a take-over the
    // appended line stays.
    const bool uebernahme = g<Wertmaske>().wahlf7 || g<ArticleSearch>().wahlf8 || e.beenden;
    g<Wertmaske>().wahlf7 = g<ArticleSearch>().wahlf8 = false;
    if (!uebernahme && e.angehaengt) zeileEntfernen(e);
    rs.voresc = false;
    v.antwort = "N";
    g<DocumentContext>().voreinkor = true;
    v.gruppga = "N";
}

// Step 11: an article its supplier replaced goes on under the replacing number.
bool ersatzArtikel(Eingabe& e) {
    // Needs the article master positioned by artikelPositionieren first. It follows one
    // replacement and does not test whether the new article was replaced in its turn. Both ways
    // out select the document again.
    DocumentContext& dc = g<DocumentContext>();
    dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
    g<RunState>().pe2ex = art.used() && art.hasField("PE2");
    if (stehtAuf(art, dc.artschdf) && xb::alltrim(lineText(art, "GA")) == "X") {
        e.xartsch = lineText(art, "ARTSCH");
        // A record of kind "X" carries the new number in its first text: with "4711" there, the
        // entry goes on with "4711" padded to 15 characters. The old number stays in `xartsch`.
        dc.artschdf = xb::padr(xb::alltrim(lineText(art, "ARTTEXT1")), 15);
        if (!art.seek(xb::Value(xb::upper(dc.artschdf)))) {
            dbf::workspace().select(e.editor.vorselect);
            message({"Artikelnummer " + xb::alltrim(e.xartsch) + " vom Lieferanten geändert  ",
                     "Neue Artikelnummer " + xb::alltrim(dc.artschdf) + " nicht im Artikelstamm vorhanden   "});
            return false;
        }
    }
    dbf::workspace().select(e.editor.vorselect);
    return true;
}

// Step 13: the dialog's values into the line.
void dialogSchreiben(Eingabe& e) {
    // Writes into the record `actrecno`, which eingabezeile has to have settled before. ARTSCH is
    // left alone here, as vorein still compares it with the number typed.
    Vormaske& v = e.editor;
    DocumentContext& dc = g<DocumentContext>();
    const Wertmaske& m = g<Wertmaske>();
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    doc.goTo(e.actrecno);
    const dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    const bool artikel = stehtAuf(art, dc.artschdf);
    const bool lohn = artikel && xb::alltrim(lineText(art, "TKZ1")) == "L";
    if (m.ga1df == "N") v.gruppga = "N";
    // The minutes have three sources: the default set here, the article master for a newly entered
    // wage article, and the line itself in a correction, so that minutes already stored there are
    // not replaced.
    dc.pmindf = dc.pmin1df;
    if (lohn && !dc.voreinkor) {
        if (art.hasField("PMIN")) dc.pmindf = fieldNumber(art, "PMIN");
        if (doc.hasField("LPREIS")) doc.fieldPut("LPREIS", xb::Value(0.0, 2));
        putLinePrices(doc, 1, 0, 0);  // a wage line bills its wage alone
        // For a wage article the master's list price is the wage, so it goes to LOHN while the
        // line's own list price is set to zero.
        doc.fieldPut("LOHN", xb::Value(fieldNumber(art, "LPREIS"), 2));
        if (doc.hasField("PMIN") && art.hasField("PMIN")) doc.fieldPut("PMIN", xb::Value(fieldNumber(art, "PMIN"), 4));
    } else if (dc.voreinkor) {
        dc.pmindf = lineNumber(doc, "PMIN");
    }
    if (doc.hasField("PMIN")) doc.fieldPut("PMIN", xb::Value(dc.pmindf, 4));
    doc.fieldPut("APOS", xb::Value(v.aposdf, 0));
    doc.fieldPut("EPOS", xb::Value(m.epos1df));
    doc.fieldPut("MENGE", xb::Value(m.menge1df, 2));
    // A wage article forces kind "L", whatever the dialog says.
    doc.fieldPut("GA", xb::Value(lohn ? std::string("L") : m.ga1df));
    // The picture is taken over for a new article; a correction keeps the one in the line.
    if (!dc.voreinkor && artikel && doc.hasField("BILD") && art.hasField("BILD")) {
        doc.fieldPut("BILD", xb::Value(lineText(art, "BILD")));
        if (doc.hasField("BILDTEXT") && art.hasField("BILDTEXT"))
            doc.fieldPut("BILDTEXT", xb::Value(lineText(art, "BILDTEXT")));
    }
    doc.commit();
    e.actrecno = static_cast<std::uint32_t>(doc.recno());
    v.satzneu = true;
}

// Steps 1 to 9: the start values, the refusals and the proposal. False when the entry
// ends before its dialog.
bool vorbereiten(Eingabe& e) {
    Vormaske& v = e.editor;
    DocumentContext& dc = g<DocumentContext>();
    DialogState& ds = g<DialogState>();
    Wertmaske& m = g<Wertmaske>();
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    v.antwort = "J";
    ArticleSearch& search = g<ArticleSearch>();
    search.wahlvar = 0;
    m.wahlf7 = search.wahlf8 = m.wahllese = false;
    search.akeyf7del = true;
    byLineNumber(doc);
    // Read before anything moves the document, as the refusals below depend on the line under the
    // cursor.
    const std::string artsch = lineText(doc, "ARTSCH");
    if (v.kor && xb::eq(xb::rtrim(artsch), "SEITENUMBRUCH")) {
        ds.wnr = "H9009   ";
        beep(400, 2);
        message({"Kann nicht bearbeitet, sondern nur gelöscht werden   "});
        return false;
    }
    search.f7lese = true;
    dc.artschdf = kBlank15;
    if (!v.isnkey && xb::alltrim(artsch) != "E" && !xb::alltrim(artsch).empty()) {
        // Lines with an excluded key word end the entry without a message; "LOHN" is let through
        // even if the list names it.
        if (inSlots(dc.ausschluss, artsch) && xb::alltrim(artsch) != "LOHN") return false;
        if (inSlots(kOhneDialog, artsch)) {
            // `zusatz` makes vorein leave out the dialog and the writing of its values, so the
            // article number is set here from the line.
            e.zusatz = true;
            dc.voreinkor = true;
            dc.artschdf = xb::padr(artsch, 15);
        }
    }
    m.npreisdf = 0;
    m.kgsatzdf = 0;
    e.liefex = m.liefex = doc.hasField("LIEFERER");
    m.pe2ex = dbf::workspace().area(area::ARTIKEL).used() && dbf::workspace().area(area::ARTIKEL).hasField("PE2");
    // Set before goBottom below, so that a deleted line does not count as the last one when the
    // new number is proposed.
    doc.setFilter(".not. dele()");
    if (dc.voreinkor) {
        // A zero in the line is replaced by the default now, because dialogSchreiben keeps the
        // line's minutes in a correction.
        if (doc.hasField("PMIN") && !doc.eof() && lineNumber(doc, "PMIN") == 0) {
            doc.fieldPut("PMIN", xb::Value(dc.pmin1df, 4));
            doc.commit();
        }
    } else if (xb::upper(xb::alltrim(lineText(doc, "GA"))) != "L") {
        dc.pmindf = dc.pmin1df;
    }
    m.bpreisdf = lineNumber(doc, "BPREIS");
    if (!v.kor) {
        // The last number is at the bottom of the line-number order; the cursor then returns to
        // where the user left it.
        const auto here = doc.recno();
        doc.goBottom();
        aposSetzen(v, neueZeilennummer(lineNumber(doc, "APOS")));
        doc.goTo(static_cast<std::uint32_t>(here));
    } else {
        dc.artschdf = xb::padr(artsch, 15);
        // A line stored with number 0 is offered as 100, since the dialog refuses numbers below 1.
        aposSetzen(v, lineNumber(doc, "APOS") == 0 ? 100 : lineNumber(doc, "APOS"));
    }
    if (!doc.hasField("SKMERKER")) dc.lskexist = false;
    m.epos1df = kBlank15;
    // 0 means that there is no current line, as in an empty document.
    e.actrecno = doc.eof() ? 0 : static_cast<std::uint32_t>(doc.recno());
    m.ga1df = v.gruppga;
    m.menge1df = v.kor ? lineNumber(doc, "MENGE") : 1;
    ds.titelzeile = "Auftragsbearbeitung     ";
    e.neukor = false;
    dc.ueberartsuch = false;
    return true;
}

}  // namespace

Eingabe* currentEntry() { return entries().empty() ? nullptr : entries().back(); }

double neueZeilennummer(double last) {
    // After 280 the next hundred is exactly 20 away, so 300 is proposed. After 285 it is 15 away;
    // adding 100 gives 385 and so 400.
    if (std::floor(last / 100) * 100 + 100 - last < 20) last += 100;
    return std::floor(last / 100) * 100 + 100;
}

// Keeps no minimum distance: 285 gives 300, where neueZeilennummer gives 400. A full hundred moves
// on, so 300 gives 400.
double naechsteHundert(double apos) { return std::floor(apos / 100) * 100 + 100; }

void vorein(Vormaske& v) {
    DocumentContext& dc = g<DocumentContext>();
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    if (!doc.used()) return;
    Eingabe e(v);
    // Declared after `e` so that it is destroyed first, as its destructor still reads the entry.
    EntryScope scope(e);
    // The start values the value mask, the article search and the take-over read.
    Wertmaske& m = g<Wertmaske>();
    m.keyq = v.keyq;
    m.artschneuex = m.artauswahl = false;
    m.auswahl2 = m.lpreis = m.bpnormal = 0;
    // The re-read works on the line as it stands and leaves before the start values are set. Lines
    // with article "E" are left out with a message, wage lines go to artaktl.
    if (v.keyq) {
        if (xb::alltrim(lineText(doc, "ARTSCH")) == "E")
            message({"Artikeldaten für Artikel \"E\" werden nicht neu eingelesen "});
        else if (xb::upper(xb::alltrim(lineText(doc, "GA"))) == "L")
            artaktl(v);
        else
            artakt(v);
        return;
    }
    if (!vorbereiten(e)) return;
    if (!e.zusatz) {
        const bool ok = entryDialog(e);
        // A take-over or one of the two choices counts like a cancel here, because the dialog's
        // values must not be written over its result.
        if (!ok || e.beenden || g<Wertmaske>().wahlf7 || g<ArticleSearch>().wahlf8) {
            ohneSchreiben(e);
            return;
        }
        // The dialog can be confirmed without leaving the number field; the line-number rule is
        // then made up for here, before anything is written.
        if (!e.neukor) apospruef(e);
        artikelPositionieren(dc.artschdf);
        if (!ersatzArtikel(e)) {
            // A refused article leaves no empty line behind.
            if (e.angehaengt) zeileEntfernen(e);
            return;
        }
        // Without its line (the append was refused) the entry writes nothing.
        if (!eingabezeile(e)) return;
        dialogSchreiben(e);
        // Without an article number the line keeps the values just written and the entry is
        // finished.
        if (xb::alltrim(dc.artschdf).empty()) return;
        // The line still holds its former article, so equal numbers mean a correction. The
        // duplicate check runs when the article is a different one.
        dc.voreinkor = xb::eq(xb::rtrim(dc.artschdf), xb::rtrim(lineText(doc, "ARTSCH")));
        if (!dc.voreinkor && !doppeltPruefen(e)) return;
    }
    // Key word lines that skipped the dialog join the common path here.
    artikelSuchen(e);
    // The key word step runs when zeileBehalten answers false.
    if (!zeileBehalten(e)) schluesselwort(e);
}

// Works on whichever work area is selected at the double-click, so the browse must have its
// document selected. Without a current editor nothing happens.
bool dblclickvorein() {
    Vormaske* v = currentEditor();
    if (!v) return true;
    v->vorselect = dbf::workspace().selected();
    v->kor = true;
    v->teildf = lineText(dbf::workspace().current(), "TEIL");
    v->keyq = false;
    v->ugllese = false;
    vorein(*v);
    return true;
}

bool dblclickexit() {
    // Ends the dialog as confirmed, so its caller goes on as after a normal confirmation.
    if (ui::Dialog* d = ui::runningDialog()) d->end(ui::Confirmed);
    return true;
}

}  // namespace veq
