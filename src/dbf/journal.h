#pragma once
// The rollback journal of a table: a file beside it (the table's name with ".JNL")
// that holds the original bytes of everything a change is about to overwrite in the
// table, its memo file and its indexes, and the sizes those files had before. The
// bytes reach the disk in the journal before the overwrite, the overwrites reach it
// before the change commits by marking the journal done (unless syncs are turned off:
// setSyncedChanges). The overwrites of a change wait in memory until it commits, so
// that its originals reach the journal in one synced frame, however many records the
// change touches (a change holding more than a few megabytes puts a frame and its
// overwrites out early, and goes on). A journal still marked full belongs to a change
// whose process died: whoever next opens the table or takes its change lock keeps it
// where its frame tells that it reached the files whole, and else writes the original
// bytes back and cuts the files to their old sizes, so a change happens whole or not at
// all. The table and index files keep their format; other tools never need the journal.
// A journal names its table: one at the journal's name that names another table, or that
// has a second name, is refused at once, naming both names.
//
// Openers sharing a table take its change lock around each change, so one change runs
// at a time. An exclusive opener needs no lock: its change runs from its first write
// to the next commit(). A change whose commit fails is taken back, in either mode.
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dbf/filelock.h"
#include "dbf/pagealigned.h"
#include "dbf/sharedmap.h"
#include "os/workfile.h"

namespace dbf {

class FieldWritePass;

namespace testing {
// The bytes a change holds in memory before it puts out a frame and them early (a test
// makes it small, to see a long change in parts).
extern std::size_t heldLimit;
}  // namespace testing

class Journal {
public:
    // `lockFile`: the table's descriptor, which carries the change lock; it must
    // outlive the journal (it may be replaced by another descriptor of the table).
    // `workCopy`: the table is a work file of this process held exclusively, which is
    // renamed over its target once whole (or dropped): nobody else can see it, a crash
    // leaves only a dead work file, so its changes need no journal file. They wait in
    // memory until the commit as any exclusive change does (a change that fails before
    // is taken back), then land and are synced, so the copy is on the disk before the
    // rename that commits it.
    // `scratch`: a work table held exclusively that a run makes afresh and throws away
    // (a print work table): like a work copy it has no journal file, and nothing of it
    // is ever synced, since a crash leaves nothing anyone needs.
    Journal(const std::string& tablePath, const FileHandle& lockFile, bool shared, bool workCopy = false,
            bool scratch = false);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    const std::string& path() const { return path_; }
    // Whether the writes of the table's changes reach the disk in the order a power cut
    // survives (syncs on, and no scratch table).
    bool durable() const { return !scratch_ && syncedChanges(); }
    bool scratch() const { return scratch_; }

    // A change of a shared table, nesting: the outermost takes the change lock (and
    // rolls back what a dead process left), its end commits and releases it. A failure
    // inside rolls the shared change back. In an exclusive table the writes inside the
    // outermost scope are one change: a flush inside it commits only when the scope
    // ends without a failure, so a process killed inside leaves the table as before.
    class Scope {
    public:
        explicit Scope(Journal& j);
        ~Scope() noexcept(false);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Journal& j_;
        int uncaught_;
    };

