/*
 * Finds the document numbers a restored set lacks by comparing two readings of the ledger, one
 * taken before the tables change and one after. The caller holds the first reading and hands it to
 * the second call, which groups the lacking numbers with their carriers, has the counters held
 * past them and turns both results into summary lines.
 */
#include "maintenance/restorednumbers.h"

#include <filesystem>
#include <map>
#include <set>

#include "dbf/fileops.h"
#include "finance/ruecksicherungsprotokoll.h"

namespace veq {

namespace {

bool papier(const Belegtraeger& t) { return t.stand == Belegstand::Gedruckt; }

bool gutschrift(const Belegtraeger& t) { return t.art == "GR" || t.art == "G"; }

// When the set's copy of the counters was written: a printout since then is newer.
std::filesystem::file_time_type sicherungszeit(const std::string& sicherung) {
    std::error_code ec;
    const std::string pfad = dbf::findFile((std::filesystem::path(sicherung) / "FIKONST1.DBF").string());
    const auto zeit = std::filesystem::last_write_time(pfad, ec);
    // With no readable time the latest possible one stands in, so no printout counts as newer than
    // the set.
    return ec ? std::filesystem::file_time_type::max() : zeit;
}

// "Rechnung 10000 von Auftrag 10000 (Forderung), Ausdruck R10000.PDF": what carried a number.
std::string beschreibung(const std::string& nummer, const std::vector<const Belegtraeger*>& traeger) {
    std::string text;
    for (const Belegtraeger* t : traeger) text += (text.empty() ? "" : ", ") + belegtraegerText(nummer, *t);
    return text;
}

}  // namespace

NummernVorDerRuecksicherung nummernVorDerRuecksicherung() { return {belegzaehler(), alleBelegtraeger()}; }

std::vector<std::string> nummernNachDerRuecksicherung(const NummernVorDerRuecksicherung& vorher,
                                                      const std::string& sicherung) {
    const std::vector<Belegeintrag> nachher = alleBelegtraeger();
    std::set<std::string> inDerSicherung;
    // A printout alone does not make a number known to the set; it still counts as lacking.
    for (const Belegeintrag& e : nachher)
        if (!papier(e.traeger)) inDerSicherung.insert(e.nummer);
    // By number, what carried it before the restore, and the printouts written since the set.
    std::map<std::string, std::vector<const Belegtraeger*>> seither;
    const auto seit = sicherungszeit(sicherung);
    // The map points into both readings, so neither may change until the lines are built.
    for (const Belegeintrag& e : vorher.belege)
        if (!papier(e.traeger) && !inDerSicherung.count(e.nummer)) seither[e.nummer].push_back(&e.traeger);
    for (const Belegeintrag& e : nachher)
        if (papier(e.traeger) && !inDerSicherung.count(e.nummer) && e.geschrieben >= seit)
            seither[e.nummer].push_back(&e.traeger);
    std::vector<AusgegebeneNummer> ausgegeben;
    // A table's entry from before the restore precedes any printout, so it decides the kind: 10000
    // with a receivable and a PDF goes by the receivable.
    for (const auto& [nummer, traeger] : seither) ausgegeben.push_back({nummer, gutschrift(*traeger.front())});
    // Called even with no number found, as the earlier counter stands must hold too.
    const std::vector<Zaehlerhebung> gehoben = belegzaehlerHalten(vorher.zaehler, ausgegeben);

    std::vector<std::string> zeilen;
    if (!seither.empty()) {
        zeilen.push_back("Seit der Sicherung ausgegeben, in ihr nicht enthalten:");
        for (const auto& [nummer, traeger] : seither) zeilen.push_back("  " + beschreibung(nummer, traeger));
    }
    for (const Zaehlerhebung& z : gehoben) zeilen.push_back(zaehlerGehaltenText(z));
    return zeilen;
}

}  // namespace veq
