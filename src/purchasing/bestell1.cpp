/*
 * Builds one supplier's order list and prints it. bestell1 has bestellkopf fill the single header
 * record and open the line table, then lets bestellzeilenWaehlen walk the source, which calls back
 * a Walk for the lines the list takes. Walk turns them into print lines and feeds the UGL buffer
 * in the caller's BestellVars. Both print tables are closed before the form is chosen and printed.
 * LIEFDAT must already stand on the supplier, and PERSDAT on the customer where one is to appear,
 * because the header is read from their current records.
 */
#include "purchasing/bestell1.h"

#include "common/computations.h"
#include "common/nbox.h"
#include "common/priceunit.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "purchasing/bestellwahl.h"
#include "purchasing/pbestell.h"
#include "purchasing/ugl.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/messages.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "tables/orderlayouts.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The net price holds for z.pe units, so priceAmount works out the total instead of a plain price
// times quantity.
double gesamt(const Quellzeile& z, double menge) { return priceAmount({z.pe, z.npreis}, menge); }

std::string bezeichnung(const Quellzeile& z) {
    const std::string artikel = xb::alltrim(z.artsch);
    return "Zeile " + xb::alltrim(xb::str(z.apos, 6, 0)) + (artikel.empty() ? "" : " (" + artikel + ")");
}

// The print lines and UGL positions of the lines the list takes.
struct Walk : Zeilenziel {
    BestellVars& v;
    // Counts only the articles that are to be numbered; titles, texts and blank lines print with
    // 0.
    int lfd = 0;
    // Set by the first print line with a quantity other than 0. Titles and blank lines carry 0, so
    // a list made only of them counts as empty and bestell1 does not print it.
    bool inhalt = false;
    explicit Walk(BestellVars& b) : v(b) {}

    void zeile(const Druckzeile& d) {
        pbestell(d, v.ugltext);
        inhalt = inhalt || d.menge != 0;
    }
    void leer() { zeile(Druckzeile{0, 0, " ", " ", " ", " ", " "}); }
    void titel(const std::string& text, const Quellzeile& z) { zeile(Druckzeile{0, 0, " ", " ", text, z.arttext1, z.arttext2}); }

    // Only the opening title goes on to the UGL buffer, and only with `ugltext` "J"; the closing
    // title is for the print alone.
    void titelanfang(const Quellzeile& z) override {
        leer();
        titel("Titel " + xb::alltrim(z.teil) + " " + z.arttext1, z);
        if (v.ugltext == "J") ugltaus(v.ugl, z.arttext1, z.arttext2, bezeichnung(z));
    }
    void titelende(const Quellzeile& z) override {
        titel("Ende Titel " + xb::alltrim(z.teil) + " " + z.arttext1, z);
        leer();
    }
    void textzeile(const Quellzeile& z) override {
        titel(" " + xb::alltrim(z.teil) + " " + z.arttext1, z);
        ugltaus(v.ugl, z.arttext1, z.arttext2, bezeichnung(z));
    }
    // The quantity comes from the walk and may differ from z.menge, so both the total and the UGL
    // position use the parameter. Without `nummer` the counter stands still: three articles with
    // the middle one unnumbered get 1, 0 and 2. Without `mitArtikel` the key is missing from the
    // print line only; the UGL position still gets it.
    void artikel(const Quellzeile& z, double menge, bool nummer, bool mitArtikel) override {
        Druckzeile d;
        d.lfd = nummer ? ++lfd : 0;
        d.menge = menge;
        d.me = z.me;
        d.artsch = mitArtikel ? z.artsch : std::string();
        d.arttext = xb::rtrim(z.arttext1) + " " + xb::rtrim(z.arttext2);
        d.arttext1 = z.arttext1;
        d.arttext2 = z.arttext2;
        d.epreis = z.npreis;
        d.pe = z.pe;
        d.gpreis = gesamt(z, menge);
        zeile(d);
        uglaus(v.ugl, UglArtikel{z.artsch, z.arttext1, z.arttext2, menge, z.npreis, z.pe}, bezeichnung(z));
    }
};

// Both overloads write to the header's current record, so bestellkopf must have placed the table
// on it first.
void put(const char* feld, const xb::Value& wert) { putField(bestellkopf(), feld, wert); }
void put(const char* feld, const std::string& wert) { putField(bestellkopf(), feld, xb::Value(wert)); }

