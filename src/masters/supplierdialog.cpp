#include "masters/supplierdialog.h"

#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "data/myhandler.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "masters/bankchecks.h"
#include "masters/customerrules.h"
#include "masters/masteractions.h"
#include "masters/masterlayout.h"
#include "masters/postcodes.h"
#include "masters/supplierrefs.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/framestate.h"
#include "state/messages.h"
#include "state/runstate.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

const char* const kAccess[] = {"ZUGANG", "BENUTZER", "PASSWORT"};
// LIEFDAT's order by short code.
constexpr int kByCode = 4;

ui::Rule copyJN(SupplierEntry& e, const std::string& field) {
    return [&e, field] {
        const xb::Value& v = e.df[field];
        const std::string t = v.isText() ? xb::alltrim(v.text()) : std::string();
        return t == "J" || t == "N";
    };
}

void identityItems(MasterLayout& l, SupplierEntry& e, dbf::WorkArea& lief) {
    l.prompt(6, 5, "Lieferernummer");
    l.prompt(7.5, 5, "Kurzname");
    l.copy(7.5, 23, e.df["KURZNAME"], "kurznamedf", "!XXXXXXXXXXXXXX");
    l.prompt(7.5, l.scaled(a2), "Anrede");
    l.copy(7.5, l.scaled(a3), e.df["ANREDE"], "anrededf", "@K");
    if (g<RunState>().mitname == "J") {
        l.prompt(7.5, l.scaled(a4), "Titel");
        l.field(7.5, l.scaled(a5), "TITEL");
        l.prompt(9, 5, "Name");
        l.field(9, 23, "NAME");
        l.prompt(9, l.scaled(a2), "Vorname");
        l.field(9, l.scaled(a3), "VORNAME").withValid([] {
            ganznamezeig();
            return shownAgain();
        });
        l.prompt(9, l.scaled(a4), "Adresse");
        l.field(9, l.scaled(a5), "ADR1");
    } else {
        l.prompt(9, 5, "Name");
        l.field(9, 23, "ADR1");
    }
    l.prompt(10.5, 5, "Liefererkürzel");
    l.copy(10.5, 23, e.df["LI"], "lidf", "!!").withValid([&e, &lief] {
        const xb::Value& li = e.df["LI"];
        return supplierCodeAllowed(lief, li.isText() ? li.text() : std::string());
    });
}

void addressItems(MasterLayout& l, SupplierEntry& e, dbf::WorkArea& lief) {
    l.prompt(12, 5, "Emailadresse");
    l.copy(12, 23, e.df["ADR4"], "adr4df");
    l.prompt(13.5, 5, "Internetseite");
    l.copy(13.5, 23, e.df["ADR5"], "adr5df");
    l.prompt(15, 5, "Straße");
    l.copy(15, 23, e.df["ADR3"], "adr3df");
    l.prompt(16.5, 5, "Land");
    l.copy(16.5, 23, e.ikzdf, "ikzdf", "!!!");
    l.prompt(16.5, 31, "PLZ");
    l.copy(16.5, 39, e.plzdf, "plzdf", "!XXXX").withValid([&e, &lief] {
        plzneu({e.plzdf, e.ortdf, e.ikzdf, lief});
        return shownAgain();
    });
    l.prompt(16.5, l.scaled(a2), "Ort");
    l.copy(16.5, l.scaled(a3), e.ortdf, "ortdf");
    l.prompt(19.5, 5, "Telefon");
    l.copy(19.5, 23, e.df["TELEFON"], "telefondf");
    l.prompt(19.5, l.scaled(a2), "Telefax");
    l.copy(19.5, l.scaled(a3), e.df["FAX"], "faxdf");
    l.prompt(21, 5, "Mobil");
    l.copy(21, 23, e.df["FUNKTEL"], "funkteldf");
}

void bankAndTermItems(MasterLayout& l, SupplierEntry& e, const dbf::WorkArea& lief) {
    l.prompt(24, 5, "Bank");
    l.copy(24, 23, e.df["BANKNAME"], "banknamedf");
    l.prompt(25.5, 5, "IBAN");
    l.copy(25.5, 23, e.ibandf, "ibandf", std::string(22, '!')).withValid([&e] {
        pruefiban(e.ibandf, e.m_blz);
        return shownAgain();
    });
    l.prompt(25.5, l.scaled(a2), "BIC");
    l.copy(25.5, l.scaled(a3), e.bicdf, "bicdf", std::string(11, '!')).withValid([&e] {
        pruefbic(e.m_blz, e.bicdf);
        return shownAgain();
    });
    l.prompt(27, 5, "Skonto 1");
    l.copy(27, 23, e.df["SKZEIT1"], "skzeit1df", "@U 99");
    l.prompt(27, 30, "Tage");
    l.copy(27, 37, e.df["SKSATZ1"], "sksatz1df", "@U 9.9");
    l.prompt(27, 46, "%");
    l.prompt(28.5, 5, "Ziel");
    l.copy(28.5, 23, e.df["FALLZEIT"], "fallzeitdf", "@U 99");
    l.prompt(28.5, 30, "Tage");
    l.prompt(28.5, 37, "Mahnkennzeichen");
    l.copy(28.5, 57, e.df["MKZ"], "mkzdf");
    l.prompt(28.5, l.scaled(a2), "Ust-Satz");
    l.copy(28.5, l.scaled(a3), e.df["USTZ"], "ustzdf", "@U 99.9");
    l.prompt(30, 5, "Skonto anzeigen");
    l.copy(30, 23, e.df["SK"], "skdf", "!").withValid(copyJN(e, "SK"));
    l.prompt(30, 37, "Serienbrief J/N");
    l.copy(30, 57, e.df["SERIEN"], "seriendf", "!").withValid(copyJN(e, "SERIEN"));
    l.prompt(30, l.scaled(a2), "KD-Nr beim Lieferer");
    l.copy(30, l.scaled(a3), e.df["LNR"], "lnrdf");
    if (!lief.hasField("ZUGANG")) return;
    // The portal access is only shown: nothing typed there would be kept.
    l.prompt(31.5, 5, "Zugang: Lieferer");
    l.copy(31.5, 23, e.df["ZUGANG"], "zugangdf").withReadOnly();
    l.prompt(31.5, 37, "ITEK");
    l.copy(31.5, 57, e.df["ITEK"], "itekdf", "!").withValid(copyJN(e, "ITEK"));
    l.prompt(33, 5, "Benutzer");
    l.copy(33, 23, e.df["BENUTZER"], "benutzerdf").withReadOnly();
    l.prompt(33, l.scaled(a2), "Passwort");
    l.copy(33, l.scaled(a3), e.df["PASSWORT"], "passwortdf").withReadOnly().withMasked();
}

}  // namespace

