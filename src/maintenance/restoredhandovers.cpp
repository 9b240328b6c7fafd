#include "maintenance/restoredhandovers.h"

#include <cstdint>
#include <map>
#include <utility>

#include "common/workareas.h"
#include "data/erlmarks.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "print/sorech3.h"
#include "state/areas.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string schluessel(const std::string& nummer) { return xb::upper(xb::alltrim(nummer)); }

bool uebergeben(const dbf::WorkArea& debit) { return xb::alltrim(fieldText(debit, "ERL")) == "J"; }

}  // namespace

std::vector<Belegeintrag> uebergebeneBuchungen(const std::vector<Belegeintrag>& belege) {
    std::vector<Belegeintrag> out;
    for (const Belegeintrag& e : belege)
        if (e.traeger.quelle == "DEBIT" && e.traeger.anDatev) out.push_back(e);
    return out;
}

std::vector<std::string> uebergabenBehalten(const std::vector<Belegeintrag>& vorher) {
    if (vorher.empty() || !buchungsdateiDa()) return {};
    std::map<std::pair<std::string, std::string>, const Belegeintrag*> uebergabe;
    for (const Belegeintrag& e : vorher) uebergabe.emplace(std::pair{schluessel(e.nummer), e.traeger.art}, &e);
    const KeepSelected keep;
    OpenedTables tables;
    dbf::WorkArea& debit = dbf::workspace().area(area::DEBIT);
    if (!debit.used()) {
        tables.add(area::DEBIT);
        if (!debitDa()) return {"Die Buchungsdatei DEBIT.DBF ist nicht zu öffnen: seit der Sicherung übergebene Buchungen",
                                "sind nicht wieder als übergeben markiert; bitte vor der nächsten Übergabe prüfen"};
    }
    dbf::workspace().select(area::DEBIT);
    const auto frueher = [&](const dbf::WorkArea& d) -> const Belegeintrag* {
        const auto it = uebergabe.find({schluessel(fieldText(d, "RNR")), xb::alltrim(fieldText(d, "ART"))});
        return it == uebergabe.end() ? nullptr : it->second;
    };
    std::vector<std::uint32_t> offen;
    debit.setOrder(0);
    for (debit.goTop(); !debit.eof(); debit.skip())
        if (!uebergeben(debit) && frueher(debit)) offen.push_back(static_cast<std::uint32_t>(debit.recno()));
    if (offen.empty()) return {};
    const std::vector<std::uint32_t> markiert =
        markRows(debit, offen, "J", [&](const dbf::WorkArea& d) { return !uebergeben(d) && frueher(d); });
    std::vector<std::string> zeilen;
    if (!markiert.empty()) zeilen.push_back("Seit der Sicherung übergeben, bleibt als übergeben markiert:");
    for (std::uint32_t r : markiert) {
        debit.goTo(r);
        const Belegeintrag& e = *frueher(debit);
        zeilen.push_back("  " + belegtraegerText(e.nummer, e.traeger));
    }
    if (markiert.size() < offen.size())
        zeilen.push_back(std::to_string(offen.size() - markiert.size()) +
                         " seit der Sicherung übergebene Buchungen sind gesperrt und stehen wieder offen: "
                         "bitte vor der nächsten Übergabe prüfen");
    return zeilen;
}

}  // namespace veq
