#include "print/buchungsnummer.h"

#include "tables/ledgerlayouts.h"
#include "xb/text.h"

namespace veq {

namespace {

// The ninth correction's ending, the longest one a document number leaves room for.
constexpr std::string_view kLaengsteEndung = "/K9";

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
            return nummer + "/S";
        case Buchungsart::Berichtigung:
            return nummer + "/K" + std::to_string(n);
        case Buchungsart::Beleg:
            break;
    }
    return nummer;
}

bool passtInBuchungsdatei(std::string_view nummer) { return xb::len(xb::rtrim(nummer)) <= buchungsnummerBreite(); }

std::size_t laengsteBelegnummer() { return buchungsnummerBreite() - kLaengsteEndung.size(); }

std::string belegnummerZuLang(std::string_view nummer) {
    const std::size_t laenge = xb::len(xb::alltrim(nummer));
    if (laenge <= laengsteBelegnummer()) return {};
    const std::string hoechstens = std::to_string(laengsteBelegnummer());
    return "hat " + std::to_string(laenge) + " Zeichen, eine Belegnummer höchstens " + hoechstens +
           " (so tragen ihre Buchungen …/S und …/K1 bis …/K9 sie ganz)";
}

}  // namespace veq
