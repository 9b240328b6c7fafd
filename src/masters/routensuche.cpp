/*
 * Builds a map page address and opens it in the browser. routensuche reads the service number from
 * FIKONST7 and the firm's address from EFIRMA, and mapAddress turns them, with the customer's
 * address, into a URL by filling the pattern of the chosen MapService. Each missing table or row
 * has a fallback, so a page is opened in any case.
 */
#include "masters/routensuche.h"

#include <cstdio>

#include "data/guards.h"
#include "dbf/workspace.h"
#include "masters/sharedtable.h"
#include "os/launcher.h"
#include "state/areas.h"
#include "state/folders.h"
#include "xb/text.h"

namespace veq {

namespace {

// The service behind each setting: the place alone, or a route from the firm.
struct MapService {
    int provider;
    bool route;
    const char* pattern;  // {from} and {to} are the encoded addresses
};

constexpr MapService kPlace{1, false, "https://www.openstreetmap.org/search?query={to}"};
constexpr MapService kRoutes[] = {
    {2, true, "https://www.openstreetmap.org/directions?engine=fossgis_osrm_car&from={from}&to={to}"},
    {3, true, "https://www.openstreetmap.org/directions?engine=fossgis_valhalla_car&from={from}&to={to}"},
    {4, true, "https://www.openstreetmap.org/directions?engine=graphhopper_car&from={from}&to={to}"},
};

// An unknown number, such as 7 or 0, falls back to the first route service.
const MapService& serviceOf(int provider) {
    if (provider == kPlace.provider) return kPlace;
    for (const MapService& s : kRoutes)
        if (s.provider == provider) return s;
    return kRoutes[0];
}

std::string encoded(const std::string& text) {
    std::string out;
    // unsigned char keeps bytes above 127 positive; as negative values they would print as more
    // than two hex digits. A blank becomes "%20", which with its terminator fills the four places
    // of hex.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// "Hauptstr. 1, 53111 Bonn, D": the parts that are there, trimmed.
std::string oneLine(const MapAddress& a) {
    // The outer trim removes the joining blank when the postcode or the town is missing, so an
    // empty place is skipped below.
    std::string place = xb::alltrim(xb::alltrim(a.postcode) + " " + xb::alltrim(a.town));
    std::string line;
    for (const std::string& part : {xb::alltrim(a.street), place, xb::alltrim(a.country)}) {
        if (part.empty()) continue;
        if (!line.empty()) line += ", ";
        line += part;
    }
    return line;
}

std::string filled(std::string pattern, const std::string& placeholder, const std::string& value) {
    const std::size_t at = pattern.find(placeholder);
    if (at != std::string::npos) pattern.replace(at, placeholder.size(), value);
    return pattern;
}

int providerSetting() {
    dbf::WorkArea* k7 = sharedTable(area::FIKONST7, "fikonst7", g<Folders>().stpfad, {}, "H");
    if (!k7) return 1;
    k7->goTop();
    // An empty table or one without the field counts as 1, the place alone.
    return k7->eof() || !k7->hasField("V820") ? 1 : static_cast<int>(k7->fieldGet("V820").number());
}

}  // namespace

std::string mapAddress(int provider, const MapAddress& firm, bool withFirm, const MapAddress& customer) {
    const MapService& s = serviceOf(provider);
    if (!s.route || !withFirm) return filled(kPlace.pattern, "{to}", encoded(oneLine(customer)));
    // Encoding turns braces into percent codes, so the firm's address cannot bring in a second
    // "{to}" before the customer's is filled in.
    return filled(filled(s.pattern, "{from}", encoded(oneLine(firm))), "{to}", encoded(oneLine(customer)));
}

bool routensuche(const std::string& gstrasse, const std::string& gort, const std::string& gplz,
                 const std::string& gland) {
    // The two table reads below may change the selected area; this guard restores the caller's.
    const KeepSelected keep;
    const int provider = providerSetting();
    MapAddress firm;
    bool withFirm = false;
    if (dbf::WorkArea* e = sharedTable(area::EFIRMA, "efirma", g<Folders>().stpfad, {}, "H")) {
        e->goTop();
        if (!e->eof()) {
            // The order is that of MapAddress: street, town, postcode. The firm's country is fixed
            // as "D".
            firm = {e->fieldGet("STRASSE").text(), e->fieldGet("ORT").text(), e->fieldGet("PLZ").text(), "D"};
            withFirm = true;
        }
    }
    os::launcher().openUrl(mapAddress(provider, firm, withFirm, {gstrasse, gort, gplz, gland}));
    return true;
}

}  // namespace veq
