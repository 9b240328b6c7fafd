#pragma once
// Measurement lines of a position: the job's measurement table M<job>.DBF in work area
// 27, the window that lists and enters the lines of the current document line, and the
// sum that becomes the position's quantity. In the numbered layout (firm switch and the
// field LFDNR) a position has several measurements, told apart by their number.
#include <string>

#include "ui/getlist.h"

namespace veq {

// The values the measurement commands share with the functions they call, read by the
// measurement-list printout and the partial-invoice take-over too.
struct Aufmass {
    std::string martsch;          // article number of the position
    std::string lfdnrdf;          // measurement number amassaddi sums
    bool erstanzeige = true;      // the first list shows every measurement of the position
    std::string mvord;            // file name of the measurement table
    double asumme = 0;            // sum of the lines listed last
    std::string aposstr;          // line number of the position as six-character key
    std::string nrdf = "01";      // line number proposed and entered
    std::string alfdnrdf = "01";  // measurement number worked on
    bool massda = false;          // massaddi found a sum above 0
    std::string mtext1df, mtext2df;  // texts a new line starts with
    bool leer = false;            // "LEER " was typed: new lines start blank
    double x = 0;                 // dialog row below the list
};
Aufmass& aufmass();
void resetAufmass();

// The largest quantity a position holds (MENGE N 7.2).
inline constexpr double kMaxMenge = 9999.99;

// The position key text of a line number: trimmed and padded to six characters.
std::string aposKey(double apos);
// Whether a line of this article number can have measurement lines.
bool aufmassZeile(const std::string& artsch);

// Opens the job's measurement table (`mvor` in `masspfad`) exclusively in work area 27,
// its index rebuilt; a table without LFDNR lowers `massneu`. Answers true.
bool amassex();

// Alt+M and Alt+Z on the current line of the document.
bool actaltm();
bool actaltz();

// The window of the plain and of the numbered layout for the current position, with the
// measurement table current: entry (`editmass`) or the items of the display, which the
// caller shows with its OK button.
bool masslese(ui::GetList& gl, bool editmass);
bool amasslese(ui::GetList& gl, bool editmass);
// The list of the position's lines into `gl`, from the measurement table's current record.
bool aufmzeige(ui::GetList& gl, bool numbered);
// The sum of the position's lines into MENGE of the current line of `masselect` (over
// every measurement, or only `lfdnrdf`'s).
bool massaddi(int masselect);
bool amassaddi(int masselect);

}  // namespace veq
