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
#include "print/sorech3.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "xb/text.h"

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
    bool geaendert = false;
    for (const char* f : kBelegnummernfelder) geaendert = geaendert || (rec.has(f) && rec.changed(f));
    const bool behalten = geaendert && auftragHaeltBeleg(jobs, wnr, "in Rechnungs- oder Gutschriftnummer geändert");
    if (behalten)
        for (const char* f : kBelegnummernfelder)
            if (rec.has(f)) rec[f] = rec.original(f);
    rec.write(jobs);
    return !behalten;
}

bool auftragsbelegLeeren(dbf::WorkArea& jobs, const DocumentKind& k, const char* wnr) {
    if (belegnummernfeld(k.numberField) && auftragHaeltBeleg(jobs, wnr)) return false;
    jobs.fieldPut(k.letter, xb::Value("N"));
    jobs.fieldPut(k.numberField, xb::Value(std::string(5, ' ')));
    jobs.fieldPut(k.dateField, xb::Value(xb::Date()));
    return true;
}

}  // namespace veq
