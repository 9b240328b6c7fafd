#pragma once
// The receivables and bookings kept through a master restore. The books hold what
// happened since the set was made, outside the program as well: a document printed or
// printed again since is one the customer holds, a booking a DATEV, DATEV-Online or OPOS
// run has handed over ("J") is one the accountant has, a receivable the accounting
// program marked paid or cleared from FORD is one the customer has settled. The set's
// rows would give back a booking to hand over twice, a correction lost, an amount the
// customer's last paper does not say, a paid invoice asked again. So the restore runs
// holding the hand-over's lock (no run marks rows of a DEBIT being replaced), settles
// first what a run killed on the way left in its journal, reads every row of DEBIT and
// FORD as it stands, and after the tables are back puts the rows of every document the
// books held then back as they stood, naming each one; only what the books held nothing
// of comes back as the set has it, and what was written after the restore brought it
// back (by the accounting program while a killed restore waited) stays. Where DEBIT or
// FORD could not be read before, the set's rows stand, and what they hold open is named
// for the office to match with the accountant.
//
// So do the other tables of the set that hold what the customer, the accountant or a
// supplier holds papers of (zeilenBehalten): the cash sales' turnover (a receipt's number
// and the month's posting), the partial payments (what the final invoice deducts), the
// order registers and the order lines (an order's number at the supplier). Their rows of
// every key (a sale's number, a job, an order's number) they held before stand as they
// stood; only keys they held nothing of come back as the set has them. A kept row whose
// document the restored master holds no record of (a payment on account of a job made
// since the set, whose job master the set lacks) stays, and the job is taken up again:
// its record of the job master as it stood before the restore comes back under its
// number, so that its final invoice deducts what was paid on it, and so does its
// customer's record where the restored customer master lacks him; the summary names
// both.
// A document the master held no record of before the restore either is named as one
// the set does not have.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "print/belegbuch.h"
#include "print/belegnummer.h"
#include "xb/value.h"

namespace veq {

// One booking of DEBIT as it stood before the restore: handed over ("J"), correcting a
// document printed again, or any other.
struct UebergebeneBuchung {
    std::string nummer;  // RNR, trimmed
    std::string art;     // ART, trimmed
    std::vector<std::pair<std::string, xb::Value>> felder;  // every field of the row
    std::string text;    // how the summary names it
    bool berichtigung = false;  // a correction of a document printed again, whatever its mark
};

// One receivable of FORD as it stood before the restore.
struct Forderungsstand {
    std::string nummer;  // RNR, trimmed
    std::vector<std::pair<std::string, xb::Value>> felder;
};

// A row of a table whose rows the restore keeps, every field as it stood.
struct Tabellenzeile {
    std::vector<std::pair<std::string, xb::Value>> felder;
};

// A table beside FORD and DEBIT whose rows the restore keeps: what it held before the
// restore, and the set's rows of it.
struct BehalteneTabelle {
    std::string name;      // its file name ("BVUMSATZ", "BESTEL26")
    std::string ordner;    // its folder variable ("veqpfad")
    bool da = false;       // there before the restore
    bool gelesen = false;  // and read whole
    std::vector<Tabellenzeile> zeilen;
    // The set's rows, where the set holds the table and it could be read.
    std::optional<std::vector<Tabellenzeile>> satz;
    // The records of the master that numbers the rows' documents (the job master, for
    // the payments on account) of those documents, as they stood before the restore,
    // and the customer master's records of their customers.
    std::vector<Tabellenzeile> stammZeilen;
    std::vector<Tabellenzeile> kundenZeilen;
};

// A table of the set: its file name and folder variable live, and its copy's name in the
// set ("BESTELL_VEQ" for the order lines, whose name the order register shares).
struct Satztabelle {
    std::string name, ordner, satzName;
};

// Whether the restore keeps the rows of the table `name` ("BVUMSATZ", "BESTEL26") of the
// folder variable `ordner` that stood before it: FORD, DEBIT and the tables named at the
// top. The one list of them.
bool zeilenBehalten(std::string_view name, std::string_view ordner);

// What DEBIT and FORD held before the restore, and what the restore's end needs besides.
struct UebergabenVorher {
    std::vector<UebergebeneBuchung> buchungen;
    std::vector<Forderungsstand> forderungen;
    bool buchungenGelesen = false;    // DEBIT was there and read whole
    bool forderungenGelesen = false;  // FORD was there and read whole: a receivable it lacks was cleared
    // The set's rows of DEBIT and FORD, where the set holds the table and it could be read:
    // a document's rows that stand as neither these nor the rows before were written after
    // the restore brought them back, and stay.
    std::optional<std::vector<UebergebeneBuchung>> satzBuchungen;
    std::optional<std::vector<Forderungsstand>> satzForderungen;
    std::vector<Zaehlerstand> zaehler;  // the document counters, which the restore keeps from falling below
    std::vector<Belegeintrag> auftraege;  // each job's invoice and credit note number as VORDAT held it
    std::vector<BehalteneTabelle> tabellen;  // the other tables whose rows the restore keeps
};

// Every booking of DEBIT and every receivable of FORD, read before the restore changes
// anything, and the rows of both in the set in `satzOrdner` (native); `belege` (the
// ledger's entries read before it) names the documents' own bookings and tells a
// correction. So are the rows of every other table of `satz` (the set's tables) whose
// rows the restore keeps, live and in the set.
UebergabenVorher uebergebeneBuchungen(const std::vector<Belegeintrag>& belege, const std::string& satzOrdner,
                                      const std::vector<Satztabelle>& satz);

// What uebergabenBehalten did: the summary's lines naming what it put back (none where
// nothing was handed over since the set), and whether every booking stands as it went
// (not where DEBIT or FORD can't be opened or a row is held elsewhere: told in `zeilen`).
struct UebergabenBehalten {
    std::vector<std::string> zeilen;
    bool ganz = true;
};

// After the restore: DEBIT's rows of every document (number and kind) it held before
// put back as they stood, as one change; then, as one change of FORD, FORD's rows of
// every document it held before put back as they stood, and the set's receivable taken
// out where FORD held none while DEBIT held the document. Rows of a document neither
// held stand as the set has them. Then each other table's rows of every key it held
// before, as one change of it. Done again over tables it has done, it changes nothing.
UebergabenBehalten uebergabenBehalten(const UebergabenVorher& vorher);

}  // namespace veq
