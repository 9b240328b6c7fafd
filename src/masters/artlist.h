#pragma once
// The article lists over PARTLIST: the selected list of a product group, of a supplier
// by product groups or of the whole file (form "artlist", with the header SARTLIST), and
// the lists of the wage articles and of the articles with minutes ("lartlist",
// "martlist").
#include <string>

#include "masters/masterlist.h"

namespace veq {

// One line of PARTLIST (work area 111): an empty article text is written as "¦", so
// that the form shows where a text is missing.
bool p_artlist(const std::string& p_artsch, const std::string& p_arttext1, const std::string& p_arttext2, double p_pe,
               const std::string& p_me, double p_lpreis, const std::string& p_rg, const std::string& p_kg,
               double p_min, const std::string& p_lieferer, const std::string& p_wg, const std::string& kopf,
               const std::string& bereich);

void artlist(const CancelToken& cancelled = escPressed);
void lartlist(const CancelToken& cancelled = escPressed);

}  // namespace veq
