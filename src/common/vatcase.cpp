#include "common/vatcase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "common/countrytable.h"
#include "xb/text.h"

namespace veq {

namespace {

const Country* country(const std::string& mark) {
    static const std::map<std::string, const Country*> kMarks = [] {
        std::map<std::string, const Country*> m;
        for (const Country& c : countryTable()) {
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

bool atHome(const std::string& mark) {
    const Country* c = country(mark);
    return c && std::string(c->iso) == "DE";
}

bool inEu(const std::string& iso) {
    static const std::set<std::string> kEu = {"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "EL", "GR",
                                              "ES", "FI", "FR", "HR", "HU", "IE", "IT", "LT", "LU", "LV",
                                              "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK"};
    return kEu.count(iso) > 0;
}

namespace {

// The territories of EU members (and Germany's own) that lie outside the EU's VAT
// territory (Art. 6 of the VAT directive, § 1 Abs. 2 UStG), and those under a member's
// post that lie outside the EU (Art. 355 TFEU: France's overseas collectivities of the
// Pacific and its southern lands, Greenland and the Faroe Islands under Denmark's), by
// their country and the range of their post codes, as the post codes read without a
// country mark. Monaco's 980xx are France's VAT territory.
struct Territory {
    const char* iso;
    const char* from;
    const char* to;
    const char* name;
};
const Territory kTerritories[] = {
    {"DE", "78266", "78266", "Büsingen am Hochrhein"},
    {"DE", "27498", "27498", "Helgoland"},
    {"IT", "23041", "23041", "Livigno"},
    {"IT", "22061", "22061", "Campione d'Italia"},
    {"ES", "35000", "35999", "Kanarische Inseln"},
    {"ES", "38000", "38999", "Kanarische Inseln"},
    {"ES", "51000", "51999", "Ceuta"},
    {"ES", "52000", "52999", "Melilla"},
    {"FI", "22000", "22999", "Åland"},
    {"GR", "63086", "63087", "Berg Athos"},
    {"FR", "97100", "97699", "französisches Überseegebiet"},
    {"FR", "98400", "98499", "französisches Überseegebiet"},
    {"FR", "98600", "98699", "Wallis und Futuna"},
    {"FR", "98700", "98799", "Französisch-Polynesien"},
    {"FR", "98800", "98899", "Neukaledonien"},
    {"DK", "3900", "3999", "Grönland"},
    {"DK", "100", "999", "Färöer"},
};

// A post code as the territories' table reads it: without a country mark before it
// ("D-78266", "DE 27498", "E-35001", "AX-22100", "GR 630 86") and without blanks.
std::string bareCode(const std::string& postcode) {
    std::string plz = xb::upper(xb::alltrim(postcode));
    const std::size_t digit = plz.find_first_of("0123456789");
    if (digit != std::string::npos && digit > 0) {
        const std::string mark = plz.substr(0, digit);
        const bool onlyMark = std::all_of(mark.begin(), mark.end(), [](char ch) {
            return std::isalpha(static_cast<unsigned char>(ch)) || ch == '-' || ch == ' ';
        });
        if (onlyMark) plz = plz.substr(digit);
    }
    std::string bare;
    for (const char ch : plz)
        if (ch != ' ') bare += ch;
    return bare;
}

// Monaco belongs to the French VAT territory: its businesses hold French VAT ids. A place
// of an excluded territory lies outside it.
bool inEuVatTerritory(const std::string& iso, const std::string& postcode) {
    return (inEu(iso) || iso == "MC") && placeOutsideVatTerritory(iso, postcode).empty();
}

// A buyer in Northern Ireland: Northern Ireland's own code, or the United Kingdom's with
// a post code of Northern Ireland ("BT" and a digit) or a VAT id of "XI".
bool northernIreland(const std::string& iso, const std::string& postcode, const std::string& vatId) {
    if (iso == "XI") return true;
    const std::string plz = xb::upper(xb::alltrim(postcode));
    const bool bt = plz.size() > 2 && plz.rfind("BT", 0) == 0 && std::isdigit(static_cast<unsigned char>(plz[2]));
    return iso == "GB" && (bt || vatId.rfind("XI", 0) == 0);
}

// A supply the EU's VAT rules reach: to a buyer in its VAT territory, or goods alone
// (`work` false) to one in Northern Ireland, whose goods follow the EU's rules whatever
// id he gives (a German, another member state's or a malformed one makes no intra-
// community supply there: vatIdOfHisPlace); its services follow the United Kingdom's,
// so work there lies outside.
bool underEuVatRules(const std::string& iso, const std::string& postcode, const std::string& vatId, bool work) {
    if (inEuVatTerritory(iso, postcode)) return true;
    return !work && northernIreland(iso, postcode, vatId);
}

}  // namespace

namespace {

// The forms of the VAT ids the member states (and Northern Ireland, "XI") issue, after
// the two letters of the state: "#" a digit, "@" a letter, "?" a letter or a digit, every
// other character itself.
const std::map<std::string, std::vector<std::string>>& vatIdForms() {
    static const std::map<std::string, std::vector<std::string>> kForms = {
        {"AT", {"U########"}},
        {"BE", {"##########"}},
        {"BG", {"#########", "##########"}},
        {"CY", {"########@"}},
        {"CZ", {"########", "#########", "##########"}},
        {"DE", {"#########"}},
        {"DK", {"########"}},
        {"EE", {"#########"}},
        {"EL", {"#########"}},
        {"ES", {"?#######?"}},
        {"FI", {"########"}},
        {"FR", {"??#########"}},
        {"HR", {"###########"}},
        {"HU", {"########"}},
        {"IE", {"#?#####@", "#######@@"}},
        {"IT", {"###########"}},
        {"LT", {"#########", "############"}},
        {"LU", {"########"}},
        {"LV", {"###########"}},
        {"MT", {"########"}},
        {"NL", {"#########B##"}},
        {"PL", {"##########"}},
        {"PT", {"#########"}},
        {"RO", {"##", "###", "####", "#####", "######", "#######", "########", "#########", "##########"}},
        {"SE", {"############"}},
        {"SI", {"########"}},
        {"SK", {"##########"}},
        {"XI", {"#########", "############", "GD###", "HA###"}},
    };
    return kForms;
}

bool fitsForm(std::string_view number, std::string_view form) {
    if (number.size() != form.size()) return false;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const auto ch = static_cast<unsigned char>(number[i]);
        const bool digit = std::isdigit(ch) != 0, letter = std::isupper(ch) != 0;
        const bool fits = form[i] == '#' ? digit : form[i] == '@' ? letter : form[i] == '?' ? digit || letter
                                                                                            : number[i] == form[i];
        if (!fits) return false;
    }
    return true;
}

// Whether a VAT id is of the form a member state issues: its code ("EL" for Greece, never
// "GR"; Northern Ireland's "XI") and the number in one of that state's forms.
bool memberStateVatId(const std::string& vatId) {
    if (vatId.size() < 2) return false;
    const auto forms = vatIdForms().find(vatId.substr(0, 2));
    if (forms == vatIdForms().end()) return false;
    const std::string_view number = std::string_view(vatId).substr(2);
    return std::any_of(forms->second.begin(), forms->second.end(),
                       [&](const std::string& form) { return fitsForm(number, form); });
}

}  // namespace

bool foreignEuVatId(const std::string& vatId) { return vatId.rfind("DE", 0) != 0 && memberStateVatId(vatId); }

namespace {

// Whether the customer's VAT id makes him a business of another member state where he
// is: in Northern Ireland an id of "XI" alone, which the United Kingdom issues to the
// businesses there that trade goods under the EU's rules (a business there under an
// id of a member state or of Great Britain is charged German VAT: whether that state
// takes its acquisition is nothing the firm can show, and a supply wrongly left free
// of VAT is the firm's to pay); elsewhere an id of another member state
// (foreignEuVatId).
bool vatIdOfHisPlace(const std::string& iso, const std::string& postcode, const std::string& vatId) {
    if (northernIreland(iso, postcode, vatId)) return vatId.rfind("XI", 0) == 0 && memberStateVatId(vatId);
    return foreignEuVatId(vatId);
}

}  // namespace

bool euBusinessAbroad(const std::string& buyerIso, const std::string& buyerPostcode, const std::string& buyerVatId,
                      bool work) {
    return vatIdOfHisPlace(buyerIso, buyerPostcode, buyerVatId) && buyerIso != "DE" &&
           underEuVatRules(buyerIso, buyerPostcode, buyerVatId, work);
}

std::string vatIdAbroadFault(const std::string& buyerIso, const std::string& buyerPostcode,
                             const std::string& buyerVatId, bool work) {
    if (buyerVatId.empty() || buyerIso.empty() || buyerIso == "DE" ||
        vatIdOfHisPlace(buyerIso, buyerPostcode, buyerVatId) || !underEuVatRules(buyerIso, buyerPostcode, buyerVatId, work))
        return {};
    const std::string whose = buyerVatId.rfind("DE", 0) == 0 ? "ist eine deutsche"
                              : northernIreland(buyerIso, buyerPostcode, buyerVatId)
                                  ? "ist keine nordirische (XI)"
                                  : "ist keine eines anderen EU-Staats";
    return "USt-IdNr. des Kunden „" + buyerVatId + "“ " + whose + ": " +
           (germanVatDue(buyerIso, buyerPostcode, buyerVatId, work) ? "deutsche USt" : "Leistungsort im Ausland") +
           ", kein Reverse Charge";
}

namespace {

// Work (`work`) for a customer without a VAT id in another EU country's VAT territory:
// a trades firm's work is work on land, its place where the land lies (§ 3a Abs. 3 Nr. 1
// UStG), so it is not taxed at home; the firm owes that country's VAT there.
bool workForAPrivateCustomerInTheEu(const std::string& buyerIso, const std::string& buyerPostcode,
                                    const std::string& buyerVatId, bool work) {
    return work && !foreignEuVatId(buyerVatId) && buyerIso != "DE" && inEuVatTerritory(buyerIso, buyerPostcode);
}

}  // namespace

bool germanVatDue(const std::string& buyerIso, const std::string& buyerPostcode, const std::string& buyerVatId,
                  bool work) {
    if (buyerIso.empty()) return true;
    if (buyerIso == "DE") return placeOutsideVatTerritory(buyerIso, buyerPostcode).empty();
    return underEuVatRules(buyerIso, buyerPostcode, buyerVatId, work) &&
           !euBusinessAbroad(buyerIso, buyerPostcode, buyerVatId, work) &&
           !workForAPrivateCustomerInTheEu(buyerIso, buyerPostcode, buyerVatId, work);
}

bool reverseChargeChosen(const std::string& choice) { return xb::upper(xb::alltrim(choice)) == "J"; }

bool reverseCharge(const std::string& choice, const std::string& buyerIso, const std::string& buyerPostcode,
                   const std::string& buyerVatId, bool work) {
    if (!xb::alltrim(choice).empty()) return reverseChargeChosen(choice);
    return work && euBusinessAbroad(buyerIso, buyerPostcode, buyerVatId, work);
}

std::string missingVatIdFault(const std::string& buyerIso, const std::string& buyerPostcode,
                              const std::string& buyerVatId, bool reverse, bool work,
                              const std::string& buyerTaxNumber) {
    if (vatIdOfHisPlace(buyerIso, buyerPostcode, buyerVatId) || buyerIso == "DE" ||
        !underEuVatRules(buyerIso, buyerPostcode, buyerVatId, work))
        return {};
    if (!reverse && workForAPrivateCustomerInTheEu(buyerIso, buyerPostcode, buyerVatId, work)) return {};
    const std::string held = buyerTaxNumber.empty() ? std::string()
                                                    : ", das Feld hält die Steuernummer „" + buyerTaxNumber + "“, die keine ist";
    const std::string which = buyerVatId.empty() ? "Die USt-IdNr. des Kunden fehlt"
                                                 : "Die USt-IdNr. des Kunden „" + buyerVatId +
                                                       "“ ist keine eines anderen EU-Mitgliedstaats";
    return which + " (Feld „USt-IdNr.“ der Kundenstammdaten" + held +
           "): ohne sie trägt eine Rechnung ohne Umsatzsteuer in ein anderes EU-Land weder Reverse Charge noch "
           "innergemeinschaftliche Lieferung";
}

bool vatIdPrefixKnown(const std::string& vatId) {
    static const std::set<std::string> kPrefixes = {
        "AD", "AE", "AF", "AG", "AI", "AL", "AM", "AO", "AQ", "AR", "AS", "AT", "AU", "AW", "AX", "AZ", "BA", "BB",
        "BD", "BE", "BF", "BG", "BH", "BI", "BL", "BJ", "BM", "BN", "BO", "BQ", "BR", "BS", "BT", "BV", "BW", "BY",
        "BZ", "CA", "CC", "CD", "CF", "CG", "CH", "CI", "CK", "CL", "CM", "CN", "CO", "CR", "CU", "CV", "CW", "CX",
        "CY", "CZ", "DE", "DJ", "DK", "DM", "DO", "DZ", "EC", "EE", "EG", "EH", "EL", "ER", "ES", "ET", "FI", "FJ",
        "FK", "FM", "FO", "FR", "GA", "GB", "GD", "GE", "GF", "GG", "GH", "GI", "GL", "GM", "GN", "GP", "GQ",
        "GS", "GT", "GU", "GW", "GY", "HK", "HM", "HN", "HR", "HT", "HU", "ID", "IE", "IL", "IM", "IN", "IO", "IQ",
        "IR", "IS", "IT", "JE", "JM", "JO", "JP", "KE", "KG", "KH", "KI", "KM", "KN", "KP", "KR", "KW", "KY", "KZ",
        "LA", "LB", "LC", "LI", "LK", "LR", "LS", "LT", "LU", "LV", "LY", "MA", "MC", "MD", "ME", "MF", "MG", "MH",
        "MK", "ML", "MM", "MN", "MO", "MP", "MQ", "MR", "MS", "MT", "MU", "MV", "MW", "MX", "MY", "MZ", "NA", "NC",
        "NE", "NF", "NG", "NI", "NL", "NO", "NP", "NR", "NU", "NZ", "OM", "PA", "PE", "PF", "PG", "PH", "PK", "PL",
        "PM", "PN", "PR", "PS", "PT", "PW", "PY", "QA", "RE", "RO", "RS", "RU", "RW", "SA", "SB", "SC", "SD", "SE",
        "SG", "SH", "SI", "SJ", "SK", "SL", "SM", "SN", "SO", "SR", "ST", "SV", "SX", "SY", "SZ", "TC", "TD", "TF",
        "TG", "TH", "TJ", "TK", "TL", "TM", "TN", "TO", "TR", "TT", "TV", "TW", "TZ", "UA", "UG", "UM", "US", "UY",
        "UZ", "VA", "VC", "VE", "VG", "VI", "VN", "VU", "WF", "WS", "XI", "YE", "YT", "ZA", "ZM", "ZW"};
    return vatId.size() > 2 && kPrefixes.count(vatId.substr(0, 2)) > 0;
}

namespace {

// The letters of what stands before the first digit, in lower case; none where it holds
// anything but letters, ".", "-", ":" and blanks.
std::optional<std::string> labelLetters(const std::string& label) {
    std::string letters;
    for (const char ch : label) {
        if (std::isalpha(static_cast<unsigned char>(ch))) letters += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        else if (ch != '.' && ch != '-' && ch != ':' && ch != ' ') return std::nullopt;
    }
    return letters;
}

// The label of a tax number ("St.-Nr.", "StNr:", "Steuer-Nr.", "Steuernummer").
bool taxNumberLabel(const std::string& letters) {
    return letters == "stnr" || letters == "steuernr" || letters == "steuernummer";
}

}  // namespace

std::string germanTaxNumberIn(const std::string& typed, const std::string& iso) {
    const std::string t = xb::alltrim(typed);
    const std::size_t first = t.find_first_of("0123456789");
    if (first == std::string::npos) return {};
    const std::optional<std::string> label = labelLetters(t.substr(0, first));
    if (!label || !(label->empty() || taxNumberLabel(*label) || *label == "de")) return {};
    const std::string number = t.substr(first);
    std::size_t digits = 0;
    bool slash = false;
    for (const char ch : number) {
        if (std::isdigit(static_cast<unsigned char>(ch))) ++digits;
        else if (ch == '/') slash = true;
        else if (ch != ' ' && ch != '-') return {};
    }
    if (digits < 10 || digits > 13) return {};
    // "DE" begins a VAT id unless a slash, which no VAT id has, parts the digits.
    if (*label == "de") return slash ? number : std::string();
    // Digits alone, or parted by blanks or dashes, are a VAT id without its country's
    // letters abroad (Belgium's, Italy's, Sweden's have as many); only a slash, a label
    // or a customer at home makes them a tax number.
    return slash || first > 0 || iso == "DE" ? number : std::string();
}

bool germanTaxNumber(const std::string& typed, const std::string& iso) { return !germanTaxNumberIn(typed, iso).empty(); }

std::string vatIdIn(const std::string& typed, const std::string& iso) {
    return germanTaxNumber(typed, iso) ? std::string() : xb::upper(xb::strtran(xb::alltrim(typed), " ", ""));
}

std::string germanVatIdFault(const std::string& vatId, const std::string& whose) {
    if (vatId.rfind("DE", 0) != 0) return {};
    const std::string digits = vatId.substr(2);
    const bool nine = digits.size() == 9 &&
                      std::all_of(digits.begin(), digits.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); });
    if (nine) return {};
    return "Die USt-IdNr. " + whose + " „" + vatId +
           "“ ist keine: eine deutsche besteht aus DE und 9 Ziffern; eine Steuernummer mit „/“ eingeben "
           "(12/345/67890)";
}

TaxIds firmTaxIds(const std::string& ustid, const std::string& steuernr, const std::string& iso) {
    const std::string own = xb::alltrim(steuernr);
    return {vatIdIn(ustid, iso), own.empty() ? germanTaxNumberIn(ustid, iso) : own};
}

std::string labelledTaxIds(const TaxIds& ids, const std::string& whose) {
    std::string out;
    if (!ids.taxNumber.empty()) out = "Steuernummer" + whose + ": " + ids.taxNumber;
    if (!ids.vatId.empty()) out += (out.empty() ? "" : " · ") + ("USt-IdNr." + whose + ": " + ids.vatId);
    return out;
}

std::string vatIdPrefixFault(const std::string& vatId) {
    const std::string field = " (Feld „USt-IdNr.“ der Kundenstammdaten)";
    if (vatId.empty()) return {};
    if (vatIdPrefixKnown(vatId)) {
        const std::string german = germanVatIdFault(vatId, "des Kunden");
        return german.empty() ? german : german + field;
    }
    if (vatId.rfind("UK", 0) == 0)
        return "Die USt-IdNr. des Kunden „" + vatId + "“ beginnt mit UK: für das Vereinigte Königreich GB eingeben" +
               field;
    return "Die USt-IdNr. des Kunden „" + vatId +
           "“ beginnt nicht mit der Länderkennung ihres Landes (ISO 3166-1; Griechenland EL, Nordirland XI)" + field;
}

std::string placeOutsideVatTerritory(const std::string& buyerIso, const std::string& buyerPostcode) {
    const std::string plz = bareCode(buyerPostcode);
    for (const Territory& t : kTerritories)
        if (buyerIso == t.iso && plz.size() == std::string(t.from).size() && plz >= t.from && plz <= t.to &&
            std::all_of(plz.begin(), plz.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); }))
            return t.name;
    return {};
}

