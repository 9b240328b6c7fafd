/*
 * Imports a UGL file into the open document. uglLesen cuts the bytes into records and builds line
 * values from them without touching a table; position handles the article records with quantity
 * and prices. uglueber runs the steps in order: choose the file, ask the options, parse
 * everything, fetch missing texts from the article master, write the lines and, if wanted, fill in
 * minutes and wage. Parsing is complete before the first line is written, so a file refused for an
 * error leaves the document as it was.
 */
#include "editor/uglueber.h"

#include <cmath>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/priceunit.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/linefields.h"
#include "lookup/liefsuch.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/codepage.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string kindText(const std::string& code) {
    if (code == "TB") return "Abrufauftrag";
    if (code == "AN") return "Anfrage";
    if (code == "BE") return "Bestellung";
    if (code == "PA") return "Preisangebot";
    if (code == "AB") return "Auftragsbestätigung";
    return "";
}

// GA "N" keeps the line out of a group: partialRange takes following lines as members only while
// GA is "J".
Importzeile textLine(const std::string& t1, const std::string& t2) {
    Importzeile z;
    z.artsch = "TEXTZEILE";
    z.set("ARTSCH", xb::Value("TEXTZEILE")).set("GA", xb::Value("N")).set("ARTTEXT1", xb::Value(t1)).set("ARTTEXT2", xb::Value(t2));
    return z;
}

// The unsigned type matters: bytes of umlauts lie above 127 and would be negative, hence below 32,
// in a signed char.
bool hasControl(const std::string& text) {
    for (unsigned char c : xb::alltrim(text))
        if (c < 32) return true;
    return false;
}

// A POA record longer than 150 characters: a character that is no digit at 130 is
// removed until the prices start there.
std::string realigned(std::string rec) {
    // Each pass drops one character, so the loop ends at a digit or once fewer than 130 are left.
    // Two stray blanks at 130 and 131 take two passes, and the amount then starts at 130.
    while (xb::len(rec) >= 130 && !xb::isdigit(xb::substr(rec, 130, 1)))
        rec = xb::substr(rec, 1, 129) + xb::substr(rec, 131, 70);
    return rec;
}

// An empty fehler means that zeile is filled; otherwise zeile must not be used.
struct Poa {
    std::string fehler;
    UglZeile zeile;
};

// `stored` is the record's size in bytes as it lies in the file, line end included; it decides
// whether the record is read as one with prices.
Poa position(const std::string& rec, std::size_t stored, const std::string& lkz, const std::string& name) {
    Poa out;
    const auto menge = ziffern(xb::substr(rec, 39, 11));
    if (!menge) {
        out.fehler = name + ": die Menge ist keine Zahl";
        return out;
    }
    double brutto = 0, gesamt = 0, rabatt = 0;
    std::string einheit;
    if (stored > 150) {
        // The price fields adjoin: list price 130 to 140, unit code 141, total 142 to 152,
        // discount from 153. One character too many before them would shift all four, hence the
        // realignment first.
        const std::string r = realigned(rec);
        const auto b = ziffern(xb::substr(r, 130, 11)), t = ziffern(xb::substr(r, 142, 11)), d = ziffern(xb::substr(r, 153, 5));
        if (!b || !t || !d) {
            out.fehler = name + ": ein Preis ist keine Zahl";
            return out;
        }
        brutto = *b;
        gesamt = *t;
        rabatt = *d;
        einheit = xb::substr(r, 141, 1);
    }
    const double m = uglMenge(*menge);
    // The prices stay those of the unit code's price unit until the line's amount is
    // rounded: a price per 1000 screws is no cent of one screw.
    const UnitPrice list = uglPreis(brutto, einheit);
    // The discount comes in hundredths of a percent: 2500 leaves 0.75, so a list price of 2.00 for
    // one gives 1.50 net.
    double netOfOne = list.ofOne() * (1 - rabatt / 10000);
    // A total in the record takes precedence over the discount: 12345 cents for a quantity of 10
    // make 12.345 for one. Quantity 0 gives 0 instead of a division by zero.
    if (gesamt != 0) netOfOne = m == 0 ? 0 : gesamt / 100 / m;
    const std::string artsch = xb::rtrim(xb::substr(rec, 24, 15));
    const std::string t1 = xb::substr(rec, 50, 40), t2 = xb::substr(rec, 90, 40);
    Importzeile& z = out.zeile.zeile;
    z.artsch = artsch;
    z.menge = m;
    z.set("ARTSCH", xb::Value(artsch))
        .set("GA", xb::Value("N"))
        .set("ARTTEXT1", xb::Value(t1))
        .set("ARTTEXT2", xb::Value(t2))
        .set("LIEFERER", xb::Value(lkz))
        .set("ME", xb::Value("Stck"))
        .set("MENGE", xb::Value(m, 2))
        .set("LPREIS", xb::Value(list.price, 2));
    for (auto& [field, value] : linePriceValues(list.per, netOfOne, list.ofOne())) z.set(field, value);
    // Only marks the line; textsFromMaster replaces the texts later, once the whole file has been
    // read.
    out.zeile.textAusStamm = hasControl(t1) || hasControl(t2);
    return out;
}

