#pragma once
// The one ledger of document numbers: for a number, every document that carries it, read
// from every store that can carry one, and the one decision whose document a number is.
// Every question "is this number taken, and by whom" asks here and nowhere else: the
// draw and a typed number (belegnummer.cpp), the hand-over's check of the other kind
// (sorech3.cpp, belegnummerFrei), a job's unbooked numbers for its deletion, import and
// archive (jobs/unbookednumbers.h, belegdruck.cpp), the customer deletion
// (masters/persdel.cpp) and the restore of a master backup (maintenance/rekopart.cpp).
// The gates document-number-* and receivables-number-order of scripts/gates.txt fail
// where code elsewhere reads a store by a document number to decide it.
//
// The stores:
//   FORD       the receivable (kind TRNR, job VORGANG, customer PERSNR): booked;
//   DEBIT      the booking (kind ART, job, customer; ERL "J": handed to DATEV, "X": in a
//              run that has not ended, its journal datevlauf.txt naming the row): booked;
//   TEILZAHL   a partial invoice's record, its reservation from its draw on (job): reserved;
//   SORECH.NR  an immediate invoice's number kept for its customer from its draw on: kept;
//   VORDAT     an invoice's (RNR) or credit note's (GNR) number in its job from its draw on: drawn;
//   printouts  a document's printout in the PDF or mail folder (print/belegausdruck.h): printed.
// The accounting program's import record carries only the first ten digits of a number
// (OPNUMMER) and is written with the receivable: it names no document of its own. The
// DATEV batches lie in the accountant's folder, not the program's: the bookings that went
// into them are DEBIT's rows marked "J".
//
// A printout's name does not tell an invoice from the job list of a job of that number
// (print/jobprintouts.h: "R10007.PDF"), so a printout alone never makes a number taken
// at a draw; it counts at the restore, where a printout written since the set holds its
// counter above it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xb/date.h"

namespace veq {

enum class Belegstand {
    Gebucht,     // a receivable or a booking
    Gezogen,     // the job's number field: drawn, not handed over yet where no booking carries it
    Vorgemerkt,  // a partial invoice's record
    Behalten,    // an immediate invoice's number kept for its customer
    Gedruckt,    // a printout
};

// One store's word on the document that carries a number.
struct Belegtraeger {
    std::string quelle;   // "FORD", "DEBIT", "TEILZAHL", "SORECH.NR", "VORDAT", or the printout's file name
    std::string art;      // "AR", "TR", "SR", "GR"; a printout: "R" (an invoice of any kind) or "G"
    double auftrag = 0;   // its job; 0 where it has none, -1 where the store keeps none
    std::string kunde;    // its customer's number, trimmed; empty where the store does not say
    std::string kundenname;  // SORECH.NR: the name of the customer it is kept for, where kept with it
    Belegstand stand = Belegstand::Gebucht;
    bool anDatev = false;  // DEBIT: the booking went to DATEV ("J")
};

// Every document that carries `nummer` (blanks around it dropped, case ignored), in the
// order of the stores above. Opens what it reads and closes what it opened; a store
// whose file is missing carries nothing.
std::vector<Belegtraeger> belegtraeger(std::string_view nummer);

// The document a number is asked for: its kind ("AR", "TR", "SR", "GR"), its job (0:
// none) and, for an immediate invoice, its customer (number and name).
struct Belegfrage {
    std::string art;
    double auftrag = 0;
    std::string kunde, kundenname;
};

// Whose document a number is. Own: the same kind of document of the same job, or for an
// immediate invoice the same kind of the same customer record (number and, where the
// kept number says it, name); a partial or immediate invoice never owns an invoice's
// number of its job, nor back. A printout is the document's own where an own document
// carries the number, and never decides alone.
struct Belegbesitz {
    std::vector<Belegtraeger> traeger;
    bool eigen = false;                 // this document carries it (printed before)
    std::optional<Belegtraeger> fremd;  // another document carries it: the first store saying so
};
Belegbesitz belegbesitz(std::string_view nummer, const Belegfrage& frage);

// Whether a receivable or a booking carries `nummer`: its document is handed over.
bool belegVerbucht(std::string_view nummer);

// The date of the receivable or booking that carries `nummer` as the document `frage`
// names (own as belegbesitz decides): that document is booked under it. None where no
// receivable or booking carries it as that document's.
std::optional<xb::Date> eigenGebuchtAm(std::string_view nummer, const Belegfrage& frage);

// What a message calls a carrier: "Rechnung 10000 von Auftrag 10000 (Forderung)",
// "Sofortrechnung 10000 von Kunde 1 (vorgemerkt)", "Ausdruck R10000.PDF".
std::string belegtraegerText(std::string_view nummer, const Belegtraeger& t);

// The name a customer's record holds (ADR1, trimmed), which the kept number of his
// immediate invoice keeps beside his number: a new customer under a deleted one's
// number is another customer. Empty where PERSDAT holds no such customer.
std::string kundenkennung(std::string_view kunde);

// The numbers of the immediate invoices kept for customer `kunde` (his record named
// `kundenname`) and not handed over: a document went out, or may have, under each, and
// only his reprint books it. Empty also where none is kept.
std::vector<std::string> ungebuchteSofortrechnungen(std::string_view kunde, std::string_view kundenname);

// Every document of every number, from every store: one scan of each table, one
// listing of each printout folder. For the restore of a master backup.
struct Belegeintrag {
    std::string nummer;
    Belegtraeger traeger;
    std::filesystem::file_time_type geschrieben;  // a printout: when it was written
};
std::vector<Belegeintrag> alleBelegtraeger();

}  // namespace veq
