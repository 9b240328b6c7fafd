#pragma once
// The delivery-note print engine: the lines of a job's document as a list of what goes
// to the customer, without prices, into the work tables PSLIEFDR and PLIEFDRU, printed
// with the form "LS".
#include <array>
#include <string>
#include <vector>

#include "print/passvars.h"
#include "xb/date.h"

namespace veq {

// The switches of the line selection.
struct LiefOptions {
    std::string mitalt = "N";  // "N": alternative positions left out with their members
    std::string lz = "J";      // "N": wage lines left out
    std::string kurz = "N";    // "N": text and dimension-text lines printed
    std::string mfilter = "N"; // "J": only lines marked with `markzeichen`
    std::string markzeichen;
};

// One line of the delivery note (a record of PLIEFDRU).
struct LiefLine {
    double lfd = 0, menge = 0;
    std::string me = " ", artsch = " ", arttext;
    bool alternative = false;  // GA "A", ALTART, FREITEXT "Alternativartikel:"
};

// The delivery note's lines of the document's lines from `first` on.
std::vector<LiefLine> lieferLines(const Document& d, std::size_t first, const LiefOptions& o);

// The delivery note's own list of key words that are no articles: every key word of a
// non-article line but "GRUPPENARTIKEL", in 15-character slots.
std::string lieferAusschluss();

// What the header shows besides the customer and the letterhead.
struct LiefHeader {
    std::string annummer;  // the delivery-note number
    double nummerdf = 0;
    xb::Date datumdf;
    std::string projekt, projekt2, pform;
    std::array<std::string, 4> ntdf;
};

// The engine over the document open in `altselect` from its current line, the customer
// on the current PERSDAT record. Fills the work tables and prints the form "LS" under
// the target name "LS" + the number without its "LS"; answers whether the output was
// made. The tables not to be opened, or the form missing, print nothing.
bool liefmask(int altselect, const LiefOptions& o, const LiefHeader& h);

// The engine as the invoice printouts call it by name before their invoice: over the
// document selected (at the line to start from), with the number `lsnummer`, the short
// output `kurz`, the mark filter and the job's context of the program state.
bool liefmaskByName();

}  // namespace veq
