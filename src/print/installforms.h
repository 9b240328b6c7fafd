#pragma once
// What a new installation needs to print: the shipped report forms in the report folder
// under the names the form settings use, and the printer "PDF" as printer 1.

#include <string>
#include <vector>

namespace veq {

// With the folder globals of the new installation set and its settings tables made:
// copies the shipped forms into `rrwpfad` and enters each in the form catalogue RRWFORM,
// names the document forms in FIKONST7, seeds the printer master with the printer "PDF"
// and makes it printer 1 in FIKONST8. Throws
// std::runtime_error when the shipped forms or a table cannot be reached.
void installForms();

// What bringing the installed forms up to date did: the forms changed, and the invoice
// forms that lack the note of an invoice without VAT and have no place for it (no
// totals), each in the system's form.
struct FormsUpgrade {
    std::vector<std::string> changed;
    std::vector<std::string> withoutNote;
};

// With the folder globals of an existing installation set: brings its installed forms
// to what today's printouts fill in, keeping all else the office changed in them. A
// form the form catalogue (RRWFORM) lists as an invoice or credit note ("FA", "GU")
// that prints a document (over PSDRUCK) and lacks the note of an invoice without VAT
// (USTHINWEIS) gets the shipped document form's note section right after its totals
// (the section "SUMMEN"), or is named in `withoutNote` where it has none; a document
// form's address window that ends with the customer's country mark ends with the
// country's name instead (LAND), and the measurement list's article heading shrinks to
// its column. Answers nothing when the folder is missing; throws std::runtime_error
// when the shipped forms, the catalogue or a form cannot be read or a form not written,
// the message naming the file or the form folder.
FormsUpgrade upgradeInstalledForms();

// The folder of the shipped forms.
std::string shippedFormsFolder();

}  // namespace veq
