#pragma once
// The route search of the customer dialog: the map of the firm's way to the customer,
// or of the customer's place alone, opened in the browser. The map service is the
// firm's setting V820 of FIKONST7 (1: the place only; any other: the route).
#include <string>

namespace veq {

struct MapAddress {
    std::string street, town, postcode, country;
};

// The map page of the customer's address as the setting asks for it: each address
// percent-encoded into the service's pattern; the firm's address (EFIRMA, read without a
// lock) is the start of a route, the customer's place alone when the firm has none.
std::string mapAddress(int provider, const MapAddress& firm, bool withFirm, const MapAddress& customer);

// Opens the map page for the customer's street, town, postcode and country code. The
// selected work area stays. Always true.
bool routensuche(const std::string& gstrasse, const std::string& gort, const std::string& gplz,
                 const std::string& gland);

}  // namespace veq
