#pragma once
// The printouts of the receivables: the single dunning letter and the account statement.
#include "xb/date.h"

namespace veq {

// What the dunning letter proposes: dunning date the processing date, pay-by date
// `mahntime4` days later, payments counted up to the day before, the firm's interest
// rate, and the fee (the minimum only where it is above the usual fee).
struct DunningDefaults {
    xb::Date m_mahndat, m_zahlbis, m_buchbis;
    double m_vzins = 0, m_mahngeb = 0;
};
DunningDefaults dunningDefaults(xb::Date arbdatum, double vzins, double mahntime4, double mahnmin, double mahngeb);

// "Einzel~mahnung": answers whether a letter was handed to the printout.
bool emahnung();
// "K~ontoauszug": one statement per customer until "Noch ein Kontoauszug J/N" is "N".
void kauszug();

}  // namespace veq
