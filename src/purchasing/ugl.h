#pragma once
// The UGL order file: the records of the wholesale order interface (version "04.00"),
// the line buffer UGL in which one file's records are collected (work area 100, one
// record per line) and the export of that buffer to a file.
//
// A file is one KOP, at most one ADR, the POA and POT positions in the order of the
// lines with one running position count, and one END. Every line is its record filled
// with blanks to 198 characters and ended by CR LF, in code page 850, without an end
// mark. Numbers carry no decimal point: quantities times 1000, money times 100,
// zero-filled on the left; dates are JJJJMMTT, "00000000" when empty.
#include <string>
#include <string_view>
#include <vector>

#include "xb/date.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// KOP, the head: our customer number at the supplier and the supplier's number (each
// cut or filled to 10), the kind ("BE" order, "AN" enquiry), the wished delivery date,
// the currency, the version, the clerk and the date of the order.
struct UglKopf {
    std::string knummer, lnummer, art = "BE";
    xb::Date lieferwunsch;
    std::string waehrung = "EUR", version = "04.00", sachbearbeiter;
    xb::Date datum;
};
std::string uglKop(const UglKopf& k);

// ADR, the delivery address: three name lines, street, country, postcode and town.
struct UglAdresse {
    std::string name1, name2, name3, strasse, land, plz, ort;
};
std::string uglAdr(const UglAdresse& a);

// One article position: the article number, quantity, texts, the net purchase price
// and the unit that price is for (1, 10, 100 or 1000; 0 counts as 1).
struct UglArtikel {
    std::string artsch, text1, text2;
    double menge = 0, preis = 0, pe = 1;
};
// POA of position `posnr`: the price in cents with the code of its unit. A price unit
// the format has no code for is written as the price of one piece, and the position's
// total beside it; so is a price of more places than the cent.
std::string uglPoa(int posnr, const UglArtikel& a);
// POT of position `posnr`: the two texts (at their full width) cut into three pieces of
// at most 40 characters, each ending before the last blank of the next 40.
std::string uglPot(int posnr, std::string_view text1, std::string_view text2);
std::string uglEnd();

// The position count of the file being built, the first line it refused and the first
// line holding a character code page 850 lacks. Quantities and prices have no sign in
// the format: a negative one is refused, the line named. A character the file's code
// page lacks ("€": 850 has none) is written as "?", and the line is named.
struct UglLauf {
    int xposnr = 0;
    std::string abgelehnt;  // "Zeile 3 (KABEL1): negative Menge"; empty while all is well
    std::string ersetzt;    // "Zeile 3 (KABEL1)"; empty while every character fits
};

// The line buffer: the table UGL of this program's list folder, made from its layout
// when missing, opened exclusive into work area 100 and emptied. False, after the
// opener's message, when it cannot be opened.
bool uglPufferOeffnen();
// Empties the buffer before a file's head record; the position count starts again.
void uglPufferLeeren(UglLauf& lauf);
// Appends one record as it stands (KOP, ADR).
void uglSatz(const std::string& satz);

// The writers of the positions and the end: `bezeichnung` names the line in a refusal
// or a replaced character.
void uglaus(UglLauf& lauf, const UglArtikel& a, const std::string& bezeichnung);
void ugltaus(UglLauf& lauf, std::string_view text1, std::string_view text2, const std::string& bezeichnung);
void uglausende();

// The article position of the current record of `zeile`: ARTSCH, MENGE, ARTTEXT1,
// ARTTEXT2 and the net price NPREIS (the price unit PE where the table has one).
UglArtikel uglArtikel(const dbf::WorkArea& zeile);

// Writes the buffer to `datei` (a name in the system's form, ".ugl" included): beside
// it first, then renamed over it, so an earlier file stays whole when writing fails.
// Empty when written; otherwise the message naming the file and the cause.
std::string uglExport(const std::string& datei, UglLauf& lauf);
// The same, told in the message window: a failure, or a written file in which a
// character was replaced, naming the line. True when the file was written.
bool uglAusgeben(const std::string& datei, UglLauf& lauf);
// Writes the records as the lines of a UGL file `datei`, in the same way.
std::string uglSchreiben(const std::string& datei, const std::vector<std::string>& saetze);

}  // namespace veq
