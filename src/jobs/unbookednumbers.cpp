#include "jobs/unbookednumbers.h"

#include <utility>

#include "common/format.h"
#include "common/nbox.h"
#include "dbf/workspace.h"
#include "print/belegdruck.h"
#include "print/teilzahl.h"
#include "state/dialogstate.h"
#include "state/messages.h"

namespace veq {

std::vector<std::string> ungebuchteBelege(const dbf::WorkArea& jobs) {
    std::vector<std::string> out;
    for (const auto& [feld, art] : {std::pair{"RNR", "Rechnung"}, std::pair{"GNR", "Gutschrift"}})
        if (const std::string nr = ungebuchteAuftragsnummer(jobs, feld); !nr.empty())
            out.push_back(std::string(art) + " " + nr);
    if (const std::string nr = offeneTeilrechnung(jobs.fieldGet("VORGANG").number()); !nr.empty())
        out.push_back("Teilrechnung " + nr);
    return out;
}

bool behaeltUngebuchtenBeleg(double x, const dbf::WorkArea& jobs, const char* wnr, const char* was) {
    const std::vector<std::string> belege = ungebuchteBelege(jobs);
    if (belege.empty()) return false;
    std::string namen;
    for (const std::string& b : belege) namen += (namen.empty() ? "" : " und ") + b;
    g<DialogState>().wnr = wnr;
    nbox(g<Messages>().wz, wnr, 3,
         {"Auftrag " + wholeNumberRounded(x) + " wird nicht " + was + ": er trägt " + namen + ",",
          "gedruckt oder begonnen, aber weder als Forderung noch als Buchung übergeben",
          "Bitte den Beleg unter derselben Nummer erneut drucken, danach kann der Auftrag " + std::string(was) + " werden"});
    return true;
}

}  // namespace veq
