#pragma once
// The values a customer-service form's dialog hands to its print step: the object
// found, the job date, the fitter, the five text lines and the report form.
#include <array>
#include <string>

#include "lookup/namesuch.h"
#include "xb/date.h"

namespace veq {

struct KdFormWerte {
    bool obexist = false;            // KDOBJEKT (area 29) stands on the object printed
    std::string kdaufdf = std::string(8, ' ');  // the object key, blank without object
    xb::Date kdaufdatum;
    FitterFields monteur;
    std::array<std::string, 5> texte;  // m_text1..m_text5, 100 characters each
    std::string rrformname = "KD-FORM1";
};

}  // namespace veq
