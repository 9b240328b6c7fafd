/*
 * Decides whether two records under one customer number mean the same customer. Records are read
 * through a function from field name to text, so the comparison does not care where a record comes
 * from. likeness sorts the pair into four cases, and sameCustomerAsked turns them into yes or no,
 * asking the user only in the two doubtful ones.
 */
#include "maintenance/archivedcustomer.h"

#include "common/numbercarriers.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "maintenance/archivdialogs.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kNames[] = {"KURZNAME", "NAME", "VORNAME", "ADR1", "ADR2"};
constexpr const char* kAddress[] = {"ADR3", "PLZ", "ORT", "TEILORT", "IKZ"};

std::string compared(const CustomerFields& a, const char* field) { return xb::upper(xb::alltrim(a(field))); }

// All fields of the group must match; two empty fields count as equal, which is why likeness also
// asks whether a group says anything.
template <std::size_t N>
bool agree(const CustomerFields& one, const CustomerFields& other, const char* const (&fields)[N]) {
    for (const char* f : fields)
        if (compared(one, f) != compared(other, f)) return false;
    return true;
}

// Whether the record names its customer beyond the short name, a search key that two
// customers may share.
bool namedBeyondShortName(const CustomerFields& a) {
    for (const char* f : kNames)
        if (std::string_view(f) != "KURZNAME" && !compared(a, f).empty()) return true;
    return false;
}

}  // namespace

// The function keeps a reference to the area, not a copy of the record: it reads whichever record
// the area stands on when called, and must not outlive it.
CustomerFields fieldsOf(const dbf::WorkArea& a) {
    return [&a](const char* field) { return a.hasField(field) ? fieldText(a, field) : std::string(); };
}

Likeness likeness(const CustomerFields& one, const CustomerFields& other) {
    if (!sameWholeNumber(one("PERSNR"), other("PERSNR"))) return Likeness::Other;
    const bool names = agree(one, other, kNames), address = agree(one, other, kAddress);
    if (names && address) return Likeness::Same;
    if (names && namedBeyondShortName(one)) return Likeness::Moved;
    // Two records without a street may agree in empty address fields alone; that does not make
    // them a renamed customer.
    if (address && !compared(one, "ADR3").empty()) return Likeness::Renamed;
    return Likeness::Other;
}

std::string customerNamed(const CustomerFields& a) {
    std::string details;
    auto add = [&details](const std::string& part) {
        if (!part.empty()) details += (details.empty() ? "" : ", ") + part;
    };
    // The outer trim removes the blank left over when one of the two names is empty.
    add(xb::alltrim(xb::alltrim(a("VORNAME")) + " " + xb::alltrim(a("NAME"))));
    add(xb::alltrim(a("ADR1")));
    add(xb::alltrim(a("ADR3")));
    add(xb::alltrim(xb::alltrim(a("PLZ")) + " " + xb::alltrim(a("ORT"))));
    return "Kunde " + xb::alltrim(a("PERSNR")) + " " + xb::alltrim(a("KURZNAME")) +
           (details.empty() ? "" : " (" + details + ")");
}

bool sameCustomerAsked(const CustomerFields& kept, const CustomerFields& coming, const std::string& title,
                       const std::string& helpId, const std::string& keptSide, const std::string& comingSide) {
    std::string differs;
    switch (likeness(kept, coming)) {
    case Likeness::Same: return true;
    // Refused without a question or message; telling the user is left to the caller.
    case Likeness::Other: return false;
    case Likeness::Moved: differs = "gleicher Name, andere Anschrift"; break;
    case Likeness::Renamed: differs = "gleiche Anschrift, anderer Name"; break;
    }
    return askYesNo(title, helpId,
                    {"Kundennummer " + xb::alltrim(kept("PERSNR")) + ": " + differs,
                     keptSide + ": " + customerNamed(kept), comingSide + ": " + customerNamed(coming)},
                    "Derselbe Kunde J/N", "N");
}

}  // namespace veq
