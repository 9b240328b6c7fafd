#include "common/vatcase.h"

#include <cmath>
#include <initializer_list>
#include <map>
#include <set>

#include "xb/text.h"

namespace veq {

namespace {

// Each country under its ISO code, its vehicle mark and ISO three-letter code as far as
// they differ, and its name as an address abroad ends with it (in capitals, DIN 5008).
struct Country {
    const char* iso;
    std::initializer_list<const char*> marks;
    const char* name;
};
const Country kCountries[] = {
    {"DE", {"", "D", "DEU"}, "DEUTSCHLAND"},  {"AT", {"A", "AUT"}, "ÖSTERREICH"},
    {"CH", {"CHE"}, "SCHWEIZ"},               {"LI", {"FL", "LIE"}, "LIECHTENSTEIN"},
    {"FR", {"F", "FRA"}, "FRANKREICH"},       {"IT", {"I", "ITA"}, "ITALIEN"},
    {"NL", {"NLD"}, "NIEDERLANDE"},           {"BE", {"B", "BEL"}, "BELGIEN"},
    {"LU", {"L", "LUX"}, "LUXEMBURG"},        {"DK", {"DNK"}, "DÄNEMARK"},
    {"PL", {"POL"}, "POLEN"},                 {"CZ", {"CZE"}, "TSCHECHIEN"},
    {"SK", {"SVK"}, "SLOWAKEI"},              {"HU", {"H", "HUN"}, "UNGARN"},
    {"SI", {"SLO", "SVN"}, "SLOWENIEN"},      {"HR", {"HRV"}, "KROATIEN"},
    {"ES", {"E", "ESP"}, "SPANIEN"},          {"PT", {"P", "PRT"}, "PORTUGAL"},
    {"SE", {"S", "SWE"}, "SCHWEDEN"},         {"NO", {"N", "NOR"}, "NORWEGEN"},
    {"FI", {"FIN"}, "FINNLAND"},              {"IE", {"IRL"}, "IRLAND"},
    {"GB", {"UK", "GBR"}, "VEREINIGTES KÖNIGREICH"}, {"GR", {"EL", "GRC"}, "GRIECHENLAND"},
    {"RO", {"ROU"}, "RUMÄNIEN"},              {"BG", {"BGR"}, "BULGARIEN"},
    {"LT", {"LTU"}, "LITAUEN"},               {"LV", {"LVA"}, "LETTLAND"},
    {"EE", {"EST"}, "ESTLAND"},               {"MT", {"M", "MLT"}, "MALTA"},
    {"CY", {"CYP"}, "ZYPERN"},                {"IS", {"ISL"}, "ISLAND"},
    {"MC", {"MCO"}, "MONACO"},                {"SM", {"RSM", "SMR"}, "SAN MARINO"},
    {"AD", {"AND"}, "ANDORRA"},               {"VA", {"V", "VAT"}, "VATIKANSTADT"},
    {"TR", {"TUR"}, "TÜRKEI"},                {"RS", {"SRB"}, "SERBIEN"},
    {"BA", {"BIH"}, "BOSNIEN UND HERZEGOWINA"}, {"ME", {"MNE"}, "MONTENEGRO"},
    {"MK", {"NMK", "MKD"}, "NORDMAZEDONIEN"}, {"AL", {"ALB"}, "ALBANIEN"},
    {"UA", {"UKR"}, "UKRAINE"},               {"US", {"USA"}, "VEREINIGTE STAATEN"},
    {"CA", {"CDN", "CAN"}, "KANADA"},
};

const Country* country(const std::string& mark) {
    static const std::map<std::string, const Country*> kMarks = [] {
        std::map<std::string, const Country*> m;
        for (const Country& c : kCountries) {
            m[c.iso] = &c;
            for (const char* mark : c.marks) m[mark] = &c;
        }
        return m;
    }();
    const auto it = kMarks.find(xb::upper(xb::alltrim(mark)));
    return it == kMarks.end() ? nullptr : it->second;
}

}  // namespace

std::optional<std::string> isoCountry(const std::string& mark) {
    const Country* c = country(mark);
    if (!c) return std::nullopt;
    return std::string(c->iso);
}

std::string addressCountryLine(const std::string& mark) {
    const Country* c = country(mark);
    if (!c) return xb::alltrim(mark);
    return std::string(c->iso) == "DE" ? std::string() : std::string(c->name);
}

bool inEu(const std::string& iso) {
    static const std::set<std::string> kEu = {"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "EL", "GR",
                                              "ES", "FI", "FR", "HR", "HU", "IE", "IT", "LT", "LU", "LV",
                                              "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK"};
    return kEu.count(iso) > 0;
}

bool reverseChargeChosen(const std::string& choice) { return xb::upper(xb::alltrim(choice)) == "J"; }

bool reverseCharge(const std::string& choice, const std::string& buyerIso, const std::string& buyerVatId, bool work) {
    if (!xb::alltrim(choice).empty()) return reverseChargeChosen(choice);
    return work && !buyerVatId.empty() && buyerIso != "DE" && inEu(buyerIso);
}

std::string missingVatIdFault(const std::string& buyerIso, const std::string& buyerVatId) {
    if (!buyerVatId.empty() || buyerIso == "DE" || !inEu(buyerIso)) return {};
    return "Die USt-IdNr. des Kunden fehlt (Feld „USt-IdNr.“ der Kundenstammdaten): ohne sie trägt eine Rechnung "
           "ohne Umsatzsteuer in ein anderes EU-Land weder Reverse Charge noch innergemeinschaftliche Lieferung";
}

std::string vatCategory(double rate, const std::string& buyerIso, const std::string& buyerVatId, bool reverse) {
    if (std::abs(rate) >= 0.005) return "S";
    if (reverse && (buyerIso == "DE" || inEu(buyerIso))) return "AE";
    if (buyerIso.empty() || buyerIso == "DE") return "E";
    if (!inEu(buyerIso)) return "G";
    return buyerVatId.empty() ? "E" : "K";
}

std::string exemptionReason(const std::string& category) {
    if (category == "AE") return "Steuerschuldnerschaft des Leistungsempfängers (§ 13b UStG)";
    if (category == "K") return "Steuerfreie innergemeinschaftliche Lieferung (§ 4 Nr. 1b UStG)";
    if (category == "G") return "Steuerfreie Ausfuhrlieferung (§ 4 Nr. 1a UStG)";
    if (category == "E") return "Umsatzsteuerfrei";
    return {};
}

std::string exemptionReasonCode(const std::string& category) { return category == "AE" ? "VATEX-EU-AE" : ""; }

}  // namespace veq
