#pragma once
// The firm and the customer of the e-invoice tests, with everything the published rules
// ask of a seller and a buyer.
#include "finance/xrechnung.h"

namespace veq::test {

inline EinvoiceParties sampleParties() {
    EinvoiceParties p;
    p.seller.name = "Elektro Muster GmbH", p.seller.street = "Hauptstraße 1", p.seller.postcode = "12345";
    p.seller.town = "Musterstadt", p.seller.vatId = "DE123456789", p.seller.taxNumber = "12/345/67890";
    p.seller.contact = "Max Muster", p.seller.phone = "0123 456789", p.seller.mail = "info@elektro-muster.de";
    p.buyer.name = "Hans Meier", p.buyer.street = "Bahnhofstraße 5", p.buyer.postcode = "10115";
    p.buyer.town = "Berlin", p.buyer.mail = "hans.meier@example.de";
    p.iban = "DE02120300000000202051";
    p.bic = "BYLADEM1001";
    return p;
}

}  // namespace veq::test
