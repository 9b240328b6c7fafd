#include "jobs/unbookednumbers.h"

#include <string>
#include <utility>
#include <vector>

#include "common/format.h"
#include "common/nbox.h"
#include "dbf/workspace.h"
#include "print/belegdruck.h"
#include "print/teilzahl.h"
#include "state/dialogstate.h"
#include "state/messages.h"

namespace veq {

namespace {

// The job's documents that went out under a number no receivable or booking carries, and
// of them the partial invoice another workstation prints right now (empty when none).
struct UngebuchteBelege {
    std::vector<std::string> namen;
    std::string teilrechnungImDruck;
};

UngebuchteBelege ungebuchteBelege(const dbf::WorkArea& jobs) {
    UngebuchteBelege out;
    for (const auto& [feld, art] : {std::pair{"RNR", "Rechnung"}, std::pair{"GNR", "Gutschrift"}})
        if (const std::string nr = ungebuchteAuftragsnummer(jobs, feld); !nr.empty())
            out.namen.push_back(std::string(art) + " " + nr);
    if (const std::string nr = offeneTeilrechnung(jobs.fieldGet("VORGANG").number()); !nr.empty()) {
        out.namen.push_back("Teilrechnung " + nr);
        if (teilrechnungAnderswoImDruck(nr)) out.teilrechnungImDruck = nr;
    }
    return out;
}

}  // namespace

bool behaeltUngebuchtenBeleg(double x, const dbf::WorkArea& jobs, const char* wnr, const char* was) {
    const UngebuchteBelege belege = ungebuchteBelege(jobs);
    if (belege.namen.empty()) return false;
    std::string namen;
    for (const std::string& b : belege.namen) namen += (namen.empty() ? "" : " und ") + b;
    const std::string danach = "danach kann der Auftrag " + std::string(was) + " werden";
    std::vector<std::string> zeilen = {
        "Auftrag " + wholeNumberRounded(x) + " wird nicht " + was + ": er trägt " + namen + ",",
        "gedruckt oder begonnen, aber weder als Forderung noch als Buchung übergeben"};
    // The reprint is asked for the documents whose print has ended; the one printed
    // elsewhere right now is waited for.
    const bool imDruck = !belege.teilrechnungImDruck.empty();
    if (!imDruck || belege.namen.size() > 1)
        zeilen.push_back(std::string(imDruck ? "Bitte die übrigen Belege" : "Bitte den Beleg") +
                         " unter derselben Nummer erneut drucken, " + danach);
    if (imDruck)
        for (std::string& z : teilrechnungAnderswoImDruckText(belege.teilrechnungImDruck, "", danach))
            zeilen.push_back(std::move(z));
    g<DialogState>().wnr = wnr;
    nbox(g<Messages>().wz, wnr, static_cast<double>(zeilen.size()), zeilen);
    return true;
}

}  // namespace veq
