#pragma once
// Fields whose value one gate of the program decides (a job's document numbers and
// dates, the document counters, an article's stock, a booking's mark, a receivable's
// open sum, a partial payment's amount) are guarded: the engine refuses a
// change of such a field without a FieldWritePass, whatever the area is called or the
// field spelled (the engine finds a field by its position). A change is a write that
// gives the field other bytes than it holds, a record appended with the field not blank,
// or a table appended from another with the field filled; writing a field's own value
// again (a record buffer written whole) is none. The refusal throws dbf::Error naming
// the table and the field, before the record changes. The table itself refuses
// (Table::writeRecord, Table::appendRecord), so a write reaching it past its work area
// meets the guard too; so does a file put in the table's place, a work copy switched in
// or a copy over it (guardedswitch.h). Records dropped (deleted, packed, zapped, the
// table made anew) write no field.
//
// The engine marks a table's guarded fields when it opens the table, by the rule the
// catalogue of the system's tables sets once for the process. The pass is made only by
// the gate functions (the writer of a job's numbers, the print's draw and write-back,
// the numbering of the counters, the stock booking, the export run's marks of the
// bookings, the cash sales' posting, the hand-over's receivable, its booking and its partial
// payment, a partial invoice's reservation, the payments typed, the moves that carry a job's record
// whole: the archive, its take-out, the import; the restores of the master tables, of
// the bookings and receivables handed over since the set and of a supplier's articles,
// and the backup's copy of a table). Its constructor is private, open to the keys below
// alone. Each key is complete here, so that a file defining it again does not compile,
// and its one function pass() has its return type deduced from its definition, which
// stands, not inline, in its gate's file alone: a file without that definition can't call
// it (its type is not known there), and one that defines it again does not link (two
// definitions of one function; tests/dbf/fieldpass_bypass.cpp shows both refused, and
// the test gate_functions_defined_once finds a second one where the linker does not:
// between two shared libraries of the test build). A helper that writes guarded fields
// (a booking's mark, a partial payment's amount) takes the pass from its caller and never
// makes one. scripts/check-gates.py fails where code names the pass or a key past the
// gates (their rows in scripts/gates.txt), as the compiler reads it.
#include <string_view>

namespace dbf {

class FieldWritePass;
class RewriteBatch;
class Table;
class WorkArea;

// The keys of the gates: each makes the pass in its gate's file, where alone its pass() is
// defined.
namespace gate {

// The engine's own moves of whole records and files, with the pass its caller gave: open
// to the engine's classes that make them alone (its pass() in dbf/fieldguard.cpp).
class Engine {
    Engine() = delete;
    static FieldWritePass pass();
    friend class dbf::RewriteBatch;
    friend class dbf::Table;
    friend class dbf::WorkArea;
};

// The one writer of a job's numbers (jobs/jobnumberwriter.cpp).
struct JobNumbers {
    JobNumbers() = delete;
    static auto pass();
};
// The print's draw and its write-back (print/belegdruck.cpp).
struct Draw {
    Draw() = delete;
    static auto pass();
};
// The hand-over's invoice date and its receivable's open sum (print/sorech3.cpp).
struct HandOver {
    HandOver() = delete;
    static auto pass();
};
// The counters and their ranges (print/belegnummer.cpp).
struct Numbering {
    Numbering() = delete;
    static auto pass();
};
// A new installation's counters (frame/install.cpp).
struct Install {
    Install() = delete;
    static auto pass();
};
// The one writer of an article's stock (data/stockbooking.cpp).
struct Stock {
    Stock() = delete;
    static auto pass();
};
// The export run's hold of bookings and their mark once handed over
// (finance/gehaltenebuchungen.cpp).
struct BookingMark {
    BookingMark() = delete;
    static auto pass();
};
// The cash sales' month posted into the bookings, marked as not to be handed over
// (sales/bvfakt.cpp).
struct CashSalesPosting {
    CashSalesPosting() = delete;
    static auto pass();
};
// A partial invoice's reservation and its record written alone (print/teilzahl.cpp).
struct Instalment {
    Instalment() = delete;
    static auto pass();
};
// The payments on account typed for a job (jobtools/anzahl.cpp).
struct Payments {
    Payments() = delete;
    static auto pass();
};
// The bookings and receivables the restore puts back whole (finance/restoredhandovers.cpp).
struct RestoredBookings {
    RestoredBookings() = delete;
    static auto pass();
};
// A job moved into the archive whole (maintenance/archiv.cpp).
struct Archive {
    Archive() = delete;
    static auto pass();
};
// A job or customer taken out of the archive whole (maintenance/archivaus.cpp).
struct TakeOut {
    TakeOut() = delete;
    static auto pass();
};
// The import of jobs (maintenance/import.cpp).
struct Import {
    Import() = delete;
    static auto pass();
};
// The master restore's tables switched in (maintenance/rueber.cpp).
struct MasterRestore {
    MasterRestore() = delete;
    static auto pass();
};
// A supplier's articles switched in (maintenance/wgartkop.cpp).
struct ArticleRestore {
    ArticleRestore() = delete;
    static auto pass();
};
// A table copied whole into the set (maintenance/masterset.cpp).
struct Backup {
    Backup() = delete;
    static auto pass();
};
// The test programs' fixtures (tests/support/fieldpass.cpp), linked into no program.
struct Tests {
    Tests() = delete;
    static auto pass();
};

}  // namespace gate

class FieldWritePass {
public:
    FieldWritePass(const FieldWritePass&) = default;

private:
    FieldWritePass() = default;
    friend class gate::Engine;
    friend struct gate::JobNumbers;
    friend struct gate::Draw;
    friend struct gate::HandOver;
    friend struct gate::Numbering;
    friend struct gate::Install;
    friend struct gate::Stock;
    friend struct gate::BookingMark;
    friend struct gate::CashSalesPosting;
    friend struct gate::Instalment;
    friend struct gate::Payments;
    friend struct gate::RestoredBookings;
    friend struct gate::Archive;
    friend struct gate::TakeOut;
    friend struct gate::Import;
    friend struct gate::MasterRestore;
    friend struct gate::ArticleRestore;
    friend struct gate::Backup;
    friend struct gate::Tests;
};

// Whether field `field` (its name as the table stores it, upper case) of the table file
// `tableFile` (a path, its name without regard to case) is guarded.
using GuardedFieldRule = bool (*)(std::string_view tableFile, std::string_view field);

// Sets the rule for the tables opened from then on; nullptr guards none (the default).
void setGuardedFieldRule(GuardedFieldRule rule);
GuardedFieldRule guardedFieldRule();

}  // namespace dbf
