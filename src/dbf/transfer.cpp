/*
 * Carries records between a work area and other tables or text files, and turns a table's
 * structure into rows of a small table and back. Copies going out are built under a temporary
 * sibling name and switched over the target once they are complete. Both outgoing copies walk the
 * area through forEachVisible, which hands over one record at a time and then puts the area's
 * position back. Incoming records go through the area's own appendBlank and field writes, with
 * notices suspended meanwhile, and a successful append ends by unlocking and going to the top.
 * Structure rows are written by field position but read by field name.
 */
#include "dbf/transfer.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/filelock.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "os/workfile.h"
#include "xb/codepage.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace dbf {

namespace {

// A value carried into a field of another table: same type as is, a text or number
// of another width through the field's own rules; other types stay blank.
bool convertible(const FieldDef& from, const FieldDef& to) {
    // A pair refused here is left out of the append's field map, so the target field keeps what
    // the blank record holds: an N source does not fill a C field of the same name.
    if (from.type == to.type) return true;
    return (from.type == 'M' && to.type == 'C') || (from.type == 'C' && to.type == 'M');
}

// The visible records of `area` in its order, from the top; the area's position is
// put back afterwards.
template <typename Fn>
std::uint32_t forEachVisible(WorkArea& area, Fn fn) {
    // The end-of-file state is kept beside the record number because the two are restored by
    // different calls: goTo(0) for an area that stood past its last record, goTo(here) for any
    // other.
    auto here = static_cast<std::uint32_t>(area.recno());
    bool atEof = area.eof();
    std::uint32_t n = 0;
    area.suspendNotices();
    try {
        for (area.goTop(); !area.eof(); area.skip(1)) {
            fn();
            ++n;
        }
    } catch (...) {
        // Suspending and resuming must pair up on the failing path too. The position is not put
        // back here: the area stays where the walk stopped.
        area.resumeNotices();
        throw;
    }
    if (atEof) area.goTo(0);
    else area.goTo(here);
    area.resumeNotices();
    return n;
}

// The text copy of a table, written beside its name first. It is read by whoever may
// read the table, never by more: it takes the table's access rights, not those of an
// older copy it replaces.
class TextWriter {
public:
    TextWriter(const std::string& path, const Table& source) : path_(path), tmp_(siblingTemp(path)) {
        // Mode 0600 keeps the file to its owner until the source's rights are applied, which
        // happens before the first byte of data is written.
        int fd = os::createWorkFile(tmp_, O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0) throw Error(path, "cannot create the file");
        if (const int error = os::takeAccessRightsOfSource(fd, source.file().fd())) {
            ::close(fd);
            // The destructor does not run for an object whose constructor throws, so the temporary
            // file has to be removed by hand here.
            os::removeOwnWork(tmp_);
            throw Error(path, std::string("cannot take the access rights of its source: ") + std::strerror(error));
        }
        fd_ = FileHandle(fd);
    }
    // A handle still open means finish() was not reached or failed while writing, for instance
    // when the walk over the records threw: the partial file is then removed. It is closed first.
    ~TextWriter() {
        if (fd_) {
            fd_.close();
            os::removeOwnWork(tmp_);
        }
    }
    // Text gathers until it passes 1 MiB (1 << 20 = 1048576 bytes) and then goes out in one write.
    // The remainder is written by finish() alone, so without that call the copy is discarded.
    void add(std::string_view s) {
        buf_.append(s);
        if (buf_.size() > (1 << 20)) write();
    }
    void finish() {
        // 0x1A is the end mark at which lines() stops when such a file is read back. It must come
        // after the last record and before the final write.
        buf_.push_back(0x1A);
        write();
        fd_.close();
        switchInFile(path_, tmp_, NameSafe::Now, os::Rights::AsMade);
    }

private:
    void write() {
        fd_.pwrite(buf_.data(), buf_.size(), off_, tmp_);
        // The offset moves on only after pwrite has returned, so the next block lands directly
        // behind this one.
        off_ += buf_.size();
        buf_.clear();
    }
    std::string path_, tmp_;
    FileHandle fd_;
    std::string buf_;
    std::uint64_t off_ = 0;
};

std::string readWhole(const std::string& path) {
    FileHandle fd = FileHandle::open(findFile(path), false);
    std::string s(fd.size(path), '\0');
    fd.pread(s.data(), s.size(), 0, path);
    return s;
}

// The views point into `all`, which must outlive them. Empty lines are dropped and a 0x1A ends the
// text wherever it stands: "a\r\nb\x1Ac" gives "a" and "b", and the c is ignored.
std::vector<std::string_view> lines(std::string_view all) {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (pos < all.size()) {
        std::size_t end = all.find('\n', pos);
        if (end == std::string_view::npos) end = all.size();
        std::string_view l = all.substr(pos, end - pos);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        std::size_t eofMark = l.find('\x1A');
        bool last = eofMark != std::string_view::npos;
        if (last) l = l.substr(0, eofMark);
        if (!l.empty()) out.push_back(l);
        if (last) break;
        pos = end + 1;
    }
    return out;
}

// Splits a delimited line: values separated by commas, texts in double quotes.
std::vector<std::string> splitDelimited(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    // The `<=` lets a trailing comma yield a last empty value. `"A,B",7,` has 8 characters: the
    // third value starts at i = 8, comes out empty, and sets i to 9, which ends the loop.
    while (i <= line.size()) {
        std::string v;
        if (i < line.size() && line[i] == '"') {
            // Commas inside the quotes belong to the value. A missing closing quote takes the rest
            // of the line, and anything between the closing quote and the next comma is skipped.
            std::size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) end = line.size();
            v = std::string(line.substr(i + 1, end - i - 1));
            i = end + 1;
            std::size_t comma = line.find(',', i);
            // One past the size ends the loop when no comma follows; the size itself would add an
            // empty value that is not in the line.
            i = comma == std::string_view::npos ? line.size() + 1 : comma + 1;
        } else {
            std::size_t comma = line.find(',', i);
            if (comma == std::string_view::npos) comma = line.size();
            v = std::string(line.substr(i, comma - i));
            i = comma + 1;
        }
        out.push_back(std::move(v));
    }
    return out;
}

