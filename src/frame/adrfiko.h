#pragma once
// The firm's own data: one dialog over the one record of EFIRMA, asked at the first start
// of an installation and from "~Unternehmensdaten" later. What every document needs of
// it goes on into the letterhead lines the forms print (the firm block, the sender line,
// the footer with tax number, VAT id and bank), and the supplier of the firm's own
// articles takes the firm's name.
#include <array>
#include <map>
#include <string>

namespace veq {

// The menu action "~Unternehmensdaten". Answers whether the data were saved.
bool adrfiko();

// At the start: the dialog, when the firm's name is still blank.
void firmDataAtFirstStart();

// The firm's data by field name (trimmed), as the letterhead is made from them.
using FirmData = std::map<std::string, std::string>;
// The letterhead lines 1 to 8 made from the firm's data: the block (name, street, town,
// phone, mail and web), the sender line (6) and the two footer lines (tax number and VAT
// id, each labelled as what it is by firmTaxIds of common/vatcase.h, managing director
// and register; bank, IBAN and BIC). Blank parts are left out.
std::map<int, std::string> firmLetterhead(const FirmData& firm);

}  // namespace veq
