#pragma once
// The customer-service form for a customer and, when the service program keeps one, one
// of the customer's service objects: the dialog "Druck eines Kundendienstformulars",
// the printout through the report form chosen, again on "Noch eine Ausgabe J/N".
#include "sales/kdformdialog.h"

namespace veq {

void aufdru2();

}  // namespace veq
