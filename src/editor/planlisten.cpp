/*
 * Turns planning-tool files into lines of the open document. Each import takes the same path: a
 * file is chosen, a reader cuts its bytes into records without touching a table, and the result
 * goes to zeilenSchreiben with the area `vorselect` selected. The two article lists pass through
 * planZeilen, which first lets unknown numbers be replaced through the article search; the bath
 * planner's texts skip that step. A record that cannot be read refuses the whole list, so that no
 * half-read list is written. `artschdf` and `esca` carry the search's answer back.
 */
#include "editor/planlisten.h"

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/calls.h"
#include "editor/editorstate.h"
#include "editor/linefields.h"
#include "editor/vorein.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/codepage.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr std::size_t kHtRecord = 63;

std::string fromList(std::string_view bytes) { return xb::toUtf8(bytes, xb::CodePage::CP850); }

// A rest shorter than a record is accepted at the end of the file when it holds only blanks, line
// ends or the end-of-file character 0x1A.
bool onlyFiller(std::string_view rest) {
    return rest.find_first_not_of(" \r\n\x1a") == std::string_view::npos;
}

std::string satz(std::size_t n) { return "Satz " + std::to_string(n); }

// The article master holds this number (any supplier).
bool imStamm(const std::string& artsch) {
    // The key is upper case and padded to 15 characters, and a hit leaves ARTIKEL standing on the
    // article. While the table is not open, every number counts as unknown.
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    if (!art.used()) return false;
    art.setOrder(1);
    return art.seek(xb::Value(xb::upper(xb::padr(artsch, 15))));
}

// Numbers the article master does not know go to the article search, one after the
// other, before anything is written: the number chosen replaces them. False when a
// search was left without a choice.
bool unbekannteWaehlen(std::vector<Planposten>& posten) {
    DocumentContext& dc = g<DocumentContext>();
    for (Planposten& p : posten) {
        if (imStamm(p.artsch)) continue;
        dc.artschdf = xb::padr(p.artsch, 15);
        // Cleared before each search, since a flag left by an earlier dialog would look like a
        // cancelled search.
        g<DialogState>().esca = false;
        // When the action answers false, the number stays as it was read and its line is still
        // passed on.
        if (!callAction(cmd::artsuch)) continue;
        if (g<DialogState>().esca) return false;
        p.artsch = xb::rtrim(dc.artschdf);
    }
    return true;
}

// The question of the first link record; none when it was left without confirmation.
std::optional<std::string> linkFrage() {
    DialogState& ds = g<DialogState>();
    beep(800, 1);
    std::string liers = "J";
    ds.wnr = g<DocumentContext>().vwnr[29] + "     ";
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Herstellernummer durch vorhandene Linknummer ersetzen J/N ?  ");
    gl.get(3 + g<Workstation>().hz, 64, ui::anchor(liers, "liers"), "!").withValid(oneOf(liers, "JN"));
    // Leaving the question differs from answering N: N keeps the numbers and goes on, leaving ends
    // the import before a line is written.
    if (!ReadGui(gl, ds.titelzeile)) {
        ds.esca = true;
        return std::nullopt;
    }
    return liers;
}

void readingMessage(const std::string& help) {
    g<DialogState>().wnr = help;
    nbox(g<Messages>().wz, help, 1, {"Daten werden eingelesen       "});
}

std::optional<std::string> readChosen(const std::string& folder, const std::string& filter, const std::string& title) {
    const auto path = importDatei(folder, filter, title);
    if (!path) return std::nullopt;
    return importInhalt(*path);
}