const std::vector<std::string>& supplierCopiedFields() {
    static const std::vector<std::string> fields = {
        "KURZNAME", "ANREDE", "LI",      "ADR2",    "ADR3",    "ADR4", "ADR5", "TELEFON", "FAX",
        "FUNKTEL",  "BANKNAME", "SKZEIT1", "SKSATZ1", "SKZEIT2", "FALLZEIT", "USTZ", "SK", "LNR", "MKZ",
        "SERIEN"};
    return fields;
}

void loadSupplierCopies(const dbf::WorkArea& lief, SupplierEntry& e) {
    e.df.clear();
    // A field an older table lacks is shown blank and not stored.
    for (const std::string& f : supplierCopiedFields())
        e.df[f] = lief.hasField(f) ? lief.fieldGet(f) : xb::Value(std::string(1, ' '));
    e.df["ITEK"] = lief.hasField("ITEK") ? lief.fieldGet("ITEK") : xb::Value(std::string("N"));
    for (const char* f : kAccess)
        e.df[f] = lief.hasField(f) ? lief.fieldGet(f) : xb::Value(std::string(25, ' '));
    e.anrededf = lief.fieldGet("ANREDE").text();
    e.plzdf = lief.fieldGet("PLZ").text();
    e.ortdf = lief.fieldGet("ORT").text();
    e.ikzdf = lief.fieldGet("IKZ").text();
    e.ibandf = lief.fieldGet("IBAN").text();
    e.bicdf = lief.fieldGet("BIC").text();
}

void writeSupplierCopies(dbf::WorkArea& lief, const SupplierEntry& e) {
    for (const std::string& f : supplierCopiedFields())
        if (lief.hasField(f)) lief.fieldPut(f, e.df.at(f));
    if (lief.hasField("ITEK")) lief.fieldPut("ITEK", e.df.at("ITEK"));
    const std::pair<const char*, const std::string*> texts[] = {
        {"PLZ", &e.plzdf}, {"ORT", &e.ortdf}, {"IKZ", &e.ikzdf}, {"IBAN", &e.ibandf}, {"BIC", &e.bicdf}};
    for (const auto& [field, value] : texts) lief.fieldPut(field, xb::Value(*value));
}

bool supplierCodeAllowed(const dbf::WorkArea& lief, const std::string& lidf) {
    const std::string typed = xb::upper(xb::alltrim(lidf));
    const std::string stored = xb::upper(xb::alltrim(lief.fieldGet("LI").text()));
    if (typed == stored) return true;
    Messages& m = g<Messages>();
    const std::string& wnr = g<DialogState>().wnr;
    if (!typed.empty()) {
        dbf::WorkArea& codes = dbf::workspace().area(area::LIEFDAT);
        const auto own = codes.recno();
        const int order = codes.order();
        codes.setOrder(kByCode);
        const bool taken = codes.seek(xb::Value(typed)) && codes.recno() != own &&
                           xb::upper(xb::alltrim(codes.fieldGet("LI").text())) == typed;
        codes.setOrder(order);
        codes.goTo(static_cast<std::uint32_t>(own));
        if (taken) {
            nbox(m.wz, wnr, 1, {"Kürzel existiert bereits"});
            return false;
        }
    }
    const SupplierReferences refs = supplierReferences(stored);
    if (!refs.unreadable.empty()) {
        nbox(m.wz, wnr, 2, {"Das Kürzel " + stored + " kann nicht geändert werden", refs.reason()});
        return false;
    }
    if (refs.any()) {
        const SupplierReferences counted = supplierReferences(stored, ReferenceReach::Counted);
        std::vector<std::string> lines{"Das Kürzel " + stored + " ist noch vergeben an: " + counted.reason(),
                                       "Es kann nicht geändert werden"};
        if (const std::string missed = refs.missTold(stored); !missed.empty()) lines.push_back(missed);
        nbox(m.wz, wnr, static_cast<int>(lines.size()), lines);
        return false;
    }
    return true;
}

bool supplierDialog(SupplierEntry& e) {
    Workstation& w = g<Workstation>();
    dbf::WorkArea& lief = dbf::workspace().select(area::LIEFDAT);
    ui::GetList list;
    masterDialogTop(list);
    list.text(6, 23, lief.fieldGet("PERSNR").text() + std::string(7, ' '))
        .withFont(w.textfont1)
        .withColours(w.color1, w.color2);
    MasterLayout l(list, lief);
    identityItems(l, e, lief);
    addressItems(l, e, lief);
    bankAndTermItems(l, e, lief);
    return readMasterDialog(list, handOverActions("persdruck(10)", 3));
}

}  // namespace veq
