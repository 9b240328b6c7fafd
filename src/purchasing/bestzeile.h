#pragma once
// The fields of an order line that every writer of one fills alike: the line number with
// its text key APOSSTR (the order-number indexes sort by it), the date of a new line,
// the fields older order-line tables lack (written only where the table has them), and
// an article's data as the master holds it.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xb/value.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// The article key of a free line, one not taken from the article master: "E", padded.
extern const std::string kFreeLine;

// The order lines of the running capture: work area `mselect`, selected.
dbf::WorkArea& erfassungsZeilen();

// APOS and, where the table has it, APOSSTR: the number right-aligned in six places, so
// that the text key sorts as the number.
void setzeApos(dbf::WorkArea& zeile, double apos);
// A line just appended: its order number and, where the table has the field, the date.
void neueBestellzeile(dbf::WorkArea& zeile, const std::string& bestnr);
// Writes the field when the table has it; nothing otherwise.
void putIfField(dbf::WorkArea& a, std::string_view field, const xb::Value& v);
// The price unit of an article or order line: its PE, and 1 for none, 0 or a table
// without the field.
double preiseinheit(const dbf::WorkArea& a);

// The article of `art` (the article master's current record, or a blank record at its
// end) into the line: number, texts, the list price BPREIS (and LPREIS), the net
// purchase price NPREIS (by the discount of the article's group) and the price unit PE
// both are for, the article's own (common/priceunit.h); the unit ME with `mitEinheit`.
void artikelInZeile(dbf::WorkArea& zeile, const dbf::WorkArea& art, bool mitEinheit);
// What the current order line costs: its quantity at its net price NPREIS of PE units.
double bestellbetrag(const dbf::WorkArea& zeile);

// Each line of order `bestnr` made current in turn, sought in the index the order
// number leads (BESTELL1 of the order table, the second of a year table), else walked
// in the table's order; the table's order as it was after.
void zeilenDerBestellung(dbf::WorkArea& zeile, const std::string& bestnr, const std::function<void()>& je);

// The last line number of order `bestnr`, sought in the index the order number leads
// (BESTELL1 of the order table, the second of a year table); none found: `sonst`.
double letzteZeile(dbf::WorkArea& zeile, const std::string& bestnr, double sonst);

// Line `apos` of order `bestnr` sought in the lines' first order: by its number where
// that order is by line number, after the order number where it leads with it (the
// order table's BESTELL1); soft: the next line when it is gone.
bool zeileSuchen(dbf::WorkArea& zeile, const std::string& bestnr, double apos, bool soft);

// An order-line table of an older layout, open exclusive in `zeile` (as a capture opens
// it), brought to the layout of today: commission, record kind, list price and price
// unit added, the order number as wide as today's, and APOSSTR filled where it is blank,
// so that the order-number indexes sort by line. Nothing for a table in today's layout.
// Empty when all is well; otherwise the message, and the table as it was.
std::string bestellzeilenErweitern(dbf::WorkArea& zeile);

// The index files of an order-line table open exclusive in `zeile`, in the folder
// `ordner` (system form), given as name and key in their order: each is added as it
// stands; one missing or unreadable is built afresh from its key, and then all are
// added again, the first leading. Throws dbf::Error when one cannot be built.
void bestellindexe(dbf::WorkArea& zeile, const std::string& ordner,
                   const std::vector<std::pair<std::string, std::string>>& indexe);

}  // namespace veq
