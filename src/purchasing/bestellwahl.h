#pragma once
// Which lines of a line source an order list of one supplier takes, and with what
// quantity: a job's document or the order lines of an order, walked from the top in
// their current order and filter. The list printed and the material captured from a
// job into an order take the same lines; each hands them to its own target.
#include <string>

#include "purchasing/bestellvars.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// A line of the source read by name: the field of the line where its table has one,
// else what the list says (the capture's lines have no supplier field, no kind, no
// title number). The net, sales and list price are those of `pe` units: a document
// line's price unit (common/priceunit.h), an order line's PE.
struct Quellzeile {
    std::string lieferer, ga, m, teil, artsch, arttext1, arttext2, me;
    double menge = 0, npreis = 0, bpreis = 0, lpreis = 0, pe = 1, apos = 0;
};

// What the walk hands on, line by line.
class Zeilenziel {
public:
    virtual ~Zeilenziel() = default;
    // A title's start and end, only when titles are asked for.
    virtual void titelanfang(const Quellzeile& z) = 0;
    virtual void titelende(const Quellzeile& z) = 0;
    // A text line, only when the UGL text lines are asked for ("J").
    virtual void textzeile(const Quellzeile& z) = 0;
    // An article of the list with the quantity it is ordered in (a group's member
    // multiplied by the groups); `nummer`: it takes a running number; `mitArtikel`: its
    // article number is printed.
    virtual void artikel(const Quellzeile& z, double menge, bool nummer, bool mitArtikel) = 0;
};

// Walks the source in `quelle` for the list of `v.lkz` with the article set `v.bestlkz`,
// `v.mark`, `v.dtitel`, `v.ugltext`, `v.allart` and, for order lines, `v.bestelltabelle`.
// Removed lines ("*"), empty, wage and unmarked alternative lines (the lines the title
// model does not bill: marked "A", inside an alternative title, the members of an
// alternative group) and a group's head are left out; a marked member goes with its
// head's units. False when an Esc pressed during the walk stopped it.
bool bestellzeilenWaehlen(dbf::WorkArea& quelle, const BestellVars& v, Zeilenziel& ziel);

}  // namespace veq
