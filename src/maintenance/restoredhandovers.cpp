#include "maintenance/restoredhandovers.h"

#include <cstdint>
#include <map>
#include <utility>

#include "common/workareas.h"
#include "data/guards.h"
#include "data/lockedchange.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "print/sorech3.h"
#include "state/areas.h"
#include "xb/text.h"

namespace veq {

namespace {

using Schluessel = std::pair<std::string, std::string>;

std::string feld(const dbf::WorkArea& debit, const char* name) { return xb::alltrim(fieldText(debit, name)); }

Schluessel schluessel(const std::string& nummer, const std::string& art) { return {xb::upper(nummer), art}; }

Schluessel schluessel(const dbf::WorkArea& debit) { return schluessel(feld(debit, "RNR"), feld(debit, "ART")); }

bool uebergeben(const dbf::WorkArea& debit) { return feld(debit, "ERL") == "J"; }

// Whether the row holds every field as the booking went.
bool wieUebergeben(const dbf::WorkArea& debit, const UebergebeneBuchung& b) {
    for (const auto& [name, wert] : b.felder)
        if (debit.hasField(name) && !(debit.fieldGet(name) == wert)) return false;
    return true;
}

void schreiben(dbf::WorkArea& debit, const UebergebeneBuchung& b) {
    for (const auto& [name, wert] : b.felder)
        if (debit.hasField(name)) debit.fieldPut(name, wert);
}

// "Buchung 10000/K1 (an DATEV übergeben)": a booking the ledger of document numbers does
// not name as a document's own, such as a correcting one.
std::string buchungText(const dbf::WorkArea& debit) { return "Buchung " + feld(debit, "RNR") + " (an DATEV übergeben)"; }

// DEBIT selected, opened by `tables` where it was closed; false when it can't be opened.
bool debitAusgewaehlt(OpenedTables& tables) {
    if (!dbf::workspace().area(area::DEBIT).used()) {
        tables.add(area::DEBIT);
        if (!debitDa()) return false;
    }
    dbf::workspace().select(area::DEBIT);
    return true;
}

}  // namespace

std::vector<UebergebeneBuchung> uebergebeneBuchungen(const std::vector<Belegeintrag>& belege) {
    std::map<Schluessel, const Belegeintrag*> eigene;
    for (const Belegeintrag& e : belege)
        if (e.traeger.quelle == "DEBIT" && e.traeger.anDatev)
            eigene.emplace(schluessel(xb::alltrim(e.nummer), e.traeger.art), &e);
    std::vector<UebergebeneBuchung> out;
    if (!buchungsdateiDa()) return out;
    const KeepSelected keep;
    OpenedTables tables;
    if (!debitAusgewaehlt(tables)) return out;
    dbf::WorkArea& debit = dbf::workspace().area(area::DEBIT);
    const int order = debit.order();
    debit.setOrder(0);
    for (debit.goTop(); !debit.eof(); debit.skip()) {
        if (debit.deleted() || !uebergeben(debit)) continue;
        UebergebeneBuchung b{feld(debit, "RNR"), feld(debit, "ART"), {}, {}};
        for (int pos = 1; pos <= debit.fieldCount(); ++pos) b.felder.emplace_back(debit.fieldName(pos), debit.fieldGet(pos));
        const auto it = eigene.find(schluessel(b.nummer, b.art));
        b.text = it != eigene.end() ? belegtraegerText(it->second->nummer, it->second->traeger) : buchungText(debit);
        out.push_back(std::move(b));
    }
    debit.setOrder(order);
    return out;
}

std::vector<std::string> uebergabenBehalten(const std::vector<UebergebeneBuchung>& vorher) {
    if (vorher.empty() || !buchungsdateiDa()) return {};
    const KeepSelected keep;
    OpenedTables tables;
    if (!debitAusgewaehlt(tables))
        return {"Die Buchungsdatei DEBIT.DBF ist nicht zu öffnen: seit der Sicherung übergebene Buchungen",
                "sind nicht wieder als übergeben markiert; bitte vor der nächsten Übergabe prüfen"};
    dbf::WorkArea& debit = dbf::workspace().area(area::DEBIT);
    std::map<Schluessel, const UebergebeneBuchung*> uebergabe;
    for (const UebergebeneBuchung& b : vorher) uebergabe.emplace(schluessel(b.nummer, b.art), &b);
    const auto frueher = [&](const dbf::WorkArea& d) -> const UebergebeneBuchung* {
        const auto it = uebergabe.find(schluessel(d));
        return it == uebergabe.end() ? nullptr : it->second;
    };
    // The set's rows of a booking handed over since, and the bookings it holds no row of.
    std::vector<std::uint32_t> anders;
    std::map<Schluessel, const UebergebeneBuchung*> fehlend = uebergabe;
    debit.setOrder(0);
    for (debit.goTop(); !debit.eof(); debit.skip()) {
        if (debit.deleted()) continue;
        const UebergebeneBuchung* b = frueher(debit);
        if (!b || !fehlend.erase(schluessel(debit))) continue;
        if (!wieUebergeben(debit, *b)) anders.push_back(static_cast<std::uint32_t>(debit.recno()));
    }
    if (anders.empty() && fehlend.empty()) return {};
    std::vector<const UebergebeneBuchung*> behalten;
    const std::vector<std::uint32_t> geschrieben = changeLockedRecords(
        debit, anders, [&](const dbf::WorkArea& d) { return frueher(d) && !wieUebergeben(d, *frueher(d)); },
        [&](const std::vector<std::uint32_t>& gehalten) {
            for (std::uint32_t r : gehalten) {
                debit.goTo(r);
                behalten.push_back(frueher(debit));
                schreiben(debit, *behalten.back());
            }
            for (const auto& [k, b] : fehlend) {
                if (!debit.appendBlank()) throw dbf::Error("DEBIT", "a booking handed over can't be added back");
                schreiben(debit, *b);
                behalten.push_back(b);
            }
        });
    std::vector<std::string> zeilen;
    if (!behalten.empty()) zeilen.push_back("Seit der Sicherung übergeben, bleibt als übergeben markiert:");
    for (const UebergebeneBuchung* b : behalten) zeilen.push_back("  " + b->text);
    if (geschrieben.size() < anders.size())
        zeilen.push_back(std::to_string(anders.size() - geschrieben.size()) +
                         " seit der Sicherung übergebene Buchungen sind gesperrt und stehen wieder offen: "
                         "bitte vor der nächsten Übergabe prüfen");
    return zeilen;
}

}  // namespace veq