    // Before a change writes beyond the present end of `file`: notes the size it had.
    void grows(const std::string& file, const FileHandle& fd);
    // The same where the caller knows the size the file has now.
    void knowSize(const std::string& file, std::uint64_t size);
    // Before a change overwrites [off, off + len) of `file`: keeps `original` (the bytes
    // there now). `indexHeader`: the header page of an index, whose counters a rollback
    // moves on so that every opener drops pages it cached from the undone change.
    void keep(const std::string& file, const FileHandle& fd, std::uint64_t off, const void* original,
              std::size_t len, bool indexHeader = false);
    // The same, reading the bytes from the file.
    void keepFromFile(const std::string& file, const FileHandle& fd, std::uint64_t off, std::size_t len);
    // Writes [off, off + len) of `file` in the running change, once its original is
    // kept. While changes are synced the write waits in memory for the commit: nothing
    // of a change reaches the files before its originals are on the disk in the
    // journal, so a change of many records costs one synced frame.
    // `map` (with the file's size as the caller knows it): a mapping of the file, where a
    // write that goes at once is made without a system call.
    void overwrite(const std::string& file, const FileHandle& fd, std::uint64_t off, const void* bytes,
                   std::size_t len, SharedMap* map = nullptr, std::uint64_t within = 0);
    // Whether the running change holds writes in memory: reads of its files must then
    // see them (readSome, sizeOf, patch).
    bool holding() const { return held_ > 0; }
    // Lays what the running change holds for `file` over `buf`, read from [off, off + len).
    void patch(const std::string& file, std::uint64_t off, void* buf, std::size_t len) const {
        if (held_ > 0) patchHeld(file, off, buf, len);
    }
    // Reads [off, off + len) of `file` as the running change sees it: the file's bytes
    // with what the change holds over them, and beyond the file's end what it holds
    // there. Answers the bytes read (short at the end); read() throws when short.
    std::size_t readSome(const std::string& file, const FileHandle& fd, void* buf, std::size_t len,
                         std::uint64_t off) const;
    void read(const std::string& file, const FileHandle& fd, void* buf, std::size_t len, std::uint64_t off) const;
    // The size of `file` as the running change sees it.
    std::uint64_t sizeOf(const std::string& file, const FileHandle& fd) const;
    // Moves whenever the held writes of a change were dropped unwritten (its commit
    // failed): whoever cached what the change wrote drops it.
    std::uint64_t drops() const { return drops_; }
    // The first offset at or after `off` where the running change holds bytes of `file`
    // (UINT64_MAX: none).
    std::uint64_t heldFrom(const std::string& file, std::uint64_t off) const;
    // Ends the running change: what it kept goes into the journal as one synced frame,
    // the held overwrites to the files, and once they are synced the journal is marked
    // empty (synced only where the frame can't tell a recovery that the change is
    // complete: see journal.cpp).
    void commit();
    // The commit of an exclusive opener's flush: at once, or at the end of the
    // outermost scope running.
    void commitFlushed();
    // Takes back an exclusive opener's change (none running in a scope): what reached
    // the files goes back, what it holds is dropped (drops() moves).
    void takeBack() noexcept;
    // Renames each work file over its target (same folder) as one change: a process
    // killed half way leaves the journal, and the next opener does the other renames.
    // Needs the table exclusively, with no change running.
    // A work file renamed over a table whose fields a gate decides gives them the values
    // of the records it replaces, or the switch throws dbf::Error before any rename
    // (guardedswitch.h); with the gate's pass it may give them others.
    void switchFiles(const std::vector<std::pair<std::string, std::string>>& renames);
    void switchFiles(const FieldWritePass& pass, const std::vector<std::pair<std::string, std::string>>& renames);
    // switchFiles in steps, for a batch of tables whose steps share one sync of each disk
    // between them (rewritebatch.h argues the order): stageSwitch puts the renames into
    // the change's frame, written but neither synced nor counted (the work files are not
    // synced either); once they and the frame are on the disk, countSwitch counts the
    // frame; once the count is, renameSwitch makes the renames; once they are, endSwitch
    // marks the journal empty, unsynced, and removes it. dropStagedSwitch forgets a
    // switch whose frame was never counted: its work files go, the table stays.
    // The batch's tables are rewritten with their own records (a sort, a pack): their
    // guarded fields keep their values, and the pass says so.
    void stageSwitch(const FieldWritePass& pass, const std::vector<std::pair<std::string, std::string>>& renames);
    void countSwitch();
    void renameSwitch();
    void endSwitch();
    void dropStagedSwitch() noexcept;

    // Renames each work file over its target (same folder) as part of the running
    // change of a group (joinGroup follows): the renames are made once the group's marker
    // is in place, before the journal is emptied. Killed before the marker, the targets
    // stay and the work files go; after it, the next opener makes the renames not yet
    // made. The work files are synced here. A table among them is compared as by
    // switchFiles.
    void switchAtCommit(const std::vector<std::pair<std::string, std::string>>& renames);
    // Forgets the renames switchAtCommit noted, for a change taken back: their work
    // files go.
    void dropSwitches() noexcept;

