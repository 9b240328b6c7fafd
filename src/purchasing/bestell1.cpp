#include "purchasing/bestell1.h"

#include "common/computations.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "print/pkorval.h"
#include "print/printkit.h"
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

// The key words of lines that are no articles: no print line and no position, unless
// only marked lines are listed.
const std::string& schluesselwoerter() {
    static const std::string list = [] {
        std::string l;
        for (auto w : {"INSGEMEIN", "ZULAGE", "DIMTEXT", "TEXTZEILE", "TITELANFANG", "PROJEKT", "KUPFERBASIS",
                       "TITELENDE", "RESTZAHLUNG", "SEITENUMBRUCH", "NACHTEXT", "PAUSCHALE", "PROTEXT", "INSTEXT",
                       "NACHLASS", "MONTEURSTUNDEN", "LOHN"})
            l += xb::padr(w, 15);
        return l;
    }();
    return list;
}
bool schluesselwort(const std::string& artsch) {
    const std::string key = xb::padr(artsch, 15);
    for (std::size_t at = 0; at < schluesselwoerter().size(); at += 15)
        if (schluesselwoerter().compare(at, 15, key) == 0) return true;
    return false;
}

// A line of the source read by name: the field of the line where its table has one,
// else what the list says (the capture's lines have no supplier field, no kind, no
// title number).
struct Quellzeile {
    std::string lieferer, ga, m, teil, artsch, arttext1, arttext2, me;
    double menge = 0, npreis = 0, pe = 1, apos = 0;
};

Quellzeile lesen(const dbf::WorkArea& a, const BestellVars& v) {
    Quellzeile z;
    const auto text = [&a](const char* f, const std::string& sonst) { return a.hasField(f) ? fieldText(a, f) : sonst; };
    z.lieferer = xb::upper(xb::padr(a.hasField("LIEFERER") ? fieldText(a, "LIEFERER") : text("LKZ", v.lieferer), 2));
    z.ga = xb::upper(xb::padr(text("GA", "N"), 1));
    z.m = text("M", " ");
    z.teil = text("TEIL", "");
    z.artsch = xb::padr(text("ARTSCH", ""), 15);
    z.arttext1 = text("ARTTEXT1", "");
    z.arttext2 = text("ARTTEXT2", "");
    z.me = text("ME", "");
    z.menge = fieldNumber(a, "MENGE");
    z.npreis = fieldNumber(a, "NPREIS");
    if (a.hasField("PE") && fieldNumber(a, "PE") != 0) z.pe = fieldNumber(a, "PE");
    z.apos = fieldNumber(a, "APOS");
    return z;
}

bool markiert(const Quellzeile& z) {
    return z.m == g<FirmSettings>().markzeichen || z.m == std::string(1, '\x10');
}

// The article of a line in ARTIKEL (order 1: article number and supplier): a line
// without a supplier is the list supplier's when he carries the article; the price
// unit of the line's article. The area stays as it stood.
void artikelSuchen(Quellzeile& z, const std::string& lkz) {
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    if (!art.used() || xb::alltrim(z.artsch).empty()) return;
    const int order = art.order();
    art.setOrder(1);
    const std::string key = xb::upper(z.artsch);
    if (z.lieferer == "  " && lkz != "  " && art.seek(xb::Value(key + lkz))) z.lieferer = lkz;
    if (z.pe == 1 && art.seek(xb::Value(key + z.lieferer)) && fieldNumber(art, "PE") != 0) z.pe = fieldNumber(art, "PE");
    art.setOrder(order);
}

double gesamt(const Quellzeile& z, double menge) { return xb::round(z.npreis / (z.pe == 0 ? 1 : z.pe) * menge, 2); }

std::string bezeichnung(const Quellzeile& z) {
    return "Zeile " + xb::alltrim(xb::str(z.apos, 6, 0)) + " (" + xb::alltrim(z.artsch) + ")";
}

struct Walk {
    BestellVars& v;
    int lfd = 0;
    bool inhalt = false;

