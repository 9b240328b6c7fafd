#include "masters/customerdialog.h"

#include "common/dialogkit.h"
#include "common/leitwegid.h"
#include "common/nbox.h"
#include "common/vatcase.h"
#include "common/workareas.h"
#include "data/myhandler.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "masters/auftraege.h"
#include "masters/bankchecks.h"
#include "masters/customerrules.h"
#include "masters/debtoraccounts.h"
#include "masters/masterkit.h"
#include "masters/masterlayout.h"
#include "masters/masteractions.h"
#include "masters/postcodes.h"
#include "masters/routensuche.h"
#include "os/filetools.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/messages.h"
#include "state/runstate.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

// Every field a check may have changed is shown again, the account name too.
bool customerShownAgain(const CustomerEntry& e) {
    if (ui::Dialog* d = ui::runningDialog())
        if (ui::Item* account = d->item("ktobezdf")) account->caption = e.ktobezdf;
    return veq::shownAgain();
}

// A J/N switch of the record itself; with `blankToo` blank as well (what the record's
// other fields propose).
ui::Rule recordJN(dbf::WorkArea& pers, std::string field, bool blankToo = false) {
    return [&pers, field = std::move(field), blankToo] {
        const std::string v = xb::alltrim(pers.fieldGet(field).text());
        return v == "J" || v == "N" || (blankToo && v.empty());
    };
}


// The longest Leitweg-ID and a place for the cursor behind it.
constexpr double kLeitwegIdShown = 47;
// A VAT id as long as a Swiss one with its points and suffix, and a place for the cursor.
constexpr double kVatIdShown = 21;

// The Leitweg-ID as typed: blank, or of the published form, then written to the record;
// anything else is refused with what is wrong.
bool leitwegEntry(CustomerEntry& e, dbf::WorkArea& pers) {
    const std::string id = xb::upper(xb::alltrim(e.leitwegdf));
    if (!id.empty()) {
        const std::string fault = leitwegIdFault(id);
        if (!fault.empty()) {
            nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {fault});
            return false;
        }
    }
    e.leitwegdf = id;
    pers.fieldPut("LEITWEGID", xb::Value(id));
    return true;
}

// The VAT id as typed, upper case, written to the record where its field holds it whole;
// a longer one is refused with a message, never cut to the field (a cut number names
// someone else or no one), and so is one beginning with "DE" that is no German VAT id (a
// tax number, parted by "/", is taken).
bool vatIdEntry(CustomerEntry& e, dbf::WorkArea& pers) {
    const std::string id = xb::upper(xb::alltrim(e.ustiddf));
    const std::size_t length = xb::len(id), width = static_cast<std::size_t>(fieldWidth(pers, "USTID"));
    if (length > width) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
             {"Die USt-IdNr. „" + id + "“ hat " + std::to_string(length) + " Zeichen, das Feld „USt-IdNr.“ fasst " +
                  std::to_string(width) + ": sie wird nicht gekürzt gespeichert.",
              "Bitte die Nummer ohne Leer- und Satzzeichen eingeben, soweit sie dann in das Feld passt."});
        return false;
    }
    const std::string german = germanVatIdFault(vatIdIn(id, isoCountry(e.ikzdf).value_or("")), "des Kunden");
    if (!german.empty()) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {german});
        return false;
    }
    e.ustiddf = id;
    pers.fieldPut("USTID", xb::Value(id));
    return true;
}

// A post code in Germany (the country mark blank or Germany's) has five digits; one of
// another country is taken as typed.
bool germanPostcodeFits(const CustomerEntry& e) {
    const std::string plz = xb::alltrim(e.plzdf);
    if (plz.empty() || !atHome(e.ikzdf)) return true;
    if (plz.size() == 5 && plz.find_first_not_of("0123456789") == std::string::npos) return true;
    nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
         {"Die PLZ „" + plz + "“ ist keine deutsche Postleitzahl (fünf Ziffern).",
          "Für eine Anschrift im Ausland steht das Länderkennzeichen im Feld Land."});
    return false;
}

void nameItems(MasterLayout& l, CustomerEntry& e) {
    if (g<RunState>().mitname == "J") {
        l.prompt(7.5, l.scaled(a4), "Titel", false);
        l.field(7.5, l.scaled(a5), "TITEL");
        l.prompt(9, 5, "Name");
        l.field(9, 23, "NAME");
        l.prompt(9, l.scaled(a4), "Vorname");
        l.field(9, l.scaled(a5), "VORNAME").withValid([&e] {
            ganznamezeig();
            return customerShownAgain(e);
        });
        l.prompt(10.5, 5, "Namenzusatz");
        l.field(10.5, 23, "ADR2");
        l.prompt(12, 5, "Adresszeile 1", false);
        l.field(12, 23, "ADR1");
    } else {
        l.prompt(9, 5, "Adresszeile 1");
        l.field(9, 23, "ADR1");
        l.prompt(10.5, 5, "Namenzusatz");
        l.field(10.5, 23, "ADR2");
    }
}

