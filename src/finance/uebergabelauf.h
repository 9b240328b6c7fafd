#pragma once
// One hand-over to the accountant at a time, over all workstations, and its files made
// final together with the marks of its bookings.
//
// The run holds the lock of datevlauf.lck in the invoicing folder from its start to its
// end; a second run is refused at once and told what runs: the first line of the run's
// journal datevlauf.txt beside it. A run writes that line while it still holds the
// lock's gate, which a second run passes before it looks, so the line it reads is
// always the holder's.
//
// The journal keeps the DEBIT rows of the run, the files written under their work names
// (opos.neu beside opos.txt) with their size and check sum, and the workstation that
// wrote them (its name, its id, and each file's path on it): in that order, and twice,
// each copy closed by its check sum, so that any one line damaged leaves a copy whole
// and a cut keeps the rows before it; its first line (what runs) ends with a mark
// that says so, and a journal of an earlier version (once, without sums) is read as it
// was. It is always written whole as a new file and renamed over the old one, with the
// folder's access rights and never through a link. Only the booking-off puts the files
// in their places, right after the rows' marks are set as one change, and only once it
// knows it can (a colleague's file, a read-only one, a folder at the name: told with
// its owner, nothing marked); a run that ends before (Esc at the summary, a failure)
// removes them, and the rows keep their "X" for the next run.
//
// A run killed on the way leaves its journal, which the next run settles before it
// selects anything: one row still "X" tells that the marks did not count, and the files
// are dropped; else the files are put in place. Only the workstation that wrote them
// can: the files lie on its drives. It is known by its id and its computer's name
// together: the same id under another name is this workstation renamed or a clone of
// it, and settles the run only where it sees the run's files whole (beside their places
// or in them). Another workstation takes the run for done where it sees every file in
// its place; else it leaves the journal as it is, says whose it is, and ends its run. A
// journal that can't be read (cut, its end missing, a line or its id, name or paths
// unreadable, a copy's check sum wrong) is kept aside under a name that says so, told at
// once, and what it still names (a whole copy; else the rows and files of every line
// read, whose workstation can't be told and which is settled here) is taken for the
// journal and settled as any other before the selection: its rows still "X" are
// offered again, its files put in place where they lie whole, and rows booked off whose
// file is gone are named with their documents. So a booking reaches one file only, none
// is lost, no damage blocks the hand-over for good, and no message names a file a
// booking is not in.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dbf/runlock.h"

namespace dbf {
class WorkArea;
}

namespace veq {

class UebergabeLauf {
public:
    // Takes the run lock for the run `was` ("Übergabe an DATEV"). Refused: the message
    // names what runs elsewhere, and gehalten() is false.
    explicit UebergabeLauf(const std::string& was);
    // Files not yet put in place are removed, unless their rows' marks are set already
    // (then the next run puts them in place); the lock is released.
    ~UebergabeLauf();
    UebergabeLauf(const UebergabeLauf&) = delete;
    UebergabeLauf& operator=(const UebergabeLauf&) = delete;

    bool gehalten() const { return static_cast<bool>(sperre_); }

    // What an earlier run killed on the way left, settled (DEBIT `debit`) and told: a
    // master restore's marks first (finance/ruecksicherungsprotokoll.h), then the run's.
    // False when the run ends here: the journal is another workstation's, which alone
    // can put its files in place, or the restore's marks can't all be set again.
    bool aufraeumen(dbf::WorkArea& debit);
    // Whether the run may write its files at `ziele` (system names): not where its
    // aufraeumen() left an earlier run's rows in a file (put in place or found there) that
    // the accountant may not have yet, which a new file would replace. Else told, naming
    // the file and its documents, and asked to hand it over first; the run ends before it
    // marks anything, and the next run writes there.
    bool zieleFrei(const std::vector<std::string>& ziele) const;

    // The work name the file `ziel` (system name) is written under until the booking-off.
    static std::string arbeitsname(const std::string& ziel);
    // The file `ziel`, written under its work name, joins the run with the rows `recnos`;
    // refused (thrown) where zieleFrei() is not.
    void vormerken(const std::string& ziel, const std::vector<std::uint32_t>& recnos);

