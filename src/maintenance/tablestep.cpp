#include "maintenance/tablestep.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "common/format.h"
#include "common/nbox.h"
#include "data/catalogueorders.h"
#include "data/netfunkt.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/recordcount.h"
#include "dbf/workspace.h"
#include "maintenance/nearlimit.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "state/network.h"
#include "tables/catalogue.h"
#include "xb/expr.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string fileOf(const TableStep& s) { return s.file.empty() ? s.table : s.file; }
std::string folderOfStep(const TableStep& s) { return s.at.empty() ? folderOf(s.folder) : s.at; }

// By the file's own name: "BESTEL26" finds the order lines of a year.
const TableDef* stepTable(const TableStep& s) {
    if (const TableDef* def = findTable(fileOf(s), s.folder)) return def;
    return findTable(fileOf(s));
}

std::vector<WantedIndex> wantedIndexes(const TableStep& s, const TableDef& def, dbf::WorkArea& a,
                                       const StepContext& ctx) {
    KeyOptions options;
    options.byUpdate = ctx.jobsByUpdate;
    options.massneu = g<Network>().massneu;
    return catalogueIndexes(def, a, fileOf(s), folderOfStep(s), options, ctx.matchCodes);
}

void applyRepairs(dbf::WorkArea& a, const TableStep& s, bool afterPack, const StepContext& ctx, TableReport& rep) {
    for (const Repair& r : s.repairs) {
        if (r.afterPack != afterPack) continue;
        const std::vector<std::uint32_t> recs = matchingRecords(a, r);
        if (recs.empty()) continue;
        const long count = static_cast<long>(recs.size());
        if (!r.question.empty()) {
            std::string q = r.question;
            q.replace(q.find('%'), 1, std::to_string(count));
            if (!ctx.confirm || !ctx.confirm(q)) {
                rep.repairs.emplace_back(r.what + " - nicht ausgeführt (Antwort N)", count);
                continue;
            }
        }
        if (r.first) r.first(a);
        for (std::uint32_t recno : recs) {
            a.goTo(recno);
            if (r.change) r.change(a);
            else a.deleteRecord();
        }
        a.commit();
        rep.repairs.emplace_back(r.what, count);
    }
    if (!s.repairs.empty()) a.setOrder(a.orderCount() > 0 ? 1 : 0);
}

// Records a repair names one by one: by the key of the table's first order (the
// customer number of PERSDAT), so that the office can look at each of them, or by their
// numbers where the table has no order; ten to a line of the report.
void listRecords(dbf::WorkArea& a, const std::vector<WantedIndex>& wanted, const std::vector<std::uint32_t>& recnos,
                 TableReport& rep) {
    xb::Expr key;
    if (!wanted.empty()) key = xb::Expr::compile(wanted.front().key, a);
    std::vector<std::string> keys;
    for (std::uint32_t r : recnos) {
        a.goTo(r);
        keys.push_back(key.valid() ? strtrim(key.eval(a)) : "Satz " + std::to_string(r));
    }
    constexpr std::size_t perLine = 10;
    for (std::size_t at = 0; at < keys.size(); at += perLine) {
        std::string line = at == 0 ? "Schlüssel " : "";
        for (std::size_t k = at; k < std::min(keys.size(), at + perLine); ++k)
            line += keys[k] + (k + 1 < keys.size() ? ", " : "");
        rep.listed.push_back(line);
    }
}

// The records a header had left out, kept by the count's mend.
void listUncounted(dbf::WorkArea& a, const dbf::MendedCount& m, const std::vector<WantedIndex>& wanted,
                   TableReport& rep) {
    std::vector<std::uint32_t> recnos;
    for (std::uint32_t r = m.counted + 1; r <= m.held; ++r) recnos.push_back(r);
    rep.repairs.emplace_back("Sätze hinter der gezählten Satzzahl behalten", static_cast<long>(recnos.size()));
    listRecords(a, wanted, recnos, rep);
}

// Memo fields that point past the end of the memo file (a memo file cut off, or one of
// another table's): their text is lost, and reading it fails wherever the record is
// shown. They are emptied, each record named; the memo file keeps every other text.
// Deleted records too, which a pack leaves out anyway but no other treatment does.
void emptyLostMemos(dbf::WorkArea& a, const std::vector<WantedIndex>& wanted, TableReport& rep) {
    dbf::Table& t = a.table();
    if (!t.hasMemo()) return;
    // The look reads the table in one sequential pass; only the records it finds are
    // gone to and changed.
    std::vector<std::uint32_t> lost;
    std::vector<char> rec(static_cast<std::size_t>(t.recordLength()));
    auto isLost = [&](const char* r, int f) { return t.fields()[f].def.type == 'M' && !t.memoPointerValid(r, f); };
    const std::uint32_t count = t.recCount();
    for (std::uint32_t r = 1; r <= count; ++r) {
        t.readRecord(r, rec.data(), dbf::Table::Read::Sequential);
        for (int f = 0; f < t.fieldCount(); ++f)
            if (isLost(rec.data(), f)) {
                lost.push_back(r);
                break;
            }
    }
    if (lost.empty()) return;
    std::vector<std::string> fields;
    a.setOrder(0);
    for (std::uint32_t r : lost) {
        a.goTo(r);
        for (int f = 0; f < t.fieldCount(); ++f) {
            if (!isLost(a.record().data(), f)) continue;
            a.fieldPut(f + 1, xb::Value(std::string()));
            const std::string& name = t.fields()[f].def.name;
            if (std::find(fields.begin(), fields.end(), name) == fields.end()) fields.push_back(name);
        }
    }
    a.commit();
    std::string named;
    for (const std::string& f : fields) named += (named.empty() ? "" : ", ") + f;
    rep.repairs.emplace_back("Memoverweise hinter dem Ende der Memodatei geleert (" + named + ")",
                             static_cast<long>(lost.size()));
    listRecords(a, wanted, lost, rep);
}

