#pragma once
// The tables of a master backup, in the order they are copied and restored, and the
// copy of one live table into a backup folder. The list is the catalogue's: the master
// and settings tables in their long-known order, then every other table the catalogue
// keeps in the master backup (receivables, bookings, payments on account, cash
// turnover, orders, the counters' tables ...), then the article data.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veq {

struct MasterTable {
    std::string name;     // file name ("PERSDAT"); '#' stands for a number (the order lines of each year)
    std::string title;    // as the user reads it ("Kundenstamm")
    std::string folder;   // folder variable ("stpfad")
    bool article = false; // copied only when the articles are asked for too
    bool append = true;   // a restore may append it ("A"); otherwise "A" overwrites
    std::string doppel;   // the key whose duplicates an append removes; empty: none
    // The copy's name in the set: the file name, or for a name that two folders share,
    // the later one's with its folder ("BESTELL_VEQ").
    std::string setName;
};

const std::vector<MasterTable>& masterTables();

// Whether `t` is SORECH, the immediate invoice's table: the kept numbers of the
// immediate invoices beside it (print/sofortnummer.h) go with it, copied into a set
// after it and brought back after it.
bool keepsImmediateNumbers(const MasterTable& t);

// The line of a backup's or a restore's summary for the kept numbers not carried.
std::string immediateNumbersLine(const std::string& why);

// The tables of `t` that the native folder holds: `t` itself when it names one file
// (whether there or not), else one entry per file of its pattern found there ("BESTEL25",
// "BESTEL26"; their copies in a set keep these names), in the order of their names.
std::vector<MasterTable> tablesOf(const MasterTable& t, const std::string& nativeFolder);

// The native folder of a folder variable; empty when it names none on this machine.
std::string liveFolder(const std::string& folderVar);

// What the user reads for the part of a backup that a table belongs to ("Stammdaten",
// "Forderungen und Buchungen", "Bestellungen" ...), and the parts of these tables in
// their order, each once.
std::string groupOf(const MasterTable& t);
std::vector<std::string> groupsOf(const std::vector<MasterTable>& tables);

// What a restore of the set makes of what a table was given since the set was written.
// Each table of the set is in one class, said in masterset.cpp with why.
enum class SinceTheSet {
    Kept,          // its rows of every key it held before stand as they stood
                   // (finance/restoredhandovers.h: zeilenBehalten)
    CountersKept,  // as the set holds it, its counters never below where they stood
                   // (print/belegnummer.h: belegzaehlerHalten)
    Replaced,      // as the set holds it: what was entered or changed in it since is
                   // gone, which the restore's summary names
    MadeAfresh,    // made afresh by each run that uses it: nothing since the set lives in it
};

// The class of `t`; none for a table nobody classed (a test walks the set's tables, so
// that a table the catalogue adds is classed before a restore meets it).
std::optional<SinceTheSet> sinceTheSet(const MasterTable& t);

// The restore's summary lines naming the tables of `done` (those it brought back) that
// stand as the set holds them, what was entered since gone; none where it brought back
// none of them.
std::vector<std::string> replacedLines(const std::vector<MasterTable>& done);

// `lead` and the titles, joined by commas into lines of at most 80 characters, for a
// message that says what a backup or restore holds.
std::vector<std::string> contentLines(const std::string& lead, const std::vector<std::string>& titles);

// What one copy did: records written, or why nothing was (empty when done).
struct CopyOutcome {
    bool present = true;     // false: no live table of that name
    std::uint32_t records = 0;
    std::string skipped;     // "von einer anderen Anwendung im Netz gesperrt", ...
};

// Copies the live table `name` of the folder variable `folderVar` ("stpfad") into the native folder
// `target` as NAME.DBF (and NAME.DBT), through the table opened alone: the copy is
// written beside and renamed over an older one, so a failed copy (a full disk) keeps
// the older. Its records are the visible ones, deleted ones left out. `setName`: the
// copy's name when it differs from the table's.
// `ueber`.
CopyOutcome copyIntoSet(const std::string& name, const std::string& folderVar, const std::string& target,
                        const std::string& setName = {});

}  // namespace veq
