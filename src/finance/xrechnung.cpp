#include "finance/xrechnung.h"

#include <algorithm>
#include <cmath>

#include "common/leitwegid.h"
#include "common/nbox.h"
#include "common/numbercarriers.h"
#include "common/vatcase.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/belegdruck.h"
#include "print/pkorval.h"
#include "print/vatnote.h"
#include "report/error.h"
#include "report/facturx.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/messages.h"
#include "state/printoptions.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string trimmed(const dbf::WorkArea& a, const char* field) {
    return a.hasField(field) ? xb::alltrim(fieldText(a, field)) : std::string();
}

std::string joined(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    return b.empty() ? a : a + " " + b;
}

double roundedToCents(double v) { return std::round(v * 100) / 100; }

// "2,0 %", as the printout writes it.
std::string percent(double v) { return xb::strtran(xb::alltrim(xb::str(v, 5, 1)), ".", ",") + " %"; }

// The firm's record (EFIRMA).
CiiParty seller(std::string& iban, std::string& bic) {
    CiiParty s;
    readFirmRecord([&](const dbf::WorkArea& a) {
        s.name = trimmed(a, "FIRMA");
        s.street = trimmed(a, "STRASSE");
        s.postcode = trimmed(a, "PLZ");
        s.town = trimmed(a, "ORT");
        setCountry(s, trimmed(a, "LAND"));
        s.vatId = firmVatId(a);
        s.taxNumber = firmTaxNumber(a);
        s.registration = trimmed(a, "REGISTER");
        s.contact = trimmed(a, "GF");
        if (s.contact.empty()) s.contact = joined(trimmed(a, "VORNAME"), trimmed(a, "NAME"));
        s.phone = trimmed(a, "TELEFON");
        s.mail = trimmed(a, "MAIL");
        iban = xb::upper(trimmed(a, "IBAN"));
        bic = xb::upper(trimmed(a, "BIC"));
    });
    return s;
}

// The customer of the invoice (PERSDAT, area 9), when the master holds it; whether he
// owes the VAT as the invoice chose (`reverseCharge`, "J"/"N").
CiiParty buyer(const std::string& kdnr, const std::string& reverseCharge) {
    CiiParty b;
    dbf::WorkArea& a = dbf::workspace().area(area::PERSDAT);
    if (xb::alltrim(kdnr).empty() || !a.used()) return b;
    kundeDesBelegs(kdnr);
    if (a.eof() || !sameWholeNumber(fieldText(a, "PERSNR"), kdnr)) return b;
    b.name = trimmed(a, "ADR1");
    if (b.name.empty()) b.name = joined(trimmed(a, "VORNAME"), trimmed(a, "NAME"));
    b.street = trimmed(a, "ADR3");
    b.postcode = trimmed(a, "PLZ");
    b.town = trimmed(a, "ORT");
    setCountry(b, trimmed(a, "IKZ"));
    b.mail = trimmed(a, "ADR4");
    b.leitwegId = xb::upper(trimmed(a, "LEITWEGID"));
    b.needsLeitwegId = trimmed(a, "XRECHNUNG") == "J";
    b.vatId = customerVatId(a);
    b.taxNumber = customerTaxNumber(a);
    b.reverseCharge = reverseChargeChosen(reverseCharge);
    return b;
}

bool priced(const PrintLine& l) { return l.EPREIS != 0 || l.GPREIS != 0 || l.ZWPREIS != 0; }

// The priced lines as printed: a line with a quantity; texts, title sums and
// percentage lines have none, an alternative position is not billed. In the full
// layout the prices stand on the breakdown lines below it (wage, material or both,
// marked "S"), the unit price and total on the last of them; the position's texts may
// stand between.
// A negative price is written as a negative quantity at the positive price; a price of
// more units than one (a price per 100 m) with its base quantity.
std::vector<CiiLine> pricedLines(const std::vector<PrintLine>& printed) {
    std::vector<CiiLine> lines;
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const PrintLine& l = printed[i];
        if (l.continuation || l.deleted || l.alternative || l.MENGE == 0) continue;
        CiiLine c;
        c.id = xb::alltrim(l.POS);
        if (c.id.empty()) c.id = std::to_string(lines.size() + 1);
        c.articleId = xb::alltrim(l.ARTSCH);
        c.name = xb::alltrim(l.ARTTEXT);
        if (c.name.empty()) c.name = xb::alltrim(l.TITEL);
        c.unit = l.ME;
        c.quantity = l.MENGE;
        c.netPrice = l.EPREIS;
        c.baseQuantity = l.PE;
        c.lineNet = l.GPREIS;
        // The breakdown ends with its total; the spacer, the next position or a line
        // priced otherwise (a surcharge, a title's sum) ends the search before one.
        bool breakdown = false;
        for (std::size_t j = i + 1; j < printed.size(); ++j) {
            const PrintLine& b = printed[j];
            if (b.continuation || b.deleted) continue;
            if (b.MENGE != 0) break;
            if (priced(b) && b.ALT == "S") {
                breakdown = true;
                if (b.EPREIS != 0 || b.GPREIS != 0) c.netPrice = b.EPREIS, c.baseQuantity = b.PE, c.lineNet = b.GPREIS;
                if (b.GPREIS != 0) break;
                continue;
            }
            if (breakdown || priced(b) || xb::alltrim(b.ARTTEXT + b.TITEL).empty()) break;
        }
        if (c.netPrice < 0) c.netPrice = -c.netPrice, c.quantity = -c.quantity;
        c.lineNet = roundedToCents(c.lineNet);
        lines.push_back(c);
    }
    return lines;
}

