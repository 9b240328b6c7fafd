#pragma once
// Numbered work areas, each holding one open table with its index list, controlling
// order, filter, relations, record pointer and locks. Every operation acts on one
// area; the Workspace keeps the current selection as the old runtime did.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/fieldguard.h"
#include "dbf/fieldview.h"
#include "dbf/numberseek.h"
#include "dbf/structure.h"
#include "dbf/table.h"
#include "xb/expr.h"
#include "xb/value.h"

namespace dbf {

class NtxIndex;
class NtxKeyList;
class RewriteBatch;
class Workspace;
class WorkArea;

// What an area tells its observers.
enum class Notice {
    Written,      // the current record's changes were written to the file
    Deleted,      // the current record was marked deleted (or recalled)
    Appended,     // a new record was appended and is current
    Moved,        // the record pointer moved (goto, skip, seek, relation)
    MovedTop,     // moved to the first record
    MovedBottom,  // moved to the last record
    Closing,      // the area is about to close
};

class Observer {
public:
    virtual ~Observer() = default;
    virtual void notify(WorkArea& area, Notice what) = 0;
};

// The part of an area's state that saveState/restoreState carry.
struct AreaState {
    int area = 0;
    std::string path;            // table file
    std::string alias;
    OpenMode mode = OpenMode::Shared;
    std::vector<std::string> indexes;  // index files in order
    int order = 0;
    std::uint32_t recno = 0;
    std::string filter;          // filter text, empty for none
};
struct WorkspaceState {
    int selected = 1;
    std::vector<AreaState> areas;
};

// One index order of an area.
struct OrderInfo {
    std::string path;     // index file
    std::string keyExpr;  // key expression text as stored
    bool unique = false;
    bool descending = false;
};

class WorkArea : public xb::Resolver {
public:
    WorkArea(Workspace& ws, int number);
    ~WorkArea() override;
    WorkArea(const WorkArea&) = delete;
    WorkArea& operator=(const WorkArea&) = delete;

    int number() const { return number_; }
    Workspace& workspace() const { return ws_; }
    bool used() const { return table_ != nullptr; }
    const std::string& alias() const { return alias_; }

    // --- opening and closing -------------------------------------------------------
    // Opens a table (".dbf" added when the path has no extension; the file is found
    // whatever the case of its name) under `alias` (empty: the file's base name in upper
    // case). Closes what the area held. Answers false with netErr() set when another
    // opener prevents the mode; throws dbf::Error for a missing or damaged file.
    // `scratch` (exclusive only): a work table changed without journal and sync
    // (Table::tryOpen).
    bool open(const std::string& path, std::string_view alias = {}, OpenMode mode = OpenMode::Shared,
              bool scratch = false);
    bool netErr() const { return netErr_; }
    void close();                 // tells observers Closing first; writes pending changes
    void commit();                // writes the current record and the header
    // After a change of the table was rolled back: forgets what the current record held
    // unwritten and reads the table's state again (records appended in the change are
    // gone, the pointer then at eof). Throws nothing.
    void discardChanges() noexcept;
    Table& table();               // throws dbf::Error when the area is not in use
    const std::string& path() const;
    OpenMode mode() const;

    // --- structure and fields ------------------------------------------------------
    Structure structure() const;
    int fieldCount() const;
    std::string fieldName(int pos) const;     // 1-based
    int fieldPos(std::string_view name) const;  // 1-based, 0 when absent
    bool hasField(std::string_view name) const { return fieldPos(name) != 0; }
    // Values of the current record (blank values at eof). Throws dbf::Error for an
    // unknown field name.
    xb::Value fieldGet(std::string_view name) const;
    xb::Value fieldGet(int pos) const;              // 1-based
    void fieldGet(int pos, xb::Value& out) const;   // reuses the storage of `out`
    // A field of the current record (blank at eof) as stored, converted when asked;
    // valid until the record changes or the pointer moves.
    FieldView fieldView(int pos) const {            // 1-based
        if (!table_ || pos < 1 || pos > table_->fieldCount()) throwBadView(pos);
        return FieldView(*table_, cur_, pos - 1);
    }
    // The current record as the file stores it (the deleted flag first, then the fields;
    // blank at eof), valid as a FieldView is.
    std::string_view record() const {
        requireUsed();
        return {cur_, rec_.size()};
    }
    // Writes into the current record; the record reaches the file (in one write, with
    // its index keys) when the pointer moves, on unlock, commit or close. A shared table
    // needs the record lock (or the table lock, or the record just appended). Throws
    // dbf::Error at eof, without that lock, on a read-only area, for a value of the
    // wrong type or a number too wide for its field.
    // A guarded field (fieldguard.h) is changed only with the gate's pass; without it the
    // write throws dbf::Error naming the field, the record as it was.
    void fieldPut(std::string_view name, const xb::Value& v);
    void fieldPut(int pos, const xb::Value& v);
    void fieldPut(const FieldWritePass& pass, std::string_view name, const xb::Value& v);

