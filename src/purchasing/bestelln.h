#pragma once
// The material order list of one order kept in the order table BESTELL of the newer
// order set ("~Ausdrucke" > "~Materialbestellung" while the test switch is on): the
// order number (or one picked from the order register), its commission, its supplier
// or "99" for a list to each supplier among its lines, the UGL hand-over, only marked
// lines, titles, copies, the article set, the list kind and form, and the closing texts;
// the list printed, the order number booked once it was put out, and list after list
// until no further one is wanted.
#include <optional>
#include <string>

namespace dbf {
class WorkArea;
}

namespace veq {

void bestelln();

// A text as a constant of a filter expression; none for a text holding both quotes.
std::optional<std::string> textKonstante(const std::string& text);

// The material-order mode of the article search, on while an order list or a capture
// into the order table runs.
class Bestellmodus {
public:
    Bestellmodus();
    ~Bestellmodus();
    Bestellmodus(const Bestellmodus&) = delete;
    Bestellmodus& operator=(const Bestellmodus&) = delete;
};

// The article master open in its area (shared, with its six indexes, when the area is
// free) in its first order. False when it could not be opened.
bool bestellArtikelOeffnen();

// The order table BESTELL of the data folder, made from its layout when missing, opened
// exclusive into the order-line area in the order of its order-number index (BESTELL1,
// then BESTELL2; each built only when missing or unreadable) and brought to today's layout. False,
// after a message, when it is damaged or another workstation holds it.
bool bestelltabelleOeffnen();

// The supplier codes among the lines of order `bestnr` in `zeilen` ("|AB|CD|--|"): each
// once, in the order of their first line, "--" for lines without supplier last.
std::string bestellLieferer(dbf::WorkArea& zeilen, const std::string& bestnr);

}  // namespace veq