void adjust(std::vector<CiiAdjustment>& list, double amount, const std::string& reason) {
    if (std::abs(amount) < 0.005) return;
    list.push_back({amount > 0, roundedToCents(std::abs(amount)), reason});
}

// The first title the printout shows, the name of a lump sum.
std::string firstTitle(const std::vector<PrintLine>& printed) {
    for (const PrintLine& l : printed)
        if (!l.continuation && !l.deleted && !xb::alltrim(l.TITEL).empty()) return xb::alltrim(l.TITEL);
    return "Pauschale";
}

// The reason of a surcharge or discount as the printout gives it: the texts typed for
// it, as printed under it, or its label where none was typed.
std::string printedReason(const std::vector<std::string>& texts, const std::string& label) {
    std::string reason;
    for (const std::string& t : texts)
        if (!xb::alltrim(t).empty()) reason += (reason.empty() ? "" : ", ") + xb::alltrim(t);
    return reason.empty() ? xb::alltrim(label) : reason;
}

// The overhead, project surcharge and discount blocks, and the surcharges on ranges of
// lines the printout states, so that lines, allowances and charges sum to the printed
// net. An amount that stands on no priced line (a lump sum on a title) is the invoice's
// one line item. A difference the printout states no reason for is balanced by
// nothing: the invoice's sums then disagree, and the check before writing refuses it.
std::vector<CiiAdjustment> adjustments(const PassVars& w, const std::vector<PrintLine>& printed,
                                       std::vector<CiiLine>& lines) {
    std::vector<CiiAdjustment> list;
    adjust(list, w.inssum,
           printedReason({w.instext1, w.instext2, w.instext3, w.instext4}, w.inssum < 0 ? w.masktex22 : w.masktex21));
    adjust(list, w.prosum,
           printedReason({w.protext1, w.protext2, w.protext3, w.protext4}, w.prosum < 0 ? w.masktex24 : w.masktex23));
    adjust(list, w.nachsum, printedReason({w.nachtext1, w.nachtext2, w.nachtext3, w.nachtext4},
                                          w.nachsum < 0 ? w.masktex26 : w.masktex27));
    double rest = w.al_snetto;
    for (const CiiLine& l : lines) rest -= l.lineNet;
    for (const CiiAdjustment& a : list) rest -= a.charge ? a.amount : -a.amount;
    rest = roundedToCents(rest);
    if (lines.empty() && std::abs(rest) >= 0.005)
        lines.push_back({"1", "", firstTitle(printed), "psch", rest < 0 ? -1.0 : 1.0, std::abs(rest), rest});
    else if (!w.zulagetexte.empty())
        adjust(list, rest, printedReason(w.zulagetexte, rest > 0 ? "Zuschläge" : "Abschläge"));
    return list;
}

// A service period as the dialog takes it: "01.12.2026 - 15.12.2026".
bool period(const std::string& typed, xb::Date& start, xb::Date& end) {
    const std::size_t dash = typed.find('-');
    if (dash == std::string::npos) return false;
    start = xb::readDate(xb::alltrim(typed.substr(0, dash))).value_or(xb::Date());
    end = xb::readDate(xb::alltrim(typed.substr(dash + 1))).value_or(xb::Date());
    return !start.empty() && !end.empty() && !(end < start);
}

// The terms as the printout states them (the walk's cash discount and due date, which
// the form prints), in words and, for the cash discount, as its step. A credit note
// that prints none is settled as the line it printed says: the correction of its invoice.
void paymentTerms(const PrintedInvoice& p, CiiInvoice& inv) {
    const PassVars& w = p.walk;
    std::string t;
    if (w.al_sk1 > 0 && !w.al_skdat1.empty()) {
        t = "Bei Zahlung bis " + xb::dtoc(w.al_skdat1, true) + " abzüglich " + percent(w.al_sk1) + " Skonto";
        inv.discounts.push_back({w.al_sk1, w.al_skdat1 - p.date});
    }
    if (!w.al_skdat3.empty()) t += (t.empty() ? "" : ", ") + std::string("zahlbar bis ") + xb::dtoc(w.al_skdat3, true) + " ohne Abzug";
    if (t.empty() && p.kind == PrintedInvoice::Kind::CreditNote) t = xb::alltrim(p.bezug);
    inv.paymentTerms = t;
    inv.dueDate = w.al_skdat3;
}

