#pragma once
// The numbers of immediate invoices drawn and not handed over yet, kept beside their
// work table SORECH in the main data folder (SORECH.NR), so that an immediate invoice
// whose hand-over a lock refused, or a kill cut off, after its printout is printed
// again under its number and booked then: an immediate invoice has no job and no
// payment record to keep it. Each number is kept with its customer: only that
// customer's next immediate invoice is proposed it and may take it.
//
// A number is kept right after its draw (before anything goes out under it) and let go
// when its booking is written, or when nothing went out under it and the number went
// back. Only one workstation at a time enters an immediate invoice (SORECH is opened
// exclusively), so the file is read and written by one at a time; others only read it
// (the number check of every document). It is written whole (os::writeWholeSharedFileCode:
// never through a link at its name, synced, the folder's rights; its folder synced
// after), and read only where a regular file stands at its name and its check sum
// holds: anything else there is read as none, with a message where a number would be
// proposed, never as a wrong number. A work file a kill left beside it is never read.
//
// The master backup carries the file beside its copy of SORECH, and its restore brings
// it back with SORECH (sofortnummernSichern, sofortnummernVorbereiten): read whole with
// its check sum and written whole as above beside the live file, then switched in with
// SORECH in one change of the table engine, so a damaged file, live or in the set, is
// never copied and a restore, killed anywhere, leaves both old or both new.
//
// A customer is told apart by his number and his name (ADR1) together: a customer
// deleted and a new one typed in under his number is another customer, who is neither
// proposed his kept number nor may take it.
//
// The file: the line "VEQ SORECH.NR 2", a line "N<tab>number<tab>customer<tab>name" per
// number kept, and the line "S " with the FNV-1a sum (16 hex digits) of everything
// before it. A file of the first version ("VEQ SORECH.NR 1", lines without the name) is
// read, its numbers kept for the customer's number alone.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace veq {

inline constexpr const char* kSofortnummernName = "SORECH.NR";

// The file's name in the main data folder.
std::string sofortnummerndatei();

// One number kept: the customer's number and the name his record held at the draw
// (empty: kept by a file of the first version).
struct SofortrechnungBehalten {
    std::string nummer, kunde, kundenname;
};

// The number of customer `kunde`'s (named `kundenname`) immediate invoice drawn and not
// booked: kept and carried by neither a receivable (FORD, where it is open) nor a
// booking (DEBIT, where it is open). Empty when there is none, and (after a message)
// when the file is damaged.
std::string offeneSofortrechnung(const std::string& kunde, const std::string& kundenname);

// The immediate invoice that keeps `nummer`; none when no immediate invoice keeps it (or
// the file can't be read). For the ledger of document numbers (print/belegbuch.h).
std::optional<SofortrechnungBehalten> sofortrechnungBehalten(const std::string& nummer);

// Every number kept; none when the file can't be read.
std::vector<SofortrechnungBehalten> sofortrechnungenBehalten();

// Keeps `nummer` for customer `kunde` named `kundenname` unless it is kept
// (`vorgemerkt`: it was made now). Numbers a receivable or a booking carries meanwhile
// are let go with it. True when kept; false when the file can't be written.
bool sofortrechnungVormerken(const std::string& nummer, const std::string& kunde, const std::string& kundenname,
                             bool& vorgemerkt);

// Lets `nummer` go: booked, or nothing went out under it. True when it is kept no more.
bool sofortrechnungFreigeben(const std::string& nummer);

// The kept numbers copied into the backup set's native folder `sicherung` (an empty
// list where none is kept). Empty when done, else why not: the set's copy of an earlier
// backup is then removed, so that its restore never brings an older list back beside
// the SORECH copied now (where even that fails, the answer says so).
std::string sofortnummernSichern(const std::string& sicherung);

// The set's copy in the native folder `sicherung` written whole as a work file beside
// the live file, for the restore to switch it in with SORECH: (the work file, the live
// file), native. None where the set holds none (`inSicherung` false: a set written
// before it carried them; the kept numbers stay) or where it can't be read or written
// (`warum` says why; nothing written, the kept numbers stay as they were).
std::optional<std::pair<std::string, std::string>> sofortnummernVorbereiten(const std::string& sicherung,
                                                                          bool& inSicherung, std::string& warum);

}  // namespace veq