// A field's value from its text in a file (code page 850).
xb::Value valueFromText(const FieldDef& f, std::string_view bytes) {
    switch (f.type) {
    case 'N': return xb::Value(xb::val(bytes).value, f.dec);
    case 'D': return xb::Value(xb::stod(xb::alltrim(bytes)));
    case 'L': {
        std::string t = xb::upper(xb::alltrim(bytes));
        // Only the first letter counts, in either case and after trimming: "true" and "y" are
        // true, while an empty text is false.
        return xb::Value(!t.empty() && (t[0] == 'T' || t[0] == 'Y' || t[0] == 'J'));
    }
    default: return xb::Value(xb::toUtf8(bytes, xb::CodePage::CP850));
    }
}

}  // namespace

std::uint32_t WorkArea::appendFrom(const std::string& path) { return appendFromFile(path, false); }

// The pass object itself is not read: its presence in the call selects this overload, which skips
// the check of guarded fields.
std::uint32_t WorkArea::appendFrom(const FieldWritePass&, const std::string& path) { return appendFromFile(path, true); }

std::uint32_t WorkArea::appendFromFile(const std::string& path, bool passed) {
    requireUsed();
    std::string file = findFile(withExtension(path, ".dbf"));
    std::unique_ptr<Table> src = Table::tryOpen(file, OpenMode::ReadOnly);
    if (!src) throw Error(file, "in use exclusively by another workstation");
    // Fields are matched by name once, before any record is read. Source fields without a
    // convertible namesake in this table are ignored.
    std::vector<std::pair<int, int>> map;  // source field -> target field
    const auto& sf = src->fields();
    for (int i = 0; i < src->fieldCount(); ++i) {
        int t = table_->fieldIndex(sf[i].def.name);
        if (t >= 0 && convertible(sf[i].def, table_->fields()[t].def)) map.emplace_back(i, t);
    }
    std::vector<char> rec(src->recordLength());
    xb::Value v;
    // A guarded field filled without the pass refuses the whole append before any record.
    if (!passed)
        for (std::uint32_t r = 1; r <= src->recCount(); ++r) {
            src->readRecord(r, rec.data(), Table::Read::Sequential);
            // Both loops must skip the same records, so that a hidden deleted record neither
            // causes a refusal nor gets appended.
            if (ws_.hideDeleted() && Table::isDeleted(rec.data())) continue;
            for (auto [from, to] : map) {
                if (!table_->guarded(to)) continue;
                src->getField(rec.data(), from, v);
                // The value is put into a copy of the blank record, so the check compares the
                // field as it would be stored with its blank state, and this table is not touched.
                std::vector<char> probe(blank_);
                table_->putField(probe.data(), to, v);
                table_->requireGateKept(to, probe.data(), blank_.data());
            }
        }
    std::uint32_t n = 0;
    suspendNotices();
    try {
        for (std::uint32_t r = 1; r <= src->recCount(); ++r) {
            src->readRecord(r, rec.data(), Table::Read::Sequential);
            if (ws_.hideDeleted() && Table::isDeleted(rec.data())) continue;
            if (!appendBlank()) throw Error(table_->path(), "append refused: the table is locked by another workstation");
            for (auto [from, to] : map) {
                src->getField(rec.data(), from, v);
                // The map holds indexes from 0, while the area's putField counts fields from 1.
                putField(to + 1, v, true);  // guarded fields asked above
            }
            // Reached only while deleted records are not hidden: the copy then keeps the source's
            // deletion mark. dirty_ is set by hand because the mark is changed directly in the
            // record buffer, not through putField.
            if (Table::isDeleted(rec.data())) {
                saveOriginal();
                Table::setDeleted(rec_.data(), true);
                dirty_ = true;
            }
            flushRecord();
            ++n;
        }
    } catch (...) {
        resumeNotices();
        throw;
    }
    resumeNotices();
    unlock();
    goTop();
    return n;
}