    void zeile(const Druckzeile& d) {
        pbestell(d, v.ugltext);
        inhalt = inhalt || d.menge != 0;
    }
    void leer() { zeile(Druckzeile{0, 0, " ", " ", " ", " ", " "}); }
    void titel(const std::string& text, const Quellzeile& z) { zeile(Druckzeile{0, 0, " ", " ", text, z.arttext1, z.arttext2}); }
    void artikel(const Quellzeile& z, double menge, bool nummer, bool mitArtikel) {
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

    void run(dbf::WorkArea& quelle) {
        const bool nurMarkierte = v.mark == "J";
        // Another supplier's ordinary line is passed over before it is read whole, unless
        // the list takes every supplier's lines.
        const bool fremdeNehmen = v.allart == "J" || v.bestlkz == "A" || (v.lkz == "EI" && v.bestlkz == "E");
        const int feldLieferer = quelle.fieldPos("LIEFERER"), feldGa = quelle.fieldPos("GA");
        double gmenge = 0;  // the quantity of the group article whose members follow
        for (quelle.goTop(); !quelle.eof(); quelle.skip(1)) {
            if (!fremdeNehmen && feldLieferer > 0 && feldGa > 0 && gmenge == 0) {
                const std::string lief = xb::upper(xb::padr(quelle.fieldGet(feldLieferer).text(), 2));
                const std::string ga = xb::upper(quelle.fieldGet(feldGa).text());
                if (lief != "  " && lief != v.lkz && ga != "G" && ga != "J") continue;
            }
            Quellzeile z = lesen(quelle, v);
            if (z.m == "*") continue;  // deleted
            if (xb::alltrim(z.artsch).empty() && z.menge == 0 && xb::alltrim(z.arttext1).empty()) continue;  // empty
            if (z.ga != "J") gmenge = 0;
            if (z.ga == "G") {
                gmenge = z.menge;
                continue;
            }
            if (z.ga == "L") continue;
            if (z.ga == "A" && !markiert(z)) continue;
            if (nurMarkierte && !markiert(z)) continue;
            const std::string key = xb::alltrim(z.artsch);
            if (key == "TITELANFANG") {
                if (v.dtitel != "J") continue;
                leer();
                titel("Titel " + xb::alltrim(z.teil) + " " + z.arttext1, z);
                if (v.ugltext == "J") ugltaus(v.ugl, z.arttext1, z.arttext2);
                continue;
            }
            if (key == "TITELENDE") {
                if (v.dtitel != "J") continue;
                titel("Ende Titel " + xb::alltrim(z.teil) + " " + z.arttext1, z);
                leer();
                continue;
            }
            if (key == "TEXTZEILE") {
                if (v.ugltext != "J") continue;
                titel(" " + xb::alltrim(z.teil) + " " + z.arttext1, z);
                ugltaus(v.ugl, z.arttext1, z.arttext2);
                continue;
            }
            const bool wort = schluesselwort(z.artsch);
            if (wort && !nurMarkierte) continue;
            artikelSuchen(z, v.lkz);
            if (!(v.bestelltabelle ? aufBestellliste(z.lieferer, v.lkz, v.bestlkz)
                                   : aufListe(z.lieferer, v.lkz, z.ga, v.bestlkz, v.allart)))
                continue;
            if (z.ga == "J" && gmenge > 0) artikel(z, z.menge * gmenge, true, false);
            else artikel(z, z.menge, !wort && z.ga != "J", true);
        }
    }
};

dbf::WorkArea& kopf() { return dbf::workspace().area(area::PRINT_HEADER); }

void put(const char* feld, const xb::Value& wert) { putField(kopf(), feld, wert); }
void put(const char* feld, const std::string& wert) { putField(kopf(), feld, xb::Value(wert)); }

// The header record: the supplier's address from LIEFDAT, which stands on him.
void kopfsatz(const BestellVars& v) {
    const dbf::WorkArea& lief = dbf::workspace().area(area::LIEFDAT);
    letterheadLines(kopf());
    if (v.lkz != "  " && lief.used() && !lief.eof()) {
        const bool zweiteLeer = xb::alltrim(fieldText(lief, "ADR2")).empty();
        put("ANREDE", zweiteLeer ? std::string() : fieldText(lief, "ANREDE"));
        put("NAME", zweiteLeer ? fieldText(lief, "ANREDE") : fieldText(lief, "ADR1"));
        put("NAME2", zweiteLeer ? fieldText(lief, "ADR1") : fieldText(lief, "ADR2"));
        put("STR", fieldText(lief, "ADR3"));
        put("PLZ", fieldText(lief, "PLZ"));
        put("ORT", fieldText(lief, "ORT"));
    } else {
        for (auto f : {"ANREDE", "NAME", "NAME2", "PLZ", "ORT", "ABSKLEIN"}) put(f, std::string());
        put("STR", std::string("Artikel ohne Liefererangabe"));
    }
    put("LINK", std::string("1"));
    put("FIKOPF1", g<Session>().firma1 == "J" ? g<FirmSettings>().firmtext : std::string());
    const dbf::WorkArea& kunde = dbf::workspace().area(area::PERSDAT);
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
    for (std::size_t k = 0; k < 4; ++k) nachtext += (k ? " " : "") + xb::alltrim(v.ntdf[k]);
    put("NACHTEXT", xb::padr(xb::left(nachtext, 254), 254));
    for (std::size_t k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k + 1);
        put(("NT" + n).c_str(), v.ntdf[k]);
        put(("NT1" + n).c_str(), v.ntdf1x[k]);
        put(("GF" + n).c_str(), xb::Value(!xb::alltrim(v.ntdf1x[k]).empty()));
    }
    put("LDATUM", xb::Value(v.gldatum));
    put("LSACH", v.uglsach);
    put("LNR", v.lnummer);
    put("LKDNR", v.knummer);
    put("WAEHRUNG", std::string("EUR"));
    put("EURO", xb::Value(xb::left(g<FirmSettings>().valutadf, 2) == "EU" || g<FirmSettings>().valutadf.empty()));
}

