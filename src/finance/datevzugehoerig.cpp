// What of a DATEV run goes only together: a booking whose receivable the sibling
// program has removed from FORD, which goes as it stands only where the user says the
// invoice is paid (a reprint would open the paid invoice again), and the taking back of
// a partial invoice ("…/S"), which goes only with its job's final invoice.
#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "finance/datevrun.h"
#include "print/sorech3.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr std::size_t kZeilenbreite = 64;  // the documents listed, a line each this wide at most
constexpr int kZeilen = 8;                 // and no more lines of them than the frame holds

}  // namespace

bool ohneForderungUebergeben(const std::vector<std::string>& belege) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    ds.wnr = "H3166";
    std::vector<std::string> zeilen(1);
    for (std::size_t i = 0; i < belege.size(); ++i) {
        const std::string teil = belege[i] + (i + 1 < belege.size() ? "," : "");
        if (!zeilen.back().empty() && xb::len(zeilen.back()) + 1 + xb::len(teil) > kZeilenbreite) {
            if (static_cast<int>(zeilen.size()) == kZeilen) {
                zeilen.back() += " und " + std::to_string(belege.size() - i) + " weitere";
                break;
            }
            zeilen.emplace_back();
        }
        zeilen.back() += (zeilen.back().empty() ? "" : " ") + teil;
    }
    std::string antwort = "N";
    ui::GetList gl;
    frameTop(gl);
    double zeile = 4;
    gl.text(zeile++, 5, "Zu diesen Belegen steht keine Forderung in FORD:");
    for (const std::string& z : zeilen) gl.text(zeile++, 7, z);
    gl.text(++zeile, 5, "Bezahlt und ihre Forderung ausgebucht: J, ihre Buchung geht, wie sie ist.");
    gl.text(++zeile, 5, "Noch offen: N, sie bleibt, bis der Beleg erneut gedruckt ist.");
    zeile += 2;
    gl.text(zeile, 5, "Buchungen ohne Forderung übergeben J/N");
    gl.get(zeile + w.hz, 50, ui::anchor(antwort, "ohneford"), "!").withValid(oneOf(antwort, "JN"));
    frameButtons(gl);
    return ReadGui(gl, ds.titelzeile) && antwort == "J";
}

bool verrechnung(const dbf::WorkArea& debit) {
    return xb::alltrim(fieldText(debit, "ART")) == "TR" && xb::right(xb::alltrim(fieldText(debit, "RNR")), 2) == "/S";
}

std::vector<std::uint32_t> schlussrechnungen(dbf::WorkArea& debit, const std::string& job) {
    return auftragsbuchungen(debit, job, [](const dbf::WorkArea& d) {
        return xb::alltrim(fieldText(d, "ART")) == "AR" && belegbuchung(d);
    });
}

}  // namespace veq