    // The steps of a change that commits together with other tables' changes (see
    // changegroup.h). joinGroup puts into the running change the marker file that will
    // decide it (a path relative to the journal's folder or absolute) and brings the
    // change to the point just before its commit: the marker's name in the journal's
    // synced frame, the held overwrites landed and synced. A recovery that finds the
    // change then keeps it when the marker exists, else rolls it back; commit() empties
    // the journal. A change that wrote nothing joins no group.
    void joinGroup(const std::string& markerPath);
    // Whether the running change holds renames for its commit.
    bool switching() const { return !switches_.empty(); }
    // Ends the running change, failed or cancelled: what it held
    // is dropped, what it overwrote is written back and the files cut to their old sizes.
    // A rollback that fails throws, keeping nothing of the change (the journal file stays
    // full for the next opener).
    void rollbackRunning();

    // At the open: rolls back a change left by a dead process. Answers whether it did.
    bool recoverAtOpen(bool exclusive);
    // Before reading from the files without the change lock: when the journal holds a
    // change and nobody runs it, rolls it back. Answers whether it did.
    bool recoverIfHot();
    // A look at a shared table's files while no change of it runs: the change lock taken
    // shared on the table's descriptor (released by the caller, unlock of region::change).
    // A change a dead process left half way is rolled back first, never looked at: its
    // records and keys landed one after the other, and nothing holds of a file half way
    // through one. False, the lock not held, where a change runs (also one of this
    // opener's own), or where one left behind can't be rolled back now.
    bool tryLook();
    // At the close of an exclusive opener: removes the empty journal file.
    void removeFile();
    // At the close of a shared opener: removes the empty journal file when no other
    // opener holds the table (`openRegion` locks of other descriptors tell).
    void removeIfLast();
    // Before a table file is erased, renamed or replaced (the caller holds it alone):
    // a change a dead process left is rolled back when the table stays (`keep`), and
    // the journal file goes, so that it is never applied to another table of the name.
    static void settle(const std::string& tablePath, bool keep);

    // Whether the journal file holds a change (running, or left by a dead process).
    bool holdsChange();
    // Whether this opener runs a change of the shared table now (holds its change lock).
    bool changeLocked() const { return locked_; }
    // A shared opener holds the journal open when there is one, so that the check
    // before a read from the files is a look at a mapped page. (The first change makes
    // it; the last opener to close removes it.)
    void holdOpen();

private:
    // Whether another descriptor holds the table open (its open region locked).
    bool othersHaveItOpen() const;
    struct FileState {
        std::string name;  // file name in the journal's folder
        std::uint64_t size = 0;
        // The ranges kept in this change; an exclusive opener's change may keep many.
        std::set<std::pair<std::uint64_t, std::size_t>> kept;
        // The overwrites waiting for the commit, by offset, none overlapping another.
        std::map<std::uint64_t, std::vector<unsigned char>> held;
        bool index = false;  // an index: its readers are kept out while the held bytes land
        bool made = false;      // just made, its bytes perhaps not on the disk (fileops.h)
        bool madeKept = false;  // and kept whole in this change
        // For the held writes and the commit's sync: the caller's descriptor may be
        // closed by then (an index closed before its table commits).
        FileHandle own;
    };
    FileState& state(const std::string& file, const FileHandle& fd);
    FileState& state(const std::string& file, const FileHandle* fd, std::uint64_t size);
    const FileState* find(const std::string& file) const;
    void patchHeld(const std::string& file, std::uint64_t off, void* buf, std::size_t len) const;
    void hold(FileState& s, std::uint64_t off, const unsigned char* bytes, std::size_t len);
    void write();
    void makeNamesDurable();
    bool putFrame();
    void countFrame();
    // `guard`: each table among the work files compared with the one it replaces.
    void noteSwitch(const std::vector<std::pair<std::string, std::string>>& renames, bool sync, bool guard);
    void switchNoted(const std::vector<std::pair<std::string, std::string>>& renames, bool guard);
    void renameSwitches();
    void commitOrUndo();
    void land();
    void prepareCommit();
    void spill();
    void drop();
    void abandon() noexcept;
    void begin();
    void end(bool failed);
    void lock();
    void unlock();
    bool openFile(bool create);
    void put(const void* bytes, std::size_t len, std::uint64_t off);
    std::size_t frameRoom() const;
    void putFrameBytes(const unsigned char* bytes, std::size_t len, std::uint64_t off);
    bool uncachedOpen();
    void addEntry(unsigned char kind, const std::string& name, std::uint64_t off, const void* bytes, std::size_t len);
    bool lengthenLastEntry(const FileState& s, std::uint64_t off, const void* original, std::size_t len);
    void clearPending();
    void markEmpty();
    void markDone();
    void markEmptyOrLeave() noexcept;
    void noteWhatItLeaves();
    std::uint64_t firstFrameAt(std::size_t len);
    void unmap();
    void closeFile();
    void rollback(bool mayKeep);
    void makeSwitches();
    void reset();