    // --- record pointer ------------------------------------------------------------
    void goTop();
    void goBottom();
    void skip(long n = 1) {
        if (n != 1 || !stepInPlace()) skipBy(n);
    }
    void goTo(std::uint32_t recno);  // beyond the last record: eof, recno reccount+1
    // The current record number (reccount + 1 at eof), also the resolver's RECNO().
    // A record appended to a shared table and not yet written is written first (its
    // number is known once it is in the file).
    double recno() const override {
        if (appendDue_) const_cast<WorkArea*>(this)->flushRecord();
        return recno_;
    }
    std::uint32_t recCount();        // re-reads the header: other processes append
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    bool deleted() const override;
    void deleteRecord();             // marks the current record deleted
    void recall();                   // clears the mark

    // --- locks (none waits) --------------------------------------------------------
    // Locks the current record; releases this area's previous record lock first.
    bool lockRecord();
    // Locks the current record and keeps the records this area holds locked already
    // (the lines of one text, held together while they are edited); unlock() releases
    // them all.
    bool lockAlso();
    // Whether this area holds the lock of its current record (lockRecord, appendBlank).
    bool holdsCurrent() const { return lockedRec_ != 0 && lockedRec_ == recno_; }
    bool lockTable();
    // Appends a blank record that becomes current and stays locked; false with netErr()
    // set when another workstation's table lock prevents it. In a shared table the
    // record reaches the file at its first write (when the pointer moves, on unlock,
    // commit or close, or when its number is asked for), with its fields and its keys as
    // one change: other workstations never see it blank. Should a table lock taken
    // elsewhere meanwhile refuse it, that write throws dbf::Error.
    bool appendBlank();
    // The same with a record of these bytes (recordLength() of them, the deleted flag
    // first, as record() gives them): a copy of a record of a table of the same layout
    // in one step instead of field by field. Not this area's own record() itself, which
    // the append replaces: a copy of it. Memo fields keep their block numbers as
    // they stand (only this table's own are valid). Throws dbf::Error for another length.
    // A record whose guarded fields are not blank is appended only with the gate's pass.
    bool appendRecord(std::string_view bytes);
    bool appendRecord(const FieldWritePass& pass, std::string_view bytes);
    void unlock();                   // writes pending changes, releases every lock

    // --- indexes and orders --------------------------------------------------------
    void clearIndexes();
    // Adds an index file as the next order (".ntx" added when missing); the first added
    // becomes controlling. Throws dbf::Error for a missing or damaged index file or a key
    // expression that does not compile over this table.
    void addIndex(const std::string& path);
    // 0 = natural order; throws dbf::Error for an order that doesn't exist.
    void setOrder(int n);
    int order() const { return order_; }
    int orderCount() const { return static_cast<int>(orders_.size()); }
    OrderInfo orderInfo(int n) const;     // 1-based
    // Builds an index file over every record (deleted ones included, filter ignored),
    // written beside and renamed over `path`. As the old runtime did, the area's other
    // indexes are closed: the new one is then the only order, controlling, at the top.
    void createIndex(const std::string& path, std::string_view keyExpr, bool unique = false,
                     bool descending = false);
    // The same index file over every record, written into a work file beside `path` (a
    // work name of siblingTemp's, swept as its others when its maker is gone) and left
    // there, the order's name in its header taken from `path`; the area's orders stay as
    // they are. Answers the work file, which the caller switches in over `path` together
    // with the table it indexes (Journal::switchFiles), so that both come in as one.
    std::string buildIndexBeside(const std::string& path, std::string_view keyExpr, bool unique = false,
                                 bool descending = false);
    // Rebuilds every open index file (exclusive open required).
    void reindex();
    // Seeks a key in the controlling order. Exact: the first record whose key starts with
    // `key`; soft: otherwise the first record with a larger key (eof when none). found()
    // tells whether the key was met. A text key meets a numeric order as its number.
    // A key met in an entry whose record carries another key throws the index's damage
    // (the area then at eof): a seek answers only a record that carries its key.
    // A guarded order (a master's number order, numberseek.h) is sought only with the
    // pass: without it the seek throws dbf::Error naming the table, the pointer unmoved.
    bool seek(const xb::Value& key, bool soft = false);
    bool seek(const NumberSeekPass& pass, const xb::Value& key, bool soft = false);
    // A soft seek whose landing carries the key of the entry it lands on, whether it met
    // `key` or the next larger one: a walk over a range of numbers then never takes a
    // record another writer renumbered past the index for one inside the range (the
    // index's damage is thrown, as for a hit). The walk of a range is the range walk's
    // (NumberRange): it takes the pass.
    bool seekLanding(const NumberSeekPass& pass, const xb::Value& key);
    bool found() const { return found_; }  // false again after any other move
    // Position of the current record in the controlling order (1-based, 0 when none)
    // and the number of keys in it (reccount in natural order).
    std::uint32_t keyNo();
    std::uint32_t keyCount();

