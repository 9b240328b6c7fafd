#pragma once
// The printouts of the customer and supplier lookup.
#include <string>

namespace veq {

// The detail sheet of the job on which the table `druckdatei` stands ("VORDAT" in any
// case and with blanks: the live job, form "persstamm"; else the archived one,
// "persstammav"): the job into PSSTAMM, its customer (sought in area 9 or 161) into
// PPERSDAT. With `parentproc` 1 the master-data sheet instead. The caller's area is
// selected again. Always true.
bool druckdetail(const std::string& druckdatei, double parentproc);

// The master-data sheet of the current customer (`faktart` "K"; area 161 when
// `perskenn` is 161, else 9, form "ppersdat") or supplier (area 10, "pliefdat"). The
// caller's area is selected again. Always true.
bool persdruck(double perskenn = 9);

// The data-protection information sheet of a customer named in a small dialog, form
// "pdsgvo" over PPERSDAT with the firm's record beside it. Always true.
bool dsgvo();

}  // namespace veq
