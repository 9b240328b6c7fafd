#pragma once
// The memo text editor: one free text (a text block, a text area or a dimension text of
// a document) edited in a multi-line field, with the caption and extra fields of its kind.
#include <string>

namespace veq {

// What the caller hands the editor and finds there again.
struct TextEdit {
    std::string cmemo;       // the text; after OK the edited text, else as handed in
    int weite = 40;          // line length of the caller's text lines
    std::string artschdf;    // block key, part of the caption of kinds other than "T"
    std::string arttext1df;  // block description, shown or edited with kind "F"
    bool vorflosk = false;   // the description is shown read-only
    double aposdf = 0;       // line number of the text, edited with kind "T"
    int nfenster = 0;        // extra columns of the field, chosen by edittextn
    bool lOk = false;        // the dialog ended with OK
};

// The extra width of the multi-line field for lines of `weite` characters.
int edittextn(int weite);

// `tart` "T": a text area of a document ("Inhalt des Textbereiches", with its line
// number); "F": a text block with its description; any other letter: a text without
// extras. The text is trimmed; a text area is joined into running text while the firm's
// "Umbruch im Fließtext J/N" is "N". Sets wnr and titelzeile. Always true.
bool EditText(TextEdit& m, bool readwrite, const std::string& tart, int ntiefe);

}  // namespace veq
