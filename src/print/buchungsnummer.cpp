#include "print/buchungsnummer.h"

#include <algorithm>

#include "tables/ledgerlayouts.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr std::string_view kVerrechnung = "/S";
constexpr std::string_view kBerichtigung = "/K";
// Short enough that DEBIT's BTEXT holds it whole beside the longest document number.
constexpr std::string_view kVerrechnungstext = "Verrechnet mit Rg. ";

// The count after "/K" at the end of `nummer` (no leading zero, as std::to_string writes
// it), where it ends with one after a document number; 0 where not.
int berichtigungszahl(std::string_view nummer) {
    const std::size_t k = nummer.rfind(kBerichtigung);
    if (k == std::string_view::npos || k == 0) return 0;
    const std::string_view zahl = nummer.substr(k + kBerichtigung.size());
    if (zahl.empty() || zahl.size() > 9 || zahl.front() == '0' ||
        !std::all_of(zahl.begin(), zahl.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(std::string(zahl));
}

// The document number before the ending of `nummer` whose ending is `laenge` long.
std::string vorEndung(std::string_view nummer, std::size_t laenge) {
    return std::string(nummer.substr(0, nummer.size() - laenge));
}

}  // namespace

std::size_t buchungsnummerBreite() {
    for (const auto& f : debitstruct())
        if (xb::upper(f.name) == "RNR") return static_cast<std::size_t>(f.len);
    return 0;
}

std::string buchungsnummer(std::string_view beleg, Buchungsart art, int n) {
    const std::string nummer = xb::upper(xb::alltrim(beleg));
    switch (art) {
        case Buchungsart::Verrechnung:
            return nummer + std::string(kVerrechnung);
        case Buchungsart::Berichtigung:
            return nummer + std::string(kBerichtigung) + std::to_string(n);
        case Buchungsart::Beleg:
            break;
    }
    return nummer;
}

Buchung buchungVon(std::string_view text) {
    const std::string nummer = xb::upper(xb::alltrim(text));
    const std::string_view v(nummer);
    if (v.size() > kVerrechnung.size() && v.ends_with(kVerrechnung)) {
        Buchung b{vorEndung(v, kVerrechnung.size()), Buchungsart::Verrechnung, 0};
        if (const int n = berichtigungszahl(b.beleg); n > 0) {
            b.n = n;
            b.beleg = vorEndung(b.beleg, kBerichtigung.size() + std::to_string(n).size());
        }
        return b;
    }
    if (const int n = berichtigungszahl(v); n > 0)
        return {vorEndung(v, kBerichtigung.size() + std::to_string(n).size()), Buchungsart::Berichtigung, n};
    return {nummer, Buchungsart::Beleg, 0};
}

std::string verrechnungstext(std::string_view schlussrechnung) {
    return std::string(kVerrechnungstext) + xb::upper(xb::alltrim(schlussrechnung));
}

std::string verrechnendeRechnung(std::string_view buchungstext) {
    const std::string text = xb::rtrim(buchungstext);
    if (!std::string_view(text).starts_with(kVerrechnungstext)) return {};
    const std::string nummer = text.substr(kVerrechnungstext.size());
    // What the maker wrote: a document number whole, upper case, no blank around it.
    if (nummer.empty() || nummer != xb::upper(xb::alltrim(nummer)) || !belegnummerFehler(nummer).empty()) return {};
    return nummer;
}

bool passtInBuchungsdatei(std::string_view nummer) { return xb::len(xb::rtrim(nummer)) <= buchungsnummerBreite(); }

std::size_t laengsteBelegnummer() {
    const std::size_t endung = std::max(buchungsnummer("", Buchungsart::Verrechnung).size(),
                                        buchungsnummer("", Buchungsart::Berichtigung, kHoechsteBerichtigung).size());
    return buchungsnummerBreite() - endung;
}

std::string belegnummerFehler(std::string_view text) {
    const std::string nummer = xb::upper(xb::alltrim(text));
    const std::size_t laenge = xb::len(nummer);
    if (laenge > laengsteBelegnummer()) {
        const std::string hoechstens = std::to_string(laengsteBelegnummer());
        return "hat " + std::to_string(laenge) + " Zeichen, eine Belegnummer höchstens " + hoechstens +
               " (so tragen ihre Buchungen …/S und …/K1 bis …/K" + std::to_string(kHoechsteBerichtigung) + " sie ganz)";
    }
    const Buchung b = buchungVon(nummer);
    switch (b.art) {
        case Buchungsart::Verrechnung:
            return "hat die Form der Verrechnung von Teilrechnung " + b.beleg + " (…/S), eine Belegnummer endet nie so";
        case Buchungsart::Berichtigung:
            return "hat die Form der " + std::to_string(b.n) + ". Berichtigung von Beleg " + b.beleg + " (…/K" +
                   std::to_string(b.n) + "), eine Belegnummer endet nie auf /K mit einer Zahl";
        case Buchungsart::Beleg:
            break;
    }
    return {};
}

}  // namespace veq