void tellFailure(const std::string& table, const std::string& why) {
    Messages& m = g<Messages>();
    g<DialogState>().wnr = "H3001";
    nbox(m.wz, "H3001", 3,
         {"Die Datei " + table + " konnte nicht reorganisiert werden:", why,
          "Sie ist unverändert; die Reorganisation kann dort fortgesetzt werden."});
}

}  // namespace

std::string stepTablePath(const TableStep& s) {
    return dbf::findFile(os::native(netpath(fileOf(s), folderOfStep(s)) + ".dbf"));
}

std::vector<WantedIndex> stepIndexes(const TableStep& s, dbf::WorkArea& a, const StepContext& ctx) {
    const TableDef* def = stepTable(s);
    return def ? wantedIndexes(s, *def, a, ctx) : std::vector<WantedIndex>{};
}

std::vector<std::uint32_t> matchingRecords(dbf::WorkArea& a, const Repair& r) {
    std::vector<std::uint32_t> out;
    a.setOrder(0);
    for (a.goTop(); !a.eof(); a.skip(1))
        if (r.applies(a)) out.push_back(static_cast<std::uint32_t>(a.recno()));
    return out;
}

StepResult runTableStep(const TableStep& s, const StepContext& ctx, RunReport& report) {
    const TableDef* def = stepTable(s);
    const std::string name = xb::upper(fileOf(s));
    const std::string path = stepTablePath(s);
    if (!dbf::fileExists(path)) {
        if (s.optional) return StepResult::Absent;
        report.add(name).skipped = "Datei " + os::systemName(path) + " fehlt";
        return StepResult::Skipped;
    }
    TableReport& rep = report.add(name);
    dbf::WorkArea& a = dbf::workspace().select(def && def->area > 0 ? def->area : 0);
    a.close();
    // A header that counts other than the whole records the file holds: the table is
    // written anew with every whole record counted before it is opened. While another
    // workstation has it open, the open below meets that.
    const std::optional<dbf::MendedCount> mended = [&]() -> std::optional<dbf::MendedCount> {
        try {
            return dbf::mendRecordCount(path);
        } catch (const dbf::Error&) {
            return std::nullopt;
        }
    }();
    if (mended)
        rep.repairs.emplace_back("Satzzahl im Tabellenkopf auf " + std::to_string(mended->held) +
                                     " berichtigt, gezählt waren",
                                 static_cast<long>(mended->counted));
    bool opened = false;
    try {
        opened = netopenAlone(fileOf(s), folderOfStep(s), ctx.tries);
    } catch (const dbf::Error& e) {
        a.close();
        const std::string what = e.what();
        rep.skipped = "Datei beschädigt (" + os::systemName(e.file()) + ": " +
                      what.substr(std::min(what.size(), e.file().size() + 2)) + ")";
        return StepResult::Skipped;
    }
    if (!opened) {
        a.close();
        rep.skipped = "von einer anderen Anwendung im Netz gesperrt";
        return StepResult::Stopped;
    }
    try {
        rep.before = a.recCount();
        std::vector<WantedIndex> wanted;
        if (def && s.treatment != Treatment::RepairOnly) wanted = wantedIndexes(s, *def, a, ctx);
        openWantedIndexes(a, wanted);
        if (mended && mended->keptUncounted()) listUncounted(a, *mended, wanted, rep);
        if (s.treatment != Treatment::Zap) emptyLostMemos(a, wanted, rep);
        applyRepairs(a, s, false, ctx, rep);
        switch (s.treatment) {
        case Treatment::Pack: a.pack(); break;
        case Treatment::Zap: a.zap(); break;
        case Treatment::IndexOnly:
            if (!wanted.empty()) a.reindex();
            break;
        case Treatment::RepairOnly: break;
        }
        rep.indexes = static_cast<int>(wanted.size());
        applyRepairs(a, s, true, ctx, rep);
        if (s.after) s.after(a, rep);
        rep.after = a.recCount();
        std::vector<std::string> files{a.path(), a.table().memoPath()};
        for (const WantedIndex& w : wanted) files.push_back(w.path);
        a.close();
        for (std::string& line : nearLimitLines(files)) report.note(std::move(line));
    } catch (const std::exception& e) {
        // The engine's failures (a full disk, a key that does not compile); the
        // failures of the front end belong to the caller.
        if (!dynamic_cast<const dbf::Error*>(&e) && !dynamic_cast<const xb::ExprError*>(&e)) throw;
        a.discardChanges();
        a.close();
        rep.skipped = std::string("nicht reorganisiert (") + e.what() + ")";
        tellFailure(name, e.what());
        return StepResult::Stopped;
    }
    return StepResult::Done;
}

}  // namespace veq
