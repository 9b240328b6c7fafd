#include "exchange/recordfields.h"

#include <algorithm>

#include "dbf/workspace.h"
#include "exchange/dataeinlese.h"
#include "exchange/datanormrun.h"
#include "masters/groupwrite.h"
#include "state/areas.h"
#include "state/session.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

bool blankField(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

double fieldNumber(std::string_view s) { return xb::val(s).value; }

double oneIfZero(double x) { return x == 0 ? 1 : x; }

xb::Value money(double x) { return xb::Value(xb::round(x, 2), 2); }

std::string upperPadded(std::string_view s, long width) { return xb::padr(xb::upper(s), std::max(width, long(xb::len(s)))); }

std::string lineNumber(const std::string& field) { return xb::len(field) == 1 ? "0" + field : field; }

bool seekArticle(const DatanormRun& run, const std::string& number) {
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& a = ws.area(area::ARTIKEL);
    ws.select(area::ARTIKEL);
    a.setOrder(3);  // supplier and article number
    const std::string artsch = upperPadded(number, 15);
    const std::string key = run.lkz + artsch;
    if (!run.articlesIndexedAtCommit) return a.seek(xb::Value(key));
    // The index knows the articles as they were before the file: the file's new and
    // renumbered ones are found by their numbers here (the supplier is the file's), and
    // an article the index names by the number the file took from it is none.
    if (const auto it = run.articlesKeyed.find(artsch); it != run.articlesKeyed.end()) {
        a.goTo(it->second);
        return true;
    }
    if (!a.seek(xb::Value(key))) return false;
    if (xb::upper(a.fieldGet("LIEFERER").text() + a.fieldGet("ARTSCH").text()).rfind(key, 0) == 0) return true;
    a.goTo(a.recCount() + 1);
    return false;
}

bool articleOfRecord(DatanormRun& run, const std::string& number) {
    if (run.retakeOnly && std::find(run.retakeOnly->begin(), run.retakeOnly->end(), number) == run.retakeOnly->end())
        return false;  // written the first time
    if (seekArticle(run, number)) return true;
    run.missingArticles.push_back(number);
    return false;
}

void keyArticle(DatanormRun& run, const std::string& number, std::uint32_t recno) {
    if (run.articlesIndexedAtCommit) run.articlesKeyed[upperPadded(number, 15)] = recno;
}

void unkeyArticle(DatanormRun& run, const std::string& number) { run.articlesKeyed.erase(upperPadded(number, 15)); }

bool datedAfterData(const DatanormRun& run, const dbf::WorkArea& a) {
    if (!a.fieldPos("DATUM")) return false;
    const xb::Date stored = a.fieldGet("DATUM").date();
    return !stored.empty() && stored.dayNumber() > run.header.datumneu.dayNumber();
}

FieldFault checkKey(std::string_view s, std::string_view name, std::size_t width) {
    if (blankField(s)) return {std::string(name) + " fehlt", s};
    return checkWidth(s, name, width);
}

FieldFault checkWidth(std::string_view s, std::string_view name, std::size_t width) {
    const std::size_t first = s.find_first_not_of(' ');
    const std::size_t size = first == std::string_view::npos ? 0 : s.find_last_not_of(' ') + 1 - first;
    if (size > width) return {std::string(name) + " länger als " + std::to_string(width) + " Zeichen", s};
    return {};
}

// Blank, or a whole number with an optional sign, blanks around it.
FieldFault checkNumber(std::string_view s, std::string_view name) {
    std::size_t i = s.find_first_not_of(' ');
    if (i == std::string_view::npos) return {};
    if (s[i] == '-' || s[i] == '+') ++i;
    const std::size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    const bool number = i > digits && s.find_first_not_of(' ', i) == std::string_view::npos;
    if (number) return {};
    return {std::string(name) + " ist keine Zahl", s};
}

FieldFault firstFault(std::initializer_list<FieldFault> faults) {
    for (const FieldFault& f : faults)
        if (f) return f;
    return {};
}

bool productGroupStored(DatanormRun& run, const std::string& key) {
    if (run.productGroupsStored.count(key)) return true;
    if (!seekGroup(dbf::workspace().area(area::WG), "WG", key)) return false;
    run.productGroupsStored.insert(key);
    return true;
}

bool ensureProductGroup(DatanormRun& run, const std::string& key) {
    if (productGroupStored(run, key)) return true;
    dbf::WorkArea& wg = dbf::workspace().area(area::WG);
    if (!wg.appendBlank()) return false;
    wg.fieldPut("WG", xb::Value(key));
    wg.fieldPut("LIEFERER", xb::Value(run.lkz));
    wg.fieldPut("DATUM", xb::Value(g<Session>().arbdatum));
    run.productGroupsStored.insert(key);
    return true;
}

double discountGroupFactor(DatanormRun& run, const std::string& rgdf, bool datedGroup) {
    dbf::Workspace& ws = dbf::workspace();
    // Stored upper-cased, so looked up so: a group written in small letters is the same.
    const std::string stored = xb::alltrim(xb::upper(rgdf));
    // The file's data date is the same for every article: a group is dated once.
    if (const auto seen = run.discountGroupsSeen.find(stored); seen != run.discountGroupsSeen.end())
        return seen->second;
    double factor = 1;
    bool bothStored = true;
    if (seekGroup(ws.area(area::RG), "RG", stored)) {
        dbf::WorkArea& rg = ws.area(area::RG);
        factor = rg.fieldGet("RGSATZ").number();
        if (datedGroup) rg.fieldPut("DATUM", xb::Value(run.header.datumneu));
    } else {
        dbf::WorkArea& rg = ws.area(area::RG);
        if (rg.appendBlank()) {
            rg.fieldPut("RG", xb::Value(stored));
            rg.fieldPut("RGSATZ", xb::Value(1.0, 4));
            rg.fieldPut("RGBEZ", xb::Value("noch nicht erfasst"));
            rg.fieldPut("DATUM", xb::Value(run.header.datumneu));
        } else {
            bothStored = false;
        }
        protocolLine(run, "R" + stored, "RG/KG - " + stored + " neu erstellt ", "R", true);
    }
    if (seekGroup(ws.area(area::KG), "KG", stored)) {
        ws.area(area::KG).fieldPut("DATUM", xb::Value(run.header.datumneu));
    } else {
        dbf::WorkArea& kg = ws.area(area::KG);
        if (kg.appendBlank()) {
            kg.fieldPut("KG", xb::Value(stored));
            kg.fieldPut("KGBEZ", xb::Value("noch nicht erfasst"));
            kg.fieldPut("KGSATZ", xb::Value(1.0, 4));
            kg.fieldPut("DATUM", xb::Value(run.header.datumneu));
        } else {
            bothStored = false;
        }
    }
    if (bothStored) run.discountGroupsSeen.emplace(stored, factor);
    return factor;
}

void forgetDiscountGroup(DatanormRun& run, const std::string& key) {
    run.discountGroupsSeen.erase(xb::alltrim(xb::upper(key)));
}

}  // namespace veq