    std::string table_;
    std::string path_;
    std::string dir_;
    const FileHandle& lockFile_;
    bool shared_;
    FileHandle fd_;
    // fd_ opened again past the page cache for the frames (see putFrameBytes), once the
    // first frame goes beyond the mapped pages; refused: the file system can't.
    FileHandle uncached_;
    bool uncachedRefused_ = false;
    unsigned char* map_ = nullptr;
    bool nameDurable_ = false;  // the open file's name survives a power failure
    int depth_ = 0;
    bool commitDue_ = false;  // an exclusive flush inside a scope waits for its end
    bool locked_ = false;
    bool confirmed_ = false;  // the open file was seen in its place under the change lock
    std::uint64_t nonce_ = 0;
    std::uint64_t end_ = 0;     // where the next entry goes; 0: nothing written yet
    std::uint32_t frames_ = 0;  // frames written of the running change
    // What the change kept since its last frame: room for the frame's head (and before the
    // first, the journal's header), then the entries; the frame is written from here.
    std::vector<unsigned char, PageAligned<unsigned char>> pending_;
    // The original bytes last put into pending_, while nothing followed them: whose file,
    // the offset in it they reach, where the entry's length field and its bytes end.
    struct LastEntry {
        const FileState* file = nullptr;
        std::uint64_t end = 0;
        std::size_t lenAt = 0, bytesEnd = 0;
    } lastEntry_;
    std::vector<unsigned char> frame_;
    std::deque<FileState> files_;
    mutable std::size_t lastFound_ = 0;  // the place in files_ find() answered last
    std::size_t held_ = 0;  // bytes the files' `held` maps hold
    // The largest buffer of writes that landed, for the next range a long change holds: it
    // grows without copying nor fresh pages from one spill to the next.
    std::vector<unsigned char> spare_;
    std::uint64_t drops_ = 0;
    // Made at the commit: each work file, as looked at when it was noted, and its target.
    struct Switch {
        std::string work, target;
        os::Entry file;
    };
    std::vector<Switch> switches_;
    bool joined_ = false;  // the running change joined a group
    // The running change's frame says what it leaves (noteWhatItLeaves): neither its
    // frame's count nor its done mark needs a sync.
    bool leavesKnown_ = false;
    // The done mark of this opener's last change could not be written: the change stands,
    // its journal is marked empty before the next change begins.
    bool unmarked_ = false;
    std::uint64_t first_ = 0;  // where the running change's first frame lies
    const bool direct_;    // a work copy: no journal file (see the constructor)
    const bool scratch_;   // a scratch table: no journal file and no sync
    bool landedUnframed_ = false;  // the running change of a work copy put out bytes early
    bool spoiled_ = false;         // a change of a work copy failed after that
};

}  // namespace dbf
