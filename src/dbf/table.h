#pragma once
// One dBASE III table file (.DBF) with its memo file (.DBT): header, field
// descriptors, records, the deleted flag and the end-of-file byte. Text is code
// page 850 on disk and UTF-8 in memory. Work areas (workspace.h) sit on top.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dbf/error.h"
#include "dbf/filelock.h"
#include "dbf/heldranges.h"
#include "dbf/recordlocks.h"
#include "dbf/sharedmap.h"
#include "dbf/structure.h"
#include "xb/value.h"

namespace os {
struct Entry;  // os/workfile.h
}

namespace dbf {

class FieldWritePass;
class Journal;
class MemoFile;
class RewriteBatch;

enum class OpenMode { Shared, Exclusive, ReadOnly };

// A field with its place in the record (offset 0 is the deleted flag).
struct Field {
    FieldDef def;
    int offset = 0;
};

class Table {
public:
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Opens `path` (the file itself, extension included). Answers nullptr when another
    // opener prevents the mode (exclusive while anyone has it open, shared while someone
    // holds it exclusive). Throws dbf::Error for a missing or damaged file, or a missing
    // memo file of a table that has memo fields.
    // `scratch` (with OpenMode::Exclusive): a work table that a run makes afresh and
    // throws away, changed without journal and sync (see Journal).
    static std::unique_ptr<Table> tryOpen(const std::string& path, OpenMode mode, bool scratch = false);
    // Creates an empty table (and its memo file when `s` has memo fields), written beside
    // and renamed over `path`. Replacing an existing table first takes it exclusively:
    // throws dbf::Error when someone has it open, or when the structure is invalid.
    // `made`, where given, takes the table file made (its device and inode), by which its
    // maker removes it later (os::removeSeen).
    static void create(const std::string& path, const Structure& s, os::Entry* made = nullptr);
    // Checks a structure as create() would; throws dbf::Error naming `path`.
    static void validate(const std::string& path, const Structure& s);
    // The structure create() makes of `s`: names in upper case, D 8, L 1, M 10 wide.
    static Structure normalized(const Structure& s);

    const std::string& path() const { return path_; }
    const std::string& memoPath() const;  // empty without memo fields
    OpenMode mode() const { return mode_; }
    bool readOnly() const { return mode_ == OpenMode::ReadOnly; }
    bool exclusive() const { return mode_ == OpenMode::Exclusive; }
    // A work table of this workstation, opened as one (tryOpen's `scratch`).
    bool scratch() const;

    Structure structure() const;
    const std::vector<Field>& fields() const { return fields_; }
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    // 0-based position of a field (name without regard to case), -1 when absent.
    int fieldIndex(std::string_view name) const;
    int recordLength() const { return recordLen_; }
    bool hasMemo() const { return memo_ != nullptr; }
    // The rollback journal every change of the table and its indexes goes through.
    Journal& journal() { return *journal_; }
    // The open table file (what matchedindexes.h notes go with).
    const FileHandle& file() const { return fd_; }

    // Records in the file. refresh() re-reads the count from the header (another process
    // may have appended). The count never exceeds the complete records in the file.
    std::uint32_t recCount() const { return recCount_; }
    std::uint32_t refresh();

