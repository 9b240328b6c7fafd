#include "print/vatnote.h"

#include <optional>

#include "common/numbercarriers.h"
#include "common/vatcase.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "print/belegdruck.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/network.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string trimmed(const dbf::WorkArea& a, const char* field) {
    return a.hasField(field) ? xb::alltrim(fieldText(a, field)) : std::string();
}

// The ISO code of the country of a customer's or the firm's record (its field `field`);
// empty for a mark no one knows.
std::string countryOf(const dbf::WorkArea& a, const char* field) { return isoCountry(trimmed(a, field)).value_or(""); }

// What the note says in place of a reason when the customer's country mark is none the
// masters know: which one, so that the office sees it on the preview and mends the
// customer before the paper leaves (the e-invoice is refused for the same mark).
std::string unknownCountryNote(const std::string& mark) {
    return "Kein Grund der Steuerfreiheit: Länderkennzeichen \"" + mark + "\" des Kunden unbekannt";
}

}  // namespace

std::string customerVatId(const dbf::WorkArea& persdat) {
    const std::string iso = countryOf(persdat, "IKZ");
    const std::string id = vatIdIn(trimmed(persdat, "USTID"), iso);
    return id.empty() ? vatIdIn(trimmed(persdat, "STEUERID"), iso) : id;
}

std::string customerTaxNumber(const dbf::WorkArea& persdat) {
    const std::string iso = countryOf(persdat, "IKZ");
    const std::string number = germanTaxNumberIn(trimmed(persdat, "USTID"), iso);
    return number.empty() ? germanTaxNumberIn(trimmed(persdat, "STEUERID"), iso) : number;
}

namespace {

TaxIds firmTaxIdsOf(const dbf::WorkArea& efirma) {
    return firmTaxIds(trimmed(efirma, "USTID"), trimmed(efirma, "STEUERNR"), countryOf(efirma, "LAND"));
}

}  // namespace

std::string firmVatId(const dbf::WorkArea& efirma) { return firmTaxIdsOf(efirma).vatId; }

std::string firmTaxNumber(const dbf::WorkArea& efirma) { return firmTaxIdsOf(efirma).taxNumber; }

namespace {

// "J" or "N" as the job's field `field` keeps it; blank for anything else or no job.
std::string jobChoice(const dbf::WorkArea& job, const char* field) {
    if (!job.used() || job.eof()) return {};
    const std::string stated = xb::upper(trimmed(job, field));
    return stated == "J" || stated == "N" ? stated : std::string();
}

}  // namespace

std::string jobReverseCharge(const dbf::WorkArea& job) { return jobChoice(job, "REVCHARGE"); }

std::string jobVatCharged(const dbf::WorkArea& job) { return jobChoice(job, "MITUST"); }

std::string reverseChargeProposal(const std::string& stated, const dbf::WorkArea& persdat, bool work) {
    if (!stated.empty()) return stated;
    if (!persdat.used() || persdat.eof()) return "N";
    return reverseCharge(trimmed(persdat, "REVCHARGE"), isoCountry(trimmed(persdat, "IKZ")).value_or(""),
                         trimmed(persdat, "PLZ"), customerVatId(persdat), work)
               ? "J"
               : "N";
}

namespace {

// The customer master on the customer `kdnr`; nullptr when it does not hold him.
const dbf::WorkArea* customerOf(const std::string& kdnr) {
    kundeDesBelegs(kdnr);
    const dbf::WorkArea& k = dbf::workspace().area(area::PERSDAT);
    const bool known = k.used() && !k.eof() && sameWholeNumber(fieldText(k, "PERSNR"), kdnr);
    return known ? &k : nullptr;
}

}  // namespace

std::string vatIdFault(bool charged, const std::string& kdnr, const std::string& choice, bool work) {
    if (charged) return {};
    const dbf::WorkArea* k = customerOf(kdnr);
    if (!k) return {};
    const std::string vatId = customerVatId(*k);
    const std::string prefix = vatIdPrefixFault(vatId);
    if (!prefix.empty()) return prefix;
    const std::optional<std::string> country = isoCountry(trimmed(*k, "IKZ"));
    return country ? missingVatIdFault(*country, trimmed(*k, "PLZ"), vatId, reverseChargeChosen(choice), work,
                                       customerTaxNumber(*k))
                   : std::string();
}

bool noGermanVat(const dbf::WorkArea& persdat, bool work) {
    if (!persdat.used() || persdat.eof()) return false;
    // Every country of the EU is known by its marks: a mark no one knows is a country
    // outside it, not one at home. No German VAT is proposed, and the note names the mark
    // (unknownCountryNote), so that the office mends the customer before the paper leaves.
    const std::string mark = trimmed(persdat, "IKZ");
    if (!mark.empty() && !isoCountry(mark)) return true;
    return !germanVatDue(countryOf(persdat, "IKZ"), trimmed(persdat, "PLZ"), customerVatId(persdat), work);
}

std::string vatIdAbroadNote(const dbf::WorkArea& persdat, bool work) {
    if (!persdat.used() || persdat.eof()) return {};
    return vatIdAbroadFault(countryOf(persdat, "IKZ"), trimmed(persdat, "PLZ"), customerVatId(persdat), work);
}

bool readFirmRecord(const std::function<void(const dbf::WorkArea&)>& read) {
    const KeepSelected keep;
    OpenedTables tables;
    dbf::WorkArea& a = dbf::workspace().area(area::EFIRMA);
    if (!a.used()) {
        if (!os::isFile(netpath("EFIRMA", g<Folders>().stpfad) + ".dbf")) return false;
        tables.add(area::EFIRMA);
        dbf::workspace().select(area::EFIRMA);
        if (!netopen("EFIRMA", "S", 0, g<Network>().netdf, g<Folders>().stpfad) || !a.used()) return false;
    }
    a.goTop();
    if (a.eof()) return false;
    read(a);
    return true;
}

VatNote vatNote(bool charged, const std::string& kdnr, const std::string& choice, bool work) {
    if (charged) return {};
    const dbf::WorkArea* k = customerOf(kdnr);
    const bool known = k != nullptr;
    const std::string mark = known ? trimmed(*k, "IKZ") : std::string();
    const std::optional<std::string> country = isoCountry(mark);
    VatNote n;
    if (!country) {
        n.reason = unknownCountryNote(mark);
        return n;
    }
    const std::string buyerId = known ? customerVatId(*k) : std::string();
    const std::string postcode = known ? trimmed(*k, "PLZ") : std::string();
    const std::string category =
        vatCategory(0, *country, postcode, buyerId, known && reverseChargeChosen(choice), work);
    n.reason = exemptionReason(category, *country, postcode);
    if (category != "K" && category != "AE") return n;
    // The firm by its VAT id; by its tax number where it has none and may stand so (a
    // reverse charge at home asks no VAT id of the firm, a supply abroad does).
    TaxIds firm;
    readFirmRecord([&firm](const dbf::WorkArea& f) { firm = firmTaxIdsOf(f); });
    if (!firm.vatId.empty() || firmVatIdRequired(category, *country)) firm.taxNumber.clear();
    const std::string customer = labelledTaxIds({buyerId, {}}, " des Kunden");
    const std::string own = labelledTaxIds(firm, " der Firma");
    n.vatIds = customer.empty() || own.empty() ? customer + own : customer + " · " + own;
    return n;
}

}  // namespace veq
