#pragma once
// What still carries a job number when no visible job holds it: a record of a table the
// catalogue names as a carrier of job numbers (common/numbercarriers.h: an archived job,
// which comes back under its number, a receivable, a payment on it, a booking, a payment
// on account, a job note, a fitter's hours), a document or measurement of the job in the archive, a measurement table
// left in the measurement folder, or a printout named after the job in the PDF and mail
// folders or a GAEB file of it in the GAEB folder, of any kind the namer names
// (common/printoutnames.h: "A10000.PDF", "A10000.D84",
// "MB10000-GR.PDF"; the firm's record of what it sent, which stays when the job goes).
// A document table of the job left in its kind's folder ("V10000.DBF": a job the job
// master lost, as a master restore loses one entered since its set) carries it too. A
// number carried so is never given to a new job: the new job would show the old one's
// lines, notes and measurements, the old one's receivables and bookings would belong to
// it, and two printouts of different jobs would share a name.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace veq {

class JobNumberCarriers {
public:
    // The carrying tables are all read whole at the first question, whichever it is
    // (common/numbercarriers.h, carriedNumbers: kept while the table stays as it was),
    // so that a record an index misses still carries its number, and readable() answers
    // for every table before any number is asked. The printouts are looked for by
    // the names the namer makes for each number asked, the archived documents and the
    // measurements left by their names; once many numbers were asked, every folder is
    // read whole instead.
    // Whether a document table in its kind's folder carries the number: Carry for a new
    // job; OfTheJob where the job these documents are of is made again under its number
    // (the import of its documents, which the user confirmed to replace them).
    enum class Documents { Carry, OfTheJob };
    explicit JobNumberCarriers(Documents documents = Documents::Carry);
    ~JobNumberCarriers();
    JobNumberCarriers(const JobNumberCarriers&) = delete;
    JobNumberCarriers& operator=(const JobNumberCarriers&) = delete;

    // What carries `n`, as a message names it ("einem archivierten Auftrag", "einer
    // Forderung", "dem gedruckten Beleg A10000.PDF" …); empty when nothing does. The
    // tables are opened at the first question; a table that is there but can't be read
    // carries every number (readable() then false).
    const std::string& carrier(double n);
    // False when a table that carries job numbers could not be read.
    bool readable();

    // The table that could not be read, and why.
    struct Unreadable {
        std::string table;   // in the system's form: "F:\FAKT\FORD.DBF"
        bool held = false;   // held alone by another program; otherwise damaged
        std::string why;     // the engine's reason of a damaged table
    };
    const std::optional<Unreadable>& unreadable();

    // Everything read again at the next question.
    void forget() { read_ = false; }

private:
    struct Table;
    void read();
    // Whether table `t` carries `n`.
    static bool carries(const Table& t, std::size_t n);
    // Reads `t`; unreadable_ set where it can't be read.
    void readWhole(Table& t);
    // The carrier text of the first printout of job `n` in the order of the names.
    const std::string* printout(std::size_t n);
    void markPrintouts();
    void readAllWhole();
    // Whether the file `name` (the system's form) is there: looked at while numbers are
    // asked one by one, past them found in its folder's names, read once.
    bool there(const std::string& name);
    Documents documents_;
    bool read_ = false;
    bool whole_ = false;  // every folder read whole
    int asked_ = 0;       // numbers asked since the reading
    std::optional<Unreadable> unreadable_;
    std::vector<Table> opened_;
    std::vector<const std::string*> printoutOf_;  // by job number, once read whole
    std::deque<std::string> printouts_;           // the carriers' texts naming a file (a printout, a document)
    std::map<std::string, std::unordered_set<std::string>> listed_;  // by folder: its names in upper case
};

// The carriers read for a job entry. While a table that carries job numbers is held
// alone by another program (a backup copying it), the entry waits for it a moment; when
// it stays held, the message names the table and, when a running backup holds it, that
// backup, and the user waits on or leaves with ESC. False (after its message) when the
// user leaves, or when a carrying table is damaged (named, with the repair to run).
bool carriersReadOrTold(JobNumberCarriers& carriers);

}  // namespace veq
