#pragma once
// Erasing, renaming and replacing table and index files. Another process may have such
// a file open and this system would still let it go, so the engine takes the file
// exclusively first and refuses while anyone uses it.
#include <set>
#include <string>
#include <vector>

#include "os/workfile.h"

namespace dbf {

class FieldWritePass;

class FileHandle;

// The file as it lies on disk: `path` itself when it exists, else a name in its folder
// that differs only in case (os::nameInFolder); `path` unchanged when neither exists,
// and for a work file of this process (isOwnWorkFile).
std::string findFile(const std::string& path);
bool fileExists(const std::string& path);

// When a name a file is given survives a power failure: at once (its folder synced
// before the call returns: an action reports it done), before the next change of a table
// in its folder counts (nameMade below: a file that change may rest on, a rebuilt index,
// whose loss alone leaves the files as they were before it), or never of itself (a file
// of a work table thrown away after a run, or one whose change makes it safe: fileMade).
enum class NameSafe { Now, BeforeNextChange, Never };

// Erases or renames one file (a table, memo or index file) as the old platform did:
// only the file named. Throws dbf::Error while another opener (another process or
// another work area) has it open; a memo file counts as open while its table is.
// Erasing a missing file is no error; renaming onto an existing file is.
void eraseFile(const std::string& path);
void renameFile(const std::string& from, const std::string& to);
// Whether anyone (this process included) has the file open through the engine.
bool inUse(const std::string& path);
// Switches the work file `fresh` in at `target`'s name (an atomic rename), after taking
// `target` exclusively; throws dbf::Error while `target` is in use. `fresh` (a work file
// this program made) gets the access rights of the file opened at `target` first where
// that is this user's own, else its folder's (os::takeAccessRightsOfReplaced), or keeps
// its own (a copy: its source's) under os::Rights::AsMade. `fresh` must be on the disk
// already where its new name is to survive a power failure.
// A table put in the place of one whose fields a gate decides gives them the values of
// the records it replaces, or it is refused with dbf::Error, `target` as it was
// (guardedswitch.h); with the gate's pass it may give them others.
void switchInFile(const std::string& target, const std::string& fresh, NameSafe safe = NameSafe::Now,
                  os::Rights rights = os::Rights::OfReplaced);
void switchInFile(const FieldWritePass& pass, const std::string& target, const std::string& fresh,
                  NameSafe safe = NameSafe::Now, os::Rights rights = os::Rights::OfReplaced);

// What keeps switchInFile from putting a file in at `target` now: nothing (None), the
// folder this user may not write in, an entry at the name that is no file (a folder),
// a file this user may not write (another user's, a read-only file or a link to one),
// which switchInFile must take exclusively first, or one another opener holds. A caller
// that must not start what it can't finish (a hand-over's marks) asks first.
enum class SwitchInRefusal { None, FolderNotWritable, NotAFile, NotWritable, InUse };
SwitchInRefusal switchInRefusal(const std::string& target);

// The work file `work` of a copy (this process's, not yet in place) given the access
// rights of the open file `source` it copies (os::takeAccessRightsOfSource); throws
// dbf::Error when it can't.
void giveAccessRights(const std::string& work, const FileHandle& source);

// Makes `files` and the folder entries of their names safe on the disk: each disk that
// holds one of them synced whole once, all at the same time, however many they are (nothing while synced
// changes are off). Throws dbf::Error for a file that is missing or a failed sync.
void syncDisks(const std::vector<std::string>& files);

// Makes the names made, renamed and removed in the folder `dir` survive a power failure
// (nothing while synced changes are off). Throws dbf::Error when it can't.
void syncFolder(const std::string& dir);
// The folder that holds `file` synced so.
void syncFolderOf(const std::string& file);
// A name this process put in its folder (an index file built, a file renamed in place):
// until that folder is synced, a power failure may take the name away. A change of a
// table in that folder counts only once it is synced (makeNamesSafeIn), so that none
// counts while a file it rests on (the index it writes to) can still vanish.
void nameMade(const std::string& path);
// A table or memo file just made, its bytes not yet synced either: the first change that
// writes to it keeps its bytes whole in the journal (isFileMade), as originals to put
// back, and syncs its folder before it counts. A work table a run makes and throws away,
// which no change that counts ever writes, costs no sync.
void fileMade(const std::string& path);
bool isFileMade(const std::string& dir, const std::string& name);
// Before a change of a table in the folder `dir` counts: the folder synced when anything
// was made or named there since its last sync, or `folderToo`; the files made there that
// the change kept whole (`keptWhole`, names in the folder) are made no longer.
void makeNamesSafeIn(const std::string& dir, const std::set<std::string>& keptWhole, bool folderToo);

// The memo file beside a table: the same name with ".dbt" (case as found on disk).
std::string memoPathFor(const std::string& tablePath);
// Work names. A name that no two programs may share carries this program's letters
// (os::ownLetters), never its process number: two containers made from one image, or
// two clones of one computer, are each process 1 under one computer name. Each is made
// exclusively and without following a link (os::createWorkFile, os::createNewFile),
// and its maker holds it as long as it lives (os/workclaim.h); that hold, not a process
// number, tells a sweep a dead program's leftover. The builders of such names:
// - siblingTemp below, "<stem>.~<letters>_<n><ext>": the work files of a table made
//   (Table::create), rewritten or packed (table.cpp) with its memo file, a copy and a
//   text or structure file (transfer.cpp), a changed structure (restructure.cpp), a
//   count mended (recordcount.cpp), an index built (ntxbuild.cpp) and the indexes
//   rebuilt together (workarea.cpp); a job's document table (jobs/documentbuild.cpp),
//   the booking file (finance/datevdatei.cpp), the archive's, the import's, the
//   supplier set's, the hand-over's and the group articles' copies (maintenance:
//   archivmove, import, supplierset, rueber, wgartkop);
// - the journal of such a work table, named after it ("<stem>.~<letters>_<n>.JNL");
// - the change group's marker "VEQGRP_<letters>_…" and its work file (changegroup.cpp);
// - os::workNameBeside: the whole file written, the copy and the printout.
// A work file name beside `path` with the same extension, this program's own.
std::string siblingTemp(const std::string& path);
// Whether `path` is named as siblingTemp() names the work files of this program.
bool isOwnWorkFile(const std::string& path);
// Removes the work files siblingTemp() made for `path` whose maker is gone (nobody holds
// its maker's lock, os/workclaim.h) and which nobody holds open; those an earlier
// version left ("<stem>.~<pid>_<n><ext>") where no process of their number runs here.
// A living program's work file, wherever it runs, and a table's file are never taken.
void removeDeadWorkFiles(const std::string& path);
// The same for every file of the folder that holds `path`: the work files of any table,
// memo, journal or index there whose maker is gone. Once for each change of the
// folder by another process (see os/listing.h), so that opening each of many documents
// of one folder, or making work files there, does not sweep it each time.
void removeDeadWorkFilesBeside(const std::string& path);
// `path` with `ext` (".dbf", ".ntx") appended when it has no extension.
std::string withExtension(const std::string& path, const char* ext);

// What settleJournals() did: the tables whose journals it settled, the tables it left
// to their openers, and the journals it refused (the message naming the file).
struct JournalCheck {
    std::vector<std::string> settled, inUse, refused;
};
// Settles every journal under `folder` and its subfolders whose table nobody holds:
// rolls back the change a dead process left and removes the journal.
JournalCheck settleJournals(const std::string& folder);

namespace testing {
// Called by switchInFile between writing the new file and renaming it over the old:
// lets tests simulate a crash at the worst moment (by throwing).
extern void (*beforeReplace)(const std::string& target);
}

}  // namespace dbf
