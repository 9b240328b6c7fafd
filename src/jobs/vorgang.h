#pragma once
// The printout of a job's document, of any kind, as a plain position list.
#include <string>

namespace veq {

// The skip list of the position list: the key words of the lines it leaves out, each in
// a slot of the width of ARTSCH; text lines (TEXTZEILE, DIMTEXT) only when `mittext`
// is "N", titles (TITELANFANG, TITELENDE) only when `mittitel` is "N".
std::string druckliste(const std::string& mittext, const std::string& mittitel);
// Whether the line with this ARTSCH is listed under the two switches.
bool listed(const std::string& artsch, const std::string& mittext, const std::string& mittitel);

// The headings of one job's list: the short one of later pages and the long one.
struct Headings {
    std::string bild;   // text, kind and number, " vom: " and the creation date
    std::string liste;  // the kind's prefix, the short heading, " / letzte Änderung: " and the date
};
Headings headings(const std::string& drtext, const std::string& vor, double job);

// "Ausdruck Vorgangsliste": for as many jobs as the user asks, the parameter dialog, the
// document's lines into PVORGANG and one run of the chosen form; the job list's number
// and date are written to the job once the list was printed.
void vorgang();

}  // namespace veq
