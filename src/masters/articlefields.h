#pragma once
// The field rules of the article dialogs that are not price rules: the record type,
// the new number of a copy, and the product group's name beside the group.
#include <string>

namespace veq {

struct ArticleValues;

// "Satzart" left: an own article takes only "A" and "L", any article only "A", "L",
// blank and "0" to "6"; a refused type holds the field (false). "L" makes the article a
// wage article: prompts, 60 minutes, unit "Std", no picture question.
bool tkzpruef(ArticleValues& m);
// The new number of a copy: the number of the article itself is refused (false).
bool artpruef(const std::string& artschdoppel, const std::string& artschdf);
// "Liefererkürzel" left: the supplier looked up (the supplier browse where the code names
// none, whose choice goes into LIEFERER too). A supplier under whom the article number
// exists already is refused: the field holds, LIEFERER stays as it was.
bool checkSupplier(ArticleValues& m);
// The name line (ADR1) of the supplier with the short code `code`; blank when none.
std::string supplierName(const std::string& code);
// The name of the article's product group (supplier code and group of the record),
// blank when WG has none.
bool wgbezsuch(ArticleValues& m);

}  // namespace veq