    // How a read may be served. A sequential scan reads ahead in large blocks; other
    // reads of a shared table go to the file (or, on a local disk, to a mapping of it), so
    // that another workstation's change is seen at once (an exclusive opener may serve
    // them from the block too). Fresh reads (after a lock) never come from the block.
    enum class Read { Random, Sequential, Fresh };
    // Reads record `recno` (1-based) into `buf` (recordLength() bytes). Answers false
    // beyond the last record.
    bool readRecord(std::uint32_t recno, char* buf, Read how = Read::Random);
    // The step of a scan without a copy: record `recno` where it lies in a window of the
    // file mapped for the caller alone, and in `following` how many records after it lie
    // there too, one after the other; valid until the next call, a change of files (pack,
    // zap) or the close. nullptr where only readRecord() serves it: beyond the last
    // record, among appends held back, on a network drive, in the file's last bytes.
    const char* recordsInPlace(std::uint32_t recno, std::uint32_t& following);
    // Forgets the records read ahead: the next sequential read of a record goes to the file,
    // so that a scan begun now shows every other opener's writes made before it began.
    void forgetReadAhead() { blockCount_ = 0; }
    // Asks for the record a scan through records in place meets a few steps on: the scan
    // reads only some fields of each, too few for the hardware to fetch ahead on its own.
    void fetchAhead(const char* rec) const {
        for (int i = 0; i < recordLen_; i += kLine) __builtin_prefetch(rec + kPrefetchAhead + i);
    }
    // Writes a whole record in one write. `original`, when given, is what the file holds
    // there now (the record as read under its lock), kept for the journal.
    // A guarded field (fieldguard.h) written with other bytes than the record as stored
    // holds needs the gate's pass: without it the write throws dbf::Error naming the
    // field, and the record stays as stored.
    void writeRecord(std::uint32_t recno, const char* buf, const char* original = nullptr);
    void writeRecord(const FieldWritePass& pass, std::uint32_t recno, const char* buf,
                     const char* original = nullptr);
    // Appends a record under the header lock and answers its number; with `lock` the new
    // record is locked for this opener. Answers 0 when a table lock held elsewhere (or
    // the record lock) prevents it. A record whose guarded fields are not blank needs
    // the gate's pass; without it the append throws dbf::Error before the record.
    std::uint32_t appendRecord(const char* buf, bool lock);
    std::uint32_t appendRecord(const FieldWritePass& pass, const char* buf, bool lock);
    // The fields a gate decides (fieldguard.h), marked by the rule at the open.
    bool guarded(int field) const;
    // Throws dbf::Error where field `field` is guarded and `rec` gives it other bytes
    // than `now` holds.
    void requireGateKept(int field, const char* rec, const char* now) const;
    // Writes what appends of an exclusive opener still hold back, and the header's date;
    // an exclusive opener's changes since the last flush are then committed.
    void flush();
    // After the running change was rolled back: drops the appends held back and what was
    // read ahead, and reads the record count from the file again.
    void forgetUnwritten();
    // A blank record: deleted flag " ", every field blank.
    void blankRecord(char* buf) const;
    // Moves on at every change of this opener's records: a write, an append, a pack, zap
    // or sort, a rollback.
    std::uint64_t recordChanges() const { return recordChanges_; }

    // Field values. Texts keep their width (blank-padded), numbers their decimals, memos
    // are read from the memo file. `out` keeps its storage where it can.
    void getField(const char* rec, int field, xb::Value& out) const;
    xb::Value getField(const char* rec, int field) const;
    // Puts a value into the record buffer (memos are written to the memo file at once).
    // Throws dbf::Error for a value of the wrong type or a number too wide for the field.
    void putField(char* rec, int field, const xb::Value& v);
    // The stored bytes of a field (code page 850), without conversion.
    std::string_view rawField(const char* rec, int field) const {
        const Field& f = fields_[field];
        return {rec + f.offset, static_cast<std::size_t>(f.def.len)};
    }
    // Whether the memo field `field` of `rec` points to no memo or to one within the memo
    // file: false for a pointer past its end, or no number at all.
    bool memoPointerValid(const char* rec, int field) const;
    static bool isDeleted(const char* rec) { return rec[0] == '*'; }
    static void setDeleted(char* rec, bool on) { rec[0] = on ? '*' : ' '; }

    // Locks every process sees, none of which waits. A new record lock keeps the others
    // (the work area releases its previous one itself).
    bool lockRecord(std::uint32_t recno);
    void unlockRecord(std::uint32_t recno);
    bool lockTable();
    // Holds the table lock off for an append to come (a shared lock on a place of the
    // lock region no record number reaches, which any number of appenders share and a
    // table lock needs alone) and answers the number the record would take now; 0 when
    // another opener holds the table lock or that number's lock (an append under way).
    // releaseAppend() lets it go (kept while this opener holds the table lock, which
    // took its place).
    std::uint32_t reserveAppend();
    void releaseAppend();
    void unlockAll();
    bool tableLocked() const { return tableLocked_; }
    bool recordLocked(std::uint32_t recno) const;
    // Whether another opener (another process, or another area of this one) holds the lock
    // of record `recno` or the table lock: a look that takes no lock.
    bool recordLockedElsewhere(std::uint32_t recno) const;
    // Between holdLocks() and releaseHeldLocks() (nesting) the locks an unlock gives up
    // stay until the release: the records a change writes stay locked until it has
    // committed, so that no other workstation reads one half way or writes over it.
    void holdLocks() { ++holdDepth_; }
    void releaseHeldLocks();