    // --- filter, deleted records, relations ----------------------------------------
    // Compiles `text` over this area; an empty text clears the filter. Throws
    // xb::ExprError for a text that doesn't compile.
    void setFilter(std::string_view text);
    const std::string& filterText() const;
    void clearFilter() { setFilter({}); }
    // Whether the current record passes the filter and the hide-deleted setting.
    bool visible();
    // After each move of this area, `child` is positioned by the value of `keyExpr`
    // (compiled over this area) in its controlling order, or by record number when the
    // child has no order and the key is a number.
    void setRelation(WorkArea& child, std::string_view keyExpr);
    void clearRelations();

    // --- notices -------------------------------------------------------------------
    // An observer stays registered until removed or until the area closes (after the
    // Closing notice); it must outlive that.
    void addObserver(Observer* o);
    void removeObserver(Observer* o);
    void suspendNotices();   // nests; each suspend needs its resume
    void resumeNotices();

    // --- bulk work -----------------------------------------------------------------
    void pack();   // exclusive; removes deleted records, then reindexes
    void zap();    // exclusive; empties the table, then reindexes
    // Exclusive; rewrites the table with its visible records not marked deleted in the
    // controlling order (records of equal keys in their record order), the others
    // dropped, then reindexes. Old or new files, never a mix: a failure leaves the table
    // as it was.
    void sortInPlace();
    // Exclusive; rewrites the table with exactly the records of `sequence` (record
    // numbers, each at most once), in that order, the others dropped, then reindexes:
    // a pack that also leaves out chosen records, as one change of files.
    void rewriteWith(const std::vector<std::uint32_t>& sequence);
    // As rewriteWith, but the new files are only written and handed to `batch`, which
    // switches them later together with other tables' (rewritebatch.h); the area is
    // closed, its table held by the batch until then. A failure leaves the area open
    // as it was.
    void rewriteInto(RewriteBatch& batch, const std::vector<std::uint32_t>& sequence);
    // Appends every record of another table (deleted ones skipped when hide-deleted is
    // set), copying the fields of matching names. Answers the records appended.
    // A guarded field filled from the other table needs the gate's pass.
    std::uint32_t appendFrom(const std::string& path);
    std::uint32_t appendFrom(const FieldWritePass& pass, const std::string& path);
    // Writes the visible records in the current order from the top to a new table of
    // this structure (memos included). Answers the records written. In the place of a
    // table whose fields a gate decides, the copy gives them the values of the records
    // it replaces, or it needs the gate's pass (guardedswitch.h).
    std::uint32_t copyTo(const std::string& path);
    std::uint32_t copyTo(const FieldWritePass& pass, const std::string& path);

    // xb::Resolver: fields by name, alias->field through the workspace.
    std::optional<int> bind(std::string_view alias, std::string_view name) override;
    void fetch(int slot, xb::Value& out) const override;

private:
    struct Order;
    struct Relation {
        WorkArea* child;
        xb::Expr key;
    };
    struct Slot {
        WorkArea* area;  // nullptr: the workspace's fallback resolver
        int index;       // field index, or the fallback's slot
    };
    friend class Workspace;
    friend class ChangeGroup;