void addressItems(MasterLayout& l, CustomerEntry& e, dbf::WorkArea& pers) {
    l.prompt(13.5, 5, "Emailadresse");
    l.field(13.5, 23, "ADR4").withValid([&pers] { return xmailadr(pers.fieldGet("ADR4").text()); });
    l.prompt(15, 5, "Internetseite");
    l.field(15, 23, "ADR5");
    l.prompt(16.5, 5, "Straße");
    l.field(16.5, 23, "ADR3");
    l.prompt(18, 5, "Land");
    l.copy(18, 23, e.ikzdf, "ikzdf", "!!!");
    l.prompt(18, 31, "PLZ");
    // As wide as the field: a foreign post code is kept whole ("1012 AB").
    l.copy(18, 39, e.plzdf, "plzdf", "@!").withValid([&e, &pers] {
        if (!germanPostcodeFits(e)) return false;
        plzneu({e.plzdf, e.ortdf, e.ikzdf, pers});
        return customerShownAgain(e);
    });
    l.prompt(18, l.scaled(a2), "Ort");
    l.copy(18, l.scaled(a3), e.ortdf, "ortdf");
    l.prompt(19.5, 5, "Ortskürzel");
    l.field(19.5, 23, "KFZ", "!!!");
    l.prompt(19.5, l.scaled(a2), "Teilort");
    l.field(19.5, l.scaled(a3), "TEILORT");
    l.prompt(21, 5, "Telefon");
    l.field(21, 23, "TELEFON");
    l.prompt(21, l.scaled(a2), "Telefax");
    l.field(21, l.scaled(a3), "FAX");
    l.prompt(22.5, 5, "Mobil");
    l.field(22.5, 23, "FUNKTEL");
}

// Above the VAT id: whether the customer owes the VAT of an invoice without it.
void reverseChargeItems(MasterLayout& l, ui::GetList& list, dbf::WorkArea& pers) {
    if (!pers.hasField("REVCHARGE")) return;
    l.prompt(22.5, l.scaled(a2), "Reverse Charge (§ 13b)");
    l.field(22.5, l.scaled(a3), "REVCHARGE", "!").withValid(recordJN(pers, "REVCHARGE", true));
    list.text(22.5, l.scaled(a3) + 3, "J/N, leer: nach Land, USt-IdNr. und Beleg").withFont(g<Workstation>().textfont1);
}

void bankAndTermItems(MasterLayout& l, CustomerEntry& e, dbf::WorkArea& pers) {
    l.prompt(24, 5, "Bank", false);
    l.field(24, 23, "BANKNAME");
    if (pers.hasField("USTID")) {
        // Typed into an entry of no fixed width, so that nothing typed is cut to the field.
        l.prompt(24, l.scaled(a2), "USt-IdNr.");
        e.ustiddf.clear();
        ui::Item& entry =
            l.copy(24, l.scaled(a3), e.ustiddf, "USTID", "@!").withValid([&e, &pers] { return vatIdEntry(e, pers); });
        entry.width = kVatIdShown;
        e.ustiddf = xb::alltrim(pers.fieldGet("USTID").text());
    }
    l.prompt(25.5, 5, "IBAN");
    // The IBAN holds 22 characters, letters among them.
    l.copy(25.5, 23, e.ibandf, "ibandf", std::string(22, '!')).withValid([&e] {
        pruefiban(e.ibandf, e.m_blz);
        return customerShownAgain(e);
    });
    l.prompt(25.5, l.scaled(a2), "BIC");
    l.copy(25.5, l.scaled(a3), e.bicdf, "bicdf", std::string(11, '!')).withValid([&e] {
        pruefbic(e.m_blz, e.bicdf);
        return customerShownAgain(e);
    });
    l.prompt(27, 5, "Skonto 1");
    l.field(27, l.scaled(23), "SKZEIT1", "@U 99");
    l.prompt(27, 30, "Tage");
    l.field(27, 37, "SKSATZ1", "@U");
    l.prompt(27, 46, "%");
    l.prompt(27, l.scaled(a2), "Skonto anzeigen");
    if (pers.hasField("SK")) l.field(27, l.scaled(a3), "SK", "!").withValid(recordJN(pers, "SK"));
    else l.copy(27, l.scaled(a3), e.sk, "sk", "!").withValid(oneOf(e.sk, "JN"));
    l.prompt(28.5, 5, "Ziel");
    l.field(28.5, 23, "FALLZEIT", "@U 99");
    l.prompt(28.5, 30, "Tage");
    l.prompt(28.5, 37, "Mahnkennzeichen");
    l.field(28.5, 57, "MKZ");
    l.prompt(28.5, l.scaled(a2), "Ust-Satz");
    l.field(28.5, l.scaled(a3), "USTZ", "@U");
}

