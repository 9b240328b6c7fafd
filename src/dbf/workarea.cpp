#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <utility>

#include "dbf/directkey.h"
#include "dbf/fileops.h"
#include "dbf/indexkey.h"
#include "dbf/journal.h"
#include "dbf/matchedindexes.h"
#include "dbf/ntx.h"
#include "dbf/recordscan.h"
#include "dbf/workspace.h"
#include "os/workfile.h"
#include "xb/codepage.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace dbf {

namespace fs = std::filesystem;

struct WorkArea::Order {
    std::unique_ptr<NtxIndex> index;
    xb::Expr key;
    xb::Type keyType = xb::Type::Text;
    std::optional<DirectKey> direct;  // for keys that join character fields only
    OpenClaim claim;  // keeps the file from being erased or replaced while open here
    // The file as this opener last walked it, found it noted or built it (what a note at
    // the close may vouch for: matchedindexes.h).
    std::optional<IndexState> seen;
    bool guarded = false;  // a number order (numberseek.h)
};

struct WorkArea::LetGoOrder {
    IndexState state;
    std::uint64_t recordChanges = 0;
};

namespace {

bool sameText(std::string_view a, std::string_view b) { return xb::upper(a) == xb::upper(b); }

// What an error says after its file's name.
std::string reasonOf(const Error& e) {
    const std::string what = e.what();
    return what.substr(std::min(what.size(), e.file().size() + 2));
}

// An index key compiled over the area; a key that doesn't compile is an error of its file.
xb::Expr compileKey(WorkArea& area, const std::string& file, const std::string& text) {
    try {
        return xb::Expr::compile(text, area);
    } catch (const xb::ExprError& e) {
        throw Error(file, "the key expression \"" + text + "\" doesn't compile over " + area.alias() + ": " + e.what());
    }
}

// Work on an index's key. A key expression that fails on a record (a damaged index file
// may hold one that compiles, "NAME + 1") or gives a value of a type no index holds
// (nil, array) is an error of the index file; encodeKey and keyWidth name no file.
template <class F>
auto ofIndexFile(const std::string& file, const std::string& keyExpr, F keyWork) {
    try {
        return keyWork();
    } catch (const Error& e) {
        if (!e.file().empty()) throw;
        throw Error(file, "the key expression \"" + keyExpr + "\" gives " + std::string(e.what()).substr(2));
    } catch (const xb::EvalError& e) {
        throw Error(file, "the key expression \"" + keyExpr + "\" fails: " + e.what());
    } catch (const xb::TypeError& e) {
        throw Error(file, "the key expression \"" + keyExpr + "\" fails: " + e.what());
    }
}

namespace damage {

// The faults a walk or a look finds in an index, each told in the same words.
Error keysFor(const NtxIndex& ix, std::uint32_t keys, std::uint32_t records) {
    return Error(ix.path(), "damaged index: " + std::to_string(keys) + " keys for " + std::to_string(records) + " records");
}
Error pastTheTable(const NtxIndex& ix, std::uint32_t r, std::uint32_t records) {
    return Error(ix.path(), "damaged index: a key points to record " + std::to_string(r) + ", past the " +
                                std::to_string(records) + " records of the table");
}
Error otherKey(const NtxIndex& ix, std::uint32_t r) {
    return Error(ix.path(), "damaged index: the key of record " + std::to_string(r) + " is not the one the index holds for it");
}
Error notUnderItsKey(const NtxIndex& ix, std::uint32_t r) {
    return Error(ix.path(), "damaged index: record " + std::to_string(r) + " is not in the index under its key");
}

}  // namespace damage

namespace {

// How long a look waits for the change lock: about as long as another workstation's
// change of a batch of records holds it.
constexpr auto kChangeLookWait = std::chrono::seconds(3);

// The change lock taken shared for a look (Journal::tryLook), tried every millisecond
// until kChangeLookWait has passed; false where it stays held.
bool lockForALook(Journal& journal) {
    const auto end = std::chrono::steady_clock::now() + kChangeLookWait;
    while (!journal.tryLook()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

}  // namespace

WorkArea::WorkArea(Workspace& ws, int number) : ws_(ws), number_(number) {}

WorkArea::~WorkArea() {
    try {
        close();
    } catch (...) {
        // Nothing can be reported from here; close() is called explicitly where it matters.
    }
}

namespace {

// The errors of the paths a scan takes, built out of line so those paths stay lean.
[[noreturn, gnu::noinline]] void throwNotUsed(int area) {
    throw Error("(area " + std::to_string(area) + ")", "no table is open in this work area");
}

[[noreturn, gnu::noinline]] void throwNoField(const Table& t, int pos) {
    throw Error(t.path(), "no field at position " + std::to_string(pos));
}

}  // namespace

void WorkArea::requireUsed() const {
    if (!table_) throwNotUsed(number_);
}

Table& WorkArea::table() {
    requireUsed();
    return *table_;
}

const std::string& WorkArea::path() const {
    requireUsed();
    return table_->path();
}

OpenMode WorkArea::mode() const {
    requireUsed();
    return table_->mode();
}

// --- opening and closing ---------------------------------------------------------------

bool WorkArea::open(const std::string& path, std::string_view alias, OpenMode mode, bool scratch) {
    close();
    netErr_ = false;
    std::string file = findFile(withExtension(path, ".dbf"));
    std::string name = alias.empty() ? xb::upper(fs::path(file).stem().string()) : xb::upper(xb::alltrim(alias));
    if (WorkArea* other = ws_.findAlias(name); other && other != this)
        throw Error(file, "the alias " + name + " is in use in work area " + std::to_string(other->number()));
    std::unique_ptr<Table> t = Table::tryOpen(file, mode, scratch);
    if (!t) {
        netErr_ = true;
        return false;
    }
    table_ = std::move(t);
    letGo_.clear();
    // A work table's indexes as its last opener left them, with its records.
    if (table_->scratch())
        for (const IndexState& left : takeWorkIndexNotes(table_->file())) letGo_.push_back({left, 0});
    alias_ = name;
    rec_.assign(table_->recordLength(), ' ');
    blank_ = rec_;
    orig_ = rec_;
    useOwnRecord();
    evalRec_ = nullptr;
    goTop();
    return true;
}

void WorkArea::close() {
    if (!table_) return;
    notifyObservers(Notice::Closing);
    try {
        commit();
    } catch (...) {
        orders_.clear();
        table_.reset();
        throw;
    }
    noteCheckedOrders();
    table_->unlockAll();
    orders_.clear();
    letGo_.clear();
    table_.reset();
    useOwnRecord();  // the mapped window went with the table
    order_ = 0;
    alias_.clear();
    filter_ = xb::Expr();
    relations_.clear();
    observers_.clear();
    suspended_ = 0;
    slots_.clear();
    lockedRec_ = 0;
    recno_ = 0;
    eof_ = true;
    bof_ = false;
    found_ = false;
    dirty_ = unindexed_ = origSaved_ = cursorOk_ = appendDue_ = gatePassed_ = false;
    memosDue_.clear();
    // Relations of other areas into this one end with it.
    for (int n = 1; n < static_cast<int>(ws_.areas_.size()); ++n) {
        if (WorkArea* a = ws_.areas_[n].get()) {
            auto& rs = a->relations_;
            rs.erase(std::remove_if(rs.begin(), rs.end(), [&](const Relation& r) { return r.child == this; }),
                     rs.end());
        }
    }
}

void WorkArea::commit() {
    if (!table_) return;
    const std::uint64_t drops = table_->journal().drops();
    try {
        flushRecord();
        for (auto& o : orders_) o->index->flush();
        table_->flush();
    } catch (...) {
        // An exclusive opener's change whose commit failed was taken back: the area shows
        // the table as it is again. (A shared opener's record was forgotten at its write.)
        if (table_->exclusive() && table_->journal().drops() != drops) discardChanges();
        throw;
    }
}

void WorkArea::discardChanges() noexcept {
    if (!table_) return;
    if (appendDue_) table_->releaseAppend();
    dirty_ = unindexed_ = origSaved_ = cursorOk_ = appendDue_ = gatePassed_ = false;
    memosDue_.clear();
    try {
        for (auto& o : orders_) o->index->forgetChanges();
        const std::uint32_t count = table_->refresh();
        if (eof_ || recno_ > count) setEof();
        else load(recno_, Table::Read::Fresh);
    } catch (...) {
        // the failure that ended the change is the one to report
        rec_ = blank_;
        useOwnRecord();
        eof_ = true;
    }
}

// --- structure and fields ----------------------------------------------------------------

Structure WorkArea::structure() const {
    requireUsed();
    return table_->structure();
}

int WorkArea::fieldCount() const { return table_ ? table_->fieldCount() : 0; }

std::string WorkArea::fieldName(int pos) const {
    if (!table_ || pos < 1 || pos > table_->fieldCount()) return {};
    return table_->fields()[pos - 1].def.name;
}

int WorkArea::fieldPos(std::string_view name) const { return table_ ? table_->fieldIndex(name) + 1 : 0; }

int WorkArea::fieldIndexOrThrow(std::string_view name) const {
    requireUsed();
    int i = table_->fieldIndex(name);
    if (i < 0) throw Error(table_->path(), "no field " + xb::upper(name) + " in " + alias_);
    return i;
}

xb::Value WorkArea::fieldGet(std::string_view name) const {
    xb::Value v;
    fieldGet(fieldIndexOrThrow(name) + 1, v);
    return v;
}

xb::Value WorkArea::fieldGet(int pos) const {
    xb::Value v;
    fieldGet(pos, v);
    return v;
}

void WorkArea::fieldGet(int pos, xb::Value& out) const {
    requireUsed();
    if (pos < 1 || pos > table_->fieldCount())
        throwNoField(*table_, pos);
    if (memoDue(cur_, pos - 1, out)) return;
    // A memo pointer past the memo file's end is named with its record and field.
    if (!eof_ && table_->fields()[pos - 1].def.type == 'M' && !table_->memoPointerValid(cur_, pos - 1))
        throw Error(table_->memoPath().empty() ? table_->path() : table_->memoPath(),
                    "the memo of field " + table_->fields()[pos - 1].def.name + " in record " + std::to_string(recno_) +
                        " lies beyond the memo file");
    table_->getField(cur_, pos - 1, out);
}

// The text of a memo field put into the record `rec` and not yet written.
bool WorkArea::memoDue(const char* rec, int index, xb::Value& out) const {
    if (memosDue_.empty() || rec != rec_.data()) return false;
    const auto it = memosDue_.find(index);
    if (it == memosDue_.end()) return false;
    out = xb::Value(it->second);
    return true;
}

void WorkArea::throwBadView(int pos) const {
    requireUsed();
    throwNoField(*table_, pos);
}

void WorkArea::fieldPut(std::string_view name, const xb::Value& v) { fieldPut(fieldIndexOrThrow(name) + 1, v); }

// The first change of a record served in place copies it: the window may move, and the
// file must not change under the area's pending change.
void WorkArea::ownRecord() {
    if (cur_ != rec_.data()) {
        std::memcpy(rec_.data(), cur_, rec_.size());
        useOwnRecord();
    }
}

void WorkArea::saveOriginal() {
    ownRecord();
    if (!origSaved_) {
        orig_ = rec_;
        origSaved_ = true;
    }
}

// A change of the current record needs a writable table and, when shared, its lock.
void WorkArea::requireWritable(const char* change) const {
    if (table_->readOnly()) throw Error(table_->path(), "the table is open read-only");
    if (table_->mode() == OpenMode::Shared && !appendDue_ && !table_->recordLocked(recno_))
        throw Error(table_->path(), "record " + std::to_string(recno_) + " is " + change + " without a lock");
}

void WorkArea::fieldPut(int pos, const xb::Value& v) { putField(pos, v, false); }

void WorkArea::fieldPut(const FieldWritePass&, std::string_view name, const xb::Value& v) {
    putField(fieldIndexOrThrow(name) + 1, v, true);
}

void WorkArea::putField(int pos, const xb::Value& v, bool passed) {
    requireUsed();
    if (pos < 1 || pos > table_->fieldCount())
        throwNoField(*table_, pos);
    if (eof_) throw Error(table_->path(), "no current record to write (end of file)");
    requireWritable("written");
    if (table_->guarded(pos - 1)) {  // never a memo: its text would be written here
        if (passed) {
            gatePassed_ = true;  // the record reaches the table with the pass
        } else {
            std::vector<char> probe(cur_, cur_ + rec_.size());
            table_->putField(probe.data(), pos - 1, v);
            table_->requireGateKept(pos - 1, probe.data(), cur_);
        }
    }
    saveOriginal();
    dirty_ = true;
    // A memo text of a shared table waits for its record: written apart, it would be a
    // change of its own.
    if (table_->mode() == OpenMode::Shared && table_->fields()[pos - 1].def.type == 'M' && v.isText()) {
        memosDue_[pos - 1] = v.text();
        return;
    }
    table_->putField(rec_.data(), pos - 1, v);
}

// Inside the record's change. The texts stay due until the change commits: one taken
// back takes their blocks with it, and the next write writes them again.
void WorkArea::writeMemosDue() {
    for (const auto& [field, text] : memosDue_) table_->putField(rec_.data(), field, xb::Value(text));
}

// --- keys ----------------------------------------------------------------------------------

std::string WorkArea::keyOf(Order& o, const char* rec) {
    std::string key;
    keyInto(o, rec, key);
    return key;
}

void WorkArea::keyInto(Order& o, const char* rec, std::string& out) {
    const NtxHeader& h = o.index->header();
    if (o.direct) {
        out.resize(std::size_t(h.keyLen));
        if (o.direct->make(rec, out.data())) return;
    }
    evalRec_ = rec;
    try {
        ofIndexFile(o.index->path(), h.keyExpr, [&] { o.key.evalInto(*this, keyVal_); });
    } catch (...) {
        evalRec_ = nullptr;
        throw;
    }
    evalRec_ = nullptr;
    out = ofIndexFile(o.index->path(), h.keyExpr, [&] { return encodeKey(keyVal_, h.keyLen, h.keyDec); });
}

// The bytes to seek for a value in an order: a text is a prefix (not padded); a value of
// another type than the keys is converted as the old platform matched it.
std::string WorkArea::seekBytes(const Order& o, const xb::Value& key) const {
    const NtxHeader& h = o.index->header();
    switch (o.keyType) {
    case xb::Type::Number:
        if (key.isText()) return encodeKey(xb::Value(xb::val(key.text())), h.keyLen, h.keyDec);
        return encodeKey(key, h.keyLen, h.keyDec);
    case xb::Type::Date:
        if (key.isText()) return xb::fromUtf8(key.text(), xb::CodePage::CP850).substr(0, h.keyLen);
        return encodeKey(key, h.keyLen, h.keyDec);
    default:
        break;
    }
    std::string bytes;
    if (key.isText()) bytes = xb::fromUtf8(key.text(), xb::CodePage::CP850);
    else if (key.isNumber()) bytes = xb::str(key.number(), h.keyLen, h.keyDec);
    else if (key.isDate()) bytes = xb::dtos(key.date());
    else return encodeKey(key, h.keyLen, h.keyDec);
    if (bytes.size() > static_cast<std::size_t>(h.keyLen)) bytes.resize(h.keyLen);
    return bytes;
}

// --- record buffer and movement -------------------------------------------------------------

// The record and its keys change in one change of the journal: on failure the change
// stays pending, and a shared table is as it was.
void WorkArea::flushRecord() {
    if (!dirty_ || !table_) return;
    if (appendDue_) {
        appendDue();
        return;
    }
    try {
        writeCurrent();
    } catch (...) {
        // A shared opener's write that failed was taken back as one change: the user is
        // told it was not saved, so the area forgets it and shows the record as the file
        // holds it; nothing of it is written later (at a move, an unlock, the close). The
        // record lock stays, for the record to be changed and saved again. (An exclusive
        // opener's change is taken back whole at its commit.)
        if (!table_->exclusive()) discardChanges();
        throw;
    }
}

// The current record's changes written into the file with its keys and memo texts, as
// one change.
void WorkArea::writeCurrent() {
    {
        Journal::Scope change(table_->journal());
        // The keys the write moves, gathered first: every index has room for its new key
        // before the first byte of the change is written.
        struct Moved {
            NtxIndex& index;
            std::optional<std::string> before;  // none: the record has no key there yet
            std::string now;
        };
        std::vector<Moved> moved;
        for (auto& o : orders_) {
            if (indexesDeferred_) break;
            if (unindexed_) {
                moved.push_back({*o->index, std::nullopt, keyOf(*o, rec_.data())});
                continue;
            }
            // A key of fields the write left as they were stays: a whole-file update that
            // changes prices builds no key.
            if (o->direct && o->direct->sameIn(orig_.data(), rec_.data())) continue;
            std::string now = keyOf(*o, rec_.data());
            std::string before = keyOf(*o, orig_.data());
            if (before != now) moved.push_back({*o->index, std::move(before), std::move(now)});
        }
        for (const Moved& m : moved) m.index.checkRoomFor(m.now, recno_, table_->path());
        writeMemosDue();
        const char* original = origSaved_ ? orig_.data() : nullptr;
        if (gatePassed_) table_->writeRecord(gate::Engine::pass(), recno_, rec_.data(), original);
        else table_->writeRecord(recno_, rec_.data(), original);
        for (const Moved& m : moved) {
            if (!m.before) {
                m.index.insert(m.now, recno_);
                continue;
            }
            // One lock and one write of the pages for both.
            m.index.beginBatch();
            try {
                m.index.remove(*m.before, recno_);
                m.index.insert(m.now, recno_);
            } catch (...) {
                try {
                    m.index.endBatch();
                } catch (...) {
                    // the first failure is the one to report
                }
                throw;
            }
            m.index.endBatch();
        }
    }
    dirty_ = false;
    unindexed_ = false;
    origSaved_ = false;
    gatePassed_ = false;
    cursorOk_ = false;
    memosDue_.clear();
    notifyObservers(Notice::Written);
}

// The record appended to a shared table goes into the file with its keys and memo texts,
// as one change.
void WorkArea::appendDue() {
    appendDue_ = false;  // the keys may ask for RECNO(); a failure drops the record
    std::uint32_t r = 0;
    try {
        Journal::Scope change(table_->journal());
        // Every index has room for the new key before the first byte of the change.
        for (auto& o : orders_) o->index->checkRoomFor(keyOf(*o, rec_.data()), recno_, table_->path());
        writeMemosDue();
        r = gatePassed_ ? table_->appendRecord(gate::Engine::pass(), rec_.data(), true)
                        : table_->appendRecord(rec_.data(), true);
        // No table lock elsewhere while the reservation holds; the record lock is refused
        // only where a dead change left the new number locked.
        if (r == 0) throw Error(table_->path(), "the new record's number is locked: the record was not written");
        recno_ = r;
        for (auto& o : orders_) o->index->insert(keyOf(*o, rec_.data()), r);
    } catch (...) {
        // As an append that failed: no new record, the area at the end of the table (a
        // guard's unlock on the way out then has nothing to write again).
        if (r != 0) table_->unlockRecord(r);
        table_->releaseAppend();
        dirty_ = unindexed_ = gatePassed_ = false;
        memosDue_.clear();
        setEof();
        throw;
    }
    table_->releaseAppend();
    lockedRec_ = r;
    dirty_ = gatePassed_ = false;
    memosDue_.clear();
    unindexed_ = false;
    origSaved_ = false;
    cursorOk_ = false;
    notifyObservers(Notice::Written);
}

void WorkArea::load(std::uint32_t recno, Table::Read how) {
    const char* inPlace = how == Table::Read::Sequential ? table_->recordsInPlace(recno, inPlaceAhead_) : nullptr;
    if (inPlace) {
        cur_ = inPlace;
    } else {
        table_->readRecord(recno, rec_.data(), how);
        useOwnRecord();
    }
    recno_ = recno;
    eof_ = false;
    origSaved_ = false;
}

void WorkArea::setEof() {
    rec_ = blank_;
    useOwnRecord();
    origSaved_ = false;
    eof_ = true;
    recno_ = table_->recCount() + 1;
    cursorOk_ = false;
}

bool WorkArea::visible() {
    if (!table_ || eof_) return false;
    if (ws_.hideDeleted() && Table::isDeleted(cur_)) return false;
    if (filter_.valid()) {
        evalRec_ = nullptr;
        return filter_.test(*this);
    }
    return true;
}

WorkArea::Order& WorkArea::controlling() { return *orders_[order_ - 1]; }

// Puts the controlling index's cursor on the current record.
void WorkArea::syncCursor() {
    if (cursorOk_ || eof_) return;
    Order& o = controlling();
    cursorOk_ = o.index->position(keyOf(o, cur_), recno_);
}

// Loads the cursor's record and walks on until a visible one; false at the end.
bool WorkArea::loadVisibleFromCursor(bool forward) {
    NtxIndex& ix = *controlling().index;
    while (ix.positioned()) {
        if (ix.recno() > table_->recCount() && ix.recno() > table_->refresh())
            throw damage::pastTheTable(ix, ix.recno(), table_->recCount());
        load(ix.recno());
        if (visible()) {
            cursorOk_ = true;
            return true;
        }
        if (!(forward ? ix.next() : ix.prev())) break;
    }
    cursorOk_ = false;
    return false;
}

// One step to the next (or previous) visible record; false when there is none (the
// record buffer is then undefined and the caller decides where to stand).
bool WorkArea::nextVisible(bool forward) {
    if (order_) {
        syncCursor();
        NtxIndex& ix = *controlling().index;
        if (!cursorOk_) {
            // The current record has no entry (its key changed elsewhere): seek its key.
            ix.seek(keyOf(controlling(), cur_), true);
            if (!forward && ix.positioned()) ix.prev();
            else if (!forward) ix.last();
        } else if (!(forward ? ix.next() : ix.prev())) {
            return false;
        }
        return loadVisibleFromCursor(forward);
    }
    std::uint32_t r = recno_;
    for (;;) {
        if (forward) {
            if (r >= table_->recCount() && r >= table_->refresh()) return false;
            ++r;
        } else {
            if (r <= 1) return false;
            r = std::min(r - 1, table_->recCount());
        }
        load(r, forward ? Table::Read::Sequential : Table::Read::Random);
        if (visible()) return true;
    }
}

void WorkArea::goTop() { goEnd(true); }

void WorkArea::goBottom() { goEnd(false); }

// The first (top) or last visible record of the controlling order.
void WorkArea::goEnd(bool top) {
    requireUsed();
    flushRecord();
    found_ = false;
    bof_ = false;
    bool ok;
    if (order_) {
        if (top) {
            controlling().index->first();
        } else {
            controlling().index->last();
        }
        ok = loadVisibleFromCursor(top);
    } else {
        const std::uint32_t count = table_->refresh();
        recno_ = top ? 0 : count + 1;
        ok = nextVisible(top);
    }
    if (!ok) {
        setEof();
        bof_ = true;
    }
    afterMove(top ? Notice::MovedTop : Notice::MovedBottom);
}

void WorkArea::goTo(std::uint32_t recno) {
    requireUsed();
    flushRecord();
    found_ = false;
    bof_ = false;
    cursorOk_ = false;
    if (recno >= 1 && (recno <= table_->recCount() || recno <= table_->refresh())) load(recno);
    else setEof();
    afterMove(Notice::Moved);
}

void WorkArea::skipBy(long n) {
    requireUsed();
    if (dirty_) flushRecord();
    found_ = false;
    if (n == 0) {
        if (!eof_) load(recno_, Table::Read::Fresh);
        afterMove(Notice::Moved);
        return;
    }
    bof_ = false;
    if (n > 0) {
        while (n-- > 0 && !eof_) {
            if (!nextVisible(true)) setEof();
        }
    } else {
        if (eof_) {
            // From the end, one step back is the last visible record.
            goBottom();
            ++n;
            if (eof_) {
                bof_ = true;
                return;
            }
        }
        while (n++ < 0) {
            std::uint32_t here = recno_;
            if (!nextVisible(false)) {
                // Before the first record: stay on it and report bof.
                cursorOk_ = false;
                load(here);
                bof_ = true;
                break;
            }
        }
    }
    afterMove(Notice::Moved);
}

// Positions every related child on this area's current record.
void WorkArea::syncRelations() {
    if (relations_.empty() || syncing_) return;
    syncing_ = true;
    try {
        for (Relation& r : relations_) {
            if (!r.child->used()) continue;
            if (eof_) {
                r.child->goTo(0);
                continue;
            }
            evalRec_ = nullptr;
            xb::Value key = r.key.eval(*this);
            // An exact seek, at eof where the key is missing: it takes no other record
            // than the key's, so a guarded order passes (numberseek.h).
            if (r.child->order_) r.child->seek(NumberSeekPass(), key, false);
            else if (key.isNumber()) r.child->goTo(static_cast<std::uint32_t>(key.number()));
            else r.child->goTo(0);
        }
    } catch (...) {
        syncing_ = false;
        throw;
    }
    syncing_ = false;
}

void WorkArea::afterMove(Notice n) {
    if (!relations_.empty()) syncRelations();
    if (!observers_.empty()) notifyObservers(n);
}

std::uint32_t WorkArea::recCount() {
    if (!table_) return 0;
    if (appendDue_) flushRecord();
    return table_->refresh();
}

bool WorkArea::deleted() const {
    if (!table_) return false;
    return Table::isDeleted(evalRec_ ? evalRec_ : cur_);
}

void WorkArea::deleteRecord() { markDeleted(true, "deleted"); }

void WorkArea::recall() { markDeleted(false, "recalled"); }

void WorkArea::markDeleted(bool on, const char* change) {
    requireUsed();
    if (eof_) return;
    flushRecord();
    requireWritable(change);
    ownRecord();
    // Alone on the file, the record as read is what the file holds wherever the change
    // has not written it yet (where it has, the journal keeps the first original): the
    // journal takes it without reading the file again.
    const char* original = nullptr;
    if (table_->exclusive() && !origSaved_) {
        orig_ = rec_;
        original = orig_.data();
    }
    Table::setDeleted(rec_.data(), on);
    table_->writeRecord(recno_, rec_.data(), original);  // one write: a change of its own
    notifyObservers(Notice::Deleted);
}

// --- locks ---------------------------------------------------------------------------------------

bool WorkArea::lockRecord() {
    requireUsed();
    flushRecord();
    if (eof_) return false;
    if (lockedRec_ && lockedRec_ != recno_) table_->unlockRecord(lockedRec_);
    lockedRec_ = 0;
    if (!table_->lockRecord(recno_)) return false;
    lockedRec_ = recno_;
    load(recno_, Table::Read::Fresh);  // it may have changed before we held it
    return true;
}

bool WorkArea::lockAlso() {
    requireUsed();
    flushRecord();
    if (eof_ || !table_->lockRecord(recno_)) return false;
    load(recno_, Table::Read::Fresh);
    return true;
}

bool WorkArea::lockTable() {
    requireUsed();
    flushRecord();
    if (!table_->lockTable()) return false;
    if (!eof_) load(recno_, Table::Read::Fresh);
    return true;
}

bool WorkArea::appendBlank() {
    requireUsed();
    return appendRecord({blank_.data(), blank_.size()});
}

bool WorkArea::appendRecord(std::string_view bytes) { return appendBytes(bytes, false); }

bool WorkArea::appendRecord(const FieldWritePass&, std::string_view bytes) { return appendBytes(bytes, true); }

bool WorkArea::appendBytes(std::string_view bytes, bool passed) {
    requireUsed();
    if (bytes.size() != rec_.size())
        throw Error(table_->path(), "a record of " + std::to_string(bytes.size()) + " bytes can't be appended to records of " +
                                        std::to_string(rec_.size()));
    if (!passed)
        for (int i = 0; i < table_->fieldCount(); ++i) table_->requireGateKept(i, bytes.data(), blank_.data());
    flushRecord();
    netErr_ = false;
    if (table_->readOnly()) throw Error(table_->path(), "the table is open read-only");
    if (lockedRec_) table_->unlockRecord(lockedRec_);
    lockedRec_ = 0;
    if (table_->mode() == OpenMode::Shared) {
        // The record waits in the area until its first write (appendDue), which puts it
        // into the file with its fields and keys as one change; its number until then is
        // the one it would have now.
        const std::uint32_t next = table_->reserveAppend();
        if (next == 0) {
            netErr_ = true;
            return false;
        }
        rec_.assign(bytes.begin(), bytes.end());
        useOwnRecord();
        orig_ = rec_;
        recno_ = next;
        eof_ = bof_ = false;
        origSaved_ = false;
        dirty_ = unindexed_ = appendDue_ = true;
        gatePassed_ = passed;
        cursorOk_ = false;
        notifyObservers(Notice::Appended);
        return true;
    }
    // An exclusive opener's change runs to the next commit and takes the keys at the
    // next write: each index has room for any key before the record is taken.
    for (auto& o : orders_) o->index->checkRoomForAnyKey(table_->path());
    const std::uint32_t r =
        passed ? table_->appendRecord(gate::Engine::pass(), bytes.data(), true) : table_->appendRecord(bytes.data(), true);
    lockedRec_ = r;
    rec_.assign(bytes.begin(), bytes.end());
    useOwnRecord();
    orig_ = rec_;
    recno_ = r;
    eof_ = bof_ = false;
    origSaved_ = false;
    dirty_ = unindexed_ = !orders_.empty();
    cursorOk_ = false;
    notifyObservers(Notice::Appended);
    return true;
}

void WorkArea::unlock() {
    if (!table_) return;
    commit();
    table_->unlockAll();
    lockedRec_ = 0;
}

// --- indexes -------------------------------------------------------------------------------------

void WorkArea::clearIndexes() {
    if (!table_) return;
    flushRecord();
    for (auto& o : orders_) o->index->flush();
    for (const auto& o : orders_) rememberLetGo(*o);
    orders_.clear();
    order_ = 0;
    cursorOk_ = false;
}

void WorkArea::openOrder(const std::string& path, bool built) {
    std::string file = findFile(withExtension(path, ".ntx"));
    if (!fileExists(file)) throw Error(file, "index file not found");
    // The table's open swept its own folder of dead index work files.
    if (table_->exclusive() && std::filesystem::path(file).parent_path() != std::filesystem::path(table_->path()).parent_path())
        removeDeadWorkFiles(file);
    auto o = std::make_unique<Order>();
    o->claim = OpenClaim::tryClaim(file, false);
    if (!o->claim) throw Error(file, "the index file is being replaced by another workstation");
    o->index = NtxIndex::open(file, table_->readOnly(), table_->exclusive());
    o->index->setJournal(&table_->journal());
    if (const NumberOrderRule rule = numberOrderRule()) o->guarded = rule(table_->path(), o->index->header().keyExpr);
    o->key = compileKey(*this, file, o->index->header().keyExpr);
    o->direct = DirectKey::of(o->key, *table_, o->index->header().keyLen, [this](int slot) {
        const Slot& s = slots_.at(std::size_t(slot));
        return s.area == this ? s.index : -1;
    });
    // The key's type decides how seeks of another type are matched.
    try {
        evalRec_ = blank_.data();
        o->keyType = o->key.eval(*this).type();
    } catch (const std::exception&) {
        o->keyType = xb::Type::Text;
    }
    evalRec_ = nullptr;
    if (built) o->seen = vouchable(stateOf(o->index->file(), table_->recCount(), false));
    // Another table's index, or one left from before records came, is refused by a
    // shared opener before any seek goes through it: the reorganisation rebuilds it.
    if (!built && !table_->exclusive()) {
        if (std::optional<Error> damage = sampleMismatch(*o)) throw *damage;
    }
    std::optional<Error> mismatch;
    if (!built && !keysMatchRecords(*o, mismatch)) {
        // An index that misses records, names one twice or holds another key than its
        // record's is rebuilt while the table is held alone.
        const NtxHeader h = o->index->header();
        const std::string text = "the index did not hold its table's keys (" + reasonOf(*mismatch) + ") and was rebuilt";
        o.reset();
        buildOrder(file, h.keyExpr, h.unique, h.descend);
        ws_.reportRepair(file, text);
        openOrder(file, true);
        return;
    }
    orders_.push_back(std::move(o));
}

// Checked when the table is held exclusively: every record has its key (one at most
// in a unique index), and no key more; the same count with one record twice and
// another missing is no match, nor an entry under another key than its record's. An
// index with a condition is left alone. The walk is spared where the file is unchanged
// since this engine last knew it to match as many records (matchedindexes.h); the look
// at a few entries is not.
bool WorkArea::keysMatchRecords(Order& o, std::optional<Error>& mismatch) {
    NtxIndex& ix = *o.index;
    if (!checksKeys(ix)) return true;
    // Taken before the look: a change during the walk is a change since.
    const std::optional<IndexState> before = stateOf(ix.file(), table_->recCount(), true);
    // A note vouches for the index beside the records as they were: not once this opener
    // changed a record while the index was not open to follow it.
    const bool noted = table_->recordChanges() == 0 && knownToMatch(table_->file(), ix.file(), table_->recCount());
    const bool known = noted || letGoAsItIs(ix);
    mismatch = known ? sampleMismatch(o) : walkMismatch(o);
    if (mismatch) return false;
    // A note found vouched for this state already, when a write would have moved it.
    o.seen = noted ? before : vouchable(before);
    return true;
}

// An order open while the table is held alone names every record under its key as
// long as it stays open (every write of the area changes its keys too): so it still
// does when opened again, where neither its file nor the table's records changed since.
// Only a work table's: nobody but this workstation writes its files, while another
// program may write a shared folder's index within the tick of its stamp (see
// matchedindexes.h). Orders left alone while a change group builds them afresh are not.
void WorkArea::rememberLetGo(const Order& o) {
    if (indexesDeferred_ || !checksKeys(*o.index) || !table_->scratch()) return;
    const std::optional<IndexState> now = stateOf(o.index->file(), table_->recCount(), false);
    if (!now) return;
    const auto same = [&](const LetGoOrder& l) { return l.state.dev == now->dev && l.state.ino == now->ino; };
    letGo_.erase(std::remove_if(letGo_.begin(), letGo_.end(), same), letGo_.end());
    letGo_.push_back({*now, table_->recordChanges()});
}

bool WorkArea::letGoAsItIs(const NtxIndex& ix) const {
    const std::optional<IndexState> now = stateOf(ix.file(), table_->recCount(), false);
    return now && std::any_of(letGo_.begin(), letGo_.end(), [&](const LetGoOrder& l) {
               return l.state == *now && l.recordChanges == table_->recordChanges();
           });
}

// Every record's key first, in one pass through the table in its own order with the
// records read where they lie: the walk in the index's order then compares keys alone,
// instead of copying a record from anywhere in the file for each entry.
std::optional<Error> WorkArea::walkMismatch(Order& o) {
    NtxIndex& ix = *o.index;
    const std::uint32_t records = table_->recCount();
    const auto width = static_cast<std::size_t>(ix.header().keyLen);
    std::vector<char> recordKeys(std::size_t(records) * width);
    {
        RecordScan scan(*table_);
        std::string key;
        for (const char* rec; (rec = scan.next());) {
            const std::uint32_t r = scan.recno();
            char* const out = recordKeys.data() + std::size_t(r - 1) * width;
            if (o.direct && o.direct->make(rec, out)) continue;
            keyInto(o, rec, key);
            if (key.size() != width) return damage::otherKey(ix, r);
            std::memcpy(out, key.data(), width);
        }
    }
    const auto keyOfRecord = [&](std::uint32_t r) {
        return std::string_view(recordKeys.data() + std::size_t(r - 1) * width, width);
    };
    std::vector<bool> named(std::size_t(records) + 1);
    std::uint32_t keys = 0;
    std::optional<Error> fault;
    ix.eachEntry([&](std::uint32_t r, std::string_view held) {
        ++keys;
        if (r == 0 || r > records)
            fault = damage::pastTheTable(ix, r, records);
        else if (named[r])
            fault = Error(ix.path(), "damaged index: record " + std::to_string(r) + " has two entries");
        else if (keyOfRecord(r) != held)
            fault = damage::otherKey(ix, r);
        else
            named[r] = true;
        return !fault;
    });
    if (fault) return fault;
    if (!ix.header().unique && keys != records)
        return damage::keysFor(ix, keys, records);
    for (std::uint32_t r = 1; r <= records; ++r) {
        if (named[r]) continue;
        // A unique index holds the first record of equal keys alone.
        if (ix.header().unique && ix.seek(keyOfRecord(r), false)) continue;
        return damage::notUnderItsKey(ix, r);
    }
    return std::nullopt;
}

namespace {

// The index files a look of sampleMismatch found agreeing with their tables, as each
// file and its table then were: the next open of both as they are now looks no more.
// The table's state is part of it: records rewritten under an unchanged index (a
// write that left the index out, a table switched in without its index) are looked at.
using FileState = std::tuple<std::uint64_t, std::uint64_t, std::uint64_t, std::int64_t, std::uint32_t, std::uint32_t>;
std::mutex sampledGuard;
std::set<std::pair<FileState, FileState>> sampled;

// An index of up to this size (a thousand pages) is counted at a shared open.
constexpr std::uint64_t kCountedIndexBytes = std::uint64_t(1) << 20;

FileState stateKey(const IndexState& s) { return {s.dev, s.ino, s.size, s.changedSec, s.changedNsec, s.records}; }

}  // namespace

// A look at a few entries and records, cheap enough for every first open of an index
// as it is now: the first and last entries in the index's order each name a record of
// the table that has the entry's key, and the first and last records of the table are
// each found under their keys; a small index of a shared table holds as many entries
// as the table records (a unique one no more). Taken while no change of the table runs
// (a shared look at its change lock): another workstation's change lands its records
// and keys one after the other, and nothing is concluded from a file half way through
// one; while a change runs the look is left to the next open.
std::optional<Error> WorkArea::sampleMismatch(Order& o) {
    NtxIndex& ix = *o.index;
    if (!ix.header().forExpr.empty()) return std::nullopt;  // a condition leaves records out
    const FileHandle& tf = table_->file();
    const bool alone = table_->exclusive();
    if (!alone && !table_->journal().tryLook()) return std::nullopt;
    struct Unlock {
        const FileHandle& fd;
        bool held;
        ~Unlock() {
            if (held) fd.unlock(region::change, 1);
        }
    } unlock{tf, !alone};
    const std::uint32_t records = alone ? table_->recCount() : table_->refresh();
    const std::optional<IndexState> indexNow = stateOf(ix.file(), records, false);
    const std::optional<IndexState> indexState = vouchable(indexNow);
    const std::optional<IndexState> tableState = vouchable(stateOf(tf, records, false));
    std::optional<std::pair<FileState, FileState>> state;
    if (indexState && tableState) state = std::pair{stateKey(*indexState), stateKey(*tableState)};
    if (state) {
        std::lock_guard<std::mutex> lock(sampledGuard);
        if (sampled.count(*state)) return std::nullopt;
    }
    constexpr int kEach = 4;
    std::vector<char> rec(table_->recordLength());
    auto entry = [&]() -> std::optional<Error> {
        const std::uint32_t r = ix.recno();
        if (r > records)
            return damage::pastTheTable(ix, r, records);
        table_->readRecord(r, rec.data(), Table::Read::Fresh);
        if (keyOf(o, rec.data()) != ix.key())
            return damage::otherKey(ix, r);
        return std::nullopt;
    };
    for (bool forward : {true, false}) {
        bool on = forward ? ix.first() : ix.last();
        for (int n = 0; on && n < kEach; ++n, on = forward ? ix.next() : ix.prev())
            if (auto why = entry()) return why;
    }
    for (std::uint32_t k = 0; k < std::min<std::uint32_t>(records, 2 * kEach); ++k) {
        const std::uint32_t r = k < kEach ? k + 1 : records - (k - kEach);
        table_->readRecord(r, rec.data(), Table::Read::Fresh);
        const std::string key = keyOf(o, rec.data());
        // A unique index holds the first record of equal keys alone.
        const bool held = ix.header().unique ? ix.seek(key, false) : ix.position(key, r);
        if (!held) return damage::notUnderItsKey(ix, r);
    }
    // A shared opener counts the entries of an index small enough to be read at once
    // (its table held alone, the walk counts them).
    if (!alone && indexNow && indexNow->size <= kCountedIndexBytes) {
        const std::uint32_t keys = ix.keyCount();
        if (ix.header().unique ? keys > records : keys != records)
            return damage::keysFor(ix, keys, records);
    }
    if (state) {
        std::lock_guard<std::mutex> lock(sampledGuard);
        sampled.insert(*state);
    }
    return std::nullopt;
}

bool WorkArea::checksKeys(const NtxIndex& ix) const { return table_->exclusive() && ix.header().forExpr.empty(); }

// At the close of a table held alone, its changes committed: an order whose file is as
// this opener walked or built it still names every record once; any other is walked
// at the next exclusive open. (Orders left alone while a change group builds them
// afresh are not noted.)
void WorkArea::noteCheckedOrders() {
    if (indexesDeferred_) return;
    if (table_->scratch()) {
        std::vector<IndexState> left;
        for (const auto& o : orders_)
            if (checksKeys(*o->index))
                if (const auto now = stateOf(o->index->file(), table_->recCount(), false)) left.push_back(*now);
        if (!left.empty()) noteLeftWorkIndexes(table_->file(), left);
        return;
    }
    std::vector<CheckedIndex> checked;
    for (const auto& o : orders_)
        if (checksKeys(*o->index)) checked.push_back({&o->index->file(), o->seen});
    if (!checked.empty()) noteMatching(table_->file(), checked, table_->recCount());
}

void WorkArea::addIndex(const std::string& path) {
    requireUsed();
    flushRecord();
    openOrder(path);
    if (orders_.size() == 1) {
        order_ = 1;
        goTop();
    }
}

void WorkArea::setOrder(int n) {
    requireUsed();
    if (n < 0 || n > orderCount())
        throw Error(table_->path(), "there is no order " + std::to_string(n) + " in " + alias_);
    flushRecord();
    order_ = n;
    cursorOk_ = false;
}

OrderInfo WorkArea::orderInfo(int n) const {
    if (n < 1 || n > orderCount()) return {};
    const NtxIndex& ix = *orders_[n - 1]->index;
    return {ix.path(), ix.header().keyExpr, ix.header().unique, ix.header().descend};
}

// Gathers the key of every record and writes the index file.
void WorkArea::buildOrder(const std::string& path, const std::string& keyExpr, bool unique, bool descending,
                          const std::string& work) {
    xb::Expr key = compileKey(*this, path, keyExpr);
    NtxHeader h;
    h.keyExpr = keyExpr;
    h.unique = unique;
    h.descend = descending;
    // The key width: a plain field gives its own width, other expressions the width of
    // their value over a blank record.
    std::string plain = xb::upper(xb::alltrim(keyExpr));
    if (plain.rfind(alias_ + "->", 0) == 0) plain = plain.substr(alias_.size() + 2);
    int fi = table_->fieldIndex(plain);
    if (fi >= 0 && table_->fields()[fi].def.type != 'M') {
        const FieldDef& f = table_->fields()[fi].def;
        h.keyLen = f.len;
        h.keyDec = f.type == 'N' ? f.dec : 0;
    } else {
        evalRec_ = blank_.data();
        xb::Value v;
        try {
            v = ofIndexFile(path, keyExpr, [&] { return key.eval(*this); });
        } catch (...) {
            evalRec_ = nullptr;
            throw;
        }
        evalRec_ = nullptr;
        h.keyLen = ofIndexFile(path, keyExpr, [&] { return keyWidth(v, &h.keyDec); });
    }
    if (h.keyLen < 1 || h.keyLen > 250)
        throw Error(path, "the key \"" + keyExpr + "\" is " + std::to_string(h.keyLen) + " wide (1 to 250 allowed)");

    std::uint32_t count = table_->recCount();
    NtxKeyList keys(h.keyLen);
    keys.reserve(count);
    std::vector<char> buf(table_->recordLength());
    xb::Value v;
    try {
        for (std::uint32_t r = 1; r <= count; ++r) {
            table_->readRecord(r, buf.data(), Table::Read::Sequential);
            evalRec_ = buf.data();
            keys.add(ofIndexFile(path, keyExpr, [&] {
                         key.evalInto(*this, v);
                         return encodeKey(v, h.keyLen, h.keyDec);
                     }),
                     r);
        }
    } catch (...) {
        evalRec_ = nullptr;
        throw;
    }
    evalRec_ = nullptr;
    if (work.empty()) NtxIndex::build(path, h, std::move(keys), table_->journal().durable());
    else NtxIndex::buildInto(work, path, h, std::move(keys), table_->journal().durable());
}

void WorkArea::createIndex(const std::string& path, std::string_view keyExpr, bool unique, bool descending) {
    requireUsed();
    commit();  // the build reads the table from the file
    std::string file = findFile(withExtension(path, ".ntx"));
    clearIndexes();
    if (fileExists(file)) {
        OpenClaim c = OpenClaim::tryClaim(file, true);
        if (!c) throw Error(file, "the index file is in use by another work area or workstation");
    }
    buildOrder(file, std::string(keyExpr), unique, descending);
    openOrder(file, true);
    order_ = 1;
    goTop();
}

std::string WorkArea::buildIndexBeside(const std::string& path, std::string_view keyExpr, bool unique,
                                       bool descending) {
    requireUsed();
    commit();  // the build reads the table from the file
    const std::string file = findFile(withExtension(path, ".ntx"));
    const std::string work = siblingTemp(file);
    buildOrder(file, std::string(keyExpr), unique, descending, work);
    return work;
}

void WorkArea::reindex() {
    requireUsed();
    if (!table_->exclusive()) throw Error(table_->path(), "reindex needs the table opened exclusive");
    commit();
    // Every index is built into a work file from the table as it is, then all switch
    // at once.
    std::vector<NtxKeyList> keys;
    for (auto& o : orders_) keys.emplace_back(o->index->header().keyLen);
    std::vector<char> buf(table_->recordLength());
    const std::uint32_t count = table_->recCount();
    for (std::uint32_t r = 1; r <= count; ++r) {
        table_->readRecord(r, buf.data(), Table::Read::Sequential);
        gatherKeys(keys, buf.data(), r);
    }
    std::vector<std::pair<std::string, std::string>> renames = writeOrders(keys);
    try {
        table_->journal().switchFiles(renames);
    } catch (...) {
        for (auto& r : renames) os::removeOwnWork(r.first);
        reopenOrders();
        throw;
    }
    reopenOrders();
    goTop();
}

void WorkArea::deferIndexes() {
    requireUsed();
    flushRecord();
    indexesDeferred_ = true;
}

std::vector<std::pair<std::string, std::string>> WorkArea::buildDeferredIndexes() {
    flushRecord();
    std::vector<NtxKeyList> keys;
    const std::uint32_t count = table_->recCount();
    for (auto& o : orders_) {
        keys.emplace_back(o->index->header().keyLen);
        keys.back().reserve(count);
    }
    std::vector<char> buf(table_->recordLength());
    for (std::uint32_t r = 1; r <= count; ++r) {
        table_->readRecord(r, buf.data(), Table::Read::Sequential);
        gatherKeys(keys, buf.data(), r);
    }
    return writeOrders(keys);
}

void WorkArea::endDeferral() {
    indexesDeferred_ = false;
    if (!reopen_.empty()) reopenOrders();
}

void WorkArea::gatherKeys(std::vector<NtxKeyList>& keys, const char* rec, std::uint32_t recno) {
    for (std::size_t i = 0; i < orders_.size(); ++i) {
        keyInto(*orders_[i], rec, keyBytes_);
        keys[i].add(keyBytes_, recno);
    }
}

// Writes each order's keys into a work file beside its index (the orders side by side)
// and closes the orders, remembered for reopenOrders(); answers the (work file, index
// file) pairs.
std::vector<std::pair<std::string, std::string>> WorkArea::writeOrders(std::vector<NtxKeyList>& keys) {
    std::vector<std::pair<std::string, std::string>> renames;
    std::vector<NtxIndex::BuildJob> jobs;
    for (std::size_t i = 0; i < orders_.size(); ++i) {
        const NtxIndex& ix = *orders_[i]->index;
        jobs.push_back({siblingTemp(ix.path()), ix.path(), ix.header(), std::move(keys[i])});
        renames.emplace_back(jobs.back().work, ix.path());
    }
    NtxIndex::buildAllInto(jobs);
    reopen_.clear();
    for (auto& o : orders_) reopen_.push_back(o->index->path());
    reopenOrder_ = order_;
    orders_.clear();
    order_ = 0;
    cursorOk_ = false;
    return renames;
}

void WorkArea::reopenOrders() {
    std::vector<std::string> paths = std::move(reopen_);
    reopen_.clear();
    try {
        for (const std::string& p : paths) openOrder(p, true);
    } catch (...) {
        orders_.clear();
        order_ = 0;
        throw;
    }
    order_ = reopenOrder_;
}

bool WorkArea::seek(const xb::Value& key, bool soft) { return seekIn(nullptr, key, soft, false); }

bool WorkArea::seek(const NumberSeekPass& pass, const xb::Value& key, bool soft) {
    return seekIn(&pass, key, soft, false);
}

bool WorkArea::seekLanding(const NumberSeekPass& pass, const xb::Value& key) { return seekIn(&pass, key, true, true); }

bool WorkArea::seekIn(const NumberSeekPass* pass, const xb::Value& key, bool soft, bool checkLanding) {
    requireUsed();
    flushRecord();
    if (!order_) throw Error(table_->path(), "seek needs a controlling order in " + alias_);
    Order& o = controlling();
    if (o.guarded && !pass)
        throw Error(table_->path(), "the number order " + fs::path(o.index->path()).filename().string() +
                                        " is sought past the lookup of a number");
    std::string bytes = seekBytes(o, key);
    bof_ = false;
    o.index->seek(bytes, true);
    bool ok = loadVisibleFromCursor(true);
    found_ = ok && o.index->key().compare(0, bytes.size(), bytes) == 0;
    if (found_ || (ok && checkLanding)) {
        ok = landedOnCarrier(o, bytes);
        found_ = ok && o.index->key().compare(0, bytes.size(), bytes) == 0;
    }
    if (!ok || (!found_ && !soft)) setEof();
    afterMove(Notice::Moved);
    return found_;
}

// A seek answers only a record that carries the key its entry holds: an index whose
// entry names a record another writer gave another key without the index (a number
// changed, two numbers swapped) would else hand that record out as the one sought, and
// the shared open's look meets only a few entries. Another workstation's change may be
// landing its records and keys one after the other just now: a record that differs is
// looked at again once no change of another runs (a shared look at the change lock,
// where this opener runs none itself), and only a hit that still differs is damage.
// The look waits as long as a change of about a batch of records runs, never longer: a
// change that holds the lock beyond it (another workstation's long run, or a change this
// program runs through another area of the table, whose lock this area's descriptor
// meets as another opener's) leaves the hit unconfirmed, and it is named damage too.
bool WorkArea::landedOnCarrier(Order& o, const std::string& bytes) {
    thread_local std::string carried;
    keyInto(o, cur_, carried);
    if (carried == o.index->key()) return true;
    const FileHandle& tf = table_->file();
    bool look = !table_->exclusive() && !table_->journal().changeLocked();
    if (look) look = lockForALook(table_->journal());
    struct Unlock {
        const FileHandle& fd;
        bool held;
        ~Unlock() {
            if (held) fd.unlock(region::change, 1);
        }
    } unlock{tf, look};
    if (look) {
        table_->refresh();
        o.index->seek(bytes, true);
        if (!loadVisibleFromCursor(true)) return false;  // the change took the entry away
        keyInto(o, cur_, carried);
        if (carried == o.index->key()) return true;
    }
    const std::uint32_t r = o.index->recno();
    setEof();
    found_ = false;
    afterMove(Notice::Moved);
    throw damage::otherKey(*o.index, r);
}

std::uint32_t WorkArea::keyNo() {
    requireUsed();
    flushRecord();
    if (!order_) return eof_ ? 0 : recno_;
    if (eof_) return 0;
    syncCursor();
    return cursorOk_ ? controlling().index->keyNo() : 0;
}

std::uint32_t WorkArea::keyCount() {
    requireUsed();
    flushRecord();
    if (!order_) return table_->refresh();
    return controlling().index->keyCount();
}

// --- filter and relations ---------------------------------------------------------------------

void WorkArea::setFilter(std::string_view text) {
    requireUsed();
    if (xb::alltrim(text).empty()) {
        filter_ = xb::Expr();
        return;
    }
    filter_ = xb::Expr::compile(text, *this);
}

const std::string& WorkArea::filterText() const {
    static const std::string none;
    return filter_.valid() ? filter_.text() : none;
}

void WorkArea::setRelation(WorkArea& child, std::string_view keyExpr) {
    requireUsed();
    if (&child == this) throw Error(table_->path(), "a work area can't relate to itself");
    relations_.push_back({&child, xb::Expr::compile(keyExpr, *this)});
    syncRelations();
}

void WorkArea::clearRelations() { relations_.clear(); }

// --- notices -------------------------------------------------------------------------------------

void WorkArea::addObserver(Observer* o) {
    if (std::find(observers_.begin(), observers_.end(), o) == observers_.end()) observers_.push_back(o);
}

void WorkArea::removeObserver(Observer* o) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

void WorkArea::suspendNotices() { ++suspended_; }

void WorkArea::resumeNotices() {
    if (suspended_ > 0) --suspended_;
}

void WorkArea::notifyObservers(Notice n) {
    if (suspended_ > 0 || observers_.empty()) return;
    std::vector<Observer*> copy = observers_;
    for (Observer* o : copy) o->notify(*this, n);
}

// --- bulk work -------------------------------------------------------------------------------------

void WorkArea::pack() { rewriteTable(true); }

void WorkArea::zap() { rewriteTable(false); }

void WorkArea::sortInPlace() {
    requireUsed();
    commit();
    std::vector<std::uint32_t> sequence;
    for (goTop(); !eof(); skip(1))
        if (!deleted()) sequence.push_back(static_cast<std::uint32_t>(recno_));
    rewriteTable(true, &sequence);
}

void WorkArea::rewriteWith(const std::vector<std::uint32_t>& sequence) {
    requireUsed();
    commit();
    rewriteTable(true, &sequence);
}

void WorkArea::rewriteInto(RewriteBatch& batch, const std::vector<std::uint32_t>& sequence) {
    requireUsed();
    commit();
    rewriteTable(true, &sequence, &batch);
    close();
}

// Rewrites the whole table file; its indexes are built for the new file before the
// switch and switch with it (or with `batch`).
void WorkArea::rewriteTable(bool keepRecords, const std::vector<std::uint32_t>* sequence, RewriteBatch* batch) {
    requireUsed();
    commit();
    ownRecord();  // the switch of files takes the mapped window away
    std::vector<NtxKeyList> keys;
    for (auto& o : orders_) keys.emplace_back(o->index->header().keyLen);
    bool switched = false;
    try {
        const auto kept = [&](const char* rec, std::uint32_t recno) { gatherKeys(keys, rec, recno); };
        const auto newFiles = [&] {
            auto renames = writeOrders(keys);
            switched = true;
            return renames;
        };
        if (sequence) table_->rebuildInOrder(*sequence, kept, newFiles, batch);
        else table_->rebuild(keepRecords, kept, newFiles);
    } catch (...) {
        if (switched) reopenOrders();
        throw;
    }
    lockedRec_ = 0;
    if (batch) {
        reopen_.clear();  // the old indexes, which the caller closes with the table
        return;
    }
    if (switched) reopenOrders();
    goTop();
}

// --- resolver ------------------------------------------------------------------------------------

std::optional<int> WorkArea::bind(std::string_view alias, std::string_view name) {
    WorkArea* target = this;
    if (!alias.empty() && !sameText(alias, alias_)) {
        if (sameText(alias, "M") || sameText(alias, "MEMVAR")) target = nullptr;
        else target = ws_.findAlias(alias);
        if (target == this) target = this;
        else if (!target && !sameText(alias, "M") && !sameText(alias, "MEMVAR")) return std::nullopt;
    }
    if (target && target->table_) {
        int i = target->table_->fieldIndex(name);
        if (i >= 0) {
            slots_.push_back({target, i});
            return static_cast<int>(slots_.size() - 1);
        }
        if (target != this) return std::nullopt;
    }
    if (xb::Resolver* fb = ws_.fallbackResolver()) {
        if (auto s = fb->bind(target == this ? std::string_view() : alias, name)) {
            slots_.push_back({nullptr, *s});
            return static_cast<int>(slots_.size() - 1);
        }
    }
    return std::nullopt;
}

void WorkArea::fetch(int slot, xb::Value& out) const {
    const Slot& s = slots_.at(slot);
    if (!s.area) {
        ws_.fallbackResolver()->fetch(s.index, out);
        return;
    }
    if (s.area == this) {
        const char* rec = evalRec_ ? evalRec_ : cur_;
        if (!memoDue(rec, s.index, out)) table_->getField(rec, s.index, out);
        return;
    }
    // The other area may have been closed or reopened since the expression was compiled.
    s.area->requireUsed();
    if (s.index >= s.area->table_->fieldCount())
        throw Error(s.area->table_->path(), "a compiled expression refers to a field the area no longer has");
    if (!s.area->memoDue(s.area->cur_, s.index, out)) s.area->table_->getField(s.area->cur_, s.index, out);
}

}  // namespace dbf
