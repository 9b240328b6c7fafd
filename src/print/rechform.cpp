#include "print/rechform.h"

#include "common/workareas.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "print/printkit.h"
#include "state/firm.h"
#include "state/printoptions.h"
#include "xb/text.h"

namespace veq {

StandardForms readStandardForms(const dbf::WorkArea& k7) {
    StandardForms s;
    if (!k7.hasField("V712")) return s;
    for (int field = 712; field <= 719; ++field) {
        const std::string name = "V" + std::to_string(field);
        // A blank field is unset: an empty name would print with no form at all.
        s.v[static_cast<std::size_t>(field - 712)] = k7.hasField(name) ? xb::alltrim(fieldText(k7, name)) : "";
    }
    return s;
}

PrintPass invoiceForms(const StandardForms& st, const InvoiceFormChoice& c) {
    PrintPass p;
    const std::string v = c.mitust == "N" ? "v" : "";
    p.druckformular = "Rechnung";
    p.druckformular1 = "SRechnun";
    p.druckformular2 = "SNRechnu";
    p.druckformular0 = "NRechnun";
    p.druckformular5 = "euro3" + v;
    p.druckformular6 = "euro4" + v;
    p.druckformular7 = "euro5" + v;
    p.druckformular8 = "euro6" + v;
    // Each standard form with its no-VAT variant: the plain invoices follow the VAT
    // switch, the remaining-payment invoices a VAT rate of 0.
    struct Pair {
        int standard, noVat;
        std::string *plain, *euro;
        bool noVatApplies;
    } pairs[] = {{712, 716, &p.druckformular, &p.druckformular5, c.mitust == "N"},
                 {713, 718, &p.druckformular1, &p.druckformular7, c.mitust == "N"},
                 {714, 719, &p.druckformular2, &p.druckformular8, c.ustzdf == 0},
                 {715, 717, &p.druckformular0, &p.druckformular6, c.ustzdf == 0}};
    for (const Pair& f : pairs) {
        if (st(f.standard).empty()) continue;
        *f.plain = *f.euro = st(f.standard);
        if (f.noVatApplies && !st(f.noVat).empty()) *f.euro = st(f.noVat);
    }
    if (c.alohn == "J")
        for (std::string* f : {&p.druckformular, &p.druckformular0, &p.druckformular1, &p.druckformular2,
                               &p.druckformular5, &p.druckformular6, &p.druckformular7, &p.druckformular8})
            *f += "l";
    const std::string special = xb::alltrim(c.formular);
    if (!special.empty() && os::isFile(g<PrintOptions>().rrwpfad + special + ".rrw"))
        for (std::string* f : {&p.druckformular, &p.druckformular5, &p.druckformular6, &p.druckformular7,
                               &p.druckformular8})
            *f = special;
    return p;
}

void druckvars(PrintPass& p, const StandardForms& st, const std::string& mitust) {
    if (mitust != "N") return;
    if (!st(716).empty()) p.druckformular5 = st(716);
    if (!st(718).empty()) p.druckformular7 = st(718);
}

PrintPass sofortForms(const StandardForms& st, const std::string& mitust, const std::string& formular) {
    PrintPass p = invoiceForms({}, {mitust, 0, "N", ""});
    druckvars(p, st, mitust);
    specialForm(formular, p);
    return p;
}

namespace {

// Padded to `width`; a longer text stays whole.
std::string atLeast(const std::string& s, std::size_t width) {
    return xb::len(s) >= width ? s : xb::padr(s, static_cast<long>(width));
}

}  // namespace

std::optional<std::string> skpruef(const std::string& skzeige, bool restzahlung, const PrintPass& f) {
    if (skzeige != "J" && skzeige != "N") return std::nullopt;
    // The form the print pass will take, the currency's among them.
    return atLeast(chooseForm(f, skzeige, restzahlung, g<FirmSettings>().valutadf), 8);
}

// The characters a file name, a mail subject or the accounting program can't carry.
constexpr std::string_view kDropped = "\"§&()/\\%?=`´*;,:@+[]";

std::string dtextpruef(const std::string& dtextdf) {
    std::string out;
    const std::string text = xb::alltrim(dtextdf);
    for (long i = 1; i <= static_cast<long>(xb::len(text)); ++i) {
        const std::string ch = xb::substr(text, i, 1);
        if (xb::at(ch, kDropped) > 0) continue;
        out += ch == " " ? "_" : ch;
    }
    return out;
}

}  // namespace veq
