#pragma once
// The fitter field of the customer-service forms: a fitter's short code checked against
// the fitter table MONTNAME (work area 62) and the fitter browse where it names none.
#include <string>
#include <string_view>

namespace veq {

// The calling dialog's fitter variables.
struct FitterFields {
    std::string monteurdf = "     ";          // the fitter's short code
    std::string montnamedf = std::string(25, ' ');  // family name, one blank, first name
};

// "999" and an entry equal to a fitter's family name are kept as typed; a stored code
// takes that fitter; any other code is chosen in the browse. A cancelled browse changes
// nothing, puts the fitter table back where it stood and sets `esca`.
void namesuch1(std::string_view p_monteurdf, FitterFields& f);

// The fitter browse over the current work area; true when a fitter was chosen (the
// current record). The dialog's answer is kept in `lstatus` too.
bool namewahl();

}  // namespace veq