// The header record: the supplier's address from LIEFDAT, which stands on him.
void kopfsatz(const BestellVars& v) {
    const dbf::WorkArea& lief = dbf::workspace().area(area::LIEFDAT);
    letterheadLines(bestellkopf());
    // A blank supplier code, a closed LIEFDAT or one past its end gives a header without an
    // address.
    if (v.lkz != "  " && lief.used() && !lief.eof()) {
        // With ADR2 empty the lines move down one field: ANREDE "Firma" and ADR1 "X" go to NAME
        // and NAME2, and the salutation field stays blank.
        const bool zweiteLeer = xb::alltrim(fieldText(lief, "ADR2")).empty();
        put("ANREDE", zweiteLeer ? std::string() : fieldText(lief, "ANREDE"));
        put("NAME", zweiteLeer ? fieldText(lief, "ANREDE") : fieldText(lief, "ADR1"));
        put("NAME2", zweiteLeer ? fieldText(lief, "ADR1") : fieldText(lief, "ADR2"));
        put("STR", fieldText(lief, "ADR3"));
        put("PLZ", fieldText(lief, "PLZ"));
        put("ORT", fieldText(lief, "ORT"));
    } else {
        // Later lists of a run reuse the same header record, so the fields of the supplier before
        // must be blanked here.
        for (auto f : {"ANREDE", "NAME", "NAME2", "PLZ", "ORT", "ABSKLEIN"}) put(f, std::string());
        put("STR", std::string("Artikel ohne Liefererangabe"));
    }
    put("LINK", std::string("1"));
    put("FIKOPF1", g<Session>().firma1 == "J" ? g<FirmSettings>().firmtext : std::string());
    const dbf::WorkArea& kunde = dbf::workspace().area(area::PERSDAT);
    // The customer appears only for a list from a job, and only while PERSDAT stands on a record.
    const bool mitKunde = v.matvor && kunde.used() && !kunde.eof();
    put("KDNR", mitKunde ? fieldText(kunde, "PERSNR") : std::string());
    put("KDNAME", mitKunde ? fieldText(kunde, "ADR1") : std::string());
    put("PROJEKT", v.komm);
    put("T_VORGANG", v.listenart);
    put("T_AUFTRAG", std::string("Auftrag:"));
    put("T_KUNDENNR", std::string("Kundennummer:"));
    put("T_DATUM", std::string("Datum:"));
    put("T_PROJEKT", std::string("Kommission:"));
    put("T_LSACH", std::string("Sachbearbeiter:"));
    put("T_LTERMIN", std::string("Gew. Liefertermin:"));
    put("T_LKDNR", std::string("KD-Nr. bei Lieferer"));
    put("T_LNR", std::string("Lieferernummer"));
    put("XNR", xb::alltrim(v.bestnrdf));
    put("AUFTRAG", v.matvor ? xb::alltrim(xb::str(v.nummerdf, 8, 0)) : std::string());
    put("DATUM", xb::dtoc(g<Session>().arbdatum, true));
    put("PFORM", v.listenart);
    // The closing texts as confirmed in the dialog, also as one line.
    std::string nachtext;
    // Empty texts still bring their separator: "A", "", "B", "" become "A  B ". The result is cut
    // or filled to 254 characters.
    for (std::size_t k = 0; k < 4; ++k) nachtext += (k ? " " : "") + xb::alltrim(v.ntdf[k]);
    put("NACHTEXT", xb::padr(xb::left(nachtext, 254), 254));
    for (std::size_t k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k + 1);
        put(("NT" + n).c_str(), v.ntdf[k]);
        put(("NT1" + n).c_str(), v.ntdf1x[k]);
        // Tells the form whether the second text of this number has any content.
        put(("GF" + n).c_str(), xb::Value(!xb::alltrim(v.ntdf1x[k]).empty()));
    }
    put("LDATUM", xb::Value(v.gldatum));
    put("LSACH", v.uglsach);
    put("LNR", v.lnummer);
    put("LKDNR", v.knummer);
    put("WAEHRUNG", std::string("EUR"));
    // An empty currency setting counts as euro.
    put("EURO", xb::Value(xb::left(g<FirmSettings>().valutadf, 2) == "EU" || g<FirmSettings>().valutadf.empty()));
}

// The run's copy count and the mail partner for the time of the print.
class Druckwerte {
public:
    // Saves both values but sets only the copy count. The caller sets `faktart` afterwards, so
    // this object must exist before that assignment.
    explicit Druckwerte(double kopien) : kopiezahl_(g<PrintOptions>().kopiezahl), faktart_(g<Session>().faktart) {
        g<PrintOptions>().kopiezahl = kopien;
    }
    // Runs on every way out of the print, a thrown error included, so the next print finds the
    // earlier values.
    ~Druckwerte() {
        g<PrintOptions>().kopiezahl = kopiezahl_;
        g<Session>().faktart = faktart_;
    }
    Druckwerte(const Druckwerte&) = delete;
    Druckwerte& operator=(const Druckwerte&) = delete;

private:
    double kopiezahl_;
    std::string faktart_;
};

}  // namespace

