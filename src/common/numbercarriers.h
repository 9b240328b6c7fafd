#pragma once
// The one catalogue of what carries a customer's, a supplier's or a job's number besides
// the record it names: every table whose layout holds such a number, each with how a
// message and a count name its records; the printouts named after a number, and the
// customer orders' own tables named after a customer's object, are the namer's
// (common/printoutnames.h). Each that gives, checks or changes a number asks it:
//   - the proposal of a customer or supplier number and a number typed for a new
//     customer or supplier (common/newpersonnumber.h, through PersonNumberCarriers
//     below: every table of the kind, and the printouts);
//   - the job entry and every path that makes a job under a number (jobs/
//     jobnumbercarriers.h: the job tables, the job's printouts, its archived documents);
//   - the reorganisation's renumbering of a customer (maintenance/customercarriers.h,
//     counting what still carries his old number) and of a job (maintenance/
//     jobcarriers.h, moving what is the renumbered job's);
//   - the archive, whose customers and jobs are carriers here, and its take-out, which
//     brings a customer back under the number the archive kept for him;
//   - the customer deletion (masters/persdel.cpp) and, for a supplier's short code, his
//     deletion and the change of his code (masters/supplierrefs.h), each confirming
//     against the table read whole what an index did not find.
// A number carried so is never given to a new record: the new customer or job would meet
// the old one's jobs, money and papers under it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "data/numberintable.h"

namespace dbf {
class ProvenIndex;
class Table;
}  // namespace dbf

namespace veq {

enum class NumberKind { Customer, Supplier, Job };

struct NumberCarrier {
    NumberKind kind;
    const char* table;    // "FORD"
    const char* folder;   // its folder variable ("faktpfad")
    const char* field;    // the field that holds the number
    const char* one;      // a count's noun: "Forderung"
    const char* many;     // "Forderungen"
    const char* carrier;  // what a message says carries the number: "einer Forderung"
    // The program's dialog that gives its records another customer; none: nullptr.
    const char* where = nullptr;
    // Where the program names the carrier's tables by more than the table and its folder
    // (the order lines under each year's name too, the customer notes in each folder the
    // notes entry keeps them): their namer, each table in the system's form without
    // extension; none: the table in its folder. Asked through carrierTables().
    std::vector<std::string> (*namedBy)() = nullptr;
    bool renumbered = true;   // moved or counted for a renumbered record (an archived
                              // copy keeps the number its archive gave it)
    // The places after the number that name an object of the numbered record: the field
    // holds a key of the two ("124001": customer 124, his object 001); none: 0.
    int objectPlaces = 0;
};

// Every carrier, of every kind, in the order a count names them.
const std::vector<NumberCarrier>& numberCarriers();

// The tables of carrier `c` as the program's writers name them, each in the system's
// form without extension ("C:\VEQ\BESTEL26"), whether there or not: its namer's
// (NumberCarrier::namedBy), else the table in its folder; none where its folder is not
// set. Every question of a carrier asks its tables here.
std::vector<std::string> carrierTables(const NumberCarrier& c);

// The number a field's stored bytes hold ("   12", "00012", "12   " alike: 12): its
// digits between blanks read at once, which is what a customer's number looks like;
// anything else as the value rule reads it. Every reader of a carried number reads it so.
double wholeNumberIn(std::string_view raw);

// Whether two stored numbers are one customer's or supplier's ("00001", "    1" and
// "1    " alike): digits between blanks by their value; anything else ("2X", a blank
// field) only as the same text, never as a number's ("2X" is not customer 2): the one
// comparison wherever a number decides whose a record is.
// The gate person-number-compared of scripts/gates.txt fails on a PERSNR compared as text.
bool sameWholeNumber(std::string_view a, std::string_view b);

// The text of a filter (an expression over a table's fields) that lets through the
// records whose `field` holds `number` as sameWholeNumber reads them: the one way a
// filter or a browse picks a customer's or supplier's records, whatever form each
// writes the number in, and whatever the number's text ("2X" builds a filter as sound
// as "12", and lets through "2X" alone).
std::string sameWholeNumberFilter(std::string_view field, std::string_view number);

// Hands `each` the number `field` holds in every live record of the table at `path` (a
// whole read, each record's stored bytes where they lie), without its last
// `objectPlaces` places where the field keys an object of the number's record
// (NumberCarrier::objectPlaces); a record without one is left out. False where another
// program holds the table alone; a damaged table throws its dbf::Error. A table without
// the field carries none.
bool eachCarriedNumber(const std::string& path, const char* field, const std::function<void(double)>& each,
                       int objectPlaces);

// The numbers a whole read found: each whole number below kMarkedNumbers (a customer's,
// a supplier's, a job's) marked in a bitmap, which a pass over a hundred thousand records
// fills without a hash and an allocation for each; any other number kept in a hash set.
class NumberSet {
public:
    static constexpr std::uint32_t kMarkedNumbers = 1u << 20;
    void insert(double number);
    std::size_t count(double number) const;

private:
    std::vector<std::uint64_t> marked_;
    std::unordered_set<double> others_;
};

// The numbers `field` holds in the live records of the table at `path`, read whole as
// eachCarriedNumber reads them (the object places given by every caller: read as a
// plain number, "124001" would carry customer 124001, not 124); nullptr where another
// program holds the table alone. The
// read rests on no index: an index restored from another day, or one that files a record
// under its neighbour's key, would miss a number the table still carries (TableNumbers
// below asks an index only where the engine proves it). The read is kept for the next question while the table is as it was (its
// file, size, change time and record count), so a question costs a whole read once while
// nobody writes the table; another workstation's write is met at the next question.
using CarriedNumbers = std::shared_ptr<const NumberSet>;
CarriedNumbers carriedNumbers(const std::string& path, const char* field, int objectPlaces);

struct TableDef;

// The numbers one table's live records hold in `field` (as eachCarriedNumber reads
// them), asked number by number: through its index by the field where the engine proves
// that index to match the table as both files are now (dbf/provenindex.h: a key it
// lacks, no record holds; one it holds is confirmed by its live record), else read whole
// (carriedNumbers). What either answered is kept for the next question while the table
// stays as it was (its state looked at by name, dbf/matchedindexes.h tableStateAt), so
// that a proposal asked again opens nothing. Where nothing proves the index (restored
// from another day, the table written past it, a record filed under another key) the
// table is read whole: a carrier's answer never rests on an index that isn't proven.
class TableNumbers {
public:
    // The table at `path`, the catalogue's `def` (whose index files lie beside it; none:
    // no index asked).
    TableNumbers(const std::string& path, const TableDef* def, const char* field, int objectPlaces);
    ~TableNumbers();
    TableNumbers(const TableNumbers&) = delete;
    TableNumbers& operator=(const TableNumbers&) = delete;