    // Writes the header's language driver byte (the code page another program reads the
    // texts in), as one change of the table.
    void setLanguageDriver(unsigned char id);

    // Empties the table (records and memos) in place of the old files: new files beside,
    // then renamed over. Needs an exclusive open.
    void zap();
    // Removes the records marked deleted for good, writing the kept ones into a new file
    // renamed over the old only when complete. The memo file stays as it is, so every
    // memo pointer stays valid (the blocks of removed records are unused space). Needs an
    // exclusive open.
    void pack();

    // Pack (keepRecords) or zap with what goes along: `kept` sees each record the new
    // table keeps, with its new number; `newFiles` then makes the other new files (the
    // indexes built for the new table) and answers them as (work file, target). Table,
    // memo file and those files switch as one change: a kill leaves the old ones or the
    // new ones, never a mix. Needs an exclusive open.
    using KeptRecord = std::function<void(const char* rec, std::uint32_t recno)>;
    using NewFiles = std::function<std::vector<std::pair<std::string, std::string>>()>;
    void rebuild(bool keepRecords, const KeptRecord& kept, const NewFiles& newFiles);
    // As rebuild keeping records, but the new table holds exactly the records of
    // `sequence` (record numbers, each at most once), in that order. With `batch` the new
    // files are only written, unsynced, and handed to the batch to switch later, with the
    // table's lock (rewritebatch.h): the table stays as it is and is closed next.
    void rebuildInOrder(const std::vector<std::uint32_t>& sequence, const KeptRecord& kept, const NewFiles& newFiles,
                        RewriteBatch* batch = nullptr);

private:
    Table() = default;
    void write(std::uint32_t recno, const char* buf, const char* original);
    std::uint32_t append(const char* buf, bool lock);
    // Throws where `buf` changes a guarded field of record `recno` as stored.
    void requireGuardedKept(std::uint32_t recno, const char* buf);
    void rewrite(const std::vector<std::uint32_t>* sequence, const char* change, bool newMemo, const KeptRecord& kept,
                 const NewFiles& newFiles, RewriteBatch* batch = nullptr);
    // `uncountedAreDamage`: whole records past the header's count make the table damaged.
    void readHeader(bool uncountedAreDamage);
    // The header's count and the whole records on file, read where no change of the
    // table is under way; nothing while one is.
    std::optional<std::pair<std::uint32_t, std::uint64_t>> countWithoutChange();
    // Writes the appends held back, as part of the running change.
    void writePending();
    void writeHeaderCount();
    void keepHeader(unsigned char* head);
    void requireExclusive(const char* what) const;
    // A window of the file mapped read-only (on a local disk): no copy into a block, and
    // other processes' writes show at once. The last bytes of the file stay outside it,
    // so that a rollback cutting off a dead writer's append never takes a mapped page away.
    struct Window {
        const char* base = nullptr;
        std::uint64_t off = 0;
        std::uint64_t len = 0;
    };
    static constexpr int kPrefetchAhead = 2048, kLine = 64;
    // `whole`: the window covers the file from its start (random reads), else 16 MB.
    const char* mapped(Window& w, std::uint32_t recno, bool whole = false);
    static void unmap(Window& w);
    void unmapWindows();
    std::uint32_t countOnFile();
    void followDrops();