// The article of the line in the master, exactly: under the supplier, else any.
bool seekArticle(dbf::WorkArea& art, const std::string& lieferer, const std::string& artsch) {
    if (!art.used()) return false;
    // Padding to the full 15 characters makes the search exact: "AB1" cannot hit the entry of
    // "AB12".
    const std::string nummer = xb::padr(xb::upper(xb::alltrim(artsch)), 15);
    art.setOrder(3);
    if (art.seek(xb::Value(xb::upper(xb::padr(lieferer, 2)) + nummer))) return true;
    art.setOrder(1);
    // A hit leaves the master on the article found, where the callers read its fields. The index
    // order stays changed too, so resetting it is up to them.
    return art.seek(xb::Value(nummer));
}

// The master's texts for lines whose own texts hold control characters.
void textsFromMaster(std::vector<UglZeile>& zeilen, const std::string& lkz) {
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    const int order = art.used() ? art.order() : 0;
    for (UglZeile& u : zeilen) {
        if (!u.textAusStamm || !seekArticle(art, lkz, u.zeile.artsch)) continue;
        // Both texts are replaced even if only one held control characters. A line whose article
        // is not found keeps its own.
        for (auto& [field, value] : u.zeile.felder)
            if (field == "ARTTEXT1" || field == "ARTTEXT2") value = xb::Value(lineText(art, field));
    }
    if (art.used()) art.setOrder(order);
}

// Minutes and wage of every line of the document from its article in the master, as one
// change of the document.
void minutesPass(Vormaske& v) {
    // Runs over the whole document, so lines that stood there before the import are updated as
    // well. Lines without an article in the master keep their minutes and wage.
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    const double pmindf = g<DocumentContext>().pmindf;
    {
        const dbf::TableChange change(doc);
        for (doc.goTop(); !doc.eof(); doc.skip()) {
            if (!seekArticle(art, lineText(doc, "LIEFERER"), lineText(doc, "ARTSCH"))) continue;
            const double min = fieldNumber(art, "MIN");
            doc.fieldPut("MIN", xb::Value(min, 3));
            // 12.5 minutes at a minute price of 0.80 are stored as a wage of 10.00.
            doc.fieldPut("LOHN", xb::Value(xb::round(min * pmindf, 2), 2));
        }
    }
    if (art.used()) art.setOrder(1);
    doc.goTop();
}

// The firm's default supplier code from FIKONST1; none when the table cannot be opened.
std::optional<std::string> defaultSupplier() {
    KeepSelected keep;
    dbf::WorkArea& a = dbf::workspace().select(area::FIKONST1);
    // A table that is already open is read at its current record and not opened again.
    if (a.used()) return lineText(a, "LI");
    OpenedTables opened;
    opened.add(area::FIKONST1);
    if (!netopen("FIKONST1", "S", 0, static_cast<int>(g<Network>().netdf), g<Folders>().stpfad)) return std::nullopt;
    return lineText(dbf::workspace().area(area::FIKONST1), "LI");
}

bool optionsDialog(std::string& lkz) {
    Session& s = g<Session>();
    FirmSettings& firm = g<FirmSettings>();
    const double hz = g<Workstation>().hz;
    SupplierFields supplier;
    ui::GetList gl;
    frameTop(gl);
    gl.text(13, 5, "Konvertierung von ANSI in ASCII J/N  ");
    gl.get(13 + hz, 42, ui::anchor(s.ansi, "ansi"), "!").withValid(oneOf(s.ansi, "JN"));
    // The dialog edits the firm's setting itself, not a copy. "L" is accepted as well, but only
    // "J" makes uglueber run minutesPass.
    gl.text(14.5, 5, "Minuten aus Artikeldatei einlesen J/N");
    gl.get(14.5 + hz, 42, ui::anchor(firm.minschalter, "minschalter"), "!").withValid(oneOf(firm.minschalter, "JNL"));
    gl.text(16, 5, "Kennziffer des Lieferers\u00A0");
    // The lookup may change the code, so it is written back at two characters and the running
    // dialog redrawn. The check accepts any code, including one the lookup does not know.
    gl.get(16 + hz, 42, ui::anchor(lkz, "lkz"), "!!").withValid([&lkz, &supplier] {
        supplier.lkz = lkz;
        lkzsuch(supplier);
        lkz = xb::padr(supplier.lkz, 2);
        refreshRunning();
        return true;
    });
    frameButtons(gl);
    // Because esca is read here, uglueber has to clear it beforehand; a value left over from an
    // earlier dialog would count as a cancel.
    return ReadGui(gl, g<DialogState>().titelzeile) && !g<DialogState>().esca;
}

}  // namespace

