#pragma once
// What the customer and the supplier entries share: the number a new record gets, the
// key entry that finds or names the record, the record as it stood before its dialog,
// and the payment terms made consistent at the save.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/numberintable.h"
#include "xb/value.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// The number as PERSNR holds it: its digits, left-aligned, blank-filled to five.
std::string numberField(double n);

// The number a new record is offered: one above the highest number the table has ever
// given, records marked deleted included (their notes, accounts and folders keep the
// number), passing every number `beside` names carried (a customer's or a supplier's
// printouts or notes carry it, common/newpersonnumber.h) and every number a record of
// the table carries that a damaged index files under another key (data/numberintable.h);
// 0 when 99999 is taken. A carrier table another program holds alone a moment is waited
// for as a table lock is (common/newpersonnumber.h, isFreeForNew); nullopt where the user
// stopped waiting (told).
std::optional<double> nextFreeNumber(dbf::WorkArea& a, const CarriedBeside& beside);

enum class Claim { Appended, Opened, Found, Taken, Refused };
// Appends a record under `number` and locks it. The number is sought and the record
// appended in one change of the table, so that two workstations never take one number; a
// number some record carries, also one marked deleted, is refused with "<noun> n ist
// bereits vergeben" (and, where `beside` names what carries it, "Sie gehört einer
// Lieferernotiz"), or, with `movesOn`, moves on to the next number that is free as
// `beside` says (`number` then holds it), the number moved from asked too: a number it
// names as carried beside the table is passed as one taken. A carrier table another
// program holds alone a moment is waited for as a table lock is, outside the change, and
// the number claimed again (Refused where the user stopped waiting). A number the index does not
// find while a record of the table carries it, or one the index holds for a record of
// another number, is Taken too: the index is named as damaged, and no second record is
// made (data/numberintable.h). Refused: the table held by another workstation, or the
// new record's lock, was given up. `fill` writes the new record's first values in the
// same change: the record reaches the table once, not once more before its dialog.
Claim claimNumber(dbf::WorkArea& a, double& number, bool movesOn, const std::string& noun,
                  const std::function<void(dbf::WorkArea&)>& fill, const CarriedBeside& beside);

// The record `existing` answers (its record number, 0 for none) where it finds one, else a
// new record claimed as claimNumber() claims one, moving on from `number` past what
// `beside` names carried: the look and the append are one change of the table, so that
// two workstations that each add such a record where it is missing make one, and the
// second finds the first's. Found: the area stands on that record, unlocked (its writer
// locks it where it changes it).
Claim findOrClaim(dbf::WorkArea& a, const std::function<std::uint32_t(dbf::WorkArea&)>& existing, double& number,
                  const std::string& noun, const std::function<void(dbf::WorkArea&)>& fill,
                  const CarriedBeside& beside);

// The record of a key entry's number, locked: the record on file (Opened), or a new one
// claimed (Appended). A number confirmed as proposed (`asProposed`) always names a new
// record: when another workstation took it since the proposal, the new record moves on
// to the next number free as `beside` says, so that the entry never opens that
// workstation's new record.
Claim openOrClaim(dbf::WorkArea& a, double& number, bool asProposed, const std::string& noun,
                  const std::function<void(dbf::WorkArea&)>& fill, const CarriedBeside& beside);

// The texts of a key entry window.
struct KeyEntryTexts {
    std::string prompt;    // "Kundennummer"
    std::string namePrompt;  // shown beside the entry until a record is found
    double row;
    bool newNumbers;  // a number not on file is taken for a new record
};

enum class KeyEntry { Confirmed, Cancelled };
// The key entry over the table `foart` names: the lookup resolves the entry (a number on
// file, a supplier code, a new number, or the list) and leaves the number in `persnrdf`,
// the name line in `kundenname`; `typed`, when given, gets what the user typed last (a
// number or a search term), not what the lookup resolved it to.
// Enter confirms it; cancelled by its own Abbruch or Esc, and by a list left without a
// choice.
KeyEntry keyEntry(std::string& persnrsuch, const KeyEntryTexts& texts, std::string* typed = nullptr);

// Whether the entry confirmed the proposal itself: what was typed is the proposed number
// (left as shown, or typed again). A search that ended on the proposed number, because
// another workstation made that record meanwhile, is no confirmation of the proposal:
// it found that record.
bool confirmedAsProposed(const std::string& typed, const std::string& proposal);

// The question before a deletion: the record's number and name line, and the answer
// field `antwort2` ("J" or "N") beside the question. Answers whether it was confirmed.
bool deletionConfirmed(const std::string& prompt, const std::string& number, const std::string& ganzzeile,
                       const std::string& question, std::string& antwort2);

// The fields of a record as they stood, put back when its dialog is cancelled: the
// dialog and its checks write into the locked record itself.
class RecordSnapshot {
public:
    explicit RecordSnapshot(const dbf::WorkArea& a);
    void restore(dbf::WorkArea& a) const;

private:
    std::vector<xb::Value> fields_;
};

// How one pass of the customer or supplier entry ends: the key entry again, the record
// saved, or the entry over.
enum class EntryPass { Again, Saved, End };

// Releases the record's lock on every way out of a pass.
struct Released {
    dbf::WorkArea& a;
    ~Released();
};

// At the save: a cash-discount period longer than the payment target is cut to it and
// loses its rate; a second period shorter than the first is raised to it.
void paymentTerms(dbf::WorkArea& a);

}  // namespace veq