    // The rows set to `mark` as one change of DEBIT (`debit`), then the run's files put
    // in their places; where a file can't be put in its place (see einsetzenVerweigert),
    // told, and nothing marked.
    void abschliessen(dbf::WorkArea& debit, const std::vector<std::uint32_t>& recnos, const std::string& mark);
    // Whether the rows' marks are set while their files are not all in place yet: the
    // next run puts them there.
    bool ausgebucht() const { return markiert_; }

    // One file of the run: its system name, its path on the workstation that wrote it,
    // and the size and check sum of the work file written.
    struct Datei {
        std::string ziel, pfad;
        std::uint64_t groesse = 0, summe = 0;
    };
    // What a journal names: the workstation (name and id), its files and rows.
    struct Eintraege {
        std::string platz, kennung;
        std::vector<Datei> dateien;
        std::vector<std::uint32_t> zeilen;
    };

private:
    // The journal written whole under the lock; `sicher`: on the disk before the call ends.
    void schreiben(bool sicher = false);
    // The journal as the lock's holder found it: its entries taken, or, when it can't be
    // read, moved aside with what it still names whole taken (told by schadenMelden).
    void einlesen();
    // The entries of a journal taken as the run's own to settle; none: this workstation's.
    void uebernehmen(const std::string& platz, const std::string& kennung, std::vector<Datei> dateien,
                     std::vector<std::uint32_t> zeilen);
    // The journal kept aside under a name that says so (a copy; a link or anything but a
    // file moved there), `geborgen` what of it is taken, for the caller to write as the
    // journal; the message to tell says `grund`.
    void beiseitelegen(const std::string& grund, const Eintraege& geborgen);
    void schadenMelden();
    // Whether this workstation wrote the files: its id and its name (a journal of an
    // earlier version: its name), and each file's path here.
    bool eigene() const;
    // Whether the run is settled here: its own, one whose workstation can't be told, or
    // one of this id under another name whose files this workstation sees whole.
    bool hierAbzuschliessen() const;
    // The file `ziel` (system name) as this workstation reads it; none where it can't.
    static std::optional<std::string> lesenHier(const std::string& ziel);
    // Whether the file stands in its place as this workstation sees it, as it was written.
    static bool anSeinemPlatz(const Datei& d);
    // Why no file can be put at `ziel` (system name) now, naming the file, the owner of
    // what stands there and the user; empty where one can.
    static std::string einsetzenVerweigert(const std::string& ziel);
    // "Beleg R1, R2": the documents of the journal's rows in DEBIT (`debit`).
    std::string belege(dbf::WorkArea& debit) const;
    // The work files put in place; those that are neither there nor in place already are
    // answered in `fehlen`, those whose place can't take them now in `verweigert` (why).
    // Answers the names of the files in place.
    std::vector<std::string> dateienEinsetzen(std::vector<std::string>& fehlen, std::vector<std::string>& verweigert);
    void dateienEntfernen();
    // A file that aufraeumen() left holding an earlier run's rows: its system name, and
    // its bookings with their documents ("2 Buchungen (Beleg R1, R2)").
    struct Abgeliefert {
        std::string ziel, buchungen;
    };
    // The settled file at `ziel` (system name), the same file however it is named; none.
    const Abgeliefert* abgeliefertUnter(const std::string& ziel) const;

    std::string ordner_, pfad_, was_;
    dbf::RunLock sperre_;
    std::string eigeneKennung_;   // this workstation's id
    std::string platz_, kennung_;  // the workstation whose run the entries are
    std::vector<Datei> dateien_;
    std::vector<std::uint32_t> zeilen_;
    std::vector<Abgeliefert> abgeliefert_;  // the files this run's settling left holding another run's rows
    std::vector<std::string> schaden_;  // the damaged journal found and moved aside, to be told
    bool geerbt_ = false;    // dateien_ and zeilen_ are an earlier run's, not yet settled
    bool markiert_ = false;  // the rows' marks are set: the files belong in place
};

}  // namespace veq
