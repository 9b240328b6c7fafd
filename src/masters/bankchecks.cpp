/*
 * Computes and compares German IBANs and looks up bank codes in the directory table. The dialog
 * checks work as a pair: pruefiban leaves the bank code, or "AUS", in m_blz, and pruefbic goes by
 * it, so the IBAN has to be checked first. The other pair, blzpruf and wiban, writes to the
 * current record, and there too the bank code must be stored before the IBAN is built from it.
 */
#include "masters/bankchecks.h"

#include "masters/sharedtable.h"

#include <algorithm>

#include "common/nbox.h"
#include "dbf/workspace.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr std::string_view kForeign = "AUS";
// "DE" as the numbers 13 and 14, followed by the check digits' two zeros.
constexpr std::string_view kCountryDigits = "131400";

// Blanks are trimmed before counting, so "532013" becomes "0000532013" and an empty account ten
// zeros. An account longer than ten characters is not shortened.
std::string paddedAccount(std::string_view account) {
    std::string a = xb::alltrim(account);
    if (a.size() < 10) a.insert(0, 10 - a.size(), '0');
    return a;
}

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The remainder modulo 97, one character at a time so that no large number is formed; a
// letter counts as its ISO value (A = 10 ... Z = 35), anything else as 0.
int remainder97(std::string_view digits) {
    int r = 0;
    for (char c : digits) {
        if (c >= '0' && c <= '9') {
            r = (r * 10 + (c - '0')) % 97;
        } else {
            const char u = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            const int v = u >= 'A' && u <= 'Z' ? u - 'A' + 10 : 0;
            // A letter's value has two digits, so the remainder moves up by 100 instead of 10:
            // "DE" gives 13, then 1314 % 97 = 53, the same as the digits "1314".
            r = (r * 100 + v) % 97;
        }
    }
    return r;
}

// The remainder lies between 0 and 96, so the result lies between 2 and 98. A remainder of 93
// gives 5, which must be written "05" to keep the IBAN's length.
std::string checkDigits(std::string_view bankCode, std::string_view account) {
    const int cd = 98 - remainder97(std::string(bankCode) + std::string(account) + std::string(kCountryDigits));
    return (cd < 10 ? "0" : "") + std::to_string(cd);
}

void show(std::string_view helpId, const std::vector<std::string>& lines) {
    g<DialogState>().wnr = std::string(helpId);
    nbox(g<Messages>().wz, helpId, static_cast<double>(lines.size()), lines);
}

// The bank-code directory in work area 45, opened there when its file exists; nullptr
// without the file, when it cannot be opened, or when the area holds another table.
dbf::WorkArea* bankDirectory() {
    dbf::WorkArea* blz = sharedTable(area::VEQBLZ, "veqblz", g<Folders>().faktpfad, {"veqblz"}, "H");
    if (!blz || xb::upper(blz->alias()) != "VEQBLZ") return nullptr;
    blz->setOrder(1);
    return blz;
}

// Seeks the bank code; true only when the record reached carries exactly that code.
bool findBankCode(dbf::WorkArea& blz, std::string_view bankCode) {
    // A seek may stop on a record that only resembles the key, so the field is compared again.
    // Only the field is trimmed: a bankCode with trailing blanks finds nothing.
    blz.seek(xb::Value(std::string(bankCode)));
    return !blz.eof() && xb::rtrim(blz.fieldGet("BLZ").text()) == bankCode && !bankCode.empty();
}

}  // namespace

std::string germanIban(std::string_view bankCode, std::string_view account) {
    const std::string a = paddedAccount(account);
    return "DE" + checkDigits(bankCode, a) + std::string(bankCode) + a;
}

bool pruefiban(std::string_view p_iban, std::string& m_blz) {
    const std::string entered = xb::alltrim(p_iban);
    if (entered.empty()) {
        m_blz = kForeign;
        return true;
    }
    if (p_iban.substr(0, 2) != "DE") {
        m_blz = kForeign;
        show("H0506", {"Ausländische IBAN und BIC ", "können hier nicht geprüft werden"});
        return true;
    }
    // In the 22 characters, positions 0 to 3 hold the country and check digits, 4 to 11 the bank
    // code and 12 to 21 the account. The size tests here and below keep substr within short
    // entries.
    m_blz = entered.size() > 4 ? entered.substr(4, 8) : std::string();
    const std::string account = entered.size() >= 10 ? entered.substr(entered.size() - 10) : paddedAccount(entered);
    const std::string rebuilt = germanIban(m_blz, account);
    // The digit test is needed as well, because remainder97 also takes letters and an entry
    // containing them could rebuild to itself.
    const bool correct = rebuilt == entered && allDigits(entered.substr(2));
    show("H0504", {correct ? std::string("Die IBAN ist korrekt")
                           : "Die IBAN " + rebuilt + " ist nicht korrekt - bitte prüfen"});
    return true;
}

bool pruefbic(std::string_view m_blz, std::string_view bicdf) {
    if (m_blz == kForeign) return true;
    dbf::WorkArea* blz = bankDirectory();
    if (!blz) return true;
    if (!findBankCode(*blz, m_blz)) {
        show("H0505", {"BLZ nicht im Verzeichnis der Bundesbank"});
        return true;
    }
    const std::string bic = blz->fieldGet("BIC").text();
    show("H0505", {xb::rtrim(bic) == xb::rtrim(bicdf) ? std::string("Die BIC ist korrekt")
                                                      : "Die BIC sollte " + bic + " lauten - bitte prüfen"});
    return true;
}

// The bank code comes from the record's BLZ; the value m_blz has on entry is ignored and
// overwritten.
bool wiban(std::string& m_blz) {
    dbf::WorkArea& rec = dbf::workspace().current();
    const std::string stored = rec.fieldGet("BLZ").text();
    m_blz = xb::alltrim(stored);
    const std::string account = paddedAccount(rec.fieldGet("KONTONR").text());
    rec.fieldPut("IBAN", xb::Value("DE" + checkDigits(stored, account) + m_blz + account));
    return true;
}

bool blzpruf(std::string& m_blz) {
    dbf::WorkArea* blz = bankDirectory();
    if (!blz) return true;
    dbf::WorkArea& rec = dbf::workspace().current();
    const std::string bankCode = m_blz;
    if (findBankCode(*blz, bankCode)) {
        rec.fieldPut("BIC", blz->fieldGet("BIC"));
        rec.fieldPut("BANKNAME", blz->fieldGet("BANKNAME"));
        rec.fieldPut("BLZ", xb::Value(bankCode));
    }
    // Runs for an unknown code too: the record then keeps its old BLZ, the IBAN is built from
    // that, and m_blz goes back to it.
    return wiban(m_blz);
}

}  // namespace veq
