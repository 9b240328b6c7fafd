#pragma once
// The catalogue entries of the forms a new installation brings: one row per shipped form
// with its list type and description, written into the form catalogue RRWFORM so that
// the pickers offer them at once. A form a later change ships gets its row here.
#include <optional>
#include <string>
#include <vector>

namespace veq {

struct ShippedForm {
    const char* name;       // the form file's base name
    const char* art;        // its list type
    const char* beschreib;  // what it prints
};

// The rows.
const std::vector<ShippedForm>& shippedForms();

// The entry of a form file: its row, or for the labour-cost variant of an invoice form
// ("rechnungl") the invoice form's row with " mit Arbeitskosten"; none without a row.
struct FormEntryText {
    std::string art, beschreib;
};
std::optional<FormEntryText> shippedForm(const std::string& name);

// With the folders of the new installation set and RRWFORM made: an entry per form file
// in `rrwpfad`, numbered in name order, marked present ("J"). A file without a row is
// entered as another list ("LI") under its name. Throws std::runtime_error when the
// catalogue cannot be opened.
void catalogueShippedForms();

}  // namespace veq
