#pragma once
// The long-text browse: every line of LANGTEXT (work area 11) with its key, supplier,
// line number, text and date; the long text chosen is the supplier code and key of the
// row under the cursor.
#include <string>

namespace veq {

// The browse "Anzeige der Langtexte", opened on the first long text of `lkz` whose key
// begins with `artschdf` (both trimmed). Its search box asks a long-text number of that
// supplier. Confirmed: `lkz` and `artschdf` take the supplier and key of the row under
// the cursor (the table stays on that row) and the answer is true. Cancelled: nothing is
// chosen, both stay as they were, and the calling dialog goes on (`esca` is
// cleared). Either way LANGTEXT is in order 1, deleted lines hidden.
bool ltextsuch(std::string& lkz, std::string& artschdf);

// The key check of the deletion: a supplier and key typed in full that exist leave the
// table on the text's first line and open nothing; otherwise the browse. True when a long
// text is there or was chosen.
bool ltextsuch1(std::string& lkz, std::string& artschdf);

// The supplier field of the long-text dialogs: `lkz` checked against the supplier master,
// the supplier browse for a code not on file; a browse left without a choice picks
// nothing and the dialog goes on. Always true.
bool supplierCode(std::string& lkz);

// Whether LANGTEXT (current, order 1) holds a line of `lkz` + `ltnr`; the table then
// stands on its first line.
bool seekLongText(const std::string& lkz, const std::string& ltnr);

// Whether the current line of LANGTEXT belongs to the text `lkz` + `ltnr`.
bool ofLongText(const std::string& lkz, const std::string& ltnr);

}  // namespace veq
