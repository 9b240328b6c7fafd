#pragma once
// The form picker of the form fields: a typed form name checked against the catalogue
// RRWFORM, the list window "Auswahl des Formulars" where it is not accepted, its key
// handler and its search boxes. Callers place what the picker answers into their own
// fields; the picker writes none of them.
#include <string>
#include <string_view>

#include "ui/dialog.h"

namespace veq {

// What a pick came to.
struct FormPick {
    enum class Outcome {
        Accepted,     // picking: the typed form is catalogued under the list type and its file exists
        Classified,   // maintenance: a typed name, `status` tells whether it is catalogued
        Chosen,       // the list window was confirmed
        Cancelled,    // the list window was cancelled (`esca` set)
        Blank,        // the variant's picking mode with a blank name: nothing asked
        NoCatalogue,  // the catalogue is missing or could not be opened
    };
    Outcome outcome = Outcome::NoCatalogue;
    std::string name;         // Chosen: the name for the caller's field (eight blanks after `getleer`)
    std::string description;  // Accepted, Chosen: the entry's BESCHREIB; Blank: thirty blanks
    std::string stored;       // Accepted, Chosen: the entry's FORMULAR as stored (`formname1`)
    std::string status;       // Classified: "Bearbeitung" or "Neuerfassung", padded (`formexist`)
    bool catalogued = false;  // Classified: the name is catalogued
};

// `p_modul` "art" or "modul" lists the entries whose ART or MODUL contains `p_inhalt`,
// any other value the catalogue; `p_inhalt` "X" is maintenance mode, where a typed name
// is only classified and a blank one opens the list of every entry; `p_art` lists and
// accepts only entries of that list type ("X": all). The filter the picker sets is put
// back, and so is the caller's work area, on every way out.
FormPick formsuche(std::string_view p_modul, std::string_view p_inhalt, std::string_view typed,
                   std::string_view p_art);
// The variant without list-type filter: a blank name in picking mode answers Blank at
// once, a catalogued form whose file is missing is reported before the list, the list
// has a button and a hot key "S Suche", the chosen name comes back as stored, and a
// missing catalogue is reported.
FormPick xformsuche(std::string_view p_modul, std::string_view p_inhalt, std::string_view typed);

// The description field a caller's form field places the description of an accepted
// form in: "wformularname" for "wartmustdf", "sformularname" for "repmustdf",
// "rformularname" for "rechformdf", "rwformularname" for "wformdf", else "formularname".
std::string descriptionVariable(std::string_view p_var);

// A pick placed into the form fields of a caller that reached the picker by name: the
// chosen name into the field `p_var` names ("formular" or "kd_formular"), the
// description into its description field, the stored name and the status text.
void placePick(const FormPick& pick, std::string_view p_var);

// The list window's key handler: Esc cancels, Enter presses the focused button (or
// confirms from the browse), S or s opens the search box.
int MyHandlerf(const ui::Event& e, ui::Dialog& d, ui::Item* oBrowse);
// While the list window is open: its confirmation hands the caller an empty name.
bool getleer();

// The search box over the current work area: a number search in the number order, a
// name search in any other. True when cancelled (nothing moved), false after a search.
bool aufsuchef();
bool faufsuches();  // the same box with its own help id

}  // namespace veq
