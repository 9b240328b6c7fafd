/*
 * Finds customers or suppliers by free text without walking the master on each search. `pschreibe`
 * walks the master once and writes one fixed-length record per person to a word file. `pvolltext`
 * has that file rewritten when it is out of date, scans it in memory and goes back to the master
 * just for the hits, whose fields it copies into PTEMP. The person number at the head of a record
 * links the two. The selected work area is shared state, so the order of the select calls matters.
 */
#include "masters/personwords.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/nbox.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/recordofnumber.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "masters/sharedtable.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "tables/stamsatz.h"
#include "xb/codepage.h"
#include "xb/number.h"
#include "xb/spelling.h"
#include "xb/text.h"

namespace veq {

namespace {

struct Kind {
    bool suppliers;
    int area;
    const char* table;
    const char* wordFile;
};
// The test is exact: "L" gives the suppliers, while "l" or an empty text gives the customers.
Kind kindOf(const std::string& pdatart) {
    if (pdatart == "L") return {true, area::LIEFDAT, "LIEFDAT", "liefvoll.txt"};
    return {false, area::PERSDAT, "PERSDAT", "persvoll.txt"};
}

std::string nativeIn(const std::string& folder, const std::string& file) { return os::native(folder + file); }

// A field of the record in code page 850, cut to `width` characters when given.
std::string cp850(const dbf::WorkArea& a, const char* field, long width = 0) {
    // A field the table lacks yields no characters, not blanks, so whatever follows it in a word
    // record moves to the left.
    if (!a.hasField(field)) return {};
    std::string text = a.fieldGet(field).text();
    if (width > 0) text = xb::left(text, width);
    return xb::fromUtf8(xb::upper(text), xb::CodePage::CP850);
}

// The master of the kind on its number order; its place is put back by the caller.
dbf::WorkArea* master(const Kind& k) {
    return sharedTable(k.area, k.table, g<Folders>().stpfad, {k.table}, "H");
}

void failed(const std::string& line) {
    nbox(g<Messages>().wz1, g<DialogState>().wnr, 2, {line});
}

// The master's place, put back when the walk over it ends.
class MasterPlace {
public:
    explicit MasterPlace(dbf::WorkArea& a) : a_(a), order_(a.order()), recno_(static_cast<std::uint32_t>(a.recno())) {}
    // The order goes back first; the record is then set by its number, which does not depend on a
    // key.
    ~MasterPlace() {
        a_.setOrder(order_);
        a_.goTo(recno_);
    }
    // A copy would put the place back a second time, perhaps after the master had moved on.
    MasterPlace(const MasterPlace&) = delete;
    MasterPlace& operator=(const MasterPlace&) = delete;

private:
    dbf::WorkArea& a_;
    int order_;
    std::uint32_t recno_;
};

// Compares the write times of the word file and the master's DBF; equal times count as current. A
// time that cannot be read, as with a word file not yet written, gives false through the error
// codes instead of an exception.
bool wordFileCurrent(const Kind& k) {
    namespace fs = std::filesystem;
    std::error_code e1, e2;
    const auto words = fs::last_write_time(nativeIn(g<Folders>().stpfad, k.wordFile), e1);
    const auto table = fs::last_write_time(os::native(netpath(k.table, g<Folders>().stpfad) + ".DBF"), e2);
    return !e1 && !e2 && words >= table;
}

// The PTEMP of this workstation, emptied, with its five orders; nullptr when it cannot
// be taken.
dbf::WorkArea* emptyResultTable() {
    const std::string folder = g<Folders>().alpfad;
    const std::string base = netpath("PTEMP", folder);
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& t = ws.select(area::PTEMP);
    // The steps build on each other: the area is closed before the file is created or reopened,
    // the table is emptied before the indexes are built, and the second open names all five so
    // that appended rows enter each of them. PTEMP's area stays selected, also after a failure.
    t.close();
    if (!os::isFile(base + ".DBF")) dbf::Table::create(os::native(base + ".DBF"), st1());
    if (!netopen("PTEMP", "E", 0, g<Network>().netdf, folder, {}, "H")) return nullptr;
    t.zap();
    const std::pair<const char*, const char*> orders[] = {{"PTEMP", "persnr"},
                                                          {"PTEMP1", "name+vorname"},
                                                          {"PTEMP2", "plz+ort"},
                                                          {"PTEMP3", "ort+teilort"},
                                                          {"PTEMP4", "teilort"}};
    for (const auto& [file, key] : orders) t.createIndex(os::native(netpath(file, folder) + ".NTX"), key);
    t.close();
    if (!netopen("PTEMP", "E", 5, g<Network>().netdf, folder, {"PTEMP", "PTEMP1", "PTEMP2", "PTEMP3", "PTEMP4"}, "H"))
        return nullptr;
    return &t;
}

// The record and the term with their spelling folded, and the term met as the article
// search meets its words: "Mueller" and "muller" find "Müller".
bool holds(std::string_view record, const std::string& term) {
    // The record is turned back into UTF-8 for folding; `term` must already have been folded by
    // `scanTerm`, or the two spellings would not meet.
    return xb::holdsTyped(xb::foldSpelling(xb::toUtf8(record, xb::CodePage::CP850)), term);
}

std::string scanTerm(const std::string& typed) { return xb::foldSpelling(xb::alltrim(typed)); }

}  // namespace

// The length is counted in bytes, which works because code page 850 has one byte per character:
// "Ü" takes one here and two in UTF-8. TEILORT stands last, so a supplier without it just gets
// blanks at the end and no other field moves.
std::string personWordRecord(const dbf::WorkArea& m) {
    std::string r = cp850(m, "PERSNR") + cp850(m, "KURZNAME") + cp850(m, "NAME", 30) + cp850(m, "VORNAME", 20) +
                    cp850(m, "ADR3") + cp850(m, "PLZ") + cp850(m, "ORT") + cp850(m, "TEILORT");
    // A field wider than the standard layout would shift every following record.
    r.resize(kPersonWordRecord, ' ');
    return r;
}

bool pschreibe(const std::string& pdatart) {
    const Kind k = kindOf(pdatart);
    const KeepSelected keep;
    const std::string file = g<Folders>().stpfad + k.wordFile;
    dbf::WorkArea* m = master(k);
    if (!m) {
        failed("Die Volltextdatei " + file + " wurde nicht geschrieben: " + k.table + " ist nicht lesbar");
        return false;
    }
    std::string content;
    {
        // The inner block ends the walk and puts the master back before the file is written or a
        // message appears.
        const MasterPlace place(*m);
        m->setOrder(1);
        // Reserves the whole file at once: 2,000 persons make 366,000 bytes.
        content.reserve(static_cast<std::size_t>(m->recCount()) * kPersonWordRecord);
        for (m->goTop(); !m->eof(); m->skip()) content += personWordRecord(*m);
    }
    if (os::writeWholeSharedFileCode(os::native(file), content) != os::code::kOk) {
        failed("Die Volltextdatei " + file + " konnte nicht geschrieben werden");
        return false;
    }
    return true;
}

std::uint32_t pvolltext(const std::string& pdatart, const std::string& suche1, const std::string& suche2) {
    const Kind k = kindOf(pdatart);
    dbf::WorkArea* m = master(k);
    if (!m) return 0;
    // A failed write has already shown its message; the scan then goes on with the word file as it
    // stands.
    if (!wordFileCurrent(k)) pschreibe(pdatart);
    dbf::WorkArea* result = emptyResultTable();
    // `emptyResultTable` has selected PTEMP's area, so the master is selected again before either
    // return that finds nothing.
    dbf::workspace().select(k.area);
    if (!result) return 0;

    const std::string term1 = scanTerm(suche1), term2 = scanTerm(suche2);
    // Read without a lock: the file is replaced whole, never written in place.
    const std::string words = os::readWholeFile(nativeIn(g<Folders>().stpfad, k.wordFile)).value_or("");
    std::uint32_t hits = 0;
    std::vector<std::string> keys;
    // An incomplete record at the end is left out: with 400 bytes the records at 0 and 183 are
    // read, and the one at 366 would need 549.
    for (std::size_t at = 0; at + kPersonWordRecord <= words.size(); at += kPersonWordRecord) {
        const std::string_view record(words.data() + at, kPersonWordRecord);
        if (!holds(record, term1) || (!term2.empty() && !holds(record, term2))) continue;
        // Hit 4,999 is still kept; hit 5,000 and later ones are counted but not copied. The key is
        // the first five bytes, so PERSNR has to stay the first field of the word record, five
        // characters wide.
        if (++hits < kHitLimit) keys.emplace_back(record.substr(0, 5));
    }

    static const char* const kCopied[] = {"KURZNAME", "ANREDE", "NAME", "VORNAME", "ADR1",    "ADR2",
                                          "ADR3",     "ADR4",   "ADR5", "IKZ",     "PLZ",     "ORT",
                                          "TELEFON",  "TEILORT", "FAX", "FUNKTEL"};
    m->setOrder(1);
    for (const std::string& key : keys) {
        // A number no longer found in the master is passed over, so PTEMP can hold fewer rows than
        // the hits returned.
        if (!recordOfNumber(*m, personNumber(k.suppliers), xb::val(key).value)) continue;
        if (!result->appendBlank()) break;
        result->fieldPut("PERSNR", xb::Value(m->fieldGet("PERSNR").text()));
        for (const char* f : kCopied)
            if (m->hasField(f)) result->fieldPut(f, m->fieldGet(f));
    }
    result->unlock();
    result->goTop();
    // Without rows the master's area remains the selected one.
    if (result->recCount() > 0) dbf::workspace().select(area::PTEMP);
    return hits;
}

}  // namespace veq