// Thousandths to a quantity with two places, leaning upward: 1002 becomes 1006, then 1.006 and
// finally 1.01, while 1000 ends as 1.00.
double uglMenge(double tausendstel) { return xb::round(std::floor(tausendstel + 4) / 1000, 2); }

UnitPrice uglPreis(double cent, const std::string& einheit) {
    const std::string code = xb::alltrim(einheit);
    // The price is kept for its unit, not broken down to one piece: 12550 cents with code "2" are
    // 125.50 per 100. A blank or other code means the price of one.
    const double per = code == "1" ? 10 : code == "2" ? 100 : code == "3" ? 1000 : 1;
    return {per, cent / 100};
}

UglEinlesung uglLesen(std::string_view bytes, bool ansi, const std::string& lkz) {
    UglEinlesung out;
    const xb::CodePage cp = ansi ? xb::CodePage::CP1252 : xb::CodePage::CP850;
    bool content = false;
    std::size_t at = 0, n = 0;
    // A single leftover byte at the end is not taken as a record. `at` never passes the size, so
    // the unsigned subtraction cannot wrap.
    while (bytes.size() - at > 1) {
        std::size_t lf = bytes.find('\n', at);
        const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf + 1;
        const std::string_view raw = bytes.substr(at, end - at);
        at = end;
        ++n;
        std::string_view body = raw;
        while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.remove_suffix(1);
        // Conversion can change the length, since an umlaut takes two bytes in UTF-8; that is why
        // position gets raw.size() as well as the converted text.
        const std::string rec = xb::toUtf8(body, cp);
        const std::string kind = xb::substr(rec, 1, 3);
        const std::string name = "UGL-Datei, Satz " + std::to_string(n) + " (" + kind + ")";
        // Whatever follows the END record is not read.
        if (kind == "END") break;
        if (kind == "KOP") {
            content = true;
            out.zeilen.push_back({textLine(xb::substr(rec, 41, 50), ""), false});
            out.zeilen.push_back(
                {textLine(kindText(xb::substr(rec, 24, 2)) + ": " + xb::ltrim(xb::substr(rec, 26, 15)), ""), false});
        } else if (kind == "POA") {
            content = true;
            Poa p = position(rec, raw.size(), lkz, name);
            // One faulty article record ends the reading. The lines gathered so far stay in the
            // result, so a caller must look at fehler before using them.
            if (!p.fehler.empty()) {
                out.fehler = p.fehler;
                return out;
            }
            out.zeilen.push_back(std::move(p.zeile));
        } else if (kind == "POT") {
            content = true;
            out.zeilen.push_back({textLine(xb::substr(rec, 24, 40), xb::substr(rec, 64, 40)), false});
            // The second text line is made only when the text at 104 is not blank, which avoids an
            // empty line in the document.
            if (!xb::alltrim(xb::substr(rec, 104, 40)).empty())
                out.zeilen.push_back({textLine(xb::substr(rec, 104, 40), xb::substr(rec, 144, 18)), false});
        }
        if (lf == std::string_view::npos) break;
    }
    // Without this an empty file, or one of unknown records only, would look like a successful
    // import of nothing.
    if (!content) out.fehler = "UGL-Datei ohne Kopf-, Artikel- oder Textsatz (KOP, POA, POT)";
    return out;
}

void uglueber(Vormaske& v) {
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    const auto path = importDatei(g<Folders>().uglpfad, "*.*", "UGL-Datei einlesen");
    if (!path) return;
    ds.wnr = "H0200   ";
    ds.titelzeile = "Einlesen UGL-Dateien    ";
    // Both have to be set before the dialog: it reads esca when it closes and offers ansi as its
    // default.
    ds.esca = false;
    s.ansi = "N";
    const auto li = defaultSupplier();
    if (!li) return;
    std::string lkz = xb::padr(*li, 2);
    if (!optionsDialog(lkz)) {
        ds.esca = true;
        return;
    }
    s.lkz = lkz;
    F10Frei f10;
    KeepSelected keep;
    ds.wnr = "H10-39";
    const auto bytes = importInhalt(*path);
    if (!bytes) return;
    UglEinlesung e = uglLesen(*bytes, s.ansi == "J", lkz);
    if (!e.fehler.empty()) {
        importAbgelehnt(e.fehler);
        return;
    }
    // Must run before the loop below moves the line values out of e.zeilen, because the
    // textAusStamm marks are not carried into the plain list.
    textsFromMaster(e.zeilen, lkz);
    if (!e.zeilen.empty()) nbox(g<Messages>().wz, ds.wnr, 1, {"Daten werden eingelesen       "});
    std::vector<Importzeile> zeilen;
    zeilen.reserve(e.zeilen.size());
    for (UglZeile& u : e.zeilen) zeilen.push_back(std::move(u.zeile));
    if (!zeilenSchreiben(v, zeilen, false)) return;
    // Comes after the writing because it works on the document's records, and is skipped when
    // zeilenSchreiben reports failure.
    if (xb::upper(g<FirmSettings>().minschalter) == "J") minutesPass(v);
}

}  // namespace veq
