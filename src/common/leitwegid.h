#pragma once
// The Leitweg-ID, the address by which a German public receiver routes an e-invoice, in
// its published form: the coarse address (2 to 12 digits; how a receiver's digits divide
// into state, district, municipality or the federation's order numbers is the receivers'
// own allocation, and published IDs of the federation run to 8 digits), an optional fine
// address (up to 30 letters and digits, letters in either case), and two check digits,
// the parts joined by "-" (at most 46 characters). The check digits follow ISO/IEC 7064
// MOD 97-10 over the two addresses without the "-", each letter counted as its number
// (A = 10 … Z = 35): with them appended the number leaves 1 when divided by 97.
#include <string>

namespace veq {

// Empty when `id` (trimmed, any case) is a Leitweg-ID of that form; else one German line
// that names the field and what is wrong.
std::string leitwegIdFault(const std::string& id);

}  // namespace veq
