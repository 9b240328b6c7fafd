/*
 * Checks single entries of the order dialog and stores them in BestellVars with what depends on
 * them. ladr, eka, lanfragetyps and allart compare a letter with the valid ones and have an
 * unknown one entered again through wiedereingabe; lieferlese instead gathers supplier codes from
 * the document's lines. The small window takes its help id and title from DialogState:
 * lanfragetyps and allart set the id first, ladr and eka keep the caller's.
 */
#include "purchasing/bestellregeln.h"

#include <utility>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

// The small window of a wrong entry: its lines, the prompt and a field that takes only
// a letter of `allowed`. Left without one, `letter` stays as it came.
void wiedereingabe(const std::vector<std::pair<double, std::string>>& lines, double promptRow,
                   const std::string& prompt, std::string& letter, const std::string& allowed) {
    ui::GetList gl;
    gl.text(1, 60, g<DialogState>().wnr);
    for (const auto& [row, text] : lines) gl.text(row, 5, text);
    gl.text(promptRow, 5, prompt);
    // The field edits a copy that is taken over only when ReadGui returns true. That is why ladr
    // and eka blank their letter before the call: a cancel then leaves a blank, not the wrong
    // letter.
    std::string entry = letter;
    gl.get(promptRow + g<Workstation>().hz, 25, ui::anchor(entry, "wiedereingabe"), "!").withValid(oneOf(entry, allowed));
    if (ReadGui(gl, g<DialogState>().titelzeile)) letter = entry;
}

// A further kind also needs its letter among the allowed ones in ladr and a line in the window
// there.
constexpr std::pair<const char*, const char*> kAdressarten[] = {
    {"B", "Büroadresse"},        {"K", "Kundenadresse"}, {"O", "Objektadresse"},
    {"S", "Adresse KD-Service"}, {"N", "Keine Adresse"}, {"L", "Leere Adresse"},
};

}  // namespace

std::string adressart(const std::string& ladr) {
    for (const auto& [letter, text] : kAdressarten)
        if (ladr == letter) return text;
    // Twenty blanks are also the sign by which ladr knows an invalid letter, so both places must
    // keep the same width.
    return std::string(20, ' ');
}

// "X" has no caption, so the window opens; K entered there gives `ladr` "K" and "Kundenadresse".
// After a cancel both the letter and its caption are blank.
void ladr(BestellVars& v, std::string p_eka) {
    if (adressart(p_eka) == std::string(20, ' ')) {
        p_eka = " ";
        wiedereingabe({{3, "Es sind nur folgende Eingaben gültig:"},
                       {4.5, "B Büroadresse"},
                       {5.5, "K Kundenadresse"},
                       {6.5, "O Objektadresse"},
                       {7.5, "S Serviceauftrag"},
                       {8.5, "L Leeres Adressfeld"},
                       {9.5, "N Keine Adresse"}},
                      11, "Adressenart eingeben", p_eka, "BKOSLN");
    }
    v.ladr = p_eka;
    v.p_adresse = adressart(p_eka);
}

void eka(BestellVars& v, std::string p_eka) {
    // The comparison is exact: a small "a" counts as wrong too.
    if (p_eka != "A" && p_eka != "E" && p_eka != "L") {
        p_eka = " ";
        wiedereingabe({{3, "Es sind nur folgende Eingaben gültig:"},
                       {4.5, "A  Artikelsätze aller Lieferer"},
                       {5.5, "E  Artikelsätze des Lieferers und Eigenartikel (EI)"},
                       {6.5, "L  Artikelsätze des Lieferers"}},
                      8, "Artikelart eingeben", p_eka, "AEL");
    }
    v.eka = p_eka;
}

void lanfragetyps(BestellVars& v) {
    // Reads `v.lanfrage` anew at each call, so the second call sees the letter entered in the
    // window. The commas tie caption and UGL kind into one statement per branch: "P" gives
    // "Anfrage" and "AN".
    const auto setzen = [&v] {
        const std::string& l = v.lanfrage;
        if (l == "B" || l == "M") v.lanfragetyp = "Bestellung", v.uglart = "BE";
        else if (l == "A" || l == "P") v.lanfragetyp = "Anfrage", v.uglart = "AN";
        else if (l == "S") v.lanfragetyp = "Sonstige Liste", v.uglart = "AN";
        else return false;
        return true;
    };
    if (setzen()) return;
    g<DialogState>().wnr = "H2754";
    v.lanfragetyp = std::string(10, ' ');
    wiedereingabe({{3, "Es sind nur folgende Eingaben gültig:"},
                   {4.5, "A  Anfrage"},
                   {5.5, "B  Bestellung"},
                   {6.5, "S  Sonstige Liste"}},
                  8, "Art der Liste eingeben", v.lanfrage, "ABSMP");
    // The result is not needed: after a cancel the wrong letter matches no branch, the caption
    // stays blank and `uglart` keeps its earlier value.
    setzen();
}

// The warning refuses nothing; "J" together with "99" still returns true.
bool allart(BestellVars& v) {
    g<DialogState>().wnr = "H2755";
    if (v.allart == "J" || v.allart == "N") {
        if (v.allart == "J" && v.lieferer == "99")
            nbox(g<Messages>().wz + 15, g<DialogState>().wnr, 1,
                 {"Bei Bestell-LKZ: alle Lieferer (99) und Ausdruck: alle Artikel (J) wird nur der erste Lieferer "
                  "ausgegeben"});
        return true;
    }
    wiedereingabe({{3.5, "falsche Eingabe"}, {5.5, "J alle Artikel"}, {6.5, "N nur Artikel dieses Lieferers"}}, 8,
                  "Artikelart eingeben", v.allart, "JN");
    // Tested again because a cancelled window leaves the wrong letter in place.
    return v.allart == "J" || v.allart == "N";
}

void lieferlese(BestellVars& v) {
    const KeepSelected keep;
    dbf::WorkArea& doc = dbf::workspace().area(area::DOCUMENT);
    // Returns before anything is written, so `lieferliste` and `kurznamedf` keep their values.
    if (!doc.used() || !doc.hasField("LIEFERER")) return;
    v.lieferliste = "|";
    for (doc.goTop(); !doc.eof(); doc.skip(1)) {
        const std::string code = xb::upper(xb::padr(fieldText(doc, "LIEFERER"), 2));
        // The bars on both sides let only a whole code match; blank codes are passed over.
        if (code != "  " && v.lieferliste.find("|" + code + "|") == std::string::npos) v.lieferliste += code + "|";
    }
    doc.goTop();
    // With the preset columns the name gets 130 - 90 - 2 = 38 characters. Cutting it to that width
    // first also drops the text an earlier call appended to a non-blank name, so repeated calls do
    // not pile it up.
    const long name = static_cast<long>(v.c4 - v.c3a - 2);
    v.kurznamedf = xb::padr(xb::left(xb::alltrim(v.kurznamedf), name), name) + " Lieferer im Auftrag: " +
                   v.lieferliste + std::string(24, ' ');
}

}  // namespace veq
