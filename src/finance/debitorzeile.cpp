#include "finance/debitorzeile.h"

#include "common/vatcase.h"
#include "finance/extf.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string text(const std::string& s, std::size_t most) {
    const std::string t = xb::alltrim(s);
    return t.empty() ? std::string() : extf::quoted(xb::left(t, most));
}

}  // namespace

bool istFirma(const Debitor& d) {
    if (d.hatTyp) return xb::alltrim(d.typ) == "U";
    return xb::rtrim(d.anrede) == "Firma";
}

std::vector<std::string> debitorFelder(const Debitor& d) {
    const bool firma = istFirma(d);
    // The country and the VAT id by the rules of the invoices: a mark the masters know, a
    // tax number in the VAT id's field no VAT id.
    const std::string land = isoCountry(d.ikz).value_or("");
    const std::string ustid = vatIdIn(d.ustid, land);
    const std::string adresse = xb::alltrim(d.adr3);
    const bool postfach = adresse.substr(0, 8) == "Postfach";
    // A person without surname is named by the first name line, as on the invoices.
    const std::string person = xb::alltrim(d.name).empty() ? d.adr1 : d.name;
    const std::string iban = xb::alltrim(d.iban);
    std::vector<std::string> f(47);
    f[0] = xb::alltrim(d.konto);
    f[1] = firma ? text(d.adr1, 50) : "";
    f[3] = firma ? "" : text(person, 30);
    f[4] = firma ? "" : text(d.vorname, 30);
    f[6] = extf::quoted(firma ? "2" : "1");
    f[7] = text(d.kurzname, 15);
    // The EU country belongs to the VAT id and is written only with it.
    f[8] = ustid.empty() ? "" : text(land, 2);
    f[9] = ustid.empty() ? "" : text(ustid, 15);
    f[10] = text(d.anrede, 30);
    f[11] = text(d.titel, 25);
    f[14] = extf::quoted(postfach ? "PF" : "STR");
    f[15] = text(d.adr3, 36);
    f[17] = text(d.plz, 10);
    f[18] = text(d.ort, 30);
    f[19] = text(land, 2);
    f[28] = text(d.telefon, 60);
    f[32] = text(d.adr4, 60);
    f[34] = text(d.adr5, 60);
    f[36] = text(d.fax, 60);
    f[41] = text(d.bankname, 30);
    f[43] = iban.size() >= 2 ? text(iban.substr(0, 2), 2) : "";
    f[44] = text(iban, 34);
    f[46] = text(d.bic, 11);
    return f;
}

}  // namespace veq
