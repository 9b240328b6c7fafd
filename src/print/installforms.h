#pragma once
// What a new installation needs to print: the shipped report forms in the report folder
// under the names the form settings use, and the printer "PDF" as printer 1.

#include <string>

namespace veq {

// With the folder globals of the new installation set and its settings tables made:
// copies the shipped forms into `rrwpfad` and enters each in the form catalogue RRWFORM,
// names the document forms in FIKONST7, seeds the printer master with the printer "PDF"
// and makes it printer 1 in FIKONST8. Throws
// std::runtime_error when the shipped forms or a table cannot be reached.
void installForms();

// The folder of the shipped forms.
std::string shippedFormsFolder();

}  // namespace veq