std::uint32_t WorkArea::copyTo(const std::string& path) { return copyToFile(path, false); }

std::uint32_t WorkArea::copyTo(const FieldWritePass&, const std::string& path) { return copyToFile(path, true); }

std::uint32_t WorkArea::copyToFile(const std::string& path, bool passed) {
    requireUsed();
    // Changes still held in the area's buffer are written before the copy starts.
    flushRecord();
    std::string target = findFile(withExtension(path, ".dbf"));
    std::string tmp = siblingTemp(target);
    Table::create(tmp, table_->structure());
    std::unique_ptr<Table> out;
    std::uint32_t n = 0;
    try {
        out = Table::tryOpen(tmp, OpenMode::Exclusive);
        if (!out) throw Error(tmp, "the work file is in use");
        std::vector<char> buf(table_->recordLength());
        bool memo = table_->hasMemo();
        n = forEachVisible(*this, [&] {
            // The record is taken over byte for byte, deletion mark included, which works because
            // the new table was created from the same structure.
            std::memcpy(buf.data(), cur_, buf.size());
            // A memo field's bytes in the record refer to the source's own memo file. Each memo is
            // therefore read from the source and put again through `out`, which stores it in the
            // copy's memo file.
            if (memo) {
                for (int i = 0; i < table_->fieldCount(); ++i)
                    if (table_->fields()[i].def.type == 'M') out->putField(buf.data(), i, table_->getField(cur_, i));
            }
            out->appendRecord(buf.data(), false);
        });
        out->flush();
        // The memo path has to be asked for while the table is still open. The reset then closes
        // the copy before rights are given and names are switched.
        std::string tmpMemo = out->memoPath();
        out.reset();
        // A copy is read by whoever may read the table, never by more (a backup of a
        // table only the office's group reads): it takes the table's access rights, not
        // those of an older copy it replaces; its memo file too.
        giveAccessRights(tmp, table_->file());
        if (memo) giveAccessRights(tmpMemo, table_->file());
        if (memo) switchInFile(memoPathFor(target), tmpMemo, NameSafe::Never, os::Rights::AsMade);  // synced with the table's, below
        if (passed) switchInFile(gate::Engine::pass(), target, tmp, NameSafe::Now, os::Rights::AsMade);
        else switchInFile(target, tmp, NameSafe::Now, os::Rights::AsMade);
    } catch (...) {
        // The memo name is worked out again because the one in the try block is out of scope.
        // `out` was declared outside that block, so it must be closed explicitly before its files
        // are removed.
        std::string tmpMemo = memoPathFor(tmp);
        out.reset();
        os::removeOwnWork(tmp);
        os::removeOwnWork(tmpMemo);
        throw;
    }
    return n;
}