    void requireUsed() const;
    void putField(int pos, const xb::Value& v, bool passed);
    bool appendBytes(std::string_view bytes, bool passed);
    std::uint32_t appendFromFile(const std::string& path, bool passed);
    std::uint32_t copyToFile(const std::string& path, bool passed);
    // The step of a plain scan (natural order, no filter, nothing hidden, nothing to
    // check or tell) while the next record lies in place right after the current one
    // (which is then unchanged: a change copies it first). False when the step needs
    // more, which skipBy() then takes.
    bool stepInPlace();
    void skipBy(long n);
    [[noreturn]] void throwBadView(int pos) const;
    void flushRecord();
    void appendDue();
    void writeCurrent();
    void writeMemosDue();
    bool memoDue(const char* rec, int index, xb::Value& out) const;
    void ownRecord();
    void useOwnRecord() {
        cur_ = rec_.data();
        inPlaceAhead_ = 0;
    }
    void load(std::uint32_t recno, Table::Read how = Table::Read::Random);
    void setEof();
    void goEnd(bool top);
    bool nextVisible(bool forward);
    bool loadVisibleFromCursor(bool forward);
    void syncCursor();
    void afterMove(Notice n);
    void syncRelations();
    void notifyObservers(Notice n);
    void saveOriginal();
    void requireWritable(const char* change) const;
    void markDeleted(bool on, const char* change);
    void rewriteTable(bool keepRecords, const std::vector<std::uint32_t>* sequence = nullptr,
                      RewriteBatch* batch = nullptr);
    void gatherKeys(std::vector<NtxKeyList>& keys, const char* rec, std::uint32_t recno);
    std::vector<std::pair<std::string, std::string>> writeOrders(std::vector<NtxKeyList>& keys);
    void reopenOrders();
    std::string keyOf(Order& o, const char* rec);
    // The key of `rec` in `o` into `out`: straight from the record's bytes where the
    // key allows (directkey.h), else evaluated.
    void keyInto(Order& o, const char* rec, std::string& out);
    std::string seekBytes(const Order& o, const xb::Value& key) const;
    // seek(), and with `checkLanding` the carrier check of a landing that missed the key;
    // without `pass` a guarded order is refused.
    bool seekIn(const NumberSeekPass* pass, const xb::Value& key, bool soft, bool checkLanding);
    // Whether a seek of `bytes` still stands on a record (looked at again when the one it
    // landed on did not carry its entry's key); throws the index's damage where the record
    // the entry names carries another key.
    bool landedOnCarrier(Order& o, const std::string& bytes);
    // `built`: the file was just built over this table, so its keys aren't counted.
    void openOrder(const std::string& path, bool built = false);
    // `mismatch`: what the walk or the look of sampleMismatch found, when it failed.
    bool keysMatchRecords(Order& o, std::optional<Error>& mismatch);
    // What a walk of every entry of the order found not to agree with the table's records;
    // nothing when each record is in the index under its own key.
    std::optional<Error> walkMismatch(Order& o);
    // What a look at a few of the order's entries and of the table's records found not to
    // agree; nothing when they agree (or the look is left to the next open).
    std::optional<Error> sampleMismatch(Order& o);
    bool checksKeys(const NtxIndex& ix) const;
    void noteCheckedOrders();
    // The indexes of a work table of this workstation as this area let go of them while
    // it held the table (clearIndexes), or as the table's last opener left them at its
    // close (matchedindexes.h), each with the table's recordChanges() then: opened again
    // as they are, their walk is spared (the look of sampleMismatch is not).
    struct LetGoOrder;
    std::vector<LetGoOrder> letGo_;
    void rememberLetGo(const Order& o);
    bool letGoAsItIs(const NtxIndex& ix) const;
    // Into `work` where given (left there, for the caller to switch in), else written
    // beside and renamed over `path`.
    void buildOrder(const std::string& path, const std::string& keyExpr, bool unique, bool descending,
                    const std::string& work = {});
    // A change group's build of indexes at its commit (changegroup.h): the writes leave
    // the index files alone from deferIndexes() on; buildDeferredIndexes() writes each
    // order afresh from the table into a work file beside its file and closes the orders,
    // answering (work file, index file); endDeferral() opens the orders again, on the new
    // files once they took their places, else on the old ones.
    void deferIndexes();
    std::vector<std::pair<std::string, std::string>> buildDeferredIndexes();
    void endDeferral();
    Order& controlling();
    int fieldIndexOrThrow(std::string_view name) const;