std::string vatCategory(double rate, const std::string& buyerIso, const std::string& buyerPostcode,
                        const std::string& buyerVatId, bool reverse, bool work) {
    if (std::abs(rate) >= 0.005) return "S";
    if (!placeOutsideVatTerritory(buyerIso, buyerPostcode).empty() && buyerIso == "DE") return work ? "O" : "G";
    if (reverse && (buyerIso == "DE" || underEuVatRules(buyerIso, buyerPostcode, buyerVatId, work))) return "AE";
    if (buyerIso.empty() || buyerIso == "DE") return "E";
    if (euBusinessAbroad(buyerIso, buyerPostcode, buyerVatId, work)) return "K";
    if (workForAPrivateCustomerInTheEu(buyerIso, buyerPostcode, buyerVatId, work)) return "O";
    if (underEuVatRules(buyerIso, buyerPostcode, buyerVatId, work)) return "E";
    return work ? "O" : "G";
}

bool firmVatIdRequired(const std::string& category, const std::string& buyerIso) {
    return category == "K" || category == "G" || (category == "AE" && buyerIso != "DE");
}

std::string exemptionReason(const std::string& category, const std::string& buyerIso, const std::string& buyerPostcode) {
    const std::string place = placeOutsideVatTerritory(buyerIso, buyerPostcode);
    if ((category == "G" || category == "O") && !place.empty() && buyerIso == "DE")
        return (category == "O" ? "Nicht im Inland steuerbar: " : "Ohne deutsche USt: ") + place +
               " ist Ausland (§ 1 Abs. 2 UStG)";
    // Each reason fits the printout's note line (80 characters) with the longest place.
    if (category == "G" && !place.empty()) return "Steuerfreie Ausfuhrlieferung (§ 4 Nr. 1a UStG): " + place;
    if (category == "O")
        return "Nicht im Inland steuerbare Leistung, Leistungsort " + (place.empty() ? std::string("im Ausland") : place);
    if (category == "AE") return "Steuerschuldnerschaft des Leistungsempfängers (§ 13b UStG)";
    if (category == "K") return "Steuerfreie innergemeinschaftliche Lieferung (§ 4 Nr. 1b UStG)";
    if (category == "G") return "Steuerfreie Ausfuhrlieferung (§ 4 Nr. 1a UStG)";
    if (category == "E") return "Umsatzsteuerfrei";
    return {};
}

std::string exemptionReasonCode(const std::string& category) {
    if (category == "AE") return "VATEX-EU-AE";
    return category == "O" ? "VATEX-EU-O" : "";
}

}  // namespace veq
