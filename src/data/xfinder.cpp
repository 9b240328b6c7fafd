/*
 * Ties a word index file to one table's work area: the area's records go to the index as command
 * strings, and a search's hits come back as record numbers the area moves to. Each command passes
 * through callAPI, which leaves the record number, the error and the return key in members that
 * the other methods read next. As an observer of the area, the finder remembers the current
 * record's text on each move, so that a later write can take the old words out before it puts the
 * new ones in. createindex builds the index anew with this observing switched off.
 */
#include "data/xfinder.h"

#include "wordindex/engine.h"
#include "wordindex/protocol.h"
#include "xb/text.h"

namespace veq {

namespace {

// Makes PRINTITNOW known to the expression compiler, once per process however many finders set a
// callback.
void registerPrintItNow() {
    static std::once_flag once;
    std::call_once(once, [] {
        xb::FunctionRegistry::global().add("PRINTITNOW", 1, 2, [](const xb::FunctionCall& call) {
            // A first argument that is no number counts as 0, and a missing second one is passed
            // as an empty value.
            return xb::Value(PrintItNow(call.args[0].isNumber() ? call.args[0].number() : 0.0,
                                        call.args.size() > 1 ? call.args[1] : xb::Value()));
        });
    });
}

std::string decimal(std::uint32_t n) { return std::to_string(n); }

}  // namespace

bool PrintItNow(double, const xb::Value&) { return true; }

std::vector<std::string> createindexMessage(int result, const XFinder& finder) {
    if (result == 0) return {"Neuaufbau der Indexdatei abgeschlossen"};
    std::vector<std::string> lines{"Neuaufbau der Indexdatei fehlgeschlagen (Fehler " + std::to_string(result) + ")"};
    if (!finder.returnKey().empty()) lines.push_back(finder.returnKey());
    lines.push_back("Die Artikelsuche über den Suchindex ist bis zum nächsten Neuaufbau nicht möglich");
    return lines;
}

// --- callback names -----------------------------------------------------------------------

std::optional<int> XFinder::CallbackNames::bind(std::string_view alias, std::string_view name) {
    // Only unaliased names in exactly this spelling bind. The slots 0 and 1 answered here are the
    // ones fetch tells apart.
    if (!alias.empty()) return std::nullopt;
    if (name == "DWRECORDS") return 0;
    if (name == "DWUSERDATA") return 1;
    return std::nullopt;
}

void XFinder::CallbackNames::fetch(int slot, xb::Value& out) const {
    out = slot == 0 ? xb::Value(dwRecords, 0) : dwUserData;
}

// --- construction ---------------------------------------------------------------------------

XFinder::XFinder(const std::string& szFile, const std::vector<std::vector<std::string>>& szFields) {
    init(szFile, szFields);
}

XFinder::~XFinder() {
    // After a Closing notice observing_ is false and the index is already closed, so nothing is
    // done twice. Here the observer goes first, then the index, then the instance.
    if (observing_) {
        area().removeObserver(this);
        observing_ = false;
        closeindex();
        endInstance();
    }
}

// Binds the finder to the area selected at this moment. Groups count from 1: {{"A","B"},{"C"}}
// gives A and B group 1 and C group 2.
void XFinder::init(const std::string& szFile, const std::vector<std::vector<std::string>>& szFields) {
    nWorkArea = dbf::workspace().selected();
    szFilename = szFile;
    dwRecnoChange = 0;
    szCreateCallback.reset();

    std::size_t count = 0;
    for (const auto& group : szFields) count += group.size();
    nFields.reserve(count);
    dbf::WorkArea& a = area();
    for (std::size_t g = 0; g < szFields.size(); ++g)
        for (const std::string& name : szFields[g])
            nFields.emplace_back(static_cast<int>(g + 1), a.used() ? a.fieldPos(name) : 0);

    lpAPIdata = wordindex::makeInstance(1, 0);
    callAPI("Y\\2");
    // An index that does not open leaves the finder usable: it observes its area all the same, and
    // createindex can build the file and open it.
    if (openindex() == 0) savechange();

    bFilterActivated = true;
    a.addObserver(this);
    observing_ = true;
}

dbf::WorkArea& XFinder::area() const { return dbf::workspace().area(nWorkArea); }

// 0 for an area without a table, the same value with which dwRecnoChange says that no text is
// remembered.
std::uint32_t XFinder::currentRecno() const {
    const dbf::WorkArea& a = area();
    return a.used() ? static_cast<std::uint32_t>(a.recno()) : 0;
}

// --- commands ---------------------------------------------------------------------------------

// The whole command goes to the word index: one that is too long is refused there
// as a whole (error kTooLong), never cut into a different command.
int XFinder::callAPI(const std::string& szCmnd) {
    // The lock spans the command and the storing of its results. The next command overwrites them,
    // so a caller that needs them longer copies them first, as createindex and getResultArray do.
    std::lock_guard<std::mutex> lock(apiMutex_);
    std::int32_t error = 0;
    dwRecno = wordindex::command(lpAPIdata, szCmnd, error, szReturnKey);
    uErrorcode = error;
    return uErrorcode;
}

// Values are escaped: a backslash inside a field would otherwise split it into two
// values and shift every later field into another one's place.
void XFinder::buildcmnd(std::string& szDestination, const std::string& szCmndProlog) {
    szDestination = szCmndProlog;
    dbf::WorkArea& a = area();
    xb::Value value;
    for (const auto& [group, pos] : nFields) {
        (void)group;
        // The separator is written before the field is looked at, so a field that is missing or
        // not text leaves an empty value and the later ones keep their places: record 12 with
        // "Meier", a number and "Ulm" gives 12\Meier\\Ulm.
        szDestination += '\\';
        if (pos <= 0 || !a.used()) continue;
        a.fieldGet(pos, value);
        if (value.isText()) szDestination += wordindex::escapeValue(xb::alltrim(value.text()));
    }
}

std::string XFinder::recordText(std::uint32_t n) {
    std::string text;
    buildcmnd(text, decimal(n));
    return text;
}

int XFinder::openindex() {
    int result = callAPI("&O&" + szFilename + ".WRT&1");
    if (result == 0) bIndexOpen = true;
    return result;
}

// Without an open index no command is sent and the answer is 0. The flag falls even when the close
// command fails.
int XFinder::closeindex() {
    if (!bIndexOpen) return 0;
    int result = callAPI("K\\1");
    bIndexOpen = false;
    return result;
}

// Must run before the record is changed: once it is written, the area no longer has the old words
// that doUpdate has to remove.
void XFinder::savechange() {
    dwRecnoChange = currentRecno();
    szCmndChange = recordText(dwRecnoChange);
}

void XFinder::endInstance() {
    if (lpAPIdata > 0) lpAPIdata = wordindex::endInstance(lpAPIdata);
}

// --- building -----------------------------------------------------------------------------------

bool XFinder::setCallback(std::string_view szCallback, const xb::Value& userData) {
    // The former callback goes first, so a text that does not compile leaves none set. A blank
    // text just clears it and counts as success.
    szCreateCallback.reset();
    dwUserData.dwUserData = userData;
    if (xb::alltrim(szCallback).empty()) return true;
    registerPrintItNow();
    try {
        szCreateCallback = std::make_unique<xb::Expr>(xb::Expr::compile(szCallback, dwUserData));
    } catch (const xb::ExprError&) {
        return false;
    }
    return true;
}

int XFinder::createindex() {
    dbf::WorkArea& a = area();
    dbf::Workspace& ws = a.workspace();
    if (!a.used()) {
        uErrorcode = wordindex::error::kNotOpen;
        return uErrorcode;
    }
    // Order, record and the hiding of deleted records are changed for the walk and put back at the
    // end, after a failed build too.
    const int order = a.order();
    const std::uint32_t recno = currentRecno();
    const bool hideDeleted = ws.hideDeleted();
    ws.setHideDeleted(false);
    a.setOrder(0);

    closeindex();

    // Without this, each step of the walk would run savechange and build the record's text a
    // second time.
    a.suspendNotices();
    const bool filterActivated = bFilterActivated;
    bFilterActivated = false;

    // One part per field, carrying its group: file ART with fields in groups 1, 1 and 2 gives
    // &C&ART.WRT&&1&I1,C,N&I1,C,N&I2,C,N.
    std::string cmnd = "&C&" + szFilename + ".WRT&&1";
    for (const auto& [group, pos] : nFields) {
        (void)pos;
        cmnd += "&I" + std::to_string(group) + ",C,N";
    }
    callAPI(cmnd);

    std::string text;
    if (uErrorcode == 0) {
        a.goTop();
        while (uErrorcode == 0 && !a.eof()) {
            const std::uint32_t n = currentRecno();
            if (szCreateCallback) {
                dwUserData.dwRecords = n;
                try {
                    szCreateCallback->eval(dwUserData);
                } catch (const xb::EvalError&) {
                    // A callback that fails to evaluate only loses its progress display.
                }
            }
            // A deleted record is sent as its bare number, B\1\7, without any words; a live one as
            // B\1\7\Meier\Ulm.
            if (a.deleted()) text = "B\\1\\" + decimal(n);
            else buildcmnd(text, "B\\1\\" + decimal(n));
            callAPI(text);
            a.skip(1);
        }
        if (uErrorcode == 0) callAPI("B\\1\\0");
    }
    // Kept because openindex below overwrites uErrorcode; the method answers with the build's own
    // result.
    const int result = uErrorcode;

    // Back on the caller's record before savechange runs, so that the text remembered is that
    // record's.
    a.goTo(recno);
    bFilterActivated = filterActivated;
    a.resumeNotices();
    if (result == 0) {
        openindex();
        savechange();
    }
    if (order <= a.orderCount()) a.setOrder(order);
    ws.setHideDeleted(hideDeleted);
    uErrorcode = result;
    return result;
}

// --- keeping the index current --------------------------------------------------------------------

void XFinder::notify(dbf::WorkArea&, dbf::Notice what) {
    int kind = 0;
    switch (what) {
    case dbf::Notice::Closing: kind = kClosing; break;
    case dbf::Notice::Written: kind = kWritten; break;
    case dbf::Notice::Deleted: kind = kDeleted; break;
    case dbf::Notice::Appended: kind = kAppended; break;
    case dbf::Notice::Moved: kind = kMoved; break;
    case dbf::Notice::MovedTop: kind = kMovedTop; break;
    case dbf::Notice::MovedBottom: kind = kMovedBottom; break;
    }
    notify(kDatabaseEvent, kind, 0);
}

void XFinder::notify(long nEvent, int mp1, int) {
    // While bFilterActivated is off every notice is dropped, Closing included.
    if (nEvent != kDatabaseEvent || !bFilterActivated) return;
    switch (mp1) {
    case kMoved:
    case kMovedTop:
    case kMovedBottom:
        savechange();
        break;
    case kWritten:
        doUpdate();
        break;
    case kDeleted:
        // The engine reports a recall under the same kind: a recalled record gets
        // its words back.
        if (area().used() && !area().deleted()) doUpdate();
        else doDelete();
        break;
    case kAppended:
        // The new record has no words in the index yet; with 0 here its first write only inserts.
        dwRecnoChange = 0;
        break;
    case kClosing:
        closeindex();
        endInstance();
        if (observing_) {
            area().removeObserver(this);
            observing_ = false;
        }
        break;
    default:
        break;
    }
}

// The remembered text is removed only when it belongs to the record written: after
// an append it is still the text of the record that was current before, whose words
// must stay.
void XFinder::doUpdate() {
    uErrorcode = 0;
    const std::uint32_t n = currentRecno();
    // Record 12 changed from Meier to Maier sends D\1\12\Meier, then I\1\12\Maier; savechange then
    // makes the new text the one to remove next time.
    if (dwRecnoChange != 0 && dwRecnoChange == n) callAPI("D\\1\\" + szCmndChange);
    callAPI("I\\1\\" + recordText(n));
    savechange();
}

void XFinder::doDelete() {
    if (dwRecnoChange != 0 && dwRecnoChange == currentRecno()) callAPI("D\\1\\" + szCmndChange);
    // The words are out of the index, so a recall straight afterwards inserts them without
    // removing any first.
    dwRecnoChange = 0;
}

// --- searching -----------------------------------------------------------------------------------------

int XFinder::moveOnSuccess(const char* szCmnd, bool lPos) {
    callAPI(szCmnd);
    // On an error the area stays where it was. With lPos false only dwRecno changes, which lets
    // getResultArray step through hits without moving the table.
    if (uErrorcode == 0 && lPos) area().goTo(static_cast<std::uint32_t>(dwRecno));
    return uErrorcode;
}

int XFinder::search(const std::vector<std::string>& szGroups) {
    // The texts follow in the order of the groups, escaped like field values: "Meier" and "Ulm"
    // give S\1\\0\Meier\Ulm.
    std::string cmnd = "S\\1\\\\0";
    for (const std::string& text : szGroups) cmnd += "\\" + wordindex::escapeValue(text);
    callAPI(cmnd);
    if (uErrorcode == 0) area().goTo(static_cast<std::uint32_t>(dwRecno));
    return uErrorcode;
}

int XFinder::firstresult() { return moveOnSuccess("F\\1"); }
int XFinder::prevresult() { return moveOnSuccess("P\\1"); }
int XFinder::nextresult(bool lPos) { return moveOnSuccess("N\\1", lPos); }
int XFinder::lastresult() { return moveOnSuccess("L\\1"); }

// The count arrives in dwRecno and replaces the record number of the last hit there.
std::int32_t XFinder::records() {
    callAPI("T\\1");
    return dwRecno;
}

// To be called straight after a successful search or firstresult, since it starts from the hit in
// dwRecno and goes forward only. Empty when the last command failed.
std::vector<std::uint32_t> XFinder::getResultArray() {
    std::vector<std::uint32_t> result;
    if (uErrorcode != 0) return result;
    const std::uint32_t current = static_cast<std::uint32_t>(dwRecno);
    const std::int32_t count = records();
    if (count <= 0 || uErrorcode != 0) return result;
    result.assign(static_cast<std::size_t>(count), 0);
    result[0] = current;
    for (std::size_t i = 1; i < result.size(); ++i) {
        // Entries not reached stay 0: a count of 3 starting at record 7, with 9 next and then an
        // error, gives 7, 9, 0. That error stays in uErrorcode.
        if (nextresult(false) != 0) break;
        result[i] = static_cast<std::uint32_t>(dwRecno);
    }
    return result;
}

}  // namespace veq
