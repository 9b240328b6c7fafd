#pragma once
// The reorganisation of one table: opened alone, repaired, packed (or emptied) with
// every index file the catalogue gives it, closed. Each change is one change of the
// table engine: the indexes are built beside the packed table and the files switch by
// rename, so a process killed on the way leaves the old table with its indexes or the
// new one with its own, and an old index is never erased before its successor stands.
// Repairs go through the engine's journal and change nothing a second time.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/catalogueorders.h"
#include "maintenance/runreport.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// A repair: the records it applies to, and what it does to each (nothing given:
// the record is deleted). A repair with a question overwrites what a user may have
// set: it is put to the user with its count before anything changes.
struct Repair {
    std::string what{};  // for the summary: "Sätze ohne Kundennummer gelöscht"
    std::function<bool(dbf::WorkArea&)> applies{};
    std::function<void(dbf::WorkArea&)> change{};  // empty: delete the record
    // "%" stands for the count: "% Lohnartikel auf 60 Minuten setzen J/N".
    std::string question{};
    bool afterPack = false;
    // Before the first change, when there is one to make (a copy of what goes).
    std::function<void(dbf::WorkArea&)> first{};
};

enum class Treatment {
    Pack,       // records marked deleted go, every index is built anew
    Zap,        // every record goes
    IndexOnly,  // the records stay as they are (deleted ones too); the indexes are built anew
    RepairOnly, // only the repairs; its pack and indexes belong to another stage
};

struct TableStep {
    std::string step;    // the name in the run's journal, unique in the run
    std::string table;   // the catalogue name ("BESTEL#" for the order lines of a year)
    std::string folder;  // the catalogue folder variable
    std::string file;    // the file name when it differs from the catalogue name ("bestel26")
    std::string at;      // the folder itself when it is chosen at run time; empty: `folder`'s value
    bool optional = false;  // a missing file is no fault: the table is left out silently
    Treatment treatment = Treatment::Pack;
    std::vector<Repair> repairs;
    // After the indexes are built, with the table still open alone.
    std::function<void(dbf::WorkArea&, TableReport&)> after;
};

// What a step asks of the run it belongs to.
struct StepContext {
    int tries = 2;  // open attempts before the user is asked whether to go on trying
    // Puts a destructive repair to the user; answers whether to make it.
    std::function<bool(const std::string& question)> confirm;
    bool matchCodes = true;    // ARTIKELB's match-code orders in use
    bool jobsByUpdate = true;  // the job master's date orders by last change
    // For the steps that go through many files: whether the user stopped the run, and
    // the run's journal of what they finished ("AUFTRAG 1234"), kept for a resumed run.
    std::function<bool()> cancelled = [] { return false; };
    std::function<void(const std::string&)> finished = [](const std::string&) {};
    std::function<bool(const std::string&)> finishedBefore = [](const std::string&) { return false; };
};

enum class StepResult {
    Done,
    Absent,   // an optional table that does not exist
    Skipped,  // missing or damaged: reported, the run goes on
    Stopped,  // held by another workstation, or a write failed (a full disk): the run stops
};

// The folder and file of a step as the engine opens them (native path of the table).
std::string stepTablePath(const TableStep& s);

// The index files the catalogue gives the step's table, for that table, or a copy of
// it made beside it, open in `a`; none for a table the catalogue does not know.
std::vector<WantedIndex> stepIndexes(const TableStep& s, dbf::WorkArea& a, const StepContext& ctx);

// Treats one table; `report` gets its line (none for an absent optional table).
StepResult runTableStep(const TableStep& s, const StepContext& ctx, RunReport& report);

// The records of the table open in `a` that `r` applies to, in record order.
std::vector<std::uint32_t> matchingRecords(dbf::WorkArea& a, const Repair& r);

}  // namespace veq
