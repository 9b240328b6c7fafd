/*
 * Reads the "S" records of a DATANORM file into the group table WG, with one code path for both
 * file versions and a GroupLayout telling it where the fields are. askNewGroups has to run before
 * the records are written: it fills run.wgLeftOut, which write consults before it appends a group.
 * Both build their keys with groupKey, so a group declined in the question is recognised when its
 * record comes.
 */
#include "exchange/grouprecords.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "dbf/workspace.h"
#include "exchange/datanormfile.h"
#include "exchange/datanormrun.h"
#include "exchange/datein.h"
#include "exchange/recordfields.h"
#include "masters/groupwrite.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "xb/codepage.h"
#include "xb/text.h"

namespace veq {

namespace {

// Where the two versions keep a group record's fields (0-based, behind the kind).
struct GroupLayout {
    // Also decides in writeGroup whether a blank second code is written, and in askNewGroups when
    // the general question comes.
    bool version5;
    int fields, code, description, secondCode, secondDescription;
};

constexpr GroupLayout kGroupVersion4{false, 5, 1, 2, 3, 4};
// Version 5 has a single description, so field 2 serves as both description and second
// description.
constexpr GroupLayout kGroupVersion5{true, 3, 0, 2, 1, 2};

const GroupLayout& layoutOf(const DatanormRun& run) { return run.header.dataversion == '5' ? kGroupVersion5 : kGroupVersion4; }

// Supplier code plus group code in capitals without trailing blanks: lkz "ABC" and code "sa1 "
// give "ABCSA1".
std::string groupKey(const DatanormRun& run, std::string_view code) { return run.lkz + xb::rtrim(xb::upper(code)); }

// One of the two questions; false when cancelled.
bool ask(const std::string& helpId, const std::string& prompt, std::string& answer, const char* name) {
    DialogState& ds = g<DialogState>();
    ds.wnr = helpId;
    ds.esca = false;  // a question cancelled before is not this one
    return jnQuestion(answer, prompt, 5 + double(xb::len(prompt)) + 2, 60, ds.titelzeile, name) && !ds.esca;
}

void writeGroup(DatanormRun& run, const GroupLayout& l, dbf::WorkArea& wg, const std::string& key,
                const std::vector<std::string>& b) {
    wg.fieldPut("WG", xb::Value(key));
    if (blankField(b[l.description])) return;  // the key only: a stored group keeps the rest
    wg.fieldPut("WGBEZ", xb::Value(b[l.description]));
    if (wg.fieldPos("LIEFERER")) wg.fieldPut("LIEFERER", xb::Value(run.lkz));
    // Version 5 writes WG1 even when it is blank and so clears a stored value; version 4 leaves
    // the stored one alone.
    if (wg.fieldPos("WG1") && (l.version5 || !blankField(b[l.secondCode]))) {
        wg.fieldPut("WG1", xb::Value(b[l.secondCode]));
        if (wg.fieldPos("WGBEZ1")) wg.fieldPut("WGBEZ1", xb::Value(b[l.secondDescription]));
    }
    wg.fieldPut("DATUM", xb::Value(run.header.datumneu));
}

void write(DatanormRun& run, const GroupLayout& l, const std::vector<std::string>& b) {
    const std::string key = groupKey(run, b[l.code]);
    run.dispzeile1 = key + "   " + xb::alltrim(b[l.description]);
    dbf::WorkArea& wg = dbf::workspace().area(area::WG);
    // The seek comes before the look into wgLeftOut, so a stored group is updated in any case. A
    // group left out, or one whose append fails, changes neither the table nor the counts.
    if (seekGroup(dbf::workspace().area(area::WG), "WG", key)) {
        writeGroup(run, l, wg, key, b);
        ++run.counts.wgersatz;
        return;
    }
    if (run.wgLeftOut.count(key) || !wg.appendBlank()) return;
    writeGroup(run, l, wg, key, b);
    ++run.counts.wgneu;
}

RecordHandler handler(const GroupLayout& l) {
    RecordHandler h;
    h.fields = l.fields;
    // Highest index used plus one: 5 for version 4, 3 for version 5.
    h.wholeFields = 1 + std::max({l.code, l.description, l.secondCode, l.secondDescription});
    // The lambdas keep a reference to the layout and run long after this call, so `l` must be one
    // of the namespace constants, not a temporary.
    h.check = [&l](const std::vector<std::string_view>& b) { return checkKey(b[l.code], "Warengruppe", 3); };
    h.write = [&l](DatanormRun& run, const std::vector<std::string>& b) { write(run, l, b); };
    return h;
}

}  // namespace

void registerGroupRecords() {
    registerRecordHandler("dat4wgru", handler(kGroupVersion4));
    registerRecordHandler("datawgru", handler(kGroupVersion5));
}

bool askNewGroups(std::string_view bytes, DatanormRun& run) {
    const GroupLayout& l = layoutOf(run);
    const SourceText text = sourceText(run);
    std::set<std::string> known;  // stored, or met before in the file
    bool cancelled = false;
    std::vector<std::string_view> block;
    eachLine(bytes, [&](std::string_view line, std::size_t number) {
        if (number == 1 || line.size() < 2 || line[0] != 'S') return true;
        blocklese(line.substr(2), l.fields, block);
        const std::string key = groupKey(run, text.forLine(line)(block[l.code]));
        // A key already met is skipped before the table is searched, so a group occurring twice is
        // asked about once.
        if (!known.insert(key).second || seekGroup(dbf::workspace().area(area::WG), "WG", key)) return true;
        // Version 5 asks only while wgall is still blank, version 4 at each new group as long as
        // wgall is "J". The assignment in the return notes the cancel and ends the pass over the
        // lines.
        if (l.version5 && run.wgall == " ") {
            run.wgall = "J";
            if (!ask("H4200", "Auch neue Warengruppen J/N", run.wgall, "wgall")) return !(cancelled = true);
        } else if (!l.version5 && run.wgall == "J") {
            if (!ask("H4200", "Auch neue Warengruppen J/N", run.wgall, "wgall")) return !(cancelled = true);
        }
        if (run.wgall == "N") {
            std::string wgantw = "J";
            if (!ask("H4201", "Neue Warengruppe " + key + " einlesen", wgantw, "wgantw")) return !(cancelled = true);
            if (wgantw == "N") run.wgLeftOut.insert(key);
        }
        return true;
    });
    return !cancelled;
}

}  // namespace veq
