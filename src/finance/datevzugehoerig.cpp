// What of a hand-over to the accountant (the DATEV runs and the OPOS run) goes only
// together: a booking whose receivable the sibling program has removed from FORD, which
// goes as it stands only where the user says the invoice is paid (a reprint under its
// number books nothing again: the booking stands), a final invoice only where its job's
// partial invoices are settled or taken back, and the taking back of a partial invoice
// ("…/S") only with its job's final invoice.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "finance/datevrun.h"
#include "print/buchungsnummer.h"
#include "print/auftragsabzuege.h"
#include "print/sorech3.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr std::size_t kZeilenbreite = 64;  // the documents listed, a line each this wide at most
constexpr int kZeilen = 8;                 // and no more lines of them than the frame holds

// Why the final invoice in the current row of DEBIT can't go yet: a partial invoice of its
// job that no booking settles or takes back would reach the books beside it, the job
// twice. Empty when it can go, or is no final invoice. The area's order and record stay.
std::string teilrechnungenOffen(dbf::WorkArea& debit) {
    if (!debit.hasField("VORGANG") || xb::alltrim(fieldText(debit, "ART")) != "AR") return {};
    const std::string job = xb::alltrim(fieldText(debit, "VORGANG"));
    if (job.empty()) return {};
    const auto recno = debit.recno();
    const int order = debit.order();
    const std::string beleg = xb::alltrim(fieldText(debit, "RNR"));
    std::string teile;
    for (const Abschlag& a : teilrechnungenDerSchlussrechnung(debit, job, beleg))
        if (!a.zurueck) teile += (teile.empty() ? "" : ", ") + a.rnr;
    debit.setOrder(order);
    debit.goTo(recno);
    if (teile.empty()) return {};
    const bool eine = teile.find(',') == std::string::npos;
    return "Beleg " + beleg + ": Schlussrechnung zu Auftrag " + job + " neben " +
           (eine ? "der Teilrechnung " + teile + ", die" : "den Teilrechnungen " + teile + ", die") + " weder " +
           "verrechnet noch zurückgenommen " + (eine ? "ist" : "sind") + "; bitte die Schlussrechnung erneut drucken";
}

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
    gl.text(++zeile, 5, "Noch offen: N, sie bleibt, bis ihre Forderung wieder in FORD steht.");
    zeile += 2;
    gl.text(zeile, 5, "Buchungen ohne Forderung übergeben J/N");
    gl.get(zeile + w.hz, 50, ui::anchor(antwort, "ohneford"), "!").withValid(oneOf(antwort, "JN"));
    frameButtons(gl);
    return ReadGui(gl, ds.titelzeile) && antwort == "J";
}

bool verrechnung(const dbf::WorkArea& debit) {
    return xb::alltrim(fieldText(debit, "ART")) == "TR" &&
           buchungVon(fieldText(debit, "RNR")).art == Buchungsart::Verrechnung;
}

std::string ohneForderungGrund() {
    // A reprint would not open it again: its booking stands, and the print takes the
    // document for paid.
    return "keine Forderung in FORD; noch offen: sie geht, sobald ihre Forderung wieder in FORD steht; "
           "bezahlt: bei der nächsten Übergabe mit J übergeben";
}

std::optional<std::set<std::uint32_t>> aufForderungWarten(dbf::WorkArea& debit, const std::vector<std::uint32_t>& rows) {
    if (!fordDa()) {
        meldung("H3161", {"Die Forderungsdatei FORD.DBF fehlt oder ist gesperrt", "Es wurde nichts übergeben"});
        return std::nullopt;
    }
    selectArea(area::DEBIT);
    std::set<std::uint32_t> ohne;
    std::vector<std::string> belege;
    for (std::uint32_t recno : rows) {
        debit.goTo(recno);
        if (!debit.eof() && belegbuchung(debit) && !forderungVorhanden(fieldText(debit, "RNR"))) {
            ohne.insert(recno);
            belege.push_back("Beleg " + xb::alltrim(fieldText(debit, "RNR")));
        }
    }
    if (ohne.empty()) return ohne;
    const bool bezahlt = ohneForderungUebergeben(belege);
    selectArea(area::DEBIT);
    if (bezahlt) ohne.clear();
    return ohne;
}

void verrechnungenZuletzt(dbf::WorkArea& debit, std::vector<std::uint32_t>& recnos) {
    std::stable_partition(recnos.begin(), recnos.end(), [&](std::uint32_t recno) {
        debit.goTo(recno);
        return !verrechnung(debit);
    });
}

bool Zusammengehoerig::geht(dbf::WorkArea& debit) {
    const auto recno = static_cast<std::uint32_t>(debit.recno());
    if (std::string offen = teilrechnungenOffen(debit); !offen.empty()) {
        auslassen(recno, std::move(offen));
        return false;
    }
    // A taking back without its job (a table of an earlier layout) has nothing that
    // ties it to its final invoice, and goes as ever.
    const std::string job = debit.hasField("VORGANG") ? xb::alltrim(fieldText(debit, "VORGANG")) : std::string();
    if (verrechnung(debit) && !job.empty()) {
        const std::string beleg = xb::alltrim(fieldText(debit, "RNR"));
        const std::vector<std::uint32_t> schluss = schlussrechnungen(debit, job);
        bool mit = !schluss.empty();
        for (std::uint32_t s : schluss) {
            if (angenommen_.count(s)) continue;
            debit.goTo(s);
            mit = mit && xb::alltrim(xb::upper(fieldText(debit, "ERL"))) == "J";
        }
        debit.goTo(recno);
        if (!mit) {
            begruendet_.insert(recno);
            wartend_.push_back({recno, job, beleg});
            return false;
        }
    }
    angenommen_.insert(recno);
    return true;
}

void Zusammengehoerig::auslassen(std::uint32_t recno, std::string grund) {
    begruendet_.insert(recno);
    ausgelassen_.push_back({recno, std::move(grund), {}});
}

bool Zusammengehoerig::begruendet(std::uint32_t recno) const { return begruendet_.count(recno) != 0; }

std::vector<std::string> Zusammengehoerig::texte(dbf::WorkArea& debit, std::size_t& buchungen) {
    // The takings back said with the final invoice of their job left out of this run,
    // or, where that is not in the run, each on its own line.
    for (const Wartend& w : wartend_) {
        const std::vector<std::uint32_t> schluss = schlussrechnungen(debit, w.job);
        const auto bei = std::find_if(ausgelassen_.begin(), ausgelassen_.end(), [&](const Ausgelassen& a) {
            return std::find(schluss.begin(), schluss.end(), a.recno) != schluss.end();
        });
        if (bei != ausgelassen_.end()) bei->mit.push_back(w.beleg);
        else
            ausgelassen_.push_back({w.recno, "Beleg " + w.beleg + ": geht nur mit der Schlussrechnung zu Auftrag " + w.job +
                                                 ", die nicht in dieser Übergabe ist", {}});
    }
    wartend_.clear();
    std::vector<std::string> out;
    buchungen = 0;
    for (const Ausgelassen& a : ausgelassen_) {
        std::string t = a.grund;
        if (!a.mit.empty()) {
            t += "; mit ihr bleibt die Verrechnung" + std::string(a.mit.size() > 1 ? "en " : " ");
            for (std::size_t i = 0; i < a.mit.size(); ++i) t += (i ? ", " : "") + a.mit[i];
        }
        out.push_back(std::move(t));
        buchungen += 1 + a.mit.size();
    }
    return out;
}

}  // namespace veq
