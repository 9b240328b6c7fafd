#pragma once
// The printouts named after their customer: each kind's name made here, and the one look
// whether a customer's printout lies in the PDF or the mail folder (PrintOptions
// pdfpfad, mailpfad), so that no new customer is proposed a number such a printout
// carries ("DSGVO12.PDF" holds customer 12): once the reorganisation has removed a
// deleted customer's record, the new customer would meet the old one's account
// statements and his personal data under his number.
//
// The printouts so named, each through customerPrintoutName:
//   the account statement (finance/kauszug.cpp),
//   the information sheet under the GDPR (lookup/persdruck.cpp, "Ausgabe
//   Informationsblatt gemäß DSGVO §13").
#include <string>

namespace veq {

enum class CustomerPrintout {
    AccountStatement,  // "KA"
    DataProtection,    // "DSGVO"
};

// Every kind, for the look and its tests.
inline constexpr CustomerPrintout kCustomerPrintouts[] = {
    CustomerPrintout::AccountStatement,
    CustomerPrintout::DataProtection,
};

// The base name of the printout of `kind` for the customer `number` as PERSNR holds it,
// its blanks and leading zeros dropped ("KA12", "DSGVO12").
std::string customerPrintoutName(CustomerPrintout kind, const std::string& number);

// The file name of a printout of customer `number` of any kind that lies in the PDF or
// the mail folder under the name the program writes it ("KA12.PDF", or with the
// extension in small letters); empty when none does. One look at each such name, no
// listing of the folders: asked for each number a proposal passes.
std::string printoutOfCustomer(double number);

}  // namespace veq