std::uint32_t copyToText(WorkArea& area, const std::string& path, TextFormat fmt) {
    Table& t = area.table();
    // If the walk throws, this object's destructor removes the temporary file; finish() is called
    // only after the last record.
    TextWriter w(path, t);
    std::string line;
    xb::Value v;
    std::uint32_t n = forEachVisible(area, [&] {
        line.clear();
        bool first = true;
        for (int i = 0; i < t.fieldCount(); ++i) {
            const FieldDef& f = t.fields()[i].def;
            if (f.type == 'M') continue;
            // Texts go out as stored: fixed width in code page 850, as the file wants them.
            const FieldView field = area.fieldView(i + 1);
            const std::string_view bytes = f.type == 'C' ? field.raw() : std::string_view();
            if (f.type == 'N') v = xb::Value(field.number(), f.dec);
            else if (f.type != 'C') v = field.value();
            // Sdf has no separators, so each value must fill its column. With fields C5 and N6.2,
            // "Ab" and 3.5 give `Ab     3.50` here and `"Ab",3.50` in the delimited form, where
            // padding is trimmed.
            if (fmt == TextFormat::Sdf) {
                if (f.type == 'C') line += bytes;
                else if (f.type == 'N') line += xb::str(v.number(), f.len, f.dec);
                else if (f.type == 'D') line += xb::dtos(v.date());
                else if (f.type == 'L') line += v.logical() ? 'T' : 'F';
                continue;
            }
            if (!first) line += ',';
            first = false;
            switch (f.type) {
            case 'C':
                line += '"';
                line += xb::rtrim(bytes);
                line += '"';
                break;
            case 'N': line += xb::alltrim(xb::str(v.number(), f.len, f.dec)); break;
            case 'D': line += xb::rtrim(xb::dtos(v.date())); break;
            case 'L': line += v.logical() ? 'T' : 'F'; break;
            }
        }
        line += "\r\n";
        w.add(line);
    });
    w.finish();
    return n;
}

std::uint32_t appendFromText(WorkArea& area, const std::string& path, TextFormat fmt) {
    Table& t = area.table();
    // The whole file is read before the first append, so an unreadable one throws with the table
    // unchanged.
    std::string all = readWhole(path);
    std::uint32_t n = 0;
    area.suspendNotices();
    try {
        for (std::string_view l : lines(all)) {
            if (!area.appendBlank())
                throw Error(t.path(), "append refused: the table is locked by another workstation");
            if (fmt == TextFormat::Sdf) {
                std::size_t pos = 0;
                for (int i = 0; i < t.fieldCount(); ++i) {
                    const FieldDef& f = t.fields()[i].def;
                    if (f.type == 'M') continue;
                    // Columns follow from the widths of this table's fields, memo fields taking
                    // none. A line that is too short gives an empty text for the fields beyond its
                    // end.
                    std::string_view part = pos < l.size() ? l.substr(pos, f.len) : std::string_view();
                    pos += f.len;
                    area.fieldPut(i + 1, valueFromText(f, part));
                }
            } else {
                std::vector<std::string> parts = splitDelimited(l);
                std::size_t k = 0;
                // Values are handed out in field order, and k moves only for fields that are not
                // memos. Surplus values are ignored; fields without a value stay as appendBlank
                // left them.
                for (int i = 0; i < t.fieldCount() && k < parts.size(); ++i) {
                    const FieldDef& f = t.fields()[i].def;
                    if (f.type == 'M') continue;
                    area.fieldPut(i + 1, valueFromText(f, parts[k++]));
                }
            }
            ++n;
        }
    } catch (...) {
        area.resumeNotices();
        throw;
    }
    area.resumeNotices();
    area.unlock();
    area.goTop();
    return n;
}

