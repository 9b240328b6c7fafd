#pragma once
// Opening tables into work areas for several workstations at once, record and table
// locks with retries and the conflict question, appending, and the master table set.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class Error;
}

namespace veq {

// The orderly end of the program after a lock conflict the user would not retry, or a
// missing table: every work area has been committed and closed; the frame ends on it.
class ProgramEnd : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Opens the table `dataname` (also its alias) from the folder `dospfad` into the current
// work area: `opart` "E" exclusive, "R" shared read-only, anything else shared; the first
// `xpara` of `indexes` become orders 1, 2, ... (order 1 controls); `nettime` tries before
// the user is asked (0: one silent try). `abbart` is the abort letter of a refused
// retry: "A", "H" or "" answer false, any other letter ends the program. `zlw` is a
// drive ("F:") for a folder that names none.
// Answers true when the area holds the table (or already held one). Answers false when
// nothing was opened: refused, or an index file missing (reported; the area stays free).
// A missing table file ends the program.
// Tells which file of table `name` the engine found damaged and how (the system's name of
// the file), and how it is mended: the reorganisation, or the restore of the master files.
// A file refused for what stands at its name (dbf::refusedForWhatStandsThere) is no
// damage: what stands there is named (standingLines), and no repair is offered.
void tellDamagedTable(const std::string& table, const dbf::Error& e);

bool netopen(std::string_view dataname, std::string_view opart, int xpara, int nettime,
             std::string_view dospfad, const std::vector<std::string>& indexes = {},
             std::string_view abbart = "H", std::string_view zlw = {});

// netopen, answering what kept the table closed where it did not open: another
// workstation holds it (the opener asked and was given up), it is damaged: an index
// file missing (netopen named it) or a file the engine found damaged (named here, with
// its remedy, instead of thrown), or a file of it was refused for what stands at its name
// (named here, as tellDamagedTable does). A missing table file ends the program, as
// netopen does.
enum class Oeffnung { Offen, Gesperrt, Beschaedigt, Verstellt };
Oeffnung netopenMitGrund(std::string_view dataname, std::string_view opart, int xpara, int nettime,
                         std::string_view dospfad, const std::vector<std::string>& indexes = {},
                         std::string_view abbart = "H");

// The full name of a table in the system's form (without ".dbf") as netopen forms it.
std::string netpath(std::string_view dataname, std::string_view dospfad, std::string_view zlw = {});

// True when every index file (names without ".ntx", in `folder`, which netopen resolves
// as for the table) exists; otherwise reports the missing ones for the table `dataname`,
// sets `esca` and answers false.
bool indexist(std::string_view dataname, std::string_view folder, const std::vector<std::string>& names,
              std::string_view zlw = {});

// The lock-conflict question. `netart` names what is locked ("Datei X", "Satz in X",
// "Neuer Satz in X"); `locked` is the name in the refusal message. True: try again;
// false: give up; other abort letters than "A", "H", "S" and "" end the program. The
// refusal says where the user goes: "A" another job or choice, "H" and "" the main
// menu, "S" on with the action, the record left out.
bool netmelde(std::string zugriff, std::string_view netart, std::string_view locked,
              std::string_view abbart);

// Makes sure a folder exists; always true (a failure is reported).
bool verz(std::string_view neupfad);

// True when another program holds the file open for writing.
bool IsFileOpened(std::string_view file);

// Locks of the current work area, retried and put to the user at the ninth failure;
// the global `abbart` decides what a refusal leads to. Without `netz` nothing is locked.
// A record lock's tries are spaced by growing pauses (about two seconds in all), each
// spent watching the lock, so a record another workstation writes at that moment is
// taken as soon as it is given back; an append's and a table lock's alike, doubling from
// about twenty milliseconds to the nine seconds in all that the question comes after.
bool reclock();
// reclock for one of several records held together: the area's other locks stay.
bool reclockAlso();
// reclock where the area may hold its record already (the record of a dialog, locked
// since it opened): held, it stays so, and what the dialog wrote into it waits for the
// save instead of reaching the table now as a change of its own.
bool reclockHeld();
bool addrec();
bool fillock();

// A table another program holds alone a moment (a colleague's open of it alone, a backup
// copying it), waited for as a table lock is: `free` tried again through the pauses of
// fillock, the question naming `table` ("BESTEL26") after the ninth failure in a row.
// True once `free` answered true; false when the user gave up, told that the action
// ends ("Zurück zum Grundmenü"). Waits with or without `netz`: a table held alone is
// held whatever the settings say. The dialog's title and help id stay as they were.
bool heldTableWaitedFor(const std::function<bool()>& free, const std::string& table);

// A table a run needs alone (the reorganisation's steps), opened exclusive in the current
// work area: a colleague's moment with it is waited for as a table lock is (the notice
// after the first refused try, then the pauses of fillock), and then the run gives up
// without asking again: every colleague's program keeps its master tables open for as
// long as it runs, so a question answered "J" would wait for as long as colleagues work.
// False while another workstation still has it open (the area closed); the caller names
// the table and leaves it as it is. `tries` 0 or less: one silent try.
bool netopenAlone(std::string_view dataname, std::string_view dospfad, int tries);

// The master table set, each table in its fixed work area with its orders and relations.
// Opens only what is not open yet. Answers whether the whole set is open; on failure
// `failed` names the table at which it stopped. A table whose file or index the engine
// finds damaged stays closed and the others open: the user is told once which and why,
// and where the reorganisation and the restore of the backup are, which mend it; the
// set counts as open, so that every menu action, those two among them, can run.
struct DatopenResult {
    bool ok = true;
    std::string failed;
    explicit operator bool() const { return ok; }
};
DatopenResult datopen(std::string_view openart);
// Whether the master table `name` ("PERSDAT") was found damaged at its last open.
bool damagedMaster(std::string_view name);
// Run by datopen once it has opened the article master in work area 1: the article
// search binds its word index there, so that every article change is carried into it.
std::function<void()>& articlesOpened();

// The value of a folder variable of the catalogue ("stpfad" ...), from the name table of
// the variables; empty for a table whose folder its caller names (no variable). A name
// that is no folder variable throws std::invalid_argument.
std::string folderOf(std::string_view variable);

namespace testing {
// The scale of the pauses between lock tries: an append's and a table lock's nine add up
// to nine times this, a record lock's to twice this; tests shorten it.
extern int lockWaitMillis;
}

}  // namespace veq