void switchItems(MasterLayout& l, ui::GetList& list, CustomerEntry& e, dbf::WorkArea& pers) {
    const Workstation& w = g<Workstation>();
    l.prompt(30, 5, "Serienbriefe J/N");
    l.copy(30, 23, e.seriendf, "seriendf", "!").withValid(oneOf(e.seriendf, "JN"));
    if (g<FirmSettings>().isxrechnung && pers.hasField("XRECHNUNG")) {
        l.prompt(30, 37, "XRechnung J/N");
        l.copy(30, 57, e.xrechnungdf, "xrechnungdf", "!").withValid(oneOf(e.xrechnungdf, "JN"));
    }
    // A public buyer's Leitweg-ID, below his switch: with "J" his e-invoice needs it.
    // Typed into an entry of no fixed width, so that nothing typed is cut to the field:
    // only a Leitweg-ID of the published form reaches the record.
    if (g<FirmSettings>().isxrechnung && pers.hasField("LEITWEGID")) {
        l.prompt(34.5, 37, "Leitweg-ID");
        e.leitwegdf.clear();
        ui::Item& entry =
            l.copy(34.5, 57, e.leitwegdf, "LEITWEGID", "@!").withValid([&e, &pers] { return leitwegEntry(e, pers); });
        entry.width = kLeitwegIdShown;
        e.leitwegdf = xb::alltrim(pers.fieldGet("LEITWEGID").text());
    }
    l.prompt(30, l.scaled(a2), "Minutenfaktor (kundenspez.)");
    l.field(30, l.scaled(a3), "PMIN", "9.999");
    l.prompt(31.5, 5, "Kundenverzeichnis");
    l.copy(31.5, l.scaled(23), e.kverzdf, "kverzdf", "!").withValid([&e] { return xkverzdf(e.kverzdf); });
    if (pers.hasField("LPVK")) {
        std::string& lpvkdf = g<DocumentContext>().lpvkdf;
        l.prompt(31.5, l.scaled(a2), "Listenp. als VK J/N", false);
        l.copy(31.5, l.scaled(a3), lpvkdf, "lpvkdf", "!").withValid([&lpvkdf] { return xlpvk(lpvkdf); });
    }
    if (pers.hasField("DEBKTO") && os::isFile(netpath("DEBKR", g<Folders>().faktpfad) + ".dbf")) {
        l.prompt(33, 5, "Deb. Konto", false);
        l.field(33, 23, "DEBKTO", "99999");
        list.text(33, 37, e.ktobezdf).withFont(w.textfont1).withId("ktobezdf");
    }
}

std::vector<RowAction> rowActions(const CustomerEntry& e, dbf::WorkArea& pers) {
    const Workstation& w = g<Workstation>();
    std::vector<RowAction> actions = {{"F2 Aufträge", 2, 16, ui::key::fn(2), [] { pauftraege(); }}};
    for (RowAction& a : handOverActions("persdruck(9)", 3)) actions.push_back(std::move(a));
    actions.push_back({"ALT F2 KD-Memo", 8, w.button2, 0, [] {
                           if (available("memozeig")) callAction("memozeig");
                       }});
    actions.push_back({"Map", 9, w.button2, 0, [&e, &pers] {
                           routensuche(pers.fieldGet("ADR3").text(), e.ortdf, e.plzdf, e.ikzdf);
                       }});
    return actions;
}

}  // namespace

bool customerDialog(CustomerEntry& e) {
    Workstation& w = g<Workstation>();
    dbf::WorkArea& pers = dbf::workspace().select(area::PERSDAT);
    ui::GetList list;
    masterDialogTop(list);
    MasterLayout l(list, pers);
    l.prompt(6, 5, "Kundennummer");
    list.text(6, 23, pers.fieldGet("PERSNR").text() + std::string(6, ' ') + xb::replicate(xb::kHardBlank, 4))
        .withFont(w.textfont1);
    l.prompt(7.5, 5, "Kurzname");
    l.field(7.5, 23, "KURZNAME", "!XXXXXXXXXXXXXX").withValid([&e] {
        debkrsuche(e.ktobezdf);
        return customerShownAgain(e);
    });
    l.prompt(7.5, l.scaled(a2), "Anrede");
    l.copy(7.5, l.scaled(a3), e.anrededf, "anrededf", "@K");
    nameItems(l, e);
    addressItems(l, e, pers);
    reverseChargeItems(l, list, pers);
    bankAndTermItems(l, e, pers);
    switchItems(l, list, e, pers);
    return readMasterDialog(list, rowActions(e, pers));
}

}  // namespace veq
