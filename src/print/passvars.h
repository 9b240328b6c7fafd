#pragma once
// The pass variables of the document print walk: what the printout or the editor's
// totals hand in, what the line routines share while the walk runs, and what the
// walk leaves for its caller (sums, VAT, cash discount, the title table). One value
// of this struct is one pass; the line routines read and change it by name.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xb/date.h"

namespace veq {

// One line of the open document as the walk reads it (texts as stored, padded).
struct DocLine {
    double APOS = 0;
    std::string EPOS, TEIL, ARTSCH, GA, ME, ARTTEXT1, ARTTEXT2, BILD, BILDTEXT, M, SKMERKER;
    double MENGE = 0, MIN = 0, MIN2 = 0, LOHN = 0, BPREIS = 0, LPREIS = 0;
    // A line priced for more than one unit: its price unit and sales price of that many
    // units (common/priceunit.h; salePrice in print/walk.h reads them).
    double PE2 = 0, BPREIS2 = 0;
    std::uint32_t recno = 0;  // record number in the document table
};

// The document in its line-number order, and which optional fields its table has.
struct Document {
    std::vector<DocLine> lines;
    bool hasLPREIS = true, hasBILD = true, hasSKMERKER = true;
};

// What the paper bills of one document line (lineAmounts in print/walk.h): whether it
// is summed, the quantity it counts, its unit price and total as printed, and the unit
// price's material and wage shares as the full layout prints them (a group article's
// head: per unit of the head; the surcharge on a range of lines is a share of these).
struct LineAmount {
    bool billed = false;
    bool outside = false;  // a position no title holds: neither printed nor summed
    double quantity = 0, unit = 0, amount = 0, material = 0, wage = 0;
    double per = 1;  // the number of units `unit`, `material` and `wage` are the prices of
};

// One print line (a record of PDRUCK).
struct PrintLine {
    std::string POS, ME, ARTSCH, ARTTEXT, TITEL, TTITEL, AGPREIS, ISTLOHN, VALUTA, ALT, LVTEXT, SKMERKER,
        BILD, BILDTEXT;
    double MENGE = 0, ZWPREIS = 0, EPREIS = 0, LPREIS = 0, GPREIS = 0, LOHN = 0, LOHN0 = 0;
    double PE = 1;  // the number of units ZWPREIS and EPREIS are the prices of
    bool UMBRUCH = false, PH = false, GF = false, BILDEX = false;
    bool continuation = false;  // a "T2" line: only POS and ARTTEXT are set
    bool deleted = false;       // the spacer that dimension texts replace
    bool alternative = false;   // a line of an alternative position: shown, not billed
};

// Where the print lines go: collected in order and written to PDRUCK by the print pass.
// The optional fields of the lines table decide what the writer fills.
struct LineSink {
    std::vector<PrintLine> lines;
    bool hasTITEL = true, hasTTITEL = true, hasLPREIS = true, hasAGPREIS = true, hasSKMERKER = true;
};

// One entry of the title table per recorded title (and per surcharge pseudo-title).
struct TitleEntry {
    std::string tl = "   ";                 // title number as the title's lines carry it (TEIL)
    bool alternative = false;               // an alternative title, as the title model reads it
    std::string tx = std::string(40, ' ');  // title text
    double gruppsumme = 0, asumme = 0, grupplohn = 0, grupplohn1 = 0, lohndiff = 0, gruppmin = 0, altwert = 0;
    std::size_t depth = 0;                  // the titles around it: a sub-title's sum stands in theirs
};

// A title the walk stands in, kept while a sub-title runs: the sums of its own lines so
// far, and whether it lies in an alternative title.
struct OpenTitle {
    double grsum = 0, glohnsum = 0, gruplst = 0;
    bool alternative = false;
};

// One instalment of the list mode of the remaining payments.
struct Instalment {
    std::string tdatum = "00.00.00", ttext = std::string(50, ' ');
    double tbetrag = 0, tust = 0, tustb = 0, tbrutto = 0;
    bool tvar = false;
};

// What the printout or the editor's totals hand in; the walk keeps it.
struct WalkInput {
    std::string vvar = "AL";                 // "ANA" analysis pass, else print pass ("AL")
    bool grzeige = false;                    // start at line `actrec` instead of the first
    std::uint32_t actrec = 0;                // record number of the start line
    double aposmax = 0;                      // last line number printed; 0 all
    std::string seite1, kurz = "N", lz = "J", mitlang = "J", oart = "J", mfilter = "N",
        markzeichen = "\x11";
    bool artt2les = false, ttrennen = false, f7gr = false, pheader = true;
    std::string masktext1 = "Lieferung    ", masktext2 = "Montage      ", masktex21 = "Insgemeinkosten",
                masktex22 = "Insgemeinabschlag", masktex23 = "Projektkosten", masktex24 = "Projektabschlag",
                masktex25 = " für", masktex26 = "Nachlass", masktex27 = "Zuschlag";
    std::string valuta = "EUR", waehrungdf = "EUR", runddf = "N";
    std::string leertext = " ", leerzeile = "J", zeilentext = std::string(120, '_');
    std::string bildpfad, lwdf, bildart = "N", wnr;
    double wz = 1, cupreis = 0;
    double faktor1 = 1, faktor2 = 1;         // the job's factors (0 counts as 1)
    double sdopp = 2, m_diff = 0;            // balancing run marker and amount
    std::string skmerkkenn = "   ";          // cash-discount marker text of the firm
    bool teilzahl = false;                   // the partial-payments table exists
    std::string mitust = "J", skzeige = "N", skgesamt = "N", vor;
    double ustzdf = 0, sk1 = 0, sk2 = 0, skminddf = 0;
    xb::Date skdat1, skdat2, fdat;
    // Copper surcharge per unit of an article (0 when none); a test leaves it unset.
    std::function<double(std::string_view)> kupfer;
    LineSink* sink = nullptr;                // nullptr: no lines table, nothing is written
    double sumsatz = 0;                      // the job's target sum
    xb::Date al_skdat2;                      // preset by the offer; set when discount step 2 applies
};

struct PassVars : WalkInput {
    // --- Results -------------------------------------------------------------------------
    double summe = 0, netsumme = 0, grsum = 0, grpreis = 0, gpreis = 0, umsatz = 0;
    double msumme = 0, sksumme = 0, endsumme = 0, khkust = 0, tzminus = 0, xsksumme = 0;
    double oumsatz = 0;                      // an invoice's net total at the job's factors 1 (netWithoutFactors)
    double al_snetto = 0, al_sust = 0, al_mwst = 0, al_sbrutto = 0, al_sk1 = 0, al_sk2 = 0;
    double al_vsumme = 0, al_vnsumme = 0, al_vust = 0, al_sksumme = 0, al_skeuro = 0;
    xb::Date al_skdat1, al_skdat3;
    double blatt1 = 6;                       // 0 when the first page is a form of its own (`seite1` "E")
    double artohne = 0, artohnemin = 0, artohnelohn = 0, F7lohn = 0, F7menge = 0, lst = 0, f7grlohn = 0;
    bool artohnetitel = true, rzahlung = false, lskexist = false;
    std::string usteuer = "J";
    std::vector<TitleEntry> titles;          // the title table; its size is `gruppe`
    std::vector<Instalment> instalments;     // the list mode's 20 entries
    bool instalmentHeader = false;           // the header's instalment fields are to be written
    bool instalmentMemo = false;             // PSMEMO is to be filled from `instalments`
    std::vector<std::string> nachtexte;      // the document's closing text, line by line
    int nachtxt = -1;
    std::string resttext1 = std::string(40, ' '), resttext2 = resttext1, resttext3 = resttext1,
                resttext4 = resttext1;
    std::vector<std::string> zulagetexte;    // each surcharge on a range of lines: its text as printed

