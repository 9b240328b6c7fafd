#pragma once
// Group article heads in a document: the head line "GRUPPENARTIKEL" with the quantity,
// texts, minutes and wage of the whole group; its members follow with the kind "J".
#include <string>

namespace veq {

struct Vormaske;

// The values of a head line as the dialog edits them.
struct GroupHead {
    double apos = 0, menge = 1, min = 0, lohn = 0;
    std::string me, text1, text2, teil, ga = "G";
};

// The wage of the group minutes at the job's minute price, computed anew whenever the
// minutes differ from those it saw last (`seen`).
struct GroupWage {
    double seen = 0;
    double spmin = 0;
    void grplohn(GroupHead& h);
};

// The proposed number of a new head line after the document's last line `aposalt`:
// the smallest multiple of 100 at least 20 above it.
double newHeadNumber(double aposalt);

// Writes the head fields into the current line of area 8.
void writeGroupHead(const GroupHead& h);

// `fromEntry`: called by the line entry, whose entered line becomes the head; otherwise
// the cursor line is corrected when it is a head, else a head is appended at the end.
// Answers whether a head line was written.
bool VORGRUPP(Vormaske& v, bool fromEntry);

// The current line completed as a group head by hand.
bool gruppeingabe(Vormaske& v);

}  // namespace veq