// The planning-list lines: priced and completed by the value mask.
bool planZeilen(Vormaske& v, std::vector<Planposten>& posten, bool mitGisart, const std::string& help) {
    // The search runs before the lines are built, so that a chosen number reaches both ARTSCH and
    // the GISART lookup, and a search left early ends the import with nothing written.
    if (!unbekannteWaehlen(posten)) return false;
    dbf::WorkArea& gisart = dbf::workspace().area(area::GISART);
    std::vector<Importzeile> zeilen;
    zeilen.reserve(posten.size());
    for (const Planposten& p : posten) {
        Importzeile z;
        z.artsch = p.artsch;
        z.menge = p.menge;
        z.wertmaske = true;
        z.set("ARTSCH", xb::Value(p.artsch)).set("MENGE", xb::Value(p.menge, 2)).set("GA", xb::Value("N"));
        if (mitGisart) {
            // A number that GISART does not hold still gives a line, with empty texts and price 0;
            // the same holds while the table is not open.
            const bool found = gisart.used() && gisart.seek(xb::Value(xb::upper(xb::padr(p.artsch, 15))));
            z.set("ARTTEXT1", xb::Value(found ? lineText(gisart, "ARTTEXT1") : std::string()))
                .set("ARTTEXT2", xb::Value(found ? lineText(gisart, "ARTTEXT2") : std::string()))
                .set("BPREIS", xb::Value(found ? lineNumber(gisart, "BPREIS") : 0.0, 2));
        } else {
            z.set("ME", xb::Value("Stck"));
        }
        zeilen.push_back(std::move(z));
    }
    if (!zeilen.empty()) readingMessage(help);
    return zeilenSchreiben(v, zeilen, true);
}

}  // namespace

Planliste htLesen(std::string_view bytes) {
    Planliste out;
    if (bytes.size() < kHtRecord) {
        out.fehler = "Planungsliste: " + satz(1) + " (Kopfsatz) ist unvollständig";
        return out;
    }
    // The header counts as record 1, so a fault in the first list record is reported as "Satz 2".
    std::size_t n = 1;
    for (std::size_t at = kHtRecord; at < bytes.size(); at += kHtRecord) {
        ++n;
        const std::string_view rest = bytes.substr(at);
        if (rest.size() < kHtRecord) {
            if (onlyFiller(rest)) break;
            out.fehler = "Planungsliste: " + satz(n) + " ist unvollständig";
            return out;
        }
        // The record is cut from the raw bytes before the conversion: an umlaut is one byte in
        // code page 850 and two in UTF-8, so offsets into converted text would drift.
        const std::string rec = fromList(rest.substr(0, kHtRecord));
        if (xb::alltrim(xb::substr(rec, 1, 20)).empty()) break;
        const auto menge = ziffern(xb::substr(rec, 21, 8));
        if (!menge) {
            out.fehler = "Planungsliste: " + satz(n) + " hat keine Menge aus Ziffern";
            return out;
        }
        // Columns count from 1: the link mark at 3-4, the number at 6-20, the quantity in
        // thousandths at 21-28, so "00002500" gives 2.5.
        out.posten.push_back({xb::rtrim(xb::upper(xb::substr(rec, 6, 15))), *menge / 1000, xb::substr(rec, 3, 2) == "LI"});
    }
    return out;
}

Planliste ugsLesen(std::string_view bytes) {
    Planliste out;
    const std::string text = xb::alltrim(fromList(bytes));
    if (!text.starts_with('V')) {
        out.fehler = "Planungsliste: die Datei beginnt nicht mit dem Kopfsatz \"V\"";
        return out;
    }
    std::size_t from = 1, n = 1;
    while (true) {
        const std::size_t a = text.find("A ", from);
        if (a == std::string::npos) break;
        ++n;
        const std::string rec = text.substr(a, 33);
        // 32 characters are enough because the quantity ends at column 32 (25 + 8 - 1). The 33rd
        // may be gone at the end of the text, where alltrim takes trailing blanks.
        if (rec.size() < 32) {
            out.fehler = "Planungsliste: " + satz(n) + " ist unvollständig";
            return out;
        }
        const auto menge = ziffern(xb::substr(rec, 25, 8));
        if (!menge) {
            out.fehler = "Planungsliste: " + satz(n) + " hat keine Menge aus Ziffern";
            return out;
        }
        out.posten.push_back({xb::rtrim(xb::substr(rec, 7, 15)), *menge / 1000, false});
        // Going on 35 characters after the record's start keeps an "A " inside the record from
        // being read as a new one. A rest of at most 31 characters cannot hold a record and ends
        // the list without an error: after a record at 100 in a text of 166, 166 - 135 = 31 are
        // left.
        from = a + 35;
        if (from >= text.size() || text.size() - from <= 31) break;
    }
    return out;
}

std::string arttausch(std::string_view art1) { return xb::toUtf8(art1, xb::CodePage::CP1252); }