// "zur Rechnung 10000", "zur Gutschrift 90000".
std::string toDocument(const CiiInvoice& inv) {
    return (inv.kind == CiiKind::CreditNote ? "zur Gutschrift " : "zur Rechnung ") + inv.number;
}

}  // namespace

EinvoiceParties partiesOf(const PrintedInvoice& p) {
    EinvoiceParties parties;
    parties.seller = seller(parties.iban, parties.bic);
    parties.buyer = buyer(p.kdnr, p.reverseCharge);
    return parties;
}

CiiInvoice einvoiceOf(const PrintedInvoice& p, const EinvoiceParties& parties) {
    CiiInvoice inv;
    inv.number = xb::alltrim(p.number);
    inv.kind = p.kind == PrintedInvoice::Kind::CreditNote       ? CiiKind::CreditNote
               : p.kind == PrintedInvoice::Kind::PartialInvoice ? CiiKind::PartialInvoice
                                                                : CiiKind::Invoice;
    inv.corrected = xb::alltrim(p.corrected);
    inv.correctedDate = p.correctedDate;
    inv.date = p.date;
    const std::string service = xb::alltrim(p.service);
    if (service.empty()) inv.serviceDate = p.date;
    else if (!period(service, inv.periodStart, inv.periodEnd) && (inv.serviceDate = xb::readDate(service).value_or(xb::Date())).empty())
        inv.serviceText = service;
    inv.seller = parties.seller;
    inv.buyer = parties.buyer;
    inv.iban = parties.iban;
    inv.bic = parties.bic;
    inv.buyerReference = parties.buyer.leitwegId.empty() ? xb::alltrim(p.kdnr) : parties.buyer.leitwegId;
    paymentTerms(p, inv);
    inv.lines = pricedLines(p.lines);
    inv.adjustments = adjustments(p.walk, p.lines, inv.lines);
    const bool vat = p.walk.mitust == "J" && p.walk.usteuer != "N";
    inv.vatRate = vat ? p.walk.al_mwst : 0;
    inv.work = p.work;
    inv.net = roundedToCents(p.walk.al_snetto);
    inv.vat = vat ? roundedToCents(p.walk.al_sust) : 0;
    inv.gross = roundedToCents(inv.net + inv.vat);
    inv.prepaid = roundedToCents(p.walk.al_vsumme);
    return inv;
}

std::string einvoiceFile(const std::string& folder, const std::string& number) {
    return os::native(folder + ctargetpruef(xb::alltrim(number)) + ".xml");
}

void xrechnung() {
    const PrintedInvoice& p = printedInvoice();
    const CiiInvoice inv = einvoiceOf(p, partiesOf(p));
    const std::vector<std::string> missing = ciiMissing(inv);
    auto say = [](const std::vector<std::string>& lines) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, static_cast<double>(lines.size()), lines);
    };
    if (!missing.empty()) {
        std::vector<std::string> lines = {"Die E-Rechnung " + toDocument(inv) + " wird nicht geschrieben.",
                                          "Es fehlt:"};
        for (const std::string& m : missing) lines.push_back(m);
        say(lines);  // every item: the window goes on page after page
        return;
    }
    // The public receiver routes by the Leitweg-ID: a malformed one is never written.
    if (!inv.buyer.leitwegId.empty()) {
        const std::string fault = leitwegIdFault(inv.buyer.leitwegId);
        if (!fault.empty()) {
            say({"Die E-Rechnung " + toDocument(inv) + " wird nicht geschrieben.",
                 fault + " (Stammdaten > Kundenstammdaten)"});
            return;
        }
    }
    const std::string file = einvoiceFile(g<PrintOptions>().erechpfad, inv.number);
    const std::string xml = ciiXml(inv);
    if (os::writeWholeSharedFileCode(file, xml) != os::code::kOk) {
        say({"Die E-Rechnung " + file + " kann nicht geschrieben werden.",
             "Der Ordner des Pfades ERECHNUN fehlt oder ist schreibgeschützt; eine ältere Datei bleibt, wie sie war."});
        return;
    }
    printedInvoice().einvoice = file;
    if (!g<FirmSettings>().isfacturx) {
        say({"Die E-Rechnung ist geschrieben:", file});
        return;
    }
    if (p.pdf.empty()) {
        say({"Die E-Rechnung ist geschrieben:", file,
             "Die Rechnung wurde nicht als PDF ausgegeben: keine E-Rechnung im PDF."});
        return;
    }
    const std::string pdf = os::native(p.pdf);
    try {
        report::embedFacturX(pdf, xml, kFacturXLevel);
        printedInvoice().einvoiceInPdf = true;
    } catch (const report::Error& e) {
        say({"Die E-Rechnung ist geschrieben:", file, "Sie kann nicht in das PDF eingebettet werden;",
             "das PDF bleibt ohne E-Rechnung: " + pdf, xb::left(e.what(), 120)});
        return;
    }
    say({"Die E-Rechnung ist geschrieben:", file, "und in das PDF eingebettet (Factur-X):", pdf});
}

}  // namespace veq