    Workspace& ws_;
    int number_;
    std::string alias_;
    std::unique_ptr<Table> table_;
    std::vector<std::unique_ptr<Order>> orders_;
    int order_ = 0;
    std::vector<std::string> reopen_;  // orders closed for a switch of their files
    int reopenOrder_ = 0;
    std::uint32_t recno_ = 0;
    bool bof_ = false;
    bool eof_ = true;
    bool found_ = false;
    bool netErr_ = false;

    // The current record: in place in the table's mapped window during a scan, else (and
    // from its first change on) the area's own copy in rec_.
    const char* cur_ = nullptr;
    std::uint32_t inPlaceAhead_ = 0;  // records in place after cur_, one after the other
    std::vector<char> rec_;       // the area's own copy of the current record
    std::vector<char> orig_;      // as read, for the keys to replace when it is written
    std::vector<char> blank_;
    // The record's guarded fields were written with the gate's pass (fieldguard.h): it
    // reaches the table with it.
    bool gatePassed_ = false;
    bool origSaved_ = false;
    bool dirty_ = false;
    bool unindexed_ = false;      // appended, its keys not yet in the indexes
    bool appendDue_ = false;      // appended to a shared table, the record not yet in the file
    // Memo texts put into the current record of a shared table, by field index: written
    // with the record (flushRecord, appendDue), text and record one change.
    std::map<int, std::string> memosDue_;
    bool cursorOk_ = false;       // the controlling index's cursor stands on the record
    bool indexesDeferred_ = false;  // writes leave the index files alone (deferIndexes)
    std::uint32_t lockedRec_ = 0;
    mutable const char* evalRec_ = nullptr;
    xb::Value keyVal_;
    std::string keyBytes_;  // a key being gathered

    std::vector<Slot> slots_;
    xb::Expr filter_;
    std::vector<Relation> relations_;
    bool syncing_ = false;
    std::vector<Observer*> observers_;
    int suspended_ = 0;
};

class Workspace {
public:
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Selects an area by number (0: the lowest free one) and answers it.
    WorkArea& select(int number);
    // Selects the area of an alias (without regard to case); nullptr when none.
    WorkArea* select(std::string_view alias);
    WorkArea& current();
    int selected() const { return current_; }
    WorkArea& area(int number);                // without selecting
    WorkArea* findAlias(std::string_view alias);
    bool used(int number) const;
    int lowestFree() const;

    void closeAll();
    void commitAll();

    // The global setting that hides records marked deleted (off at start).
    bool hideDeleted() const { return hideDeleted_; }
    void setHideDeleted(bool on) { hideDeleted_ = on; }

    // Told when the engine repaired a file on its own (an index rebuilt because it
    // didn't match its table): the file and what was done. Without one the text goes to
    // the standard error stream.
    using RepairReporter = std::function<void(const std::string& file, const std::string& text)>;
    void setRepairReporter(RepairReporter r) { repairReporter_ = std::move(r); }
    void reportRepair(const std::string& file, const std::string& text) const;

    // Names that are no field of an area (variables) are looked up here when set.
    void setFallbackResolver(xb::Resolver* r) { fallback_ = r; }
    xb::Resolver* fallbackResolver() const { return fallback_; }

    // Table, index list, order, record and filter of every open area, and the selection.
    WorkspaceState saveState() const;
    // Closes every area, then reopens what the state names; throws dbf::Error when a
    // table can't be reopened in its mode.
    void restoreState(const WorkspaceState& s);

private:
    friend class WorkArea;
    std::vector<std::unique_ptr<WorkArea>> areas_;  // index = area number
    int current_ = 1;
    bool hideDeleted_ = false;
    xb::Resolver* fallback_ = nullptr;
    RepairReporter repairReporter_;
};

// The work areas of the program.
Workspace& workspace();

inline bool WorkArea::stepInPlace() {
    if (!inPlaceAhead_ || order_ || filter_.valid() || !relations_.empty() || !observers_.empty() ||
        ws_.hideDeleted())
        return false;
    cur_ += rec_.size();
    --inPlaceAhead_;
    table_->fetchAhead(cur_);
    ++recno_;
    found_ = bof_ = origSaved_ = false;
    return true;
}

}  // namespace dbf