    std::string path_;
    OpenMode mode_ = OpenMode::Shared;
    FileHandle fd_;
    SharedMap head_;  // the header's first bytes with the record count, read and written by every append
    std::unique_ptr<Journal> journal_;
    std::uint64_t dropsSeen_ = 0;  // the journal's drops() the read-ahead block knows
    std::unique_ptr<MemoFile> memo_;
    std::vector<Field> fields_;
    std::vector<int> guarded_;  // field indexes a gate decides (fieldguard.h)
    std::vector<char> stored_;  // the record as stored, for the guard's compare
    std::uint8_t version_ = 0x03;
    int headerLen_ = 0;
    int recordLen_ = 0;
    std::uint32_t recCount_ = 0;
    std::uint64_t recordChanges_ = 0;
    bool tableLocked_ = false;
    // The kernel keeps each run of a table's record locks apart in one list, which it
    // walks at every lock of the file: a change holding thousands of records here and
    // there would pay for all of them at each new one, and so would every other
    // workstation's lock of the table. Past that many runs the change takes the table
    // lock where nobody else has the table open, and else joins the records it holds
    // into ranges around the other openers' locks (heldRanges_), again at every
    // kRunsBeforeRanges runs it adds to the kernel's list; it gives them up at its end.
    // Other workstations meanwhile are refused record locks where the ranges lie (to
    // write they would wait for the change lock in any case), never a record past them
    // nor an append. The table lock is tried again at every further kRunsBeforeTableLock
    // runs; held, it is looked past at every lock request (new records, records held
    // again, appends): once another workstation has opened the table, the change holds
    // the range from its first record held to its last instead, and lets go of the rest.
    // Once it holds ranges, a record outside them is locked with the stretch after it
    // (HeldRanges::lockAhead), in one look and one lock: the kernel is asked once a
    // stretch, not once a record, so that each record costs the same however many the
    // others and the change hold. What the stretch holds past the change's last lock is
    // given back as soon as the change locks a record beyond it, or is refused one: another
    // workstation waits for a record the change never locks only while the change is at
    // it, and never for a change that waits for that workstation.
    static constexpr std::size_t kRunsBeforeTableLock = 1000;
    static constexpr std::size_t kRunsBeforeRanges = 64;
    void gatherLocksForChange();
    // Whether another opener (another workstation, or another area of this process) has
    // the table open: a look at the open region, which takes no lock.
    bool openedElsewhere() const;
    // The table lock of the change given up for a range over the records it holds.
    void rangeInPlaceOfTableLock();
    // At every lock request under the table lock the change took: the look for another
    // opener, and the table lock given way to him.
    void lookForOpenerUnderTableLock();
    HeldRanges::OtherLock otherLockAmong() const;
    HeldRanges::Take takeRecords() const;
    HeldRanges::GiveBack giveBackStretch() const;
    // Lets go of every record lock but `wanted` (ascending), the table lock too.
    void releaseAllBut(const std::vector<std::uint32_t>& wanted);
    RecordLocks lockedRecords_;  // with those given up while held
    HeldRanges heldRanges_;      // while a change holds many runs beside another opener's lock
    bool rangesForChange_ = false;  // the table lock refused to this change: ranges instead
    std::size_t runsBesideRanges_ = 0;  // the runs the kernel holds apart since the last gathering
    int holdDepth_ = 0;
    std::size_t nextTableLockTry_ = kRunsBeforeTableLock;
    bool tableLockForChange_ = false;  // the table lock taken by gatherLocksForChange()
    bool appendReserved_ = false;      // reserveAppend() holds its lock
    bool tableUnlockDue_ = false;
    // Read-ahead block: records [blockFirst_, blockFirst_ + blockCount_).
    std::vector<char> block_;
    std::uint32_t blockFirst_ = 0;
    std::uint32_t blockCount_ = 0;
    // Records served in place (recordsInPlace) and records copied (readRecord) each have
    // a window of their own: a copying scan of the table, as a bulk job makes beside a
    // work area's scan, never moves the window the area's record lies in.
    Window inPlace_;
    Window copied_;
    Window random_;
    int mappable_ = -1;  // -1: not yet known
    // Appends an exclusive opener holds back for one large write.
    std::vector<char> pending_;
    std::uint32_t pendingFirst_ = 0;
    bool dirtyHeader_ = false;
    std::string scratch_;         // code page conversions of putField
    std::vector<char> appendBuf_;  // a shared append: the record and the end-of-file byte
};

}  // namespace dbf
