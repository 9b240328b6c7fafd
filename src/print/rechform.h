#pragma once
// The report forms of the invoice-type printouts: the firm's standard forms of FIKONST7,
// the eight forms among which the print pass chooses (cash discount shown, remaining
// payment, euro), their no-VAT and labour-cost variants, and the two checks of the
// invoice dialog that go with them.
#include <array>
#include <optional>
#include <string>

#include "print/anmaske1.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// The standard invoice forms V712 to V719 of FIKONST7; an unset one is empty.
struct StandardForms {
    std::array<std::string, 8> v;  // V712 .. V719
    const std::string& operator()(int field) const { return v[static_cast<std::size_t>(field - 712)]; }
};

// Reads V712 to V719 (a blank field counts as unset, as does a table without V712).
StandardForms readStandardForms(const dbf::WorkArea& fikonst7);

// The eight forms of an invoice print pass: the built-in names ("Rechnung", "SRechnun",
// "SNRechnu", "NRechnun", "euro3" to "euro6", with "v" appended to the euro forms when the
// invoice shows no VAT), the firm's standard forms and their no-VAT variants, "l" appended
// to each when the labour costs are stated, and a special form whose file exists for the
// plain and the four euro cases.
struct InvoiceFormChoice {
    std::string mitust = "J";
    double ustzdf = 0;
    std::string alohn = "N";
    std::string formular;  // the dialog's special form, blank for none
};
PrintPass invoiceForms(const StandardForms& standard, const InvoiceFormChoice& choice);

// The firm's no-VAT forms V716 and V718 of an immediate or partial invoice that shows no
// VAT (`mitust` "N") in place of the built-in euro forms; a blank field keeps its form.
void druckvars(PrintPass& p, const StandardForms& st, const std::string& mitust);

// The forms of an immediate or partial invoice: the built-in names with their no-VAT
// variants, then druckvars, then a special form whose file exists.
PrintPass sofortForms(const StandardForms& standard, const std::string& mitust, const std::string& formular);

// The field rule of "Skontobetrag": the form shown beside "Formular" for `skzeige` "J" or
// "N", the one the print pass takes for it (the remaining-payment forms when the document
// has a remaining payment), padded to 8 characters; none for any other letter.
std::optional<std::string> skpruef(const std::string& skzeige, bool restzahlung, const PrintPass& forms);

// The field rule of "Zusatztext Rg.-Datei": the text trimmed, the characters that a file
// name can't carry dropped and inner blanks turned into "_".
std::string dtextpruef(const std::string& dtextdf);

}  // namespace veq
