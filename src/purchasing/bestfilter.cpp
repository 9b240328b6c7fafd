/*
 * Turns switch values into the explanatory texts beside them and explains the list kinds when an
 * unknown one is typed. The filter checks report a wrong entry through their text, not through a
 * return flag.
 */
#include "purchasing/bestfilter.h"

#include "common/nbox.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "xb/text.h"

namespace veq {

namespace {

bool jaOderNein(const std::string& v) { return v == "J" || v == "N"; }

}  // namespace

std::string afiltern(const std::string& afilter, const std::string& lkz) {
    if (!jaOderNein(afilter)) return "falsche Eingabe";
    if (afilter == "J" && !xb::alltrim(lkz).empty()) return "Nur Anzeige von Artikel mit dem LKZ: " + lkz;
    return "Anzeige alle Artikel";
}

std::string zfiltern(std::string& zfilter, const std::string& lieferer) {
    if (!jaOderNein(zfilter)) return "falsche Eingabe";
    // Done before the test below, so "J" with supplier "99" becomes "N" and gets the text for all
    // lines.
    if (lieferer == "99") zfilter = "N";
    if (zfilter == "J" && !xb::alltrim(lieferer).empty())
        return "Nur Anzeige Sätze der Bestellung mit dem LKZ: " + lieferer;
    return "Anzeige aller Sätze der Bestellnummer";
}

bool lanfragen(const std::string& lanfrage) {
    const std::string k = xb::alltrim(lanfrage);
    // The length test is needed because find would also accept an empty entry or a run such as
    // "AS".
    if (k.size() == 1 && std::string("BASMEP").find(k) != std::string::npos) return true;
    Messages& m = g<Messages>();
    g<DialogState>().wnr = "H1909";
    m.msg1 = "A - Anfrageformular";
    m.msg2 = "B - Bestellungsformular";
    m.msg3 = "S - Sonstiges Formular";
    nbox(5, g<DialogState>().wnr, 3, {m.msg1, m.msg2, m.msg3});
    return true;
}

}  // namespace veq