    // Another program held the table alone at its last open.
    bool held() const { return held_; }
    // Whether a live record holds `number`; nullopt while another program holds the table
    // alone, at the open or since (the next question opens it again). A damaged table
    // throws its dbf::Error.
    std::optional<bool> carries(double number);

private:
    bool keptFor();
    void open();

    std::string path_;
    const TableDef* def_;
    const char* field_;
    int objectPlaces_;
    std::unique_ptr<dbf::Table> table_;  // open while asked through its index
    std::unique_ptr<dbf::ProvenIndex> index_;
    std::string indexFile_;
    std::shared_ptr<std::map<double, bool>> answers_;  // the index's answers, kept
    CarriedNumbers carried_;                          // the whole read
    bool held_ = false;
};

// The live records of the table at `path` whose `field` begins with `code` (read in upper
// case: the short code "AB" keys a supplier's articles and groups, "A" is another
// supplier's), the table read whole as eachCarriedNumber reads it: an index by the code
// that files a record under another key would let the code go while a record still
// carries it. nullopt where another program holds the table alone; a damaged table
// throws its dbf::Error. A table without the field carries none.
std::optional<long> recordsCarryingCode(const std::string& path, const char* field, const std::string& code);

// The line a refusal adds where an index found nothing `under` ("seiner Nummer", "dem
// Kürzel GR") that its table carries: the index is damaged, and the reorganisation
// builds it anew.
std::string indexMissTold(const std::string& under);

// What carries a customer's or a supplier's number (`kind`), asked of every carrier of
// that kind (each through its index by the number where the engine proves that index to
// match its table as both files are now, dbf/provenindex.h; else read whole at the first
// question, through carriedNumbers), of the
// printouts named after him and, for a customer, of the tables of his objects' customer
// orders named after them (common/printoutnames.h).
// A carrier table another program holds alone can't be read: held by a colleague's
// order capture (common/ordercapturehold.h), a hold that lasts its whole dialog, it is
// passed over; held by anything else (a colleague's open of it alone a moment, a pack,
// a backup), the number is not told until it is let go (CarriedBy::held), and the asker
// waits for it as for a table lock (heldCarrierWaitedFor). A proposal so never answers
// that no number is free while a colleague's ordinary work holds a carrier a moment.
class PersonNumberCarriers {
public:
    explicit PersonNumberCarriers(NumberKind kind);
    ~PersonNumberCarriers();
    PersonNumberCarriers(const PersonNumberCarriers&) = delete;
    PersonNumberCarriers& operator=(const PersonNumberCarriers&) = delete;

    // What carries `number` ("einem archivierten Kunden", "einer Lieferernotiz", "dem
    // gedruckten Beleg KA12.PDF" …), as a message names it, or the carrier table held
    // alone that keeps it from being told. A carrying table that is there but damaged
    // throws its dbf::Error: the action ends with its name.
    CarriedBy carrier(double number);

private:
    NumberKind kind_;
    struct Tables;
    std::unique_ptr<Tables> tables_;
};

// Waits for the carrier table `table` (native) that another program holds alone, as a
// table lock is waited for (data/netfunkt.h, heldTableWaitedFor: the question after the
// usual wait, naming the table): until it can be read, it is gone, or a colleague's order
// capture holds it (then passed over). False when the user gave up (told). Asked outside
// any change of the asker's: the question must not keep others from its table.
bool heldCarrierWaitedFor(const std::string& table);

}  // namespace veq