// Kind "B" with address "K" gives "bestella". An empty result, also for kind "S" with a blank form
// name, makes bestell1 stop before printing.
std::string bestellformular(const std::string& lanfrage, const std::string& ladr, const std::string& druckformdf) {
    const bool adresse = ladr == "B" || ladr == "K" || ladr == "O" || ladr == "S" || ladr == "L";
    if (lanfrage == "B") return adresse ? "bestella" : "bestell";
    if (lanfrage == "A") return adresse ? "anfragea" : "anfrage";
    if (lanfrage == "S") return xb::alltrim(druckformdf);
    return {};
}

// The first test outranks all others: with `eka` "L" an own article stays off even when `allart`
// is "J". After it, lines without a supplier and records of kind "G" pass for every list.
bool aufListe(const std::string& lieferer, const std::string& lkz, const std::string& ga, const std::string& eka,
              const std::string& allart) {
    if (lieferer == "EI" && eka == "L") return false;
    return allart == "J" || eka == "A" || lieferer == lkz || lieferer == "  " || ga == "G" ||
           (lkz == "EI" && eka == "E");
}

// Stricter than aufListe, as neither group records nor lines without a supplier pass by
// themselves. An "EI" line with `eka` "E" goes on the list of "AB" but not on the blank one.
bool aufBestellliste(const std::string& lieferer, const std::string& lkz, const std::string& eka) {
    if (lieferer == "EI") return eka == "E" && lkz != "  ";
    return lieferer == lkz;
}

bool bestellkopf(const BestellVars& v) {
    // The letterhead is copied into the list folder once; the later lists of a run find
    // it open there.
    dbf::WorkArea& briefkopf = dbf::workspace().area(area::PSFIRMA);
    if (!briefkopf.used() && !letterhead()) return false;
    briefkopf.goTop();
    dbf::WorkArea& header = bestellkopf();
    if (!header.used()) {
        if (!openListTable(area::PRINT_HEADER, "PSBESTEL", &psbestelstruct)) return false;
        einLeererSatz(header);
    }
    // The fields are written into an existing record, so an empty table gets one before goTop.
    if (header.recCount() == 0) header.appendBlank();
    header.goTop();
    g<Session>().drzahl = 1;
    firmpruef();
    kopfsatz(v);
    header.commit();
    return pbestellOeffnen();
}

Listenlauf bestell1(BestellVars& v) {
    Listenlauf lauf;
    const KeepSelected keep;
    // The result still holds its default, Fehler.
    if (!bestellkopf(v)) return lauf;

    Walk walk{v};
    if (!bestellzeilenWaehlen(selectArea(v.vorselect), v, walk)) {
        // Stopped by Esc: nothing printed, no file.
        zuneu(area::PRINT_LINES, area::PRINT_HEADER);
        g<DialogState>().esca = true;
        lauf.ergebnis = Listenlauf::Ergebnis::Abgebrochen;
        return lauf;
    }
    uglausende();
    zuneu(area::PRINT_LINES, area::PRINT_HEADER);

    if (!walk.inhalt) {
        const dbf::WorkArea& lief = dbf::workspace().area(area::LIEFDAT);
        // Without a supplier record the message names the bare code.
        const std::string name = v.lkz != "  " && lief.used() && !lief.eof() ? xb::alltrim(fieldText(lief, "ADR1"))
                                                                           : xb::alltrim(v.lkz);
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Keine Inhalte für diesen Lieferer: " + name});
        lauf.ergebnis = Listenlauf::Ergebnis::OhneInhalt;
        return lauf;
    }
    lauf.formular = bestellformular(v.lanfrage, v.ladr, v.druckformdf);
    // Set ahead of the print, so a missing form and an rrdruck that returns false both end with
    // this result.
    lauf.ergebnis = Listenlauf::Ergebnis::NichtAusgegeben;
    if (lauf.formular.empty()) return lauf;
    PrintOptions& po = g<PrintOptions>();
    // These two options are not among those Druckwerte puts back; they keep "N" after the list.
    po.rkopie = "N";
    po.schacht = "N";
    const Druckwerte werte(v.kopiezahl);
    g<Session>().faktart = "L";
    if (rrdruck(lauf.formular, "M")) lauf.ergebnis = Listenlauf::Ergebnis::Ausgegeben;
    return lauf;
}

}  // namespace veq
