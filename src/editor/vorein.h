#pragma once
// Entering one line of the open document, or correcting the line under the cursor: the
// entry dialog (line number, position number, record kind, quantity, article number),
// then the duplicate check, the article lookup, the key words, the value mask and the
// minutes hand-back. The line-number rule, the take-over of articles marked in the
// article search and the re-read of a line's article data belong to it.
#include <cstdint>
#include <string>

#include "editor/editorstate.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// The named variables of one entry.
struct Eingabe {
    explicit Eingabe(Vormaske& v) : editor(v) {}
    Vormaske& editor;
    std::string welief = "  ";   // supplier of the article the search found
    std::string xartsch;         // number of a replaced article
    bool zusatz = false;         // a corrected line of a key word handled without dialog
    bool liefex = false;         // the document has LIEFERER
    std::uint32_t actrecno = 0;  // record of the line being entered
    std::uint32_t artrecno = 0;  // record of the article master the lookup stands on
    std::string a = "N";         // record kind of the article found ("J" group article)
    std::string tkz1;            // record-type code of the article found ("L" wage)
    std::string actartschdf;     // the line's article before this entry wrote a new one
    bool neukor = false;         // the line-number rule has run
    bool neueZeile = false;      // the number typed was free: the entry appended its line
    bool angehaengt = false;     // the entry's appended line is in the document
    bool anhangFehler = false;   // appending the line was refused
    bool kdwahl = false;         // the article field's "KD" search chose a customer article
    bool beenden = false;        // the take-over of the article search wrote the lines
};

// The entry running (innermost), nullptr outside every entry.
Eingabe* currentEntry();

// `vorein`: the entry on the document in work area `v.vorselect`, in the mode the caller
// set (`kor`, `keyq`, `isnkey`, `voreinkor`, `artstamm`).
void vorein(Vormaske& v);
// The double-click of the editor's browse: the current line corrected like ENTER.
bool dblclickvorein();
// The double-click of pick lists: confirms the running dialog.
bool dblclickexit();

// The line-number rule of the entry dialog's first field: an existing number turns the
// dialog to that line, a free one gives the entry a new line of that number (the one it
// appended already, renumbered, when it has one).
bool apospruef(Eingabe& e);
// Puts the document on the entry's line; false when there is none (its append was refused).
bool eingabezeile(Eingabe& e);
// The proposal for a new line after the last line number `last`: the smallest multiple
// of 100 at least 20 above it.
double neueZeilennummer(double last);
// The next multiple of 100 above `apos` (take-overs and imports).
double naechsteHundert(double apos);

// Takes the articles marked in the article search into the document and ends the entry
// dialog.
bool artlese();
// Re-reads the article data of the current line (key Q), of an article and of a wage line.
bool artakt(Vormaske& v);
bool artaktl(Vormaske& v);

// Whether the article master's current record is the article `artschdf` (numbers
// compared in upper case, trailing blanks ignored).
bool stehtAuf(const dbf::WorkArea& art, const std::string& artschdf);
// Puts the article master on `artschdf` (order 1) unless it stands on it already.
void artikelPositionieren(const std::string& artschdf);
// Removes the line this entry appended (under its record lock).
void zeileEntfernen(Eingabe& e);

// The line number of the entry, for the editor's functions and for the article search,
// which reads it from the document context.
void aposSetzen(Vormaske& v, double apos);
// The value mask on the current line: the entry's line number, title number and
// take-over state handed to it as it reads them, then the mask by its name.
void wertmaskeRufen(Vormaske& v);

// The steps after the dialog: duplicate check and lookup, key words and plain take-over,
// the common end. Each answers false when the entry ends there.
bool doppeltPruefen(Eingabe& e);
void artikelSuchen(Eingabe& e);
bool zeileBehalten(Eingabe& e);
void schluesselwort(Eingabe& e);
void artikelUebernehmen(Eingabe& e);
void gemeinsamesEnde(Eingabe& e);

// The customer article's value mask (key "KD").
void vormask3(Vormaske& v);

// The work area of the document the entry `e` writes to.
inline dbf::WorkArea& document(Eingabe& e) { return document(e.editor); }

}  // namespace veq
