#pragma once
// The rollback journal of a table: a file beside it (the table's name with ".JNL")
// that holds the original bytes of everything a change is about to overwrite in the
// table, its memo file and its indexes, and the sizes those files had before. The
// bytes reach the disk in the journal before the overwrite, the overwrites reach it
// before the change commits by marking the journal empty (unless syncs are turned off:
// setSyncedChanges). A journal still marked full belongs to a change whose process died:
// whoever next opens the table or takes its change lock writes the original bytes back
// and cuts the files to their old sizes, so a change happens whole or not at all. The
// table and index files keep their format; other tools never need the journal.
//
// Openers sharing a table take its change lock around each change, so one change runs
// at a time. An exclusive opener needs no lock: its change runs from its first write
// to the next commit().
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "dbf/filelock.h"

namespace dbf {

class Journal {
public:
    // `lockFile`: the table's descriptor, which carries the change lock; it must
    // outlive the journal (it may be replaced by another descriptor of the table).
    Journal(const std::string& tablePath, const FileHandle& lockFile, bool shared);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    const std::string& path() const { return path_; }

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
    // Puts what was kept into the journal file; called before the overwrites.
    void write();
    // Ends the running change: the journal is marked empty.
    void commit();
    // The commit of an exclusive opener's flush: at once, or at the end of the
    // outermost scope running.
    void commitFlushed();
    // Renames each work file over its target (same folder) as one change: a process
    // killed half way leaves the journal, and the next opener does the other renames.
    // Needs the table exclusively, with no change running.
    void switchFiles(const std::vector<std::pair<std::string, std::string>>& renames);

    // The steps of a change that commits together with other tables' changes (see
    // changegroup.h). joinGroup puts into the running change the marker file that will
    // decide it (a path relative to the journal's folder or absolute) and writes it: a
    // recovery that finds this change keeps it when the marker exists, else rolls it back.
    // A change that wrote nothing joins no group.
    void joinGroup(const std::string& markerPath);
    // Makes the overwrites of the running change reach the disk.
    void syncFiles();
    // Ends the running change of an exclusive opener, failed or cancelled: what it
    // overwrote is written back and the files cut to their old sizes.
    void rollbackRunning();

    // At the open: rolls back a change left by a dead process. Answers whether it did.
    bool recoverAtOpen(bool exclusive);
    // Before reading from the files without the change lock: when the journal holds a
    // change and nobody runs it, rolls it back. Answers whether it did.
    bool recoverIfHot();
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
    // A shared opener holds the journal open when there is one, so that the check
    // before a read from the files is a look at a mapped page. (The first change makes
    // it; the last opener to close removes it.)
    void holdOpen();

private:
    struct FileState {
        std::string name;  // file name in the journal's folder
        std::uint64_t size = 0;
        // The ranges kept in this change; an exclusive opener's change may keep many.
        std::set<std::pair<std::uint64_t, std::size_t>> kept;
        FileHandle sync;  // for the commit's sync, while changes are synced
    };
    FileState& state(const std::string& file, const FileHandle& fd);
    FileState& state(const std::string& file, const FileHandle* fd, std::uint64_t size);
    void begin();
    void end(bool failed);
    void lock();
    void unlock();
    bool openFile(bool create);
    void put(const void* bytes, std::size_t len, std::uint64_t off);
    void addEntry(unsigned char kind, const std::string& name, std::uint64_t off, const void* bytes, std::size_t len);
    void markEmpty();
    void unmap();
    void rollback();
    void reset();

    std::string table_;
    std::string path_;
    std::string dir_;
    const FileHandle& lockFile_;
    bool shared_;
    FileHandle fd_;
    unsigned char* map_ = nullptr;
    int depth_ = 0;
    bool commitDue_ = false;  // an exclusive flush inside a scope waits for its end
    bool locked_ = false;
    bool confirmed_ = false;  // the open file was seen in its place under the change lock
    std::uint64_t nonce_ = 0;
    std::uint64_t end_ = 0;     // where the next entry goes; 0: nothing written yet
    std::uint32_t frames_ = 0;  // frames written of the running change
    std::vector<unsigned char> pending_;
    std::vector<unsigned char> frame_;
    std::deque<FileState> files_;
};

}  // namespace dbf
