#pragma once
// The catalogue of the system's tables: file name, folder variable, layout, fixed work
// area, index files with their key expressions in opening order, and relations. Openers,
// the master set, the installation, the reorganisation, backup, restore and archive take
// index files and keys from here, so that every index is built with the key its readers
// expect.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veq {

// When an index key depends on the installation's table or settings.
enum class KeyRule {
    Fixed,
    JobDate,        // the job-master date orders: `update` in place of `datum` (altKey) when
                    // the firm sorts jobs by their last change
    NameField,      // a customer table without NAME orders by the first address line (altKey)
    LiefererField,  // a table without LIEFERER takes altKey
    Measurement,    // the numbered measurement scheme (`massneu`) takes altKey
};

struct IndexDef {
    std::string_view file;  // base name without ".ntx"; '#' stands for the table's number part
    std::string_view key;
    KeyRule rule = KeyRule::Fixed;
    std::string_view altKey = {};
    bool descending = false;
    bool matchOnly = false;  // only while match codes are in use (`match` = "J")
    bool opened = true;      // false: rebuilt beside the others but opened by no function
};

// The job master's order by customer number (VORDATK, AVORDATK), fifth of the indexes the
// catalogue opens for it.
inline constexpr int kJobsByCustomer = 5;
// The receivables' order by customer number and invoice number (FORD), their first.
inline constexpr int kReceivablesByCustomer = 1;
// The payments' order by customer number and job (FORDZAHL), their only one.
inline constexpr int kPaymentsByCustomer = 1;

struct RelationDef {
    std::string_view key;    // expression over the parent's fields
    std::string_view child;  // the child table's name
    bool matchOnly = false;
};

// Which of the office's two backups carries a table, or why neither does. Every table
// the program keeps for the office is in one of them: a table added to the catalogue is
// in the master backup unless it is one of the kinds that no backup needs.
enum class Kept {
    Masters,      // "Stammdateien Sicherung"
    Articles,     // the master backup's article part ("auch Artikeldaten J/N")
    Jobs,         // "Auftragsdateien Sicherung": one file of each job of its range
    WorkTable,    // made afresh by each run and thrown away
    Elsewhere,    // read here, made and kept by another program (no layout of ours)
    Workstation,  // in the running program's own folders (its list and local folder)
    Archive,      // in the archive's own tree, where finished jobs are kept apart
    Transfer,     // in the root of a transfer's drive: itself a copy
};

struct TableDef {
    std::string_view name;    // file base name; '#' stands for a number (job, year)
    std::string_view folder;  // the folder variable that holds its folder; empty: the caller names it
    std::string_view layout;  // layout name; empty where the system has none
    int area = 0;             // fixed work area; 0 when none is fixed
    std::vector<IndexDef> indexes;
    std::vector<RelationDef> relations;
    bool onRequest = false;   // made only when the firm asks for it, never by an installation
    // A work table: each workstation's run (a printout, a search, a file written for
    // another program) makes it afresh and throws it away, so its changes go without
    // journal and sync (a crash leaves nothing anyone needs). Set for the names of
    // kWorkTables in catalogue.cpp, the one list of them.
    bool workTable = false;
    // Set by the rule of keptOf in catalogue.cpp, the one place that says it.
    Kept kept = Kept::Masters;
    // A master keyed by a number the program hands out (customers, suppliers, jobs and
    // their archive tables): each of its indexes whose key is the number (its value or
    // its text: PERSDAT and PERSDAT2, or any index keyed so) is a number order, which the engine guards
    // (isNumberOrder). Set for the names of kNumberedMasters in catalogue.cpp.
    bool numbered = false;
};

// What the variable keys depend on.
struct KeyOptions {
    bool byUpdate = true;      // job master dates by last change (`V850` "U" or missing)
    bool hasName = true;       // customer table has NAME
    bool hasLieferer = true;   // table has LIEFERER
    bool massneu = false;      // numbered measurements
};

std::span<const TableDef> catalogue();

// The entry of a table by its file name (without regard to case; "A1234" finds the
// document entry "A#", "bestel24" the order lines of a year). With a folder variable
// the entry of that folder (BESTELL lies in two folders as two different tables).
const TableDef* findTable(std::string_view name);
const TableDef* findTable(std::string_view name, std::string_view folder);

// The number part that '#' stands for in `name` under `def` ("1234" for A1234).
std::string numberPart(const TableDef& def, std::string_view name);
// The index file name for a table of that name ("A1234" for "#"-index of A1234).
std::string indexFileName(const IndexDef& index, std::string_view number);
// The key of an index for the given installation.
std::string_view indexKey(const IndexDef& index, const KeyOptions& options);
// Whether an index of the table at `tableFile` (a path; its name without regard to case)
// keyed by `keyExpr` is a number order of a numbered master (TableDef::numbered): its key
// orders by the field of the master's number alone, as its value or as its text
// ("val(persnr)", "persnr", "str(vorgang,5)"), whatever the index file is called (one
// built at run time too) and whatever condition it carries. The catalogue sets it as the
// engine's rule for the process (dbf/numberseek.h): a seek in such an order is the
// lookup's, however the table was opened.
bool isNumberOrder(std::string_view tableFile, std::string_view keyExpr);

// Whether a field of the table file `tableFile` (a path; its name without regard to case)
// is one whose value a gate decides: a job's invoice and credit note number and date
// (RNR, RDAT, GNR, GDAT of VORDAT and AVORDAT: jobs/jobnumberwriter.h and the print's
// draw), an invoice circle's or the credit notes' counter of FIKONST1 with the field of
// its range's beginning (the numbering, print/belegnummer.h) and an article's stock (BESTAND of ARTIKEL: the stock
// booking, data/stockbooking.h). The catalogue sets it as the engine's rule for the
// process (dbf/fieldguard.h): a change of such a field needs the gate's pass, however
// the table was opened.
bool isGuardedField(std::string_view tableFile, std::string_view field);

// The index files that an opener passes, in order, for a table of that name.
std::vector<std::string> openIndexFiles(const TableDef& def, std::string_view name,
                                        bool match = true);

}  // namespace veq
