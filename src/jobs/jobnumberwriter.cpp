#include "jobs/jobnumberwriter.h"

#include <array>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "common/format.h"
#include "common/nbox.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "jobs/jobdocuments.h"
#include "jobs/unbookednumbers.h"
#include "print/belegbuch.h"
#include "print/sorech3.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "xb/text.h"

// This gate's pass of guarded fields (its key: dbf/fieldguard.h), made here alone.
auto dbf::gate::JobNumbers::pass() { return FieldWritePass(); }

namespace veq {

namespace {

constexpr std::array<const char*, 4> kBelegnummernfelder = {"RNR", "RDAT", "GNR", "GDAT"};

// The receivables and bookings the ledger's answer reads, open while it lives: those
// the caller had open stay so.
class Forderungstabellen {
public:
    Forderungstabellen() {
        for (int a : {area::FORD, area::DEBIT})
            if (!dbf::workspace().area(a).used()) opened_.add(a);
        const LockGivesUp givesUp;  // held elsewhere: given up, never the program
        try {
            lesbar_ = forderungstabellen();
        } catch (const std::exception& e) {  // damaged: named, the action goes on
            grund_ = e.what();
        }
    }
    bool lesbar() const { return lesbar_; }
    const std::string& grund() const { return grund_; }

private:
    KeepSelected keep_;
    OpenedTables opened_;
    bool lesbar_ = false;
    std::string grund_;
};

// Whether the job's record carries an invoice's or a credit note's number at all: only
// then are the receivables read for it (a partial invoice's reservation is not theirs).
bool traegtNummer(const dbf::WorkArea& jobs) {
    for (const char* f : {"RNR", "GNR"})
        if (jobs.hasField(f) && !xb::alltrim(jobs.fieldGet(f).text()).empty()) return true;
    return false;
}

// A document's number field in the job with its date field, and what the paper is called.
struct Belegfelder {
    const char* nummer;
    const char* datum;
    const char* beleg;
};
constexpr std::array<Belegfelder, 2> kBelegfelder = {Belegfelder{"RNR", "RDAT", "Rechnung"},
                                                     Belegfelder{"GNR", "GDAT", "Gutschrift"}};

// Whether the document the job's record held in `b` before the dialog is handed over (a
// receivable or a booking carries its number): its number and date then stay as they
// are, told; the customer holds that paper, and what it says wrongly is corrected by a
// credit note, never by another number in its job.
bool uebergebenerBelegBleibt(const JobRecord& rec, const Belegfelder& b, const char* wnr) {
    const std::string nummer = xb::alltrim(rec.original(b.nummer).text());
    if (nummer.empty()) return false;
    bool verbucht = true;  // unreadable receivables keep the number: nothing goes on a guess
    std::string grund;
    {
        const Forderungstabellen ledgers;
        if (ledgers.lesbar()) verbucht = belegVerbucht(nummer);
        else grund = ledgers.grund();
    }
    if (!verbucht) return false;
    std::vector<std::string> zeilen = {
        std::string(b.beleg) + " " + nummer + " ist als Forderung oder Buchung übergeben:",
        "Nummer und Datum im Auftrag bleiben, wie sie sind",
        std::string("Eine Berichtigung geht über eine Gutschrift")};
    if (!grund.empty()) {
        zeilen[0] = "Die Forderungen sind nicht lesbar: " + std::string(b.beleg) + " " + nummer + " könnte übergeben sein:";
        zeilen.push_back(grund);
    }
    g<DialogState>().wnr = wnr;
    nbox(g<Messages>().wz, wnr, static_cast<double>(zeilen.size()), zeilen);
    return true;
}

}  // namespace

bool belegnummernfeld(const std::string& field) {
    for (const char* f : kBelegnummernfelder)
        if (field == f) return true;
    return false;
}

bool auftragHaeltBeleg(const dbf::WorkArea& jobs, const char* wnr, const char* was) {
    const double x = jobs.fieldGet("VORGANG").number();
    std::optional<Forderungstabellen> ledgers;
    if (traegtNummer(jobs)) ledgers.emplace();
    if (ledgers && !ledgers->lesbar()) {
        g<DialogState>().wnr = wnr;
        std::vector<std::string> zeilen{
            "Die Forderungen sind nicht lesbar: Auftrag " + wholeNumberRounded(x) + " wird nicht " + was,
            "Er könnte die Nummer eines Belegs tragen, der noch nicht übergeben ist"};
        if (!ledgers->grund().empty()) zeilen.push_back(ledgers->grund());
        nbox(g<Messages>().wz, wnr, static_cast<double>(zeilen.size()), zeilen);
        return true;
    }
    return behaeltUngebuchtenBeleg(x, jobs, wnr, was);
}

bool auftragssatzLoeschen(dbf::WorkArea& jobs, const char* wnr, const char* was) {
    if (auftragHaeltBeleg(jobs, wnr, was)) return false;
    jobs.deleteRecord();
    return true;
}

bool auftragssatzErsetzbar(const dbf::WorkArea& jobs, const char* wnr) {
    return !auftragHaeltBeleg(jobs, wnr, "ersetzt");
}

bool auftragsmaskeSchreiben(JobRecord& rec, dbf::WorkArea& jobs, const char* wnr) {
    const auto geaendert = [&rec](const char* f) { return rec.has(f) && rec.changed(f); };
    const auto zuruecknehmen = [&rec](const char* f) {
        if (rec.has(f)) rec[f] = rec.original(f);
    };
    bool behalten = false;
    for (const Belegfelder& b : kBelegfelder) {
        if (!geaendert(b.nummer) && !geaendert(b.datum)) continue;
        if (!uebergebenerBelegBleibt(rec, b, wnr)) continue;
        zuruecknehmen(b.nummer);
        zuruecknehmen(b.datum);
        behalten = true;
    }
    bool ungebucht = false;
    for (const char* f : kBelegnummernfelder) ungebucht = ungebucht || geaendert(f);
    if (ungebucht && auftragHaeltBeleg(jobs, wnr, "in Rechnungs- oder Gutschriftnummer geändert")) {
        for (const char* f : kBelegnummernfelder) zuruecknehmen(f);
        behalten = true;
    }
    rec.write(jobs, dbf::gate::JobNumbers::pass());
    return !behalten;
}

bool auftragsbelegLeeren(dbf::WorkArea& jobs, const DocumentKind& k, const char* wnr) {
    if (belegnummernfeld(k.numberField) && auftragHaeltBeleg(jobs, wnr)) return false;
    jobs.fieldPut(k.letter, xb::Value("N"));
    jobs.fieldPut(dbf::gate::JobNumbers::pass(), k.numberField, xb::Value(std::string(5, ' ')));
    jobs.fieldPut(dbf::gate::JobNumbers::pass(), k.dateField, xb::Value(xb::Date()));
    return true;
}

void gebuchtenBelegEintragen(dbf::WorkArea& jobs, bool gutschrift, const std::string& nummer,
                             const xb::Date& gebuchtAm) {
    const Belegfelder& b = kBelegfelder[gutschrift ? 1 : 0];
    jobs.fieldPut(dbf::gate::JobNumbers::pass(), b.nummer, xb::Value(nummer));
    jobs.fieldPut(dbf::gate::JobNumbers::pass(), b.datum, xb::Value(gebuchtAm));
}

}  // namespace veq