// The order matters: writeStructureExtended fills these fields by their positions 0 to 3.
Structure structureExtendedLayout() {
    return {{"FIELD_NAME", 'C', 10, 0}, {"FIELD_TYPE", 'C', 1, 0}, {"FIELD_LEN", 'N', 3, 0}, {"FIELD_DEC", 'N', 3, 0}};
}

void createStructureExtended(const std::string& path) { Table::create(path, structureExtendedLayout()); }

// The rows are built in a temporary table, which is closed before it is switched to `path`.
void writeStructureExtended(const std::string& path, const Structure& s) {
    std::string tmp = siblingTemp(path);
    createStructureExtended(tmp);
    try {
        std::unique_ptr<Table> t = Table::tryOpen(tmp, OpenMode::Exclusive);
        std::vector<char> rec(t->recordLength());
        for (const FieldDef& f : s) {
            t->blankRecord(rec.data());
            t->putField(rec.data(), 0, xb::Value(f.name));
            t->putField(rec.data(), 1, xb::Value(std::string(1, f.type)));
            t->putField(rec.data(), 2, xb::Value(f.len % 1000, 0));
            t->putField(rec.data(), 3, xb::Value(f.dec, 0));
            t->appendRecord(rec.data(), false);
        }
        t->flush();
        t.reset();
        switchInFile(path, tmp);
    } catch (...) {
        // `t` belongs to the try block, so the table is already closed when its file is removed.
        os::removeOwnWork(tmp);
        throw;
    }
}

Structure readStructureExtended(const std::string& path) {
    std::unique_ptr<Table> t = Table::tryOpen(path, OpenMode::ReadOnly);
    if (!t) throw Error(path, "in use exclusively by another workstation");
    // Looking the columns up by name allows any column order and extra columns; a missing one is
    // an error.
    int iName = t->fieldIndex("FIELD_NAME"), iType = t->fieldIndex("FIELD_TYPE");
    int iLen = t->fieldIndex("FIELD_LEN"), iDec = t->fieldIndex("FIELD_DEC");
    if (iName < 0 || iType < 0 || iLen < 0 || iDec < 0) throw Error(path, "not a structure-extended table");
    Structure s;
    std::vector<char> rec(t->recordLength());
    for (std::uint32_t r = 1; r <= t->recCount(); ++r) {
        t->readRecord(r, rec.data(), Table::Read::Sequential);
        if (Table::isDeleted(rec.data())) continue;
        FieldDef f;
        f.name = xb::upper(xb::alltrim(t->getField(rec.data(), iName).text()));
        std::string type = xb::upper(xb::alltrim(t->getField(rec.data(), iType).text()));
        // Only the first letter of the type counts, and a blank type is taken as C.
        f.type = type.empty() ? 'C' : type[0];
        f.len = static_cast<int>(t->getField(rec.data(), iLen).number());
        f.dec = static_cast<int>(t->getField(rec.data(), iDec).number());
        // A row with C, length 44 and decimals 1 gives 44 + 1 * 256 = 300 characters. Decimals are
        // then cleared, as for all types but N, where they keep their plain meaning.
        if (f.type == 'C') {
            // Other tools give a text wider than 255 as low byte plus 256 x decimals.
            if (f.dec > 0) f.len += f.dec * 256;
            f.dec = 0;
        } else if (f.type != 'N') {
            f.dec = 0;
        }
        s.push_back(f);
    }
    return s;
}

void createFromStructureExtended(const std::string& path, const std::string& from) {
    // The rows are read before the create call begins, so a bad or locked source throws before
    // anything is done to `path`.
    Table::create(path, readStructureExtended(from));
}

}  // namespace dbf
