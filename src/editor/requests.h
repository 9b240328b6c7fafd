#pragma once
// The small operations behind the editor's buttons: each sets a request for the key
// handler or for the function that opened the editor; the preparation of a document for
// printing, the protected empty line, the frame texts of the kinds and three helpers.
#include <string>

#include "editor/editorstate.h"

namespace veq {

// A conversion is asked from the editor: `esca` cleared, `xcopex` and `num` set,
// `numdf` := `nummerdf`.
bool xcop();
// Exactly one of the three conversion requests; `vtor` and `vtol` first note the source
// of the conversion (aufpruef), and so does `vtoa`, so that no earlier source lingers.
bool vtoa(EditorRequests& r);
bool vtor(EditorRequests& r);
bool vtol(EditorRequests& r);
// The source of a conversion from the alias of the current work area: `vortorech` for a
// job list, `antorech` for an offer, `aufnummer` the job number.
bool aufpruef();

// In the current work area (the document), when it has the field M: every line marked
// "*" is deleted and, under the minutes rule "L", MIN and LOHN of every line but wage
// lines and the surcharge and instalment markers become 0; ends on the first line.
void markierteLoeschen();
// markierteLoeschen, then the print request `adruck`.
bool vdruck();
// The job total: `f6summe` and the first line.
bool vsumme(Vormaske& v);
bool vteilsumme(EditorRequests& r);
bool vzielsumme(EditorRequests& r);  // also `f8ok`
bool vueber(EditorRequests& r);
bool varteti(EditorRequests& r);

// A protected empty line ("LEERZEILE") after the current line, at its number + 2 when
// that is free, else + 1; when both are taken a message says so and nothing is added.
bool actaltL(Vormaske& v);

// The two frame texts of the document kind `vor`; other kinds keep them.
bool vortitel();
// The title number text squeezed: inner blanks taken out (at most four), padded to five.
void teiltrim(std::string& etitel);
// Selects a work area; answers its number.
int selecte(int area);
// Nothing: kept for the callers that name them.
bool funkzeige();
bool vorhelp();

}  // namespace veq