    // --- Working variables of the walk and its line routines ------------------------
    const Document* doc = nullptr;
    std::size_t pos = 0;                     // the line the walk stands on; lines.size() past the end
    double fdf1 = 1, fdf2 = 1, f1alt = 1, f2alt = 1, grmenge = 1, cumdm = 0, lohndf = 0;
    double grlohn = 0, grmat = 0, gruplst = 0, glohnsum = 0, restzahl = 0, bpreisdf = 0, ustkenn = 0,
           restproz = 0;
    double inssatz = 0, nachsatz = 0, prosatz = 0, inssum = 0, prosum = 0, nachsum = 0;
    double eauswert = 0, auswert = 0, lauswert = 0, mauswert = 0;
    bool intitel = false, ohnetitel = true, insgemein = false, progemein = false, nachlass = false;
    bool alter = false, gaplus = false, gminex = false, gz = false, dimtextja = false;
    bool alttitel = false;                   // the walk is inside an alternative title: shown, not billed
    std::vector<OpenTitle> openTitles;       // the titles around the one the walk stands in, outermost first
    std::vector<bool> inAlternativeTitle;    // per line of `doc`: it lies in an alternative title (titleModel)
    std::vector<double> quantity;            // per line of `doc`: the quantity the paper counts (titleModel)
    std::vector<LineAmount> amounts;         // per line of `doc`: what the paper bills of it (lineAmounts)
    std::vector<double> wages;               // per line of `doc`: its billed wage not yet stated (billedWages)
    double wageStated = 0;                   // the wage the print lines stated so far
    std::string gruppsa = "N", p_alt = "S", al_text, al_artsch;
    std::size_t zahl = 0;                    // the title being listed (1-based)
    std::string insteil, nachteil, proteil, insepos, nachepos, proepos;
    std::string instext1 = std::string(40, ' '), instext2 = instext1, instext3 = instext1, instext4 = instext1;
    std::string nachtext1 = instext1, nachtext2 = instext1, nachtext3 = instext1, nachtext4 = instext1;
    std::string protext1 = instext1, protext2 = instext1, protext3 = instext1, protext4 = instext1;
    std::vector<std::string> instexte, protexte;
    int instxt = -1, protxt = -1;

    // The line the walk stands on; past the end an empty line.
    const DocLine& cur() const;
    bool eof() const { return doc == nullptr || pos >= doc->lines.size(); }
    void skip() { if (!eof()) ++pos; }
    void back() { if (pos > 0) --pos; }
    std::size_t gruppe() const { return titles.size(); }
    bool analysis() const { return vvar == "ANA"; }
};

}  // namespace veq