// The run's copy count and the mail partner for the time of the print.
class Druckwerte {
public:
    explicit Druckwerte(double kopien) : kopiezahl_(g<PrintOptions>().kopiezahl), faktart_(g<Session>().faktart) {
        g<PrintOptions>().kopiezahl = kopien;
    }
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

std::string bestellformular(const std::string& lanfrage, const std::string& ladr, const std::string& druckformdf) {
    const bool adresse = ladr == "B" || ladr == "K" || ladr == "O" || ladr == "S" || ladr == "L";
    if (lanfrage == "B") return adresse ? "bestella" : "bestell";
    if (lanfrage == "A") return adresse ? "anfragea" : "anfrage";
    if (lanfrage == "S") return xb::alltrim(druckformdf);
    return {};
}

bool aufListe(const std::string& lieferer, const std::string& lkz, const std::string& ga, const std::string& eka,
              const std::string& allart) {
    if (lieferer == "EI" && eka == "L") return false;
    return allart == "J" || eka == "A" || lieferer == lkz || lieferer == "  " || ga == "G" ||
           (lkz == "EI" && eka == "E");
}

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
    dbf::WorkArea& header = kopf();
    if (!header.used()) {
        if (!openListTable(area::PRINT_HEADER, "PSBESTEL", &psbestelstruct)) return false;
        einLeererSatz(header);
    }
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
    if (!bestellkopf(v)) return lauf;

    Walk walk{v};
    walk.run(selectArea(v.vorselect));
    uglausende();
    zuneu(area::PRINT_LINES, area::PRINT_HEADER);

    if (!walk.inhalt) {
        const dbf::WorkArea& lief = dbf::workspace().area(area::LIEFDAT);
        const std::string name = v.lkz != "  " && lief.used() && !lief.eof() ? xb::alltrim(fieldText(lief, "ADR1"))
                                                                           : xb::alltrim(v.lkz);
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Keine Inhalte für diesen Lieferer: " + name});
        lauf.ergebnis = Listenlauf::Ergebnis::OhneInhalt;
        return lauf;
    }
    lauf.formular = bestellformular(v.lanfrage, v.ladr, v.druckformdf);
    lauf.ergebnis = Listenlauf::Ergebnis::NichtAusgegeben;
    if (lauf.formular.empty()) return lauf;
    PrintOptions& po = g<PrintOptions>();
    po.rkopie = "N";
    po.schacht = "N";
    const Druckwerte werte(v.kopiezahl);
    g<Session>().faktart = "L";
    if (rrdruck(lauf.formular, "M")) lauf.ergebnis = Listenlauf::Ergebnis::Ausgegeben;
    return lauf;
}

}  // namespace veq
