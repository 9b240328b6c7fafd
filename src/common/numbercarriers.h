#pragma once
// What carries a customer number besides the customer master, each carrier looked up
// through its own index (one seek each, no walk over a table): the archive's customers
// (APERSDAT; a customer whose last job went into the archive with "Kundenstammdaten
// löschen J" lives on there and comes back with his job), the jobs of the archive
// (AVORDAT) and the live jobs (VORDAT) that name him, and a printout named after him
// (common/customerprintouts.h). A number carried so is never given to a new customer:
// he would meet the old one's jobs, archived record and papers under it, and the
// archive's move of his own job would replace the old customer's archived record.
//
// Asked by the check of a new customer's number (common/newcustomernumber.h), which the
// proposal, a number typed for a new customer and the reorganisation's renumbering ask.
#include <string>

namespace veq {

// What carries customer `number` ("einem archivierten Kunden", "dem gedruckten Beleg
// KA12.PDF" …), as a message names it; empty when nothing does. A carrying table that is
// there but damaged throws its dbf::Error: the action ends with its name.
std::string customerNumberCarrier(double number);

}  // namespace veq