Einlesung olLesen(std::string_view bytes) {
    Einlesung out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t lf = bytes.find('\n', at);
        if (lf == std::string_view::npos) lf = bytes.size();
        std::string_view raw = bytes.substr(at, lf - at);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // A last line without a line feed has `lf` at the end of the bytes, so `at` passes the end
        // and the loop stops.
        at = lf + 1;
        const std::string line = xb::ltrim(arttausch(raw));
        const std::string text = xb::substr(line, 26, 40);
        // Lines that end before column 26 or are blank from there to 65 give no document line and
        // no error.
        if (xb::alltrim(text).empty()) continue;
        Importzeile z;
        z.artsch = "E";
        z.set("ARTSCH", xb::Value("E"))
            .set("MENGE", xb::Value(1.0, 2))
            .set("ME", xb::Value("ST"))
            .set("GA", xb::Value("N"))
            .set("ARTTEXT1", xb::Value(text));
        out.zeilen.push_back(std::move(z));
    }
    return out;
}

void gisueber(Vormaske& v) {
    const auto bytes = readChosen(g<Folders>().gispfad, "*.ht", "Planungsliste (*.ht) auswählen");
    if (!bytes) return;
    F10Frei f10;
    KeepSelected keep;
    OpenedTables opened;
    // Only a table that gisueber opens itself is entered in `opened`; one that was open before is
    // not.
    if (!dbf::workspace().used(area::GISART)) {
        opened.add(area::GISART);
        if (!netopen("gisart", "S", 1, static_cast<int>(g<Network>().netdf), g<Folders>().veqpfad, {"gisart"})) return;
    }
    g<DialogState>().wnr = g<DocumentContext>().vwnr[27] + "     ";
    Planliste liste = htLesen(*bytes);
    if (!liste.fehler.empty()) {
        importAbgelehnt(liste.fehler);
        return;
    }
    std::string liers = "N";
    bool gefragt = false;
    for (Planposten& p : liste.posten) {
        if (!p.link) continue;
        // Asked once, at the first link record, and the answer holds for the later ones; a list
        // without link records brings no question.
        if (!gefragt) {
            const auto answer = linkFrage();
            if (!answer) return;
            liers = *answer;
            gefragt = true;
        }
        if (liers != "J") continue;
        // The number without its full stops is what the line keeps: that is what is sought.
        const std::string ohnePunkte = xb::strtran(p.artsch, ".", "");
        // "12.345.6" becomes "123456" only when the master holds that number. Otherwise the full
        // stops stay, and planZeilen offers the article search if the number is unknown with them
        // too.
        if (imStamm(ohnePunkte)) p.artsch = ohnePunkte;
    }
    // The lookups above may leave another area selected, so the document's area is selected again
    // before lines are written.
    dbf::workspace().select(v.vorselect);
    planZeilen(v, liste.posten, true, g<DocumentContext>().vwnr[27] + "     ");
}

void digisueber(Vormaske& v) {
    const auto bytes = readChosen(g<Folders>().digispfad, "*.UGS", "Planungsliste (*.UGS) auswählen");
    if (!bytes || g<DialogState>().esca) return;
    F10Frei f10;
    KeepSelected keep;
    g<DialogState>().wnr = g<DocumentContext>().vwnr[30] + "     ";
    // These records never set `link`, so there is no question about link numbers; the lines get
    // the unit "Stck" in place of texts and price from GISART.
    Planliste liste = ugsLesen(*bytes);
    if (!liste.fehler.empty()) {
        importAbgelehnt(liste.fehler);
        return;
    }
    dbf::workspace().select(v.vorselect);
    planZeilen(v, liste.posten, false, g<DocumentContext>().vwnr[30] + "     ");
}

void badplan(Vormaske& v) {
    F10Frei f10;
    KeepSelected keep;
    g<DocumentContext>().vwnr[32] = "H10-32    ";
    g<DialogState>().wnr = g<DocumentContext>().vwnr[32] + "     ";
    const auto bytes = readChosen(g<Folders>().badpfad, "*.ol", "Badplan-Importdatei auswählen");
    if (!bytes) return;
    const Einlesung e = olLesen(*bytes);
    dbf::workspace().select(v.vorselect);
    zeilenSchreiben(v, e.zeilen, true);
}

}  // namespace veq
