#pragma once
// The capture of material orders line by line, shared by the capture over the order
// table BESTELL and the one over the year file BESTEL<yy>: the capture's state, its
// entry dialog, the window "Bestellerfassung" with its columns, buttons and hot keys
// (every other key goes to the order-line handler), the filters of one order and the
// removal of its lines marked "*".
//
// While a capture runs its order lines are open exclusive in work area 25 (`mselect`),
// the order number in `bestnrdf`, the commission in `komm`, the supplier in force in the
// session's `lkz` and his number in `persnrdf`.
#include <array>
#include <functional>
#include <string>

#include "purchasing/lkzsuchx.h"
#include "xb/value.h"

namespace dbf {
class WorkArea;
}

namespace veq {

struct Erfassungskontext {
    bool jahresdatei = false;      // the year file (its window: notes marker, GA, F5 through bestell)
    LieferKennung k;               // the supplier typed; "99" all (year file)
    std::string afilter = "N";     // "J": the article search offers only the supplier's articles
    std::string zfilter = "N";     // "J": the window shows only the supplier's lines of the order
    std::string filterzeige, zfilterzeige;  // the texts beside the two switches
    std::string kurzname;          // the supplier's short name, in the window's header
    std::string antwort = "J";     // "Noch eine Materialliste J/N"
    std::array<std::string, 4> ntdf;    // the closing texts of the order parameters
    std::array<std::string, 4> ntdf1x;  // those of orders without a job (year file)
    std::string nachtex;           // the four joined, 254 characters
    std::string uglabfrage = "N", mark = "N";
    double druckdf = 1;            // copies
    std::string mzeigfeld = "   ";  // the supplier's notes marker (year file)
    std::string alieferer;         // the supplier code as entered ("99": all)
    std::string lieferliste;       // the suppliers among the order's lines ("|AB|CD|")
    std::string kurznamedf;        // the same as the print dialog shows it
    std::array<std::string, 36> vwnr;  // help ids of the windows started from the capture
};

// The whole capture, list after list: the order parameters read, the supplier and
// article masters opened, the order lines opened by `oeffnen` (exclusive into area 25,
// brought to today's layout; false after its message ends the capture); per list the
// number proposed, the entry dialog, the number drawn for it (a typed number the order
// register holds opens that order again; over the order table recorded in BESTELLS), the window, and after a confirmed window the marked lines
// removed and "Noch eine Materialliste J/N". A write of the order lines that fails (a
// full disk) ends the capture with a message: the lines written before stay, and an
// order left without a line gives its number back. On every way out the order lines are
// closed, the article filter taken away and `matbestellung` off.
void erfassen(Erfassungskontext& e, const std::function<bool()>& oeffnen);

// The closing texts joined by one blank each, cut and padded to 254 characters.
std::string nachtext(const std::array<std::string, 4>& nt);
// The help ids "H10-00" … of the windows the capture's functions open.
std::array<std::string, 36> erfassungsHilfen();

// The entry dialog of one order: supplier, article filter, line filter, order number and
// commission. True when confirmed.
bool erfassungsdialog(Erfassungskontext& e);

// After a confirmed entry dialog: the supplier in force, the article master filtered to
// his articles (`afilter` "J" and a supplier), the order lines to the order's (and with
// `zfilter` "J" to his), the next line number after the order's last.
void erfassungsfilter(Erfassungskontext& e);
// The capture's article filter taken away.
void artikelfilterWeg();

// The window over the order's lines; true when it ended confirmed ("OK", or F5 over the
// order table).
bool bestellerfassung(Erfassungskontext& e);

// The order's lines marked "*" deleted, in one change; false when a line could not be
// locked (the lines before it stay deleted).
bool markierteEntfernen(dbf::WorkArea& zeilen);

// The in-place edit of a cell: written only when it differs from the field, and only
// under the mask's rules (quantity above 0, line number 1 to 999999 with its text key,
// mark blank, "*" or the print mark); a refused value is told. True when written.
bool zelleSchreiben(dbf::WorkArea& zeilen, const std::string& feld, const xb::Value& wert);

}  // namespace veq
