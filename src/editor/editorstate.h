#pragma once
// The state of one run of the document editor: the requests its caller owns, the named
// variables the editor creates for everything it calls, and the few program-wide values
// of the editor that live beyond a run.
#include <cstdint>
#include <string>
#include <vector>

#include "dbf/workspace.h"
#include "state/actions.h"
#include "xb/date.h"
#include "xb/value.h"

namespace veq {

// Requests the function that opens the editor creates (all false) and reads after the
// window has closed; the buttons set them, the key handler serves the ones that belong
// to the open window.
struct EditorRequests {
    bool vtoa = false;        // make an offer from the document
    bool vtor = false;        // make an invoice
    bool vtol = false;        // make a bill of quantities
    bool vteilsumme = false;  // partial sum, served by the key handler
    bool vzielsumme = false;  // target sum, served by the key handler
    bool vueber = false;      // interface menu, served by the key handler
    bool varteti = false;     // label list, served by the key handler
    // From the caller: it added lines to the document before the editor opened, so the
    // job's date of change follows as after a change in the editor.
    bool linesAdded = false;
    // From the caller: it makes the conversion the editor asks for, and the change that
    // marks the new document on the job carries the job's date of change too, so that
    // closing the editor and converting write the job master once. The editor then
    // leaves the date to it: `lastChangeDue`.
    bool conversionDatesJob = false;
    bool lastChangeDue = false;
};

// Inputs and outputs of the job total that the key handler hands to the totals window.
struct Summenanzeige {
    double fdf1alt = 0, fdf2alt = 0, m_diff = 0;
    double aposmax = 0, summe = 0, aktreco = 0, satzzahl = 0, netsumme = 0;
    std::string summtext, summtext1;
    bool lzabfrage = false;
};

// The named variables of one editor run, read and set by name by the functions that
// the editor's keys and buttons call (reached through currentEditor()).
struct Vormaske {
    explicit Vormaske(int area, EditorRequests& r) : vorselect(area), requests(r) {}

    int vorselect;             // work area of the open document
    EditorRequests& requests;  // the caller's requests
    std::string calias1;       // alias of the document's work area
    xb::Date lsdatumdf, fdat, skdat1, skdat2;
    double lustzdf = 0;
    bool keyq = false;         // the line entry re-reads the current line's article
    double aposdf = 0;         // entry values shared by the line entry and the letter commands
    std::string gadf, teildf, flosein;
    std::string textkenn;            // the text the letter command edits: "T" free, "D" dimension
    std::string tbspeicher = "N";    // store the adjusted text block
    std::string textfelddf;          // memo text gathered from text lines
    int weite = 40;                  // width the text functions split at
    double zeilzahl = 0, zeilen = 0;
    double artohne = 0, artohnemin = 0, artohnelohn = 0;
    double ausgangapos = 0;    // line the comparison view starts from
    std::string gruppga = "N"; // record kind of the next new line
    std::string lzantwort = "J";
    bool istitel = false;      // the document has title blocks
    bool f6summe = false;      // the job total is requested
    bool isnkey = false;
    std::vector<xb::Value> memarray;  // line buffer of the text entries
    bool gz = false;
    double lst = 0;
    std::string mitlang = "N";
    std::string dtanz, geringbs;  // firm switches of the editor
    bool bs1280x = false;         // the window keeps the configured size
    std::string svoffice = "A";
    std::string text2, text3, lz, browsetitel;
    double aktu = 0;           // line number current when the editor opened
    std::string feldub6a = "LI", feldub14 = "Min.faktor";
    bool satzneu = false;      // the document was changed in this run
    int nart = 0;              // width of the column "Artikeltext 1"
    // Switches of the line correction that the key handler sets before it runs the entry.
    bool kor = false, ugllese = false;
    double mengedf = 1;
    std::string artetis;       // article of the label-list request
    std::string antwort = "J"; // "N" after a cancelled line entry: the new-line command stops
    std::uint32_t actrecno = 0;  // record of the line the last line entry wrote
    Summenanzeige summen;
    // Shared with the functions the letter keys call.
    double neupos1 = 0;        // line number proposed for a new surcharge line
    double kundeakt = 0, aktrecord = 0;  // customer and line kept across a correction
    double suchstring = 0;     // line number the search asks for
};

// The editor whose window is open (the innermost one), nullptr outside every run.
Vormaske* currentEditor();

// An action that runs `fn` on the open editor; outside an editor run there is nothing to ask.
template <typename Fn>
ActionFn onEditor(Fn fn) {
    return [fn] {
        if (Vormaske* v = currentEditor()) fn(*v);
    };
}

// Program-wide values of the editor that no other floor holds.
struct EditorGlobals {
    bool clv = true;     // put the customer master back on the job's customer at the end
    bool mopen = false;  // the job's measurement table is open
};
EditorGlobals& editorGlobals();
void resetEditorGlobals();

// Keeps `state` as the current editor while it lives; the functions the editor calls
// find its work area as `vorselect`, which is put back afterwards.
class EditorScope {
public:
    explicit EditorScope(Vormaske& state);
    ~EditorScope();
    EditorScope(const EditorScope&) = delete;
    EditorScope& operator=(const EditorScope&) = delete;

private:
    Vormaske* previous_;
    double vorselect_;
};

// The work area of the document the editor run `v` edits.
inline dbf::WorkArea& document(const Vormaske& v) { return dbf::workspace().select(v.vorselect); }

}  // namespace veq
